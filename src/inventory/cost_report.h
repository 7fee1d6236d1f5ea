// inventory/cost_report.h — the inventory cost at a date: per product, the quantities in and
// out of a built kardex (inventory/kardex.h) valued at the unit cost of each document line.
//
//   inventory::kardex::Build build(tables, filters, binding);   // Saldos::PorProducto
//   for (const auto& step : build.steps()) step.run(*c);
//   report::Dataset costo = inventory::costRows(*c, build.tables());
#pragma once
#include <string>

#include "db/connection.h"
#include "inventory/kardex.h"
#include "report/dataset.h"

namespace inventory {

// Rows Plu, Nombre, CostoActual, PrecioActual, Entradas, Salidas, Saldo, CostoEntradas,
// CostoSalidas, TotalCostoInventario ordered by Nombre. The opening rows carry no cost, so
// they count in Saldo only.
report::Dataset costRows(db::Connection& c, const kardex::Tables& tables);
// The same rows as a statement with no order of its own, for the spreadsheet export; their
// order is kCostOrder.
std::string costStatement(const kardex::Tables& tables);
inline constexpr const char* kCostOrder = "Nombre, Plu";

}  // namespace inventory
