# Writes OUTPUT: a C++ file with the project's SQL scripts as string constants, so the server
# needs no file beside it to create databases.
set(content "// Generated from sql/*.sql at build time.\n#include \"server/sql_scripts.h\"\n\nnamespace server {\n")
foreach(name IN ITEMS manager company triggers routines)
  file(READ ${SQL_DIR}/${name}.sql text)
  set(content "${content}\nconst std::string_view k_${name}_sql = R\"vqsql(${text})vqsql\";\n")
endforeach()
set(content "${content}\n}  // namespace server\n")
file(WRITE ${OUTPUT}.tmp "${content}")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
