/*
 * The window shared by pending cheques and deposits. The kind and the Apariencia decide the table,
 * the states, the columns and where it opens. Rows are loaded into a local table. Each accepted
 * cell edit is written into that table and kept in cambios_ by row Id, and cargar lays those edits
 * back over every reload, so a search does not lose unsaved work. Guardar sends all kept edits to
 * saveStates in one call and clears them only when the save returns; then it reloads.
 */
#include "treasury/bank_pending_form.h"

#include <algorithm>

#include "common/TSearchForm.h"
#include "common/grid_table.h"
#include "common/input_errors.h"
#include "common/permissions.h"
#include "common/session_context.h"
#include "common/toolbar.h"

PendingInstrumentsForm::PendingInstrumentsForm(ui::Session& session, const treasury::PendingKind& kind,
                                               Apariencia apariencia)
    : ui::Form(session), kind_(kind), apariencia_(std::move(apariencia)) {
  setCaption(apariencia_.caption);
  kTitulo.setCaption(apariencia_.titulo);
  layout();
  gListado.setColumns(apariencia_.columnas);
  // The Estado cell offers only the kind's states, the same list saveStates accepts.
  gListado.setColumnOptions(treasury::kEstado, ui::makeItems(kind_.estados));
  gListado.setKeyField("Id");
  gListado.onCellEdit([this](const ui::CellEdit& e) { return gListadoCellEdit(e); });
  bBuscar.onClick([this] { bBuscarClick(); });
  bGuardar.onClick([this] { bGuardarClick(); });
  bSalir.onClick([this] { close(); });
  onKey(ui::Key::Esc, [this] { close(); });
  onKey(ui::Key::Home, [this] { bBuscarClick(); });
}

void PendingInstrumentsForm::layout() {
  setBounds(-1, -1, 1120, 520);
  kTitulo.setBounds(8, common::kToolbarTop, 500, 24);
  kTitulo.setBold(true);
  common::placeToolbar({&bBuscar, &bGuardar, &bSalir}, common::kToolbarTop + 30);
  gListado.setBounds(8, common::kToolbarBottom + 30, 1100, 400);
}

void PendingInstrumentsForm::abrir(const std::string& opener) {
  auto& ctx = common::context(session());
  // An automatic opener without the permission returns silently. The menu skips this check here.
  if (opener != "Menu" && !perm::allowed(ctx.vPermisos, perm::VerChequesConsignacionesPendientes)) return;
  // Each opening starts from the full pending list, with no leftover edits.
  filtro_.reset();
  cambios_.clear();
  cargar();
  // An automatic opening with nothing pending never shows the window. A menu opening shows it even
  // when empty.
  if (opener != "Menu" && tabla_->size() == 0) return;
  const ui::Form& principal = common::mainWindow(session());
  // The offsets in Apariencia are measured from the main window's top-left corner.
  setPosition(principal.left() + apariencia_.izquierda, principal.top() + apariencia_.arriba);
  show();
}

void PendingInstrumentsForm::cargar() {
  db::Lease c = common::context(session()).company();
  // Uses the search filter when one is set, otherwise the full pending list.
  tabla_ = common::gridTable(common::searchRows(*c, filtro_ ? *filtro_ : treasury::pendingList(kind_)));
  // What the user changed and has not saved yet stays as typed.
  for (std::size_t fila = 0; fila < tabla_->size(); ++fila) {
    // Edits are matched by Id, not by grid row, so they land on the right row after the order or
    // the filter changes.
    auto it = cambios_.find(std::get<std::int64_t>(tabla_->row(fila)[tabla_->column("Id")]));
    if (it == cambios_.end()) continue;
    for (const auto& [campo, valor] : it->second) tabla_->set(fila, campo, valor);
  }
  gListado.setSource(tabla_, ui::Keep::Position);
}

bool PendingInstrumentsForm::gListadoCellEdit(const ui::CellEdit& e) {
  // Returning false refuses the edit: a row outside the table, or any column other than the two
  // editable ones.
  if (!tabla_ || e.row >= tabla_->size()) return false;
  if (e.field != treasury::kEstado && e.field != treasury::kObservaciones) return false;
  const auto& estados = kind_.estados;
  // The same state check saveStates makes, so edits from the grid do not make the save throw
  // invalid_argument.
  if (e.field == treasury::kEstado && std::find(estados.begin(), estados.end(), e.text) == estados.end())
    return false;
  std::int64_t id = std::get<std::int64_t>(tabla_->row(e.row)[tabla_->column("Id")]);
  // A later edit of the same cell replaces the earlier one.
  cambios_[id][e.field] = e.text;
  tabla_->set(e.row, e.field, e.text);
  return true;
}

void PendingInstrumentsForm::bGuardarClick() {
  // Nothing changed: no write and no message.
  if (cambios_.empty()) return;
  std::vector<treasury::PendingEdit> edits;
  for (const auto& [id, campos] : cambios_) edits.push_back({id, campos});
  std::vector<std::int64_t> faltan;
  try {
    faltan = treasury::saveStates(common::context(session()), kind_, edits);
  } catch (const db::Error& e) {
    // A value too long for its column is shown to the user. cambios_ is kept so it can be
    // corrected and saved again.
    if (auto text = common::tooLong(e)) return ui::error(*this, *text);
    throw;
  }
  // Cleared before the reload, so the grid shows what the database now holds.
  cambios_.clear();
  cargar();
  // The rows that still existed were saved. Only the vanished ones are reported.
  if (!faltan.empty())
    return ui::error(*this, "Algunos registros editados ya no existen: otro usuario los eliminó.");
  ui::message(*this, "INFO: Datos guardatos exitosamente.");
}

void PendingInstrumentsForm::bBuscarClick() {
  // The callback stores the filter, reloads, and reports whether any row matched. With no filter,
  // cargar falls back to the full pending list.
  session().form<TSearchForm>().abrir(kind_.objetivo, kind_.tituloBuscar,
                                      [this](const std::optional<common::SearchFilter>& filtro) {
                                        filtro_ = filtro;
                                        cargar();
                                        return tabla_->size() > 0;
                                      });
}
