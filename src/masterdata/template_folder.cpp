/*
 * Keeps the Reports/<NIT> template folders that all accounts share, and records each folder's
 * owning account in carpetas_plantillas in the global database. Every entry point validates the
 * NIT first, then resolves the owner. The owner comes from the table, or from a legacy owner file
 * that is copied into the table on first read. Creation claims the folder, then reads the owner
 * again to learn whether this account won. Removal acts only for the recorded owner.
 */
#include "masterdata/template_folder.h"

#include <cctype>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>

namespace masterdata {

namespace fs = std::filesystem;

namespace {

// Where folders made before the global database kept their owners recorded them.
constexpr const char* kLegacyOwnerFile = ".propietario";

// Allows 1 to 20 letters, digits or hyphens, so a NIT can hold no dot or slash to leave Reports/.
// "Originales" in any case is refused because it names the folder of originals.
bool validNit(std::string_view nit) {
  if (nit.empty() || nit.size() > 20) return false;
  std::string lower;
  for (char c : nit) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return false;
    lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return lower != "originales";
}

fs::path folderOf(const TemplateFolders& folders, std::string_view nit) {
  return folders.start / "Reports" / std::string(nit);
}

// INSERT IGNORE writes nothing when the NIT already has a row; callers then read the owner to see
// whose claim stands.
void claim(db::Connection& manager, std::string_view nit, std::string_view cuenta) {
  manager.query("INSERT IGNORE INTO carpetas_plantillas (Nit, BaseDeDatos) VALUES (:Nit, :Base)")
      .bind("Nit", nit)
      .bind("Base", cuenta)
      .execute();
}

// The owning account; a folder that still carries its old owner file is recorded first.
std::optional<std::string> owner(const TemplateFolders& folders, std::string_view nit) {
  // Called again after a legacy claim, so the result is whatever the table holds, even if another
  // account's row got in first.
  auto read = [&]() -> std::optional<std::string> {
    auto row = folders.manager.query("SELECT BaseDeDatos FROM carpetas_plantillas WHERE Nit = :Nit")
                   .bind("Nit", nit)
                   .optional();
    if (row) return (*row)[0].text();
    return std::nullopt;
  };
  if (auto found = read()) return found;
  std::ifstream legacy(folderOf(folders, nit) / kLegacyOwnerFile);
  if (!legacy) return std::nullopt;
  // The legacy file's whole content, including any trailing newline, becomes the account name.
  claim(folders.manager, nit, std::string(std::istreambuf_iterator<char>(legacy), {}));
  return read();
}

}  // namespace

std::string templateFolderRefusal(const TemplateFolders& folders, std::string_view nit, std::string_view cuenta) {
  if (!validNit(nit))
    return "El número de identificación solo puede tener letras, números y guiones (hasta 20). "
           "Verifique e intente de nuevo.";
  auto account = owner(folders, nit);
  // A recorded owner decides the answer; with no record, a folder already on disk counts as taken.
  bool taken = account ? *account != cuenta : fs::exists(folderOf(folders, nit));
  if (taken)
    return "Ya existe una empresa registrada con este número de identificación. Verifique e intente de nuevo.";
  return {};
}

void createTemplateFolder(const TemplateFolders& folders, std::string_view nit, std::string_view cuenta) {
  if (std::string refusal = templateFolderRefusal(folders, nit, cuenta); !refusal.empty())
    throw std::runtime_error("template folder for \"" + std::string(nit) + "\": " + refusal);
  // Of two accounts racing for one NIT, only one row goes in.
  claim(folders.manager, nit, cuenta);
  // The claim above may have been ignored, so ownership is checked again before touching the disk.
  if (owner(folders, nit) != std::optional<std::string>(cuenta))
    throw std::runtime_error("template folder for \"" + std::string(nit) + "\": taken meanwhile by another account");
  fs::path folder = folderOf(folders, nit);
  fs::path originales = folders.start / "Reports" / "Originales";
  // Succeeds when the folder already exists; the copy below then adds only missing files.
  fs::create_directories(folder);
  // An existing folder gets the originals it lacks; the company's own edits stay.
  if (fs::exists(originales))
    fs::copy(originales, folder, fs::copy_options::recursive | fs::copy_options::skip_existing);
}

void removeTemplateFolder(const TemplateFolders& folders, std::string_view nit, std::string_view cuenta) {
  // Silently does nothing for an invalid NIT or another account's folder. If remove_all throws,
  // the claim row stays.
  if (!validNit(nit) || owner(folders, nit) != std::optional<std::string>(cuenta)) return;
  fs::remove_all(folderOf(folders, nit));
  folders.manager.query("DELETE FROM carpetas_plantillas WHERE Nit = :Nit AND BaseDeDatos = :Base")
      .bind("Nit", nit)
      .bind("Base", cuenta)
      .execute();
}

}  // namespace masterdata
