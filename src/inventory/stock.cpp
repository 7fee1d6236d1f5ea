#include "inventory/stock.h"

#include <array>

namespace inventory {

bool isStockTracked(std::string_view tipo) {
  static constexpr std::array<std::string_view, 5> kTracked{"Producto terminado", "Producto fabricado",
                                                            "Componente venta", "Ingrediente venta",
                                                            "Producto de alquiler"};
  for (std::string_view t : kTracked)
    if (t == tipo) return true;
  return false;
}

std::optional<Warehouse> Warehouse::of(db::Transaction& tx, std::string_view empresa, std::string_view nombre) {
  auto row = tx.query("SELECT Nombre FROM bodegas WHERE Nombre = :Nombre AND Empresa = :Empresa")
                 .bind("Nombre", nombre)
                 .bind("Empresa", empresa)
                 .optional();
  if (!row || !db::Identifier::isValid(row->text("Nombre"))) return std::nullopt;
  return Warehouse(db::Identifier::checked(row->text("Nombre")));
}

}  // namespace inventory
