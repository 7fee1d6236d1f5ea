/*
 * Shows and edits the quantity price breaks of one product, identified by plu, in a grid. abrir
 * resets the state and arms a one-shot timer, and the timer's handler loads that product's rows
 * into tabla_. Only one row may be in edit at a time. pendiente_ holds its Id (0 for a row added
 * but not yet stored); bNuevo, bEditar or a cell edit set it, and every reload clears it. Saving
 * parses the three amount cells and passes them to masterdata::saveScale, then reloads. Deleting
 * needs the EliminarProductos permission and a confirmation.
 */
#include "masterdata/TEscalasForm.h"

#include "common/grid_table.h"
#include "common/guard.h"
#include "common/permissions.h"
#include "common/session_context.h"
#include "common/toolbar.h"
#include "masterdata/components_scales.h"

namespace {
// Shown when the user edits or deletes a row while a different row is pending.
constexpr const char* kGuardeEscala = "Guarde primero la escala de precios que está editando.";

// Any Id cell that does not hold an int64 reads as 0, the same Id the unsaved new row carries.
std::int64_t idDe(const ui::Cell& cell) {
  auto* id = std::get_if<std::int64_t>(&cell);
  return id ? *id : 0;
}

// Only a null cell or an empty string counts as empty; a stored 0 is a value.
bool vacia(const ui::Cell& cell) {
  auto* text = std::get_if<std::string>(&cell);
  return std::holds_alternative<std::monostate>(cell) || (text && text->empty());
}

// A stored number is taken as it is; a typed one is read as the boxes read amounts.
masterdata::TypedNumber numero(const ui::Cell& cell) {
  // Text typed in the grid is parsed with the not-negative sign rule; a nonempty refusal stops
  // guardar.
  if (auto* text = std::get_if<std::string>(&cell))
    return masterdata::typedNumber(*text, masterdata::Sign::NotNegative);
  // Values already stored in the table carry no refusal.
  if (auto* d = std::get_if<double>(&cell)) return {*d, {}};
  if (auto* i = std::get_if<std::int64_t>(&cell)) return {static_cast<double>(*i), {}};
  return {};  // empty cells are refused before
}
}  // namespace

// F6, Delete and Esc mirror bGuardar, bEliminar and bSalir.
TEscalasForm::TEscalasForm(ui::Session& session) : ui::Form(session) {
  setCaption("Escala de precios segun cantidad vendida");
  setModal(true);
  layout();
  // The columns use text editors, so gEscalasCellEdit stores each typed value as a string; numero
  // parses it only when the row is saved.
  gEscalas.setColumns(
      {{.field = "Minimo", .title = "Mínimo", .width = 120, .align = ui::Align::Right, .format = "#,##0.00",
        .editor = ui::Editor::Text},
       {.field = "Maximo", .title = "Máximo", .width = 120, .align = ui::Align::Right, .format = "#,##0.00",
        .editor = ui::Editor::Text},
       {.field = "PrecioPublico", .title = "Precio público", .width = 160, .align = ui::Align::Right,
        .format = "$#,##0.00", .editor = ui::Editor::Text}});
  gEscalas.setKeyField("Id");
  bGuardar.setHint("Guardar datos (F6)");
  bEliminar.setHint("Eliminar registro seleccionado (Supr)");
  bSalir.setHint("Salir de este módulo (Esc)");
  gEscalas.onCellEdit([this](const ui::CellEdit& e) { return gEscalasCellEdit(e); });
  tActiva.onTimer([this] { tActivaTimer(); });
  bNuevo.onClick([this] { bNuevoClick(); });
  bEditar.onClick([this] { bEditarClick(); });
  bGuardar.onClick([this] { bGuardarClick(); });
  bEliminar.onClick([this] { bEliminarClick(); });
  bSalir.onClick([this] { close(); });
  onKey(ui::Key::F6, [this] { bGuardarClick(); });
  onKey(ui::Key::Delete, [this] { bEliminarClick(); });
  onKey(ui::Key::Esc, [this] { close(); });
}

// The grid starts below the toolbar: 40 + kToolbarHeight + 8.
void TEscalasForm::layout() {
  setBounds(-1, -1, 640, 460);
  kTitulo.setBounds(8, 8, 500, 24);
  common::placeToolbar({&bNuevo, &bEditar, &bGuardar, &bEliminar, &bSalir}, 40);
  gEscalas.setBounds(8, 40 + common::kToolbarHeight + 8, 620, 340);
}

// Drops the previous product's table and pending edit so that nothing carries over. Loading is
// deferred to the timer, which starts after show.
void TEscalasForm::abrir(std::string plu) {
  plu_ = std::move(plu);
  tabla_.reset();
  pendiente_.reset();
  gEscalas.setSource(nullptr);
  show();
  tActiva.setEnabled(true);
}

// The timer is disabled first, so it fires once for each abrir.
void TEscalasForm::tActivaTimer() {
  tActiva.setEnabled(false);
  cargar();
}

