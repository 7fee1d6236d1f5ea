#include "masterdata/template_folder.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace masterdata {

namespace fs = std::filesystem;

namespace {

constexpr const char* kOwnerFile = ".propietario";

bool validNit(std::string_view nit) {
  if (nit.empty() || nit.size() > 20) return false;
  std::string lower;
  for (char c : nit) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return false;
    lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return lower != "originales";
}

fs::path folderOf(const fs::path& start, std::string_view nit) { return start / "Reports" / std::string(nit); }

std::string owner(const fs::path& folder) {
  std::ifstream in(folder / kOwnerFile);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

std::string templateFolderRefusal(const fs::path& start, std::string_view nit, std::string_view cuenta) {
  if (!validNit(nit))
    return "El número de identificación solo puede tener letras, números y guiones (hasta 20). "
           "Verifique e intente de nuevo.";
  fs::path folder = folderOf(start, nit);
  if (fs::exists(folder) && owner(folder) != cuenta)
    return "Ya existe una empresa registrada con este número de identificación. Verifique e intente de nuevo.";
  return {};
}

void createTemplateFolder(const fs::path& start, std::string_view nit, std::string_view cuenta) {
  if (std::string refusal = templateFolderRefusal(start, nit, cuenta); !refusal.empty())
    throw std::runtime_error("template folder for \"" + std::string(nit) + "\": " + refusal);
  fs::path folder = folderOf(start, nit);
  if (fs::exists(folder)) return;
  fs::path originales = start / "Reports" / "Originales";
  fs::create_directories(folder.parent_path());
  // Making the folder is the claim: of two accounts racing for one NIT, only one makes it.
  if (!fs::create_directory(folder))
    throw std::runtime_error("template folder for \"" + std::string(nit) + "\": taken meanwhile by another account");
  std::ofstream out(folder / kOwnerFile);
  out << cuenta;
  out.close();
  if (!out) throw std::runtime_error("cannot record the owner of " + folder.string());
  if (fs::exists(originales))
    fs::copy(originales, folder, fs::copy_options::recursive | fs::copy_options::skip_existing);
}

void removeTemplateFolder(const fs::path& start, std::string_view nit, std::string_view cuenta) {
  if (!validNit(nit)) return;
  fs::path folder = folderOf(start, nit);
  if (fs::exists(folder) && owner(folder) == cuenta) fs::remove_all(folder);
}

}  // namespace masterdata
