// treasury/voucher_payment.h — the payment breakdown of a cash voucher: its split, change and
// notes and the third party's available credit, in one transaction with the editor's audit
// row (payment_split.h holds the rules shared with documents).
#pragma once
#include <string>

#include "common/session_context.h"
#include "documents/lifecycle.h"
#include "documents/outcome.h"
#include "documents/payment_split.h"
#include "treasury/voucher_types.h"

namespace treasury {

struct VoucherPayment {
  documents::Outcome outcome;
  payments::Split split;
  bool sinCupo = false;  // refused for the credit limit: the amounts can be corrected
};
// A covered split stores the amounts, the change and the notes; a short one only its
// (negative) change, so that the stored amounts always match what the credit gave. Refused on a
// missing or voided voucher and when the split needs more credit than is left.
VoucherPayment registerVoucherPayment(const common::SessionContext& ctx, const VoucherRef& ref,
                                      const payments::Amounts& typed, const std::string& observaciones,
                                      documents::Modo modo);

// The change the window computed while typing, stored at once.
void storeVoucherChange(const common::SessionContext& ctx, const VoucherRef& ref, double cambio);

}  // namespace treasury
