/*
 * Builds the text values that printing screens answer to templates, and the time-stamped names
 * under which their PDFs are shown.
 */
#include "printing/print_variables.h"

#include <cctype>

namespace printing {

std::optional<std::string> papel(std::string_view formato, std::size_t lineas) {
  // "Automatico" asks for half letter below 10 lines and otherwise leaves the template's size. Any
  // other format, even an empty one, is passed on as it is.
  if (formato == "Automatico") {
    if (lineas < 10) return "Media Carta";
    return std::nullopt;
  }
  return std::string(formato);
}

std::string barcode(std::string_view empresa, std::string_view sucursal, long long numero, std::string_view codigo) {
  std::string upper(codigo);
  // The document code is upper-cased byte by byte, so "fv" becomes "FV".
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return "(EMP)" + std::string(empresa) + "(SUC)" + std::string(sucursal) + "(NUM)" + std::to_string(numero) +
         "(DOC)" + upper;
}

std::string distribuidor(const common::SessionContext& ctx) {
  return ctx.vAppName + " NET R.U.N.O. Celular: " + ctx.vCelular + " " + ctx.vWebSite;
}

std::string nombreConHora(std::string_view base, std::time_t momento) {
  std::tm local{};
  // localtime_r fills the caller's struct for the server's time zone instead of a shared static
  // one.
  localtime_r(&momento, &local);
  char hora[32];
  std::strftime(hora, sizeof hora, "%d-%m-%y %H-%M-%S", &local);
  return std::string(base) + " " + hora;
}

}  // namespace printing
