// inventory/movement_outcome.h — what a movement-document action answers: done, or refused
// with the message the user sees (without its "ERROR: " prefix) and the kind of refusal, so
// that the editor knows which box to empty or focus.
//
//   inventory::MovementOutcome r = inventory::addMovementLine(ctx, key, draft);
//   if (!r) return ui::error(*this, r.message);
#pragma once
#include <string>

namespace inventory {

enum class MovementRefusal {
  None,
  Anulada,          // the document is voided
  Bodega,           // the warehouse (EP, SP, AJ) is none of the company's
  Origen,           // the transfer's origin is none of the company's
  Destino,          // the transfer's destination is none of the company's
  Stock,            // the stock restriction
  UnidadProcesada,  // a serial unit another document already holds
  Producto,         // the code names no product
  Compuesto,        // a composite product in an adjustment
  Cantidad,         // the quantity is not a number, or out of range
  Datos,            // anything else the user must put right (no such document or line, bad state)
};

struct MovementOutcome {
  MovementRefusal refusal = MovementRefusal::None;
  std::string message;
  explicit operator bool() const { return refusal == MovementRefusal::None; }
  static MovementOutcome refused(MovementRefusal r, std::string m) { return {r, std::move(m)}; }
};

}  // namespace inventory
