/*
 * Product lookup with two independent ways to search. buscar uses the free text in kBusqueda, and
 * filtrar uses the four combos in kFiltros; neither one applies the other's criteria. abrir stores
 * the opener, the price mode and the callback, then the timer builds the columns, fills the combos
 * and runs an empty search. Results come from a QuerySource that pages rows and counts them later
 * through tContar. Choosing a row closes the form and calls AlElegir. Bulk selection, enabled only
 * by setSeleccionMasiva after abrir, collects every PLU of the current result.
 */
#include "masterdata/TConsultaProductosForm.h"

#include <algorithm>

#include "common/amount_box.h"
#include "common/choice_items.h"
#include "common/like_pattern.h"
#include "common/session_context.h"
#include "masterdata/TFotoShowForm.h"
#include "masterdata/products.h"

namespace {
// Active products whose codes or words match, and any product with a matching extra code, one
// row each. Written without GROUP BY so that the list pages through the name index instead of
// grouping the whole catalogue for every page; Codigo is the product's first extra code.
// CONCAT_WS skips the NULL of a product without bar code or reference, which CONCAT would turn
// into a NULL that matches nothing.
constexpr const char* kBusqueda =
    "SELECT p.*, (SELECT MIN(o.Codigo) FROM productos_codigos o WHERE o.Plu = p.Plu) AS Codigo FROM productos p "
    "WHERE (p.Activo = 1 AND CONCAT_WS('', p.Plu, p.CodigoBarras, p.Referencia, p.Nombre, p.Marca, p.Fabricante, "
    "p.Grupo) LIKE :Variable) OR EXISTS (SELECT 1 FROM productos_codigos o WHERE o.Plu = p.Plu "
    "AND o.Codigo LIKE :Variable)";
// Each :v parameter gets either the chosen combo text or the pattern from patron. Only active
// products are listed, ordered by name.
constexpr const char* kFiltros =
    "SELECT * FROM productos WHERE Tipo LIKE :vTipo AND Marca LIKE :vMarca AND Fabricante LIKE :vFabricante "
    "AND Grupo LIKE :vGrupo AND Activo = 1 ORDER BY Nombre ASC";

// Item 0 is the "Seleccione" entry, so any later item filters by its own text. Otherwise the
// pattern "%%" matches any non-NULL value.
std::string patron(const ui::Combo& combo) { return combo.itemIndex() > 0 ? combo.text() : std::string("%%"); }

constexpr const char* kPorcentaje = "Porcentaje sobre el costo";
}  // namespace

TConsultaProductosForm::TConsultaProductosForm(ui::Session& session) : ui::Form(session) {
  setCaption("Consulta rápida de productos");
  setModal(true);
  layout();
  gProductos.setKeyField("Id");
  eBuscar.setPlaceholder("Buscar por código, nombre, marca o grupo");
  tActiva.onTimer([this] { tActivaTimer(); });
  // Fires once, 10 ms after a result is shown. It counts the whole result and reloads the grid
  // without moving the user's position.
  tContar.onTimer([this] {
    tContar.setEnabled(false);
    fuente_->refresh();
    gProductos.reload(ui::Keep::Position);
  });
  eBuscar.onKey(ui::Key::Enter, [this] { buscar(); });
  bBuscar.onClick([this] { buscar(); });
  // Any combo change reruns the filter with all four combos.
  for (ui::Combo* c : {&cTipo, &cMarca, &cFabricante, &cGrupo}) c->onChange([this] { filtrar(); });
  gProductos.onDoubleClick([this] { elegir(); });
  bElegir.onClick([this] { elegir(); });
  bFoto.onClick([this] {
    if (gProductos.row() >= 0) this->session().form<TFotoShowForm>().abrir(gProductos.text("Plu"));
  });
  cTarifaMasiva.setItems(
      std::vector<std::string>{"Seleccione", kPorcentaje, "Precio público", "Precio crédito", "Precio mayorísta"});
  // The percentage box shows only for "Porcentaje sobre el costo", the only basis that takes a
  // number.
  cTarifaMasiva.onChange([this] { ePorcentaje.setVisible(cTarifaMasiva.text() == kPorcentaje); });
  bSeleccionMasiva.onClick([this] { bSeleccionMasivaClick(); });
  mostrarSeleccionMasiva(false);
  onKey(ui::Key::Esc, [this] { close(); });
}

