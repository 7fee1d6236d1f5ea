// masterdata/template_folder.h — a company's print templates: Reports/<NIT>/ under the start
// folder, copied from Reports/Originales/ when the company is created, removed with it.
//
//   if (auto refusal = masterdata::templateFolderRefusal(start, nit, cuenta); !refusal.empty())
//     return ui::error(*this, refusal);
//   masterdata::createTemplateFolder(start, nit, cuenta);
//
// Every account shares Reports/, so each folder records the account (company database) that
// owns it in its file ".propietario", and no other account may take or remove it.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace masterdata {

// Why this NIT cannot name a template folder of the account, without "ERROR: "; empty when
// it can (the folder is free, or already this account's).
std::string templateFolderRefusal(const std::filesystem::path& start, std::string_view nit,
                                  std::string_view cuenta);

// Copies the originals unless the folder is already this account's. Throws
// std::runtime_error when refused or when the copy fails.
void createTemplateFolder(const std::filesystem::path& start, std::string_view nit, std::string_view cuenta);

// Removes the folder when it is this account's; leaves another account's alone. Throws
// std::filesystem::filesystem_error when the removal fails.
void removeTemplateFolder(const std::filesystem::path& start, std::string_view nit, std::string_view cuenta);

}  // namespace masterdata