// Each reload discards unsaved typing and any new row that has not been stored, because pendiente_
// is reset and the table is queried again.
void TEscalasForm::cargar() {
  tabla_ = common::gridTable(common::context(session()).company()->query("SELECT * FROM escalas WHERE Plu = :Variable")
                                 .bind("Variable", plu_)
                                 .table());
  gEscalas.setSource(tabla_, ui::Keep::Position);
  pendiente_.reset();
}

// Positions change when the user sorts the grid; the pending row is found by its Id.
std::optional<std::size_t> TEscalasForm::filaPendiente() const {
  // Returns nothing when no table is loaded, when no edit is pending, or when the pending Id is no
  // longer in the table.
  if (!tabla_ || !pendiente_) return std::nullopt;
  return tabla_->find("Id", ui::Cell(*pendiente_));
}

// Calling this again for the pending row is allowed, so repeated cell edits go through. For
// example, with 7 pending, editing row 9 shows kGuardeEscala and returns false.
bool TEscalasForm::empezarEdicion(std::int64_t id) {
  if (pendiente_ && *pendiente_ != id) {
    ui::error(*this, kGuardeEscala);
    return false;
  }
  pendiente_ = id;
  return true;
}

void TEscalasForm::bNuevoClick() {
  // Does nothing before the timer has loaded a table.
  if (!tabla_ || !empezarEdicion(0)) return;
  // Only Id (0) and Plu are filled; the amounts wait for the user to type them.
  ui::Row row(tabla_->fields().size());
  row[tabla_->column("Id")] = std::int64_t{0};
  row[tabla_->column("Plu")] = plu_;
  tabla_->add(std::move(row));
  gEscalas.reload();
  // The new row is found by its Id and selected, because sorting may have placed it anywhere.
  if (auto fila = filaPendiente()) gEscalas.setRow(static_cast<int>(*fila));
}

void TEscalasForm::bEditarClick() {
  // Only marks the selected row as pending; nothing happens when no row is selected.
  if (gEscalas.row() >= 0) empezarEdicion(idDe(gEscalas.value("Id")));
}

bool TEscalasForm::gEscalasCellEdit(const ui::CellEdit& e) {
  // Returning false rejects the edit, so Id and Plu can never be changed from the grid.
  if (e.field != "Minimo" && e.field != "Maximo" && e.field != "PrecioPublico") return false;
  if (!tabla_ || e.row >= tabla_->size()) return false;
  // The row becomes pending before its cell is written; if another row is pending, the edit is
  // refused and the table is left unchanged.
  if (!empezarEdicion(idDe(tabla_->row(e.row)[tabla_->column("Id")]))) return false;
  tabla_->set(e.row, e.field, e.text);
  return true;
}

void TEscalasForm::bGuardarClick() {
  // Saves only while a pending row is still in the table.
  if (auto fila = filaPendiente()) guardar(*fila);
}

// A refused row stays pending, as typed, so the user can correct it.
void TEscalasForm::guardar(std::size_t fila) {
  const ui::Row& row = tabla_->row(fila);
  const ui::Cell& minimo = row[tabla_->column("Minimo")];
  const ui::Cell& maximo = row[tabla_->column("Maximo")];
  const ui::Cell& precio = row[tabla_->column("PrecioPublico")];
  // The first amount found empty stops the save before any parsing happens.
  if (vacia(minimo) || vacia(maximo) || vacia(precio)) return ui::error(*this, "Ingrese todos los datos");
  // The scale carries the pending Id, which is 0 for the row added by bNuevoClick.
  masterdata::Scale scale{.id = *pendiente_, .plu = plu_};
  // Each cell is paired with the Scale field it fills. The first refusal returns at once, and the
  // partly filled scale is discarded.
  for (auto [cell, value] :
       {std::pair{&minimo, &scale.minimo}, {&maximo, &scale.maximo}, {&precio, &scale.precioPublico}}) {
    auto typed = numero(*cell);
    if (!typed.refusal.empty()) return ui::error(*this, typed.refusal);
    *value = typed.value;
  }
  // An empty refusal means the save was accepted.
  std::string refusal = masterdata::saveScale(common::context(session()), scale);
  if (!refusal.empty()) return ui::error(*this, refusal);
  ui::message(*this, "INFO: Datos guardatos exitosamente.");
  // The reload clears pendiente_ and shows the stored values.
  cargar();
}

void TEscalasForm::bEliminarClick() {
  if (gEscalas.row() < 0) return;
  std::int64_t id = idDe(gEscalas.value("Id"));
  // The new row is not stored yet: dropping it is enough.
  if (id == 0) return cargar();
  // A stored row can be deleted only when no row, or that same row, is pending.
  if (pendiente_ && *pendiente_ != id) return ui::error(*this, kGuardeEscala);
  if (!common::permitted(*this, perm::EliminarProductos)) return;
  // The Id is captured before the dialog opens, so changing the selection afterwards does not
  // change what gets deleted. cargar runs even when the delete is refused, so pending typing is
  // dropped either way.
  ui::confirm(*this, "Desea eliminar esta escala de precios?", [this, id] {
    std::string refusal = masterdata::deleteScale(common::context(session()), plu_, id);
    if (!refusal.empty()) ui::error(*this, refusal);
    cargar();
  });
}