void TConsultaProductosForm::layout() {
  setBounds(-1, -1, 980, 600);
  eBuscar.setBounds(8, 8, 360, 28);
  bBuscar.setBounds(376, 8, 100, 30);
  int left = 8;
  // The combos start 240 px apart (at x = 8, 248, 488 and 728), which leaves room for their
  // labels.
  for (ui::Combo* c : {&cTipo, &cMarca, &cFabricante, &cGrupo}) {
    c->setBounds(left, 44, 140, 28);
    left += 240;
  }
  etiquetas_.place({{&cTipo, "Tipo"}, {&cMarca, "Marca"}, {&cFabricante, "Fabricante"}, {&cGrupo, "Grupo"}});
  gProductos.setBounds(8, 80, 960, 420);
  bFoto.setBounds(8, 508, 140, 34);
  bElegir.setBounds(156, 508, 180, 34);
  cTarifaMasiva.setBounds(420, 510, 200, 30);
  ePorcentaje.setBounds(628, 510, 90, 30);
  ePorcentaje.setPlaceholder("Porcentaje");
  bSeleccionMasiva.setBounds(726, 508, 180, 34);
}

void TConsultaProductosForm::abrir(std::string opener, Precio precio, AlElegir alElegir) {
  opener_ = std::move(opener);
  precio_ = precio;
  alElegir_ = std::move(alElegir);
  alSeleccionar_ = {};
  mostrarSeleccionMasiva(false);
  eBuscar.clear();
  show();
  eBuscar.focus();
  tActiva.setEnabled(true);
}

// The timer disables itself first, so each abrir builds the columns and filters once. The columns
// are rebuilt every time because precio_ and the company's warehouses can differ between opens.
void TConsultaProductosForm::tActivaTimer() {
  tActiva.setEnabled(false);
  columnas();
  filtrosIniciales();
  buscar();
}

void TConsultaProductosForm::columnas() {
  std::vector<ui::Column> columns = {
      {.field = "Plu", .title = "Cód. Plu", .width = 80},
      {.field = "CodigoBarras", .title = "EAN13", .width = 120},
      {.field = "Referencia", .title = "Referencia", .width = 100},
      {.field = "Nombre", .title = "Nombre", .width = 260},
      {.field = "Stock", .title = "Stock general", .width = 100, .align = ui::Align::Right, .format = "#,##0.00"},
      {.field = "Costo", .title = "Costo", .width = 110, .align = ui::Align::Right, .format = "$#,##0.00",
       .visible = precio_ == Precio::Costo},
      {.field = "PrecioPublico", .title = "Precio", .width = 110, .align = ui::Align::Right, .format = "$#,##0.00",
       .visible = precio_ == Precio::Venta},
      {.field = "Marca", .title = "Marca", .width = 110},
      {.field = "Grupo", .title = "Grupo", .width = 110}};
  // One quantity column is added per warehouse column of the company, titled and keyed by its own
  // name.
  for (const std::string& bodega : masterdata::warehouseColumns(*common::context(session()).company()))
    columns.push_back({.field = bodega, .title = bodega, .width = 150, .align = ui::Align::Right, .format = "#,##0.00"});
  gProductos.setColumns(std::move(columns));
  gProductos.setSortOrder({.field = "Nombre"});
}

void TConsultaProductosForm::filtrosIniciales() {
  db::Lease c = common::context(session()).company();
  std::vector<std::string> tipos{"Seleccione"};
  for (const std::string& t : masterdata::productKinds()) tipos.push_back(t);
  cTipo.setItems(std::move(tipos));
  cTipo.setItemIndex(0);
  // The column names come from the fixed pairs in this loop. The distinct values of each column
  // follow a leading "Seleccione" entry.
  for (auto [combo, column] : {std::pair{&cMarca, "Marca"}, {&cFabricante, "Fabricante"}, {&cGrupo, "Grupo"}}) {
    combo->setItems(common::columnItems(
        c->query(std::string("SELECT ") + column + " AS Valor FROM productos GROUP BY " + column), {"Seleccione"}));
    combo->setItemIndex(0);
  }
}

