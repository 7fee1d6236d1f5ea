# Writes OUTPUT: a C++ file defining NAMESPACE::NAME as the text of INPUT.
file(READ ${INPUT} text)
set(content "// Generated from ${INPUT} at build time.\n#include <string_view>\n\nnamespace ${NAMESPACE} {\nextern const std::string_view ${NAME};\nconst std::string_view ${NAME} = R\"vqtext(${text})vqtext\";\n}  // namespace ${NAMESPACE}\n")
file(WRITE ${OUTPUT}.tmp "${content}")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
