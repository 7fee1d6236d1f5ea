#include "inventory/kardex_filters.h"

#include <cstdio>
#include <utility>

#include "common/choice_items.h"
#include "common/user_binding.h"

namespace inventory::kardex {

namespace {
constexpr const char* kTodos = "Todos";
}

// form and codigo are captured by reference in handlers stored on the box, so both must outlive
// it.
void wireCodeBox(ui::Form& form, ui::Edit& codigo, CodeCheck check) {
  // The box may have the focus already (the screen opens on it): a click empties it too.
  auto vaciar = [&codigo] {
    if (codigo.text() == kTodos) codigo.clear();
  };
  codigo.onEnter(vaciar);
  codigo.onClick(vaciar);
  codigo.onExit([&form, &codigo, check = std::move(check)] {
    if (codigo.text().empty()) return codigo.setText(kTodos);
    if (codigo.text() == kTodos) return;
    db::Lease c = common::context(form.session()).company();
    // Any row returned accepts the typed value. Otherwise the error is shown and focus is forced
    // back to the box.
    if (!c->query(check.sql).bind("Variable", codigo.text()).all().empty()) return;
    ui::error(form, check.mensaje);
    codigo.focus();
  });
}

void fillGroups(db::Connection& c, ui::Combo& grupo) {
  grupo.setItems(common::columnItems(c.query("SELECT Grupo FROM productos GROUP BY Grupo"), {kTodos}));
  grupo.setItemIndex(0);
}

void fillWarehouses(db::Connection& c, const common::SessionContext& ctx, ui::Combo& bodega) {
  std::string sql = "SELECT Nombre FROM bodegas";
  if (common::isBoundToCompany(ctx)) sql += " WHERE Empresa = :Empresa";
  // Empresa is bound in either case, but the placeholder exists only when the user is bound to a
  // company.
  bodega.setItems(common::columnItems(c.query(sql + " GROUP BY Nombre").bind("Empresa", ctx.empresa()), {"Todas"}));
  bodega.setItemIndex(0);
}

std::string isoDate(std::chrono::year_month_day date) {
  char text[16];
  // Values are zero-padded: year 7, month 3, day 5 give "0007-03-05".
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

std::string shownDate(std::chrono::year_month_day date) { return ui::formatDate(date); }

}  // namespace inventory::kardex
