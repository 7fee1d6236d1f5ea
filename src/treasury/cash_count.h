// treasury/cash_count.h — the cash count of a period: first and last numbers of the sales
// documents, the tax breakdown of the invoices, money in by payment form (sales and income
// vouchers) and out (discounts, returns, expense vouchers), built into a work table of the
// caller's and handed back as the rows the template prints.
//
//   treasury::arqueo::Filtro filtro{.desde = "2024-03-01", .hasta = "2024-03-01"};
//   report::Dataset filas = treasury::arqueo::calcular(*c, common::workTable(ctx, "arqueo_data"), filtro);
//   if (filas.rows.empty()) ui::error(*this, "No se encontró datos con esos filtros");
//
// Each document hands its change back once: from the first form that holds money, in the order
// of the lines (cash, cheque, credit, card, deposit, voucher). Returns carry no payment of
// their own: a return's Total is split over the payment forms of the document it crosses, in
// proportion to what each form paid of it (cash net of change).
#pragma once
#include <optional>
#include <string>

#include "db/connection.h"
#include "db/identifier.h"
#include "report/dataset.h"

namespace treasury::arqueo {

enum class Incluir { Todos, SoloFacturas, SoloRemisiones };

// An empty choice asks for no condition; a given one is compared whole with `=`.
struct Filtro {
  std::string desde, hasta;             // "yyyy-mm-dd", both included
  std::optional<std::string> empresa;   // RazonSocial
  std::optional<std::string> sucursal;  // a branch's Nombre
  std::optional<std::string> usuario;   // usuarios.Nombre: every user of that name
  Incluir incluir = Incluir::Todos;
};

// The name the template reads the rows under.
inline constexpr const char* kRowSet = "Arqueo";

// Makes `tabla` again, fills it, drops its empty and zero lines, reads it in print order (by
// group, then line number, then label) and drops it. Fields: Tipo, Numero, Descripcion, Valor,
// Efectivo (1 when the line is money in or out of the drawer). Throws db::Error.
report::Dataset calcular(db::Connection& c, const db::Identifier& tabla, const Filtro& filtro);

}  // namespace treasury::arqueo
