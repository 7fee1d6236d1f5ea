// demo/third_parties.h — customers and suppliers with Colombian names, identification numbers
// and cities.
//
//   demo::addThirdParties(*c, {.customers = 300, .suppliers = 50, .seed = 11, .asesores = {"Ana"}});
//
// Companies carry a NIT with its check digit ("900123456-7", TipoIdentificacion "NIT"),
// persons a cédula. Some customers have a credit line (Cupo) with all of it available.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "db/connection.h"

namespace demo {

struct ThirdPartyCounts {
  std::size_t customers = 0;
  std::size_t suppliers = 0;
  std::uint64_t seed = 0;
  std::vector<std::string> asesores;  // users' names the customers are assigned to; may be empty
};

// In one transaction; throws db::Error (a number already stored makes it fail whole).
void addThirdParties(db::Connection& c, const ThirdPartyCounts& counts);

}  // namespace demo
