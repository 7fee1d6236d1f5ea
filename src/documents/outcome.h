// documents/outcome.h — what a document action answers: done, or refused with the message the
// user sees (without its "ERROR: " prefix) and the kind of refusal, so that the editor knows
// which box to empty or focus.
//
//   documents::Outcome r = documents::addLine(ctx, key, draft);
//   if (!r) return ui::error(*this, r.message);
#pragma once
#include <string>

namespace documents {

enum class Refusal {
  None,
  Anulada,           // the document is voided
  Bodega,            // not a warehouse of the company
  Stock,             // the stock restriction
  UnidadProcesada,   // a serial unit another document already holds
  Producto,          // the code names no product
  Permiso,           // the session lacks a permission
  Datos,             // something the user must fill in first
};

struct Outcome {
  Refusal refusal = Refusal::None;
  std::string message;
  explicit operator bool() const { return refusal == Refusal::None; }
  static Outcome refused(Refusal r, std::string m) { return {r, std::move(m)}; }
};

}  // namespace documents
