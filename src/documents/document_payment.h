// documents/document_payment.h — the payment registration of a sales document (RV, FV):
// its split, change and notes, the third party's available credit and the editor's audit
// row, in one transaction (payment_split.h holds the rules).
//
//   auto r = documents::registerPayment(ctx, key, amounts, notas, documents::Modo::Editando);
//   if (!r.outcome) return ui::error(*this, r.outcome.message);
//   if (r.split.faltante > 0) ui::error(*this, payments::shortfallMessage(r.split.faltante));
#pragma once
#include <string>

#include "common/session_context.h"
#include "db/row.h"
#include "documents/document_types.h"
#include "documents/lifecycle.h"
#include "documents/outcome.h"
#include "documents/payment_split.h"

namespace documents {

// The payment columns of a header row.
payments::Amounts paymentAmounts(const db::Row& head);

struct PaymentRegistration {
  Outcome outcome;
  payments::Split split;
  bool sinCupo = false;  // refused for the credit limit: the amounts can be corrected
};
// Refused on a missing or voided document, and when the split needs more credit than the
// third party has left; nothing is written then.
PaymentRegistration registerPayment(const common::SessionContext& ctx, const DocumentKey& key,
                                    const payments::Amounts& typed, const std::string& observaciones, Modo modo);

}  // namespace documents
