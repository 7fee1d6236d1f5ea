/*
 * Turns one movement line into its stock changes and its serial-unit mark, both when a line is
 * applied and when it is reversed. storedLine reads the kind's own columns of a saved detail row
 * into a MovementLine. MovementWarehouses resolves each warehouse name through Warehouse::of and
 * keeps the answer, including a missing one, for as long as the instance lives. moveMovementLine
 * checks the line's warehouses against that cache, moves the quantities through moveQuantities,
 * then writes or clears the mark. Reversal passes the same kind and line data, so it undoes
 * exactly what applying did.
 */
#include "inventory/movement_effect.h"

#include "inventory/movement_transaction.h"

namespace inventory {

namespace {

MovementOutcome goneWarehouse(const std::string& nombre) {
  return MovementOutcome::refused(MovementRefusal::Bodega,
                                  "La bodega " + nombre + " del documento ya no es una bodega de la empresa");
}

// The caller must supply destino for Traslado lines. Cantidad flips the kind's direction on
// reverse. Conteo ignores the kind's direction and passes the signed difference In on apply and
// Out on reverse, with explode off. Traslado reverses by swapping origin and destination.
void moveQuantities(db::Transaction& tx, const MovementKind& kind, const MovementLine& line, const Warehouse& bodega,
                    const std::optional<Warehouse>& destino, Sense sense) {
  const bool reverse = sense == Sense::Reverse;
  switch (kind.forma) {
    case LineShape::Cantidad:
      move(tx, {line.plu, bodega, line.cantidad, reverse ? opposite(kind.direccion) : kind.direccion});
      return;
    case LineShape::Conteo:
      move(tx, {.plu = line.plu,
                .bodega = bodega,
                .cantidad = line.cantidad,
                .direction = reverse ? Direction::Out : Direction::In,
                .explode = false});
      return;
    case LineShape::Traslado:
      if (reverse) transfer(tx, {line.plu, *destino, bodega, line.cantidad});
      else transfer(tx, {line.plu, bodega, *destino, line.cantidad});
      return;
  }
}

}  // namespace

MovementLine storedLine(const MovementKind& kind, const db::Row& row) {
  MovementLine line{.codigo = row.text("Codigo"), .plu = row.text("Plu")};
  switch (kind.forma) {
    case LineShape::Cantidad:
      line.bodega = row.text("Bodega");
      line.cantidad = row.number("Cantidad");
      break;
    case LineShape::Conteo:
      line.bodega = row.text("Bodega");
      line.cantidad = row.number("CantidadAjustada");
      break;
    case LineShape::Traslado:
      line.bodega = row.text("BodegaOrigen");
      line.destino = row.text("BodegaDestino");
      line.cantidad = row.number("Cantidad");
      break;
  }
  return line;
}

const std::optional<Warehouse>& MovementWarehouses::operator[](const std::string& nombre) {
  auto it = known_.find(nombre);
  // A name that resolves to no warehouse is cached as nullopt, so it is not queried again.
  // std::map nodes do not move on insert, so the returned reference stays valid across later
  // lookups.
  if (it == known_.end()) it = known_.emplace(nombre, Warehouse::of(tx_, ctx_.empresa(), nombre)).first;
  return it->second;
}

MovementOutcome moveMovementLine(db::Transaction& tx, const MovementKey& key, const MovementLine& line,
                                 MovementWarehouses& warehouses, Sense sense) {
  const MovementKind& kind = movementKind(key.codigo);
  // This reference into the cache stays valid even if the destino lookup below inserts a new
  // entry.
  const auto& bodega = warehouses[line.bodega];
  if (!bodega) return goneWarehouse(line.bodega);
  std::optional<Warehouse> destino;
  if (kind.forma == LineShape::Traslado) {
    destino = warehouses[line.destino];
    if (!destino) return goneWarehouse(line.destino);
  }
  moveQuantities(tx, kind, line, *bodega, destino, sense);
  // AJ and TR carry no marca, so they finish once the quantities are moved.
  if (!kind.marca) return {};
  if (sense == Sense::Reverse) {
    // This document's mark is passed so that clearUnit can match it against the unit's current
    // holder.
    clearUnit(tx, line.codigo, *kind.marca, movementMark(key));
    return {};
  }
  // The quantities are already moved at this point. If another document's mark holds the unit, the
  // refusal depends on the enclosing transaction not being committed.
  if (auto holder = markUnit(tx, line.codigo, *kind.marca, movementMark(key)); holder && *holder != movementMark(key))
    return MovementOutcome::refused(MovementRefusal::UnidadProcesada, kProcesado + *holder);
  return {};
}

}  // namespace inventory
