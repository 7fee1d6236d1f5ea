// documents/out_of_stock_report.h — the stock-tracked, non-composite products that ran out (less
// than one unit) or are running out (below their StockMinimo), in every warehouse together or
// in one, built into the session's work table and read back for the template.
//
//   auto rows = documents::outOfStockReport(ctx, {.modo = documents::Agotamiento::Proximos, .bodega = "Norte"});
//   if (rows.rows.empty()) ui::message(*this, "No hay datos para mostrar");
//   documents::dropOutOfStockTable(ctx);   // once printed
#pragma once
#include <string>

#include "common/session_context.h"
#include "report/dataset.h"

namespace documents {

enum class Agotamiento { Agotados, Proximos };

struct OutOfStockFilter {
  Agotamiento modo = Agotamiento::Agotados;
  std::string grupo = "Todos";   // or a group, compared whole
  std::string bodega = "Todas";  // or a warehouse the session may see
};

// The rows "Consulta" (Plu, CodigoBarras, Referencia, Nombre, Marca, Grupo, Costo,
// PrecioPublico, StockInformado) ordered by Nombre; Costo is empty without the cost
// permission. Throws inventory::StockReportError for a warehouse the session may not see.
report::Dataset outOfStockReport(const common::SessionContext& ctx, const OutOfStockFilter& filtro);

void dropOutOfStockTable(const common::SessionContext& ctx);

}  // namespace documents
