/*
 * Lists warehouses in an editable grid where only one row can be pending at a time. pendiente_ and
 * filaPendiente_ record that row: Nuevo, Editar and the first cell edit start it, Guardar
 * validates and writes it, and cargar reloads from the database or the current search and clears
 * it. Renaming a warehouse also renames this browser's default warehouse, which is kept in the
 * session and in a cookie and set by botonOpciones.
 */
#include "masterdata/TListadoBodegasForm.h"

#include "common/TSearchForm.h"
#include "common/choice_items.h"
#include "common/grid_table.h"
#include "common/guard.h"
#include "common/permissions.h"
#include "common/screen_area.h"
#include "common/session_context.h"
#include "common/toolbar.h"
#include "masterdata/warehouse_name.h"
#include "masterdata/warehouses.h"

namespace {
// Lifetime given to setCookie for the vBodega cookie.
constexpr int kDiasCookie = 5000;
}

TListadoBodegasForm::TListadoBodegasForm(ui::Session& session) : ui::Form(session) {
  setCaption("Listado de Bodegas");
  layout();
  // Id has no editor; the Empresa choices are filled later by the timer.
  gBodegas.setColumns({{.field = "Id", .title = "Id", .width = 80},
                       {.field = "Nombre", .title = "Nombre almacén o bodega", .width = 260, .editor = ui::Editor::Text},
                       {.field = "Empresa", .title = "Empresa", .width = 300, .editor = ui::Editor::DropDown}});
  gBodegas.onCellEdit([this](const ui::CellEdit& e) { return gBodegasCellEdit(e); });
  tActiva.onTimer([this] { tActivaTimer(); });
  bNuevo.onClick([this] { bNuevoClick(); });
  bEditar.onClick([this] { bEditarClick(); });
  bBuscar.onClick([this] { bBuscarClick(); });
  bEliminar.onClick([this] { bEliminarClick(); });
  // Saving adds or renames a quantity column of every product: a long catalogue takes a while
  // on servers that copy the table.
  bGuardar.setBusyText("Guardando la bodega en todos los productos...");
  bGuardar.onClick([this] { bGuardarClick(); });
  botonOpciones.onClick([this] { botonOpcionesClick(); });
  bSalir.onClick([this] { close(); });
  onKey(ui::Key::Esc, [this] { close(); });
  onKey(ui::Key::F6, [this] { bGuardarClick(); });
  onKey(ui::Key::Insert, [this] { bNuevoClick(); });
  onKey(ui::Key::Home, [this] { bBuscarClick(); });
  // Opened from the menu, the list starts without a search.
  onShow([this] {
    filtro_.reset();
    common::fillBelowTopBar(*this);
    // Loading waits for the timer, after the form is shown.
    tActiva.setEnabled(true);
  });
}

void TListadoBodegasForm::layout() {
  common::placeToolbar({&bNuevo, &bEditar, &bBuscar, &bEliminar, &bGuardar, &bSalir});
  // Its caption is a sentence: a row of its own.
  botonOpciones.setBounds(8, common::kToolbarBottom, 700, 30);
  gBodegas.setBounds(8, common::kToolbarBottom + 38, 700, 460);
}

// Without EditarBodegas, cargar makes the whole grid read-only.
bool TListadoBodegasForm::puedeEditar() const {
  return perm::allowed(common::context(session()).vPermisos, perm::EditarBodegas);
}

void TListadoBodegasForm::tActivaTimer() {
  tActiva.setEnabled(false);
  // Companies ordered by Id, plus "Seleccione", the value a new row starts with.
  auto empresas = common::columnItems(
      common::context(session()).company()->query("SELECT RazonSocial FROM empresas WHERE Id > 0 ORDER BY Id"),
      {"Seleccione"});
  gBodegas.setColumnOptions("Empresa", ui::makeItems(std::move(empresas)));
  cargar();
}

void TListadoBodegasForm::cargar() {
  db::Lease c = common::context(session()).company();
  // With a search filter the rows come from searchRows; otherwise they are every warehouse with Id
  // > 0. The grid keeps its position, and any pending row is dropped.
  tabla_ = common::gridTable(filtro_ ? common::searchRows(*c, *filtro_)
                                     : c->query("SELECT * FROM bodegas WHERE Id > 0 ORDER BY Id").table());
  gBodegas.setSource(tabla_, ui::Keep::Position);
  gBodegas.setReadOnly(!puedeEditar());
  pendiente_ = Pendiente::Ninguno;
  filaPendiente_ = -1;
}

void TListadoBodegasForm::bNuevoClick() {
  // Ignored before the first load or while another row is pending. Appends a row with no Id, an
  // empty name and "Seleccione" as company, then selects it.
  if (!tabla_ || pendiente_ != Pendiente::Ninguno) return;
  tabla_->add({std::monostate{}, std::string(), std::string("Seleccione")});
  pendiente_ = Pendiente::Insert;
  // Index of the appended row: a table grown to 5 rows gives 4.
  filaPendiente_ = static_cast<int>(tabla_->size()) - 1;
  gBodegas.setReadOnly(false);
  gBodegas.reload();
  gBodegas.setRow(filaPendiente_);
}

void TListadoBodegasForm::bEditarClick() {
  if (gBodegas.row() < 0 || pendiente_ != Pendiente::Ninguno) return;
  if (!common::permitted(*this, perm::EditarBodegas)) return;
  empezarEdicion(gBodegas.row());
}

// Keeps the old name, which guardar needs to check for movements, to update the row and to move
// the default warehouse.
void TListadoBodegasForm::empezarEdicion(int row) {
  pendiente_ = Pendiente::Edit;
  filaPendiente_ = row;
  nombreAnterior_ = gBodegas.textAt(row, "Nombre");
}

