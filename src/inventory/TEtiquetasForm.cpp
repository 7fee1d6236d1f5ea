/*
 * Label-printing screen. The user searches products, types a label count per product in the grid,
 * stores the counts and prints them with the "Etiquetas EAN" template. Edited counts wait in
 * pendientes_, keyed by Plu, until botonGuardarClick passes them to inventory::guardarCantidades.
 * buscar reapplies them to each new result, and printing stores them first. The first search runs
 * from a 250 ms timer armed each time the form is shown, and leaving drops the session's
 * "etiquetas" work table.
 */
#include "inventory/TEtiquetasForm.h"

#include "common/grid_table.h"
#include "common/like_pattern.h"
#include "common/screen_area.h"
#include "common/session_context.h"
#include "common/work_tables.h"
#include "inventory/labels.h"
#include "masterdata/TConsultaProductosForm.h"
#include "printing/print_procedure.h"

namespace {

// CONCAT_WS leaves out the empty codes a plain CONCAT would turn the whole text NULL with.
const char* const kBusqueda =
    "SELECT p.Id, p.Plu, p.Referencia, p.Nombre, p.CantidadEtiquetas FROM productos p "
    "WHERE CONCAT_WS('', p.Plu, p.CodigoBarras, p.Referencia, p.Nombre, p.Marca, p.Fabricante, p.Grupo) "
    "LIKE :Variable OR EXISTS (SELECT 1 FROM productos_codigos o WHERE o.Plu = p.Plu AND o.Codigo = :Codigo) "
    "ORDER BY p.Nombre, p.Plu";

}  // namespace

TEtiquetasForm::TEtiquetasForm(ui::Session& session) : ui::Form(session) {
  setCaption("Imprimir  etiquetas de productos");
  layout();
  editBuscar.setPlaceholder("Digite aquí el producto que desea buscar");
  gProductos.setKeyField("Plu");
  gProductos.setColumns({{.field = "Plu", .title = "Código PLU", .width = 110},
                         {.field = "Referencia", .title = "Referencia", .width = 120},
                         {.field = "Nombre", .title = "Nombre", .width = 360},
                         {.field = "CantidadEtiquetas", .title = "Cantidad etiquetas", .width = 130,
                          .align = ui::Align::Right, .editor = ui::Editor::Number}});
  gProductos.onCellEdit([this](const ui::CellEdit& e) { return gProductosCellEdit(e); });
  // The timer disables itself before searching, so it loads once per show.
  tBuscar.onTimer([this] {
    tBuscar.setEnabled(false);
    buscar();
  });
  editBuscar.onKey(ui::Key::Enter, [this] { buscar(); });
  botonBuscar.onClick([this] { buscar(); });
  botonImprimir.onClick([this] { botonImprimirClick(); });
  botonGuardar.onClick([this] { botonGuardarClick(); });
  botonLimpiar.onClick([this] { botonLimpiarClick(); });
  botonProducto.onClick([this] { botonProductoClick(); });
  botonSalir.onClick([this] { salir(); });
  onKey(ui::Key::F6, [this] { botonGuardarClick(); });
  onKey(ui::Key::Delete, [this] { botonLimpiarClick(); });
  onKey(ui::Key::F3, [this] { botonProductoClick(); });
  onKey(ui::Key::Esc, [this] { salir(); });
  onShow([this] {
    common::fillBelowTopBar(*this);
    // Arming the timer here, rather than searching directly, runs the first search after the form
    // has been placed on screen.
    tBuscar.setEnabled(true);
  });
}

void TEtiquetasForm::layout() {
  editBuscar.setBounds(8, 8, 420, 28);
  botonBuscar.setBounds(436, 8, 100, 28);
  gProductos.setBounds(8, 44, 760, 480);
  botonImprimir.setBounds(780, 44, 220, 30);
  botonGuardar.setBounds(780, 82, 220, 30);
  botonLimpiar.setBounds(780, 120, 220, 30);
  botonProducto.setBounds(780, 158, 220, 30);
  botonSalir.setBounds(780, 196, 220, 30);
}

