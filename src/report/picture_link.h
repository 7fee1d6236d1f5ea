// report/picture_link.h — the file a picture's FileLink names, taken only from the company's
// template folder: the link may come from data, so `../` or a symbolic link must not reach
// other companies' files or the server's own.
//
//   std::string bytes = report::linkedPicture(folder, "Logos/logo.jpg", "Logo", maxBytes);
#pragma once
#include <filesystem>
#include <string>

namespace report {

// The bytes of `link` (relative to `folder`, or absolute) when it resolves inside `folder`
// once symbolic links are followed. Throws BudgetExceeded, with a message for the user, when
// it leads outside the folder or is larger than `maxBytes`; report::Error when it is missing.
std::string linkedPicture(const std::filesystem::path& folder, const std::string& link, const std::string& owner,
                          std::size_t maxBytes);

}  // namespace report
