// printing/print_variables.h — the values printing screens answer to their templates, and the
// names their PDFs are shown and mailed under.
//
//   printing::papel("Automatico", 9)      // "Media Carta"
//   printing::papel("Automatico", 10)     // nullopt: the template keeps its own page size
//   printing::barcode("Sol", "Centro", 12, "fv")   // "(EMP)Sol(SUC)Centro(NUM)12(DOC)FV"
#pragma once
#include <ctime>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "common/session_context.h"

namespace printing {

// The "Papel" answer of a document with detail lines under the session's format.
std::optional<std::string> papel(std::string_view formato, std::size_t lineas);

std::string barcode(std::string_view empresa, std::string_view sucursal, long long numero, std::string_view codigo);

// vAppName + " NET R.U.N.O. Celular: " + vCelular + " " + vWebSite.
std::string distribuidor(const common::SessionContext& ctx);

// base + " " + the moment as "dd-mm-yy hh-mm-ss" in the server's time zone.
std::string nombreConHora(std::string_view base, std::time_t momento);

}  // namespace printing
