// inventory/stock_report.h — the stock report: the quantity on hand of each product, in all
// warehouses or in one, built into the session's work table and read back for the template.
//
//   inventory::StockReportFilter filtro{.bodega = "Norte", .existencia = inventory::Existencia::Sin};
//   auto rows = inventory::stockReport(ctx, filtro);   // throws StockReportError for a bad warehouse
//   if (rows.rows.empty()) ui::error(...);
#pragma once
#include <stdexcept>
#include <string>
#include <vector>

#include "common/session_context.h"
#include "db/transaction.h"
#include "report/dataset.h"

namespace inventory {

// "Todo", "Sólo con existencia" (more than zero), "Sólo sin existencia" (less than one unit).
enum class Existencia { Todo, Con, Sin };

struct StockReportFilter {
  static constexpr const char* kTodos = "Todos";
  static constexpr const char* kTodas = "Todas";
  std::string plu = kTodos;    // a Plu, matched as a part of it
  std::string grupo = kTodos;  // a group, matched as a part of it
  std::string bodega = kTodas;
  Existencia existencia = Existencia::Todo;
};

// A filter the report refuses; what() is the message for the user, without "ERROR: ".
struct StockReportError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Warehouses the session may report on: its company's when the user is bound to one, else
// every warehouse of the account; by name.
std::vector<std::string> reportWarehouses(const common::SessionContext& ctx);

// The SQL expression of a product's quantity in `bodega` (a warehouse column, quoted) or, for
// "Todas", over the warehouses the session may see; for a statement over productos. Throws
// StockReportError when the warehouse is not one of reportWarehouses().
std::string quantity(const common::SessionContext& ctx, db::Transaction& tx, const std::string& bodega);

// The rows "ConsultaExistencias" (Plu, Nombre, StockInformado, Costo, PrecioPublico,
// PrecioCredito, PrecioMayorista, Grupo) ordered by Nombre. Costo is empty without the cost
// permission. Throws StockReportError when the warehouse is not one of reportWarehouses().
report::Dataset stockReport(const common::SessionContext& ctx, const StockReportFilter& filtro);

}  // namespace inventory
