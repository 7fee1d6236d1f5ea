// masterdata/third_party_choices.h — the fixed choices of the third-party editor, as stored.
#pragma once
#include <string>
#include <vector>

namespace masterdata {

extern const std::vector<std::string> kCategoriasTercero;
extern const std::vector<std::string> kTiposIdentificacion;
extern const std::vector<std::string> kSectoresTercero;
extern const std::vector<std::string> kFormasPago;
extern const std::vector<std::string> kRegimenesTributarios;
extern const std::vector<std::string> kTarifas;
// Credit terms in days.
extern const std::vector<std::string> kPlazos;

// What a third party created on the fly is identified by until someone completes it.
inline constexpr const char* kTipoIdentificacionRapido = "Cedula de ciudadania";

}  // namespace masterdata
