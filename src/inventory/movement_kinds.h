// inventory/movement_kinds.h — the four stock movement documents and everything in which they
// differ, written once: entries (EP), exits (SP), adjustments (AJ) and transfers (TR).
//
//   const inventory::MovementKind& k = inventory::movementKind("SP");
//   k.titulo;        // "Salida de productos"
//   k.restringe;     // true: the stock restriction is checked on its lines
#pragma once
#include <optional>
#include <string_view>

#include "inventory/stock.h"

namespace inventory {

enum class LineShape {
  Cantidad,  // EP, SP: one warehouse, a quantity
  Conteo,    // AJ: one warehouse, a counted quantity; the difference moves, composites refused
  Traslado,  // TR: an origin and a destination; Stock stays
};

struct MovementKind {
  std::string_view codigo;      // "EP"
  std::string_view titulo;      // "Entrada de productos": print template and names
  std::string_view maestro;     // header table, a fixed name of this module
  std::string_view detalle;     // line table
  std::string_view totaliza;    // "CALL totaliza_entradas(:Variable1, :Variable2, :Variable3)"
  std::string_view auditCrea;   // "CREA ENTRADA DE PRODUCTOS"
  std::string_view auditEdita;  // "EDITA ENTRADA DE PRODUCTOS"
  std::string_view auditElimina;  // the line deletion's Accion
  std::string_view modulo;      // Moduloafectado
  LineShape forma = LineShape::Cantidad;
  Direction direccion = Direction::In;  // of a positive quantity (TR: into the destination)
  std::optional<MarkColumn> marca;      // the serial-unit mark its lines leave (EP, SP)
  bool restringe = false;               // the stock restriction (SP: the warehouse, TR: the origin)
  std::string_view sinStock;            // the restriction's message, without "ERROR: "
};

bool isMovementKind(std::string_view codigo);
// Throws std::out_of_range for a code that is not one of the four.
const MovementKind& movementKind(std::string_view codigo);

}  // namespace inventory
