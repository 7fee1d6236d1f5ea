/*
 * Maps payment columns: holdsPayment scans a header row's six kPaymentColumns, and
 * paymentFormColumn turns a report's payment-form text into one of those column names.
 */
#include "documents/payment_forms.h"

namespace documents {

bool holdsPayment(const db::Row& head) {
  for (std::string_view column : kPaymentColumns)
    if (head.number(column) != 0) return true;
  return false;
}

std::optional<std::string_view> paymentFormColumn(std::string_view forma) {
  if (forma == "Crédito") return "Credito";
  if (forma == "Consignación") return "Consignacion";
  for (std::string_view column : kPaymentColumns)
    if (column == forma) return column;
  return std::nullopt;
}

}  // namespace documents
