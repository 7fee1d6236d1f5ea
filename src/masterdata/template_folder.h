// masterdata/template_folder.h — a company's print templates: Reports/<NIT>/ under the start
// folder, copied from Reports/Originales/ when the company is created, removed with it.
//
//   db::Lease manager = ctx.global();
//   masterdata::TemplateFolders folders{ctx.site->startFolder, *manager};
//   if (auto refusal = masterdata::templateFolderRefusal(folders, nit, cuenta); !refusal.empty())
//     return ui::error(*this, refusal);
//   masterdata::createTemplateFolder(folders, nit, cuenta);
//
// Every account shares Reports/, so the global database records the account (company
// database) that owns each folder, and no other account may take or remove it.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "db/connection.h"

namespace masterdata {

struct TemplateFolders {
  std::filesystem::path start;  // the server's start folder
  db::Connection& manager;      // the global database
};

// Why this NIT cannot name a template folder of the account, without "ERROR: "; empty when
// it can (the folder is free, or already this account's).
std::string templateFolderRefusal(const TemplateFolders& folders, std::string_view nit, std::string_view cuenta);

// Claims the folder for the account and copies the originals it lacks (a template already there
// is kept as it is). Throws std::runtime_error when refused or when the copy fails.
void createTemplateFolder(const TemplateFolders& folders, std::string_view nit, std::string_view cuenta);

// Removes the folder and its claim when they are this account's; leaves another account's
// alone. Throws std::filesystem::filesystem_error when the removal fails.
void removeTemplateFolder(const TemplateFolders& folders, std::string_view nit, std::string_view cuenta);

}  // namespace masterdata