// Counts edited and not stored yet stay on screen through a new search.
void TEtiquetasForm::buscar() {
  // The typed text is used twice: as a contains-pattern over the concatenated product fields, and
  // as an exact match against the codes in productos_codigos.
  const std::string texto = editBuscar.text();
  db::Table filas = common::context(session()).company()->query(kBusqueda)
                        .bind("Variable", common::containsPattern(texto))
                        .bind("Codigo", texto)
                        .table();
  tabla_ = common::gridTable(filas);
  for (std::size_t i = 0; i < tabla_->size(); ++i) {
    // A Plu cell that is not a string is skipped, so that row keeps the count read from the
    // database.
    const auto* plu = std::get_if<std::string>(&tabla_->row(i)[tabla_->column("Plu")]);
    if (auto p = plu ? pendientes_.find(*plu) : pendientes_.end(); p != pendientes_.end())
      tabla_->set(i, "CantidadEtiquetas", std::int64_t{p->second});
  }
  gProductos.setSource(tabla_, ui::Keep::Position);
}

bool TEtiquetasForm::gProductosCellEdit(const ui::CellEdit& e) {
  // Only the count column is editable. Returning false rejects the edit, including when no search
  // has loaded the table yet.
  if (e.field != "CantidadEtiquetas" || !tabla_) return false;
  auto cantidad = inventory::cantidadEtiquetas(e.text);
  // An invalid count shows the refusal and leaves pendientes_ unchanged.
  if (!cantidad) {
    ui::error(*this, inventory::cantidadEtiquetasRefusal());
    return false;
  }
  // Keyed by Plu so a later search can put the count back; editing the same Plu twice keeps the
  // last count.
  pendientes_[gProductos.textAt(e.row, "Plu")] = *cantidad;
  tabla_->set(e.row, e.field, std::int64_t{*cantidad});
  return true;
}

void TEtiquetasForm::botonGuardarClick() {
  // All pending counts go in one call, and the map is then emptied so they are not sent again.
  inventory::guardarCantidades(common::context(session()), {pendientes_.begin(), pendientes_.end()});
  pendientes_.clear();
}

void TEtiquetasForm::botonLimpiarClick() {
  inventory::limpiarSeleccion(common::context(session()));
  // Pending counts are dropped too, and the new search reloads the grid from the database.
  pendientes_.clear();
  buscar();
}

// Counts typed and not stored yet are stored first: the print reads them from the products.
void TEtiquetasForm::botonImprimirClick() {
  botonGuardarClick();
  report::Dataset filas = inventory::filasEtiquetas(common::context(session()));
  // The printed rows come from filasEtiquetas, read after the store above; an empty set stops with
  // a message.
  if (filas.rows.empty()) return ui::error(*this, "No hay productos con etiquetas por imprimir");
  printing::imprimirListado(*this, {.plantilla = "Etiquetas EAN", .titulo = "Etiquetas EAN",
                                    .rowSets = {{"dTemp", std::move(filas)}}});
}

void TEtiquetasForm::botonProductoClick() {
  // The chosen Plu replaces the search text and the search runs at once.
  session().form<TConsultaProductosForm>().abrir("Etiquetas", TConsultaProductosForm::Precio::Venta,
                                                 [this](const std::string& plu, const std::string&) {
                                                   editBuscar.setText(plu);
                                                   buscar();
                                                 });
}

void TEtiquetasForm::salir() {
  auto& ctx = common::context(session());
  // IF EXISTS lets leaving go on when this session never made the work table.
  ctx.company()->query("DROP TABLE IF EXISTS " + common::workTable(ctx, "etiquetas").quoted()).execute();
  close();
}

namespace inventory {
void abrirEtiquetas(ui::Session& session) { session.form<TEtiquetasForm>().show(); }
}  // namespace inventory
