// documents/product_movement_report.h — the products sold, bought, or bought from a supplier in
// a period: one row per registered document line of the current company, built into the
// session's work table by one INSERT ... SELECT, and the totals per product, group, brand and
// maker read back from it.
//
//   documents::MovementReportFilter filtro{.movimiento = documents::Movimiento::Ventas,
//                                          .desde = "2024-03-01", .hasta = "2024-03-31"};
//   auto rowSets = documents::movementReport(ctx, filtro);   // detail first, then totals
//   if (rowSets.front().second.rows.empty()) ui::error(...);
#pragma once
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "common/session_context.h"
#include "report/dataset.h"

namespace documents {

enum class Movimiento { Ventas, Compras, Proveedor };

// "Todos" (or empty) in a box and "Todas" in a list ask for no condition; any other value is
// compared whole with `=`.
struct MovementReportFilter {
  static constexpr const char* kTodos = "Todos";
  static constexpr const char* kTodas = "Todas";
  Movimiento movimiento = Movimiento::Ventas;
  std::string codigo = kTodos;  // a line's Plu, or (sales, purchases) its Codigo
  std::string grupo = kTodos, marca = kTodos, fabricante = kTodos;  // brand and maker: sales
  std::string bodega = kTodas;
  std::string tercero = kTodos;
  std::string vendedor = kTodos;   // sales
  std::string formaPago = kTodas;  // "Efectivo", "Credito", ..., "Consignación", "Bono"
  std::string desde, hasta;        // "yyyy-mm-dd", both included
};

// A filter the report refuses; what() is the message for the user, without "ERROR: ".
struct MovementReportError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The row-set names a movement's template reads: the detail's ("VentaProductos", ...) first.
std::vector<std::string> rowSetNames(Movimiento movimiento);

// Sales first give their own creating user as seller to the documents that have none (this
// stays). Then the row sets, named as rowSetNames() says, the detail ordered by Fecha, Hora.
// Lines are read from the current company only, and from the current branch too when the user
// is bound to it. Throws MovementReportError for an unknown payment form.
std::vector<std::pair<std::string, report::Dataset>> movementReport(const common::SessionContext& ctx,
                                                                    const MovementReportFilter& filtro);

// Drops the session's work table of that report.
void dropMovementTable(const common::SessionContext& ctx, Movimiento movimiento);

}  // namespace documents
