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

// Clicking the box while it shows "Todos" empties it; leaving it empty puts "Todos" back;
// leaving it with a code that is no product's Plu says so and takes the focus back.
void wireCodeBox(ui::Form& form, ui::Edit& codigo);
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
