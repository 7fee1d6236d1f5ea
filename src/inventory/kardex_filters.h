// inventory/kardex_filters.h — the filter boxes the kardex, cost and reconstruction screens
// share: the product code box ("Todos" or a Plu), the group and warehouse lists, the dates.
//
//   kardex::wireCodeBox(*this, editCodigo);
//   kardex::fillGroups(*c, comboGrupo);
//   kardex::fillWarehouses(*c, ctx, comboBodega);
#pragma once
#include <chrono>
#include <string>

#include "common/session_context.h"
#include "db/connection.h"
#include "ui/ui.h"

namespace inventory::kardex {

// What a "Todos" box checks a typed value against: a query finding it as :Variable, and the
// warning (without "ERROR: ") when it finds nothing.
struct CodeCheck {
  std::string sql = "SELECT 1 FROM productos WHERE Plu = :Variable";
  std::string mensaje = "No existen productos identificados con éste código PLU";
};

// Clicking the box while it shows "Todos" empties it; leaving it empty puts "Todos" back;
// leaving it with a value the check does not find says so and takes the focus back.
void wireCodeBox(ui::Form& form, ui::Edit& codigo, CodeCheck check = {});
// "Todos" and every group of the catalogue; "Todos" chosen.
void fillGroups(db::Connection& c, ui::Combo& grupo);
// "Todas" and the warehouses the user may see (the company's own when bound to it); "Todas"
// chosen.
void fillWarehouses(db::Connection& c, const common::SessionContext& ctx, ui::Combo& bodega);
// "yyyy-mm-dd" as the database takes it.
std::string isoDate(std::chrono::year_month_day date);
// "dd/mm/yyyy" as the templates print it.
std::string shownDate(std::chrono::year_month_day date);

}  // namespace inventory::kardex
