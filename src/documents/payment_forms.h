// documents/payment_forms.h — the header columns a document is paid in, and the payment forms
// the reports filter by.
//
//   if (documents::holdsPayment(head)) ...
//   auto columna = documents::paymentFormColumn("Consignación");   // "Consignacion"
#pragma once
#include <array>
#include <optional>
#include <string_view>

#include "db/row.h"

namespace documents {

inline constexpr std::array<std::string_view, 6> kPaymentColumns = {"Efectivo", "Credito", "Cheque",
                                                                    "Tarjeta",  "Consignacion", "Bono"};

// Whether any payment column of the header row is not 0.
bool holdsPayment(const db::Row& head);

// The header column of a payment form as the report screens name it ("Crédito" or "Credito",
// "Consignación"); nullopt for any other text, so only these names reach a statement.
std::optional<std::string_view> paymentFormColumn(std::string_view forma);

}  // namespace documents
