/*
 * Holds the fixed table of the four movement kinds and finds one by its code. Both lookups scan
 * the four entries in order. movementKind throws std::out_of_range on an unknown code, so
 * isMovementKind is the way to test a code without the exception.
 */
#include "inventory/movement_kinds.h"

#include <array>
#include <stdexcept>
#include <string>

#include "inventory/stock.h"

namespace inventory {

namespace {

// Fields left out take the struct defaults. AJ and TR have no marca, and EP and AJ do not set
// restringe. moveQuantities reads direccion only for Cantidad lines. The In given to AJ and TR
// therefore does not steer their stock; AJ's sign comes from the counted difference, and TR's from
// origin and destination.
const std::array<MovementKind, 4> kKinds{{
    {.codigo = "EP",
     .titulo = "Entrada de productos",
     .maestro = "entradas_maestro",
     .detalle = "entradas_detalle",
     .totaliza = "CALL totaliza_entradas(:Variable1, :Variable2, :Variable3)",
     .auditCrea = "CREA ENTRADA DE PRODUCTOS",
     .auditEdita = "EDITA ENTRADA DE PRODUCTOS",
     .auditElimina = "ELIMINA ENTRADA DE PRODUCTOS",
     .modulo = "ENTRADA DE PRODUCTOS",
     .forma = LineShape::Cantidad,
     .direccion = Direction::In,
     .marca = MarkColumn::Entrada},
    {.codigo = "SP",
     .titulo = "Salida de productos",
     .maestro = "salidas_maestro",
     .detalle = "salidas_detalle",
     .totaliza = "CALL totaliza_salidas(:Variable1, :Variable2, :Variable3)",
     .auditCrea = "CREA SALIDA DE PRODUCTOS",
     .auditEdita = "EDITA SALIDA DE PRODUCTOS",
     .auditElimina = "ELIMINA PRODUCTO DE SALIDA DE PRODUCTOS",
     .modulo = "SALIDA DE PRODUCTOS",
     .forma = LineShape::Cantidad,
     .direccion = Direction::Out,
     .marca = MarkColumn::Salida,
     .restringe = true,
     .sinStock = kSinStockBodega},
    {.codigo = "AJ",
     .titulo = "Ajuste de inventario",
     .maestro = "ajustes_maestro",
     .detalle = "ajustes_detalle",
     .totaliza = "CALL totaliza_ajustes(:Variable1, :Variable2, :Variable3)",
     .auditCrea = "CREA AJUSTE DE INVENTARIO",
     .auditEdita = "EDITA AJUSTE DE INVENTARIO",
     .auditElimina = "ELIMINA AJUSTE DE INVENTARIO",
     .modulo = "AJUSTES DE INVENTARIO",
     .forma = LineShape::Conteo,
     .direccion = Direction::In},
    {.codigo = "TR",
     .titulo = "Traslado de productos",
     .maestro = "traslados_maestro",
     .detalle = "traslados_detalle",
     .totaliza = "CALL totaliza_traslados(:Variable1, :Variable2, :Variable3)",
     .auditCrea = "CREA TRASLADO DE PRODUCTOS",
     .auditEdita = "EDITA TRASLADO DE PRODUCTOS",
     .auditElimina = "ELIMINA TRASLADO DE PRODUCTOS",
     .modulo = "TRASLADOS DE PRODUCTOS",
     .forma = LineShape::Traslado,
     .direccion = Direction::In,
     .restringe = true,
     .sinStock = "No hay suficiente stock de este producto en la bodega de origen"},
}};

}  // namespace

// Lets callers test a code from outside, such as a form parameter, without catching the exception
// that movementKind throws.
bool isMovementKind(std::string_view codigo) {
  for (const MovementKind& k : kKinds)
    if (k.codigo == codigo) return true;
  return false;
}

// Returns a reference into the static table, so it stays valid for the program's lifetime.
const MovementKind& movementKind(std::string_view codigo) {
  for (const MovementKind& k : kKinds)
    if (k.codigo == codigo) return k;
  throw std::out_of_range("no movement document " + std::string(codigo));
}

}  // namespace inventory
