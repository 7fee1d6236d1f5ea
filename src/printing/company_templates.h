// printing/company_templates.h — which file a company prints with: Reports/<NIT>/<name>.fr3
// under the start folder. A template added to Reports/Originales/ after the company's folder
// was made is copied in the first time it is needed; a template the company already has, edited
// or not, is never replaced.
//
//   printing::TemplateFile t = printing::companyTemplate(site.startFolder, nit, "Factura de Venta");
//   request.templatePath = t.path;  request.templateFolder = t.folder;
#pragma once
#include <filesystem>
#include <string_view>

namespace printing {

struct TemplateFile {
  std::filesystem::path path;
  std::filesystem::path folder;  // where its linked pictures may come from
};

// A company without a folder of its own prints with the originals. Throws std::runtime_error
// when the NIT cannot name a folder.
TemplateFile companyTemplate(const std::filesystem::path& startFolder, std::string_view nit, std::string_view name);

}  // namespace printing
