// masterdata/warehouse_name.h — the rule that turns a typed warehouse name into the name of
// its quantity column in productos.
//
//   auto name = masterdata::warehouseName("Bodega 1.A");   // "Bodega_1_A"
//   if (!name.error.empty()) return ui::error(*this, name.error);
#pragma once
#include <string>
#include <string_view>

namespace masterdata {

struct WarehouseName {
  std::string name;   // blanks and full stops already replaced by "_"
  std::string error;  // refusal text without the "ERROR: " prefix; empty when valid
};

// Checks the shape only: letters, digits and "_", not starting with a digit, at most 20
// characters, not a reserved word. Columns already in productos are checked by the caller.
WarehouseName warehouseName(std::string_view typed);

bool isReservedWord(std::string_view word);

}  // namespace masterdata