// The typed text becomes a contains pattern, bound to both :Variable occurrences in kBusqueda.
void TConsultaProductosForm::buscar() { mostrar(kBusqueda, {{"Variable", common::containsPattern(eBuscar.text())}}); }

void TConsultaProductosForm::filtrar() {
  mostrar(kFiltros, {{"vTipo", patron(cTipo)},
                     {"vMarca", patron(cMarca)},
                     {"vFabricante", patron(cFabricante)},
                     {"vGrupo", patron(cGrupo)}});
}

// The first rows show at once; a long result is counted in full by tContar right after.
void TConsultaProductosForm::mostrar(const char* sql, common::QuerySource::Params params) {
  using Source = common::QuerySource;
  // The source gets a fresh company lease each time it queries, rather than holding one open.
  // Count::Later lets the first page show before the rows are counted.
  fuente_ = std::make_shared<Source>([this] { return common::context(session()).company(); }, sql, "Id",
                                     std::move(params), Source::Count::Later);
  gProductos.setSource(fuente_, ui::Keep::Top);
  // The counting timer is started only when the source has not already counted its rows.
  tContar.setEnabled(!fuente_->counted());
}

void TConsultaProductosForm::elegir() {
  if (gProductos.row() < 0) return;
  // Code and name are read before close(), and the callback runs only after the lookup has closed.
  std::string plu = gProductos.text("Plu"), nombre = gProductos.text("Nombre");
  close();
  if (alElegir_) alElegir_(plu, nombre);
}

void TConsultaProductosForm::setSeleccionMasiva(std::size_t limite, AlSeleccionar alSeleccionar) {
  limiteMasivo_ = limite;
  alSeleccionar_ = std::move(alSeleccionar);
  // The tariff is reset to "Seleccione", and the percentage box stays hidden until that tariff is
  // chosen. abrir hides these controls and drops the callback, so this must be called after abrir.
  cTarifaMasiva.setItemIndex(0);
  ePorcentaje.clear();
  mostrarSeleccionMasiva(true);
  ePorcentaje.hide();
}

void TConsultaProductosForm::mostrarSeleccionMasiva(bool visible) {
  for (ui::Widget* w : std::initializer_list<ui::Widget*>{&cTarifaMasiva, &ePorcentaje, &bSeleccionMasiva})
    w->setVisible(visible);
}

void TConsultaProductosForm::bSeleccionMasivaClick() {
  // Nothing happens without a bulk callback or without a result to take from.
  if (!alSeleccionar_ || !fuente_) return;
  if (cTarifaMasiva.itemIndex() <= 0) return ui::error(*this, "Seleccione la tarifa a aplicar");
  SeleccionMasiva seleccion{cTarifaMasiva.text(), 0, {}};
  if (seleccion.tarifa == kPorcentaje) {
    auto porcentaje = common::parseAmount(ePorcentaje.text());
    // The percentage must contain a non-zero digit and parse as an amount. So "0" and "0,00" are
    // refused, while "15" gives 15.
    if (ePorcentaje.text().find_first_of("123456789") == std::string::npos || !porcentaje)
      return ui::error(*this, "Digite el porcentaje");
    seleccion.porcentaje = *porcentaje;
  }
  // The full row count is needed before comparing with the limit. For example, with a limit of
  // 500, a 620-row result is refused.
  fuente_->refresh();
  if (fuente_->size() > limiteMasivo_)
    return ui::error(*this, "La selección masiva admite hasta " + std::to_string(limiteMasivo_) +
                                " productos. Filtre la búsqueda e intente de nuevo.");
  // Finds the position of the Plu field so it can be read from every row, in the result's order.
  auto plu = std::find(fuente_->fields().begin(), fuente_->fields().end(), "Plu") - fuente_->fields().begin();
  for (const ui::Row& row : fuente_->rows(0, fuente_->size()))
    seleccion.plus.push_back(ui::formatCell(row[static_cast<std::size_t>(plu)], ""));
  // The copy keeps the callback alive even if it calls abrir() on this form, which empties
  // alSeleccionar_.
  auto alSeleccionar = alSeleccionar_;
  close();
  alSeleccionar(seleccion);
}