// Only Nombre and Empresa accept edits. The first edit of a row starts editing it if permitted; an
// edit on any other row while one is pending is refused. Returning true accepts the text, which is
// also written into tabla_.
bool TListadoBodegasForm::gBodegasCellEdit(const ui::CellEdit& e) {
  if (e.field != "Nombre" && e.field != "Empresa") return false;
  int row = static_cast<int>(e.row);
  if (pendiente_ == Pendiente::Ninguno) {
    if (!common::permitted(*this, perm::EditarBodegas)) return false;
    empezarEdicion(row);
  }
  if (row != filaPendiente_) {
    ui::error(*this, "Guarde primero el almacén o bodega que está editando.");
    return false;
  }
  tabla_->set(e.row, e.field, e.text);
  return true;
}

// The name is normalised by warehouseName and written back into the grid before saving. The Id is
// read only for an edit, and 0 marks an insert. After a refusal the row stays pending; after a
// save, cargar reloads and clears it.
void TListadoBodegasForm::bGuardarClick() {
  if (pendiente_ == Pendiente::Ninguno) return;
  auto fila = static_cast<std::size_t>(filaPendiente_);
  std::string nombre = masterdata::warehouseName(gBodegas.textAt(fila, "Nombre")).name;
  std::string empresa = gBodegas.textAt(fila, "Empresa");
  tabla_->set(fila, "Nombre", nombre);
  gBodegas.reload();
  std::int64_t id = pendiente_ == Pendiente::Edit ? std::stoll(gBodegas.textAt(fila, "Id")) : 0;
  if (!guardar(id, nombre, empresa)) return;
  ui::message(*this, "INFO: Datos guardatos exitosamente.");
  cargar();
}

// Refusals leave the row pending, as typed, so the user can correct it.
bool TListadoBodegasForm::guardar(std::int64_t id, const std::string& nombre, const std::string& empresa) {
  auto& ctx = common::context(session());
  std::string refusal = masterdata::warehouseRefusal(*ctx.company(), nombre, empresa, id);
  // The movements check runs only for a rename of an existing warehouse, and only when the other
  // rules passed.
  if (refusal.empty() && id != 0 && nombre != nombreAnterior_ &&
      masterdata::warehouseHasMovements(*ctx.company(), nombreAnterior_))
    refusal = "El almacén o bodega " + nombreAnterior_ +
              " ya tiene movimientos de inventario y no se le puede cambiar el nombre.";
  if (!refusal.empty()) {
    ui::error(*this, refusal);
    return false;
  }
  if (id == 0) {
    masterdata::createWarehouse(ctx, nombre, empresa);
  } else {
    // The update receives the old name as well as the new one.
    masterdata::updateWarehouse(ctx, id, nombreAnterior_, nombre, empresa);
    cambiarPredeterminada(nombreAnterior_, nombre);
  }
  return true;
}

// This browser's default follows its warehouse's new name, and is dropped when the warehouse
// moved to another company.
void TListadoBodegasForm::cambiarPredeterminada(const std::string& anterior, const std::string& nombre) {
  auto& ctx = common::context(session());
  // Only when this browser's default was the old name. companyWarehouse gives nothing when the
  // warehouse is not in the current company, and the default then becomes empty.
  if (ctx.vBodega != anterior) return;
  ctx.vBodega = masterdata::companyWarehouse(*ctx.company(), ctx.empresa(), nombre).value_or("");
  session().setCookie("vBodega", ctx.vBodega, kDiasCookie);
}

void TListadoBodegasForm::bEliminarClick() {
  if (gBodegas.row() < 0) return;
  // A pending new row is dropped by reloading, without asking for permission. Otherwise the
  // selected saved row is deleted after the user confirms.
  if (pendiente_ == Pendiente::Insert && gBodegas.row() == filaPendiente_) return cargar();
  if (!common::permitted(*this, perm::EliminarBodegas)) return;
  std::string nombre = gBodegas.text("Nombre");
  std::int64_t id = std::stoll(gBodegas.text("Id"));
  ui::confirm(*this,
              "Desea eliminar la bodega " + nombre + "?. Los datos de transacciones de la misma permanecerán intactos.",
              [this, id, nombre] {
                masterdata::deleteWarehouse(common::context(session()), id, nombre);
                cargar();
              });
}

void TListadoBodegasForm::bBuscarClick() {
  session().form<TSearchForm>().abrir("Bodegas", "Buscar una bodega",
                                      [this](const std::optional<common::SearchFilter>& filtro) {
                                        filtro_ = filtro;
                                        cargar();
                                        return tabla_->size() > 0;
                                      });
}

void TListadoBodegasForm::botonOpcionesClick() {
  // Needs a saved row (non-empty Id) and permission. The warehouse must belong to the current
  // company, and the name returned for it becomes the default in the session and in the cookie.
  if (gBodegas.row() < 0 || gBodegas.text("Id").empty()) return;
  if (!common::permitted(*this, perm::EstablecerBodegaPredeterminada)) return;
  auto& ctx = common::context(session());
  auto nombre = masterdata::companyWarehouse(*ctx.company(), ctx.empresa(), gBodegas.text("Nombre"));
  if (!nombre)
    return ui::error(*this, "La bodega " + gBodegas.text("Nombre") + " no pertenece a la empresa " + ctx.empresa() +
                                ". Elija una bodega de la empresa actual.");
  ctx.vBodega = *nombre;
  session().setCookie("vBodega", *nombre, kDiasCookie);
  ui::message(*this, "Se configuró " + *nombre + " como bodega predeterminada para operaciones de venta de esta terminal");
}
