/*
 * Edits one row of centros_costo in a modal window. abrir fills the company, branch,
 * responsible-user and class lists, then cargar loads the row or a new centre's defaults with the
 * proposed code. The code is checked against other centres when its box is left and again on save,
 * with avisado_ keeping one refusal from showing twice. bGuardarClick requires the main fields and
 * turns both date boxes into DATE values. guardar then stores the row, reloads an open centre list
 * and closes.
 */
#include "treasury/TFormularioCentrosCostoForm.h"

#include "common/choice_items.h"
#include "common/date_box_text.h"
#include "common/date_text.h"
#include "common/session_context.h"
#include "treasury/TListadoCentrosCostoForm.h"
#include "treasury/bank_catalogue.h"
#include "treasury/cost_centres.h"

namespace {
// Placeholder used as the class of a new centre and as the company value bGuardarClick refuses.
constexpr const char* kSeleccione = "Seleccione";
constexpr const char* kDuplicado = "Ya existe un centro de costos identificado con este código";

// A date box's value for its DATE column: empty for NULL; nullopt when it holds no real date.
std::optional<db::Value> fecha(const ui::DateBox& box) {
  // A blank box becomes a NULL value, so either date may be left empty.
  if (box.text().empty()) return db::Value();
  auto iso = common::isoDate(box.text());
  // Text that isoDate cannot read gives nullopt, which bGuardarClick reports before anything is
  // stored.
  if (!iso) return std::nullopt;
  return db::Value(*iso);
}
}  // namespace

TFormularioCentrosCostoForm::TFormularioCentrosCostoForm(ui::Session& session) : ui::Form(session) {
  setCaption("Centro de costo");
  setModal(true);
  layout();
  eCodigo.setMaxLength(20);
  eNombre.setMaxLength(50);
  bGuardar.setHint("Guardar (F6)");
  // Leaving the code box checks it against the other centres at once.
  eCodigo.onExit([this] { eCodigoExit(); });
  bGuardar.onClick([this] { bGuardarClick(); });
  onKey(ui::Key::F6, [this] { bGuardarClick(); });
  onKey(ui::Key::Esc, [this] { close(); });
}

void TFormularioCentrosCostoForm::layout() {
  setBounds(-1, -1, 600, 430);
  kTitulo.setBounds(12, 10, 400, 24);
  kTitulo.setBold(true);
  common::placeColumn({&eCodigo, &eNombre, &cEmpresa, &cSucursal, &cResponsable, &cClase, &dInicio, &dFinal}, 12,
                      380, 44, 36);
  etiquetas_.place({{&eCodigo, "Código:"},
                    {&eNombre, "Nombre centro de costo:"},
                    {&cEmpresa, "Empresa:"},
                    {&cSucursal, "Sucursal:"},
                    {&cResponsable, "Responsable:"},
                    {&cClase, "Clase CC:"},
                    {&dInicio, "Fecha inicio:"},
                    {&dFinal, "Fecha final:"}});
  bGuardar.setBounds(12, 350, 160, 34);
}

void TFormularioCentrosCostoForm::abrir(std::int64_t id, const std::string& titulo, const std::string& codigo) {
  db::Lease c = common::context(session()).company();
  treasury::Owners owners = treasury::catalogueOwners(*c);
  cEmpresa.setItems(owners.empresas);
  cSucursal.setItems(owners.sucursales);
  // Ninguno is handed to columnItems with the users whose Id is above 0, in name order.
  cResponsable.setItems(
      common::columnItems(c->query("SELECT Nombre FROM usuarios WHERE Id > 0 ORDER BY Nombre"), {"Ninguno"}));
  cClase.setItems(treasury::costCentreClasses(*c));
  kTitulo.setCaption(titulo);
  setCaption(titulo);
  cargar(id, codigo);
  show();
  eCodigo.focus();
}

void TFormularioCentrosCostoForm::cargar(std::int64_t id, const std::string& codigo) {
  const common::SessionContext& ctx = common::context(session());
  // id 0 skips the query; an id with no row gives no row either, and id_ then drops to 0, so the
  // save creates a new centre.
  auto row = id == 0 ? std::nullopt
                     : ctx.company()->query("SELECT * FROM centros_costo WHERE Id = :Id").bind("Id", id).optional();
  id_ = row ? id : 0;
  avisado_.clear();
  auto text = [&](const char* column, std::string nuevo) { return row ? row->text(column) : nuevo; };
  // A new centre starts with the code abrir proposed; a stored one keeps its own.
  eCodigo.setText(text("Codigo", codigo));
  eNombre.setText(text("Nombre", ""));
  cEmpresa.setText(text("Empresa", ctx.empresa()));
  cSucursal.setText(text("Sucursal", ctx.sucursal()));
  cResponsable.setText(text("Responsable", "Ninguno"));
  cClase.setText(text("ClaseCC", kSeleccione));
  // When the stored class, or the placeholder, is not among the items, itemIndex is below 0 and
  // the first class is selected instead.
  if (cClase.itemIndex() < 0) cClase.setItemIndex(0);
  // A stored start date is shown as saved, even when blank; a new centre starts today.
  if (row)
    dInicio.setText(common::dateBoxText(row->text("FechaInicio")));
  else
    dInicio.setDate(common::today());
  // A new centre starts with no final date.
  dFinal.setText(row ? common::dateBoxText(row->text("FechaFinal")) : "");
}

void TFormularioCentrosCostoForm::eCodigoExit() {
  if (!eCodigo.text().empty()) codigoLibre(Aviso::Mostrar);
}

// Clicking "Guardar" leaves the box first: a refusal its exit just showed is not shown twice.
bool TFormularioCentrosCostoForm::codigoLibre(Aviso aviso) {
  bool libre = !treasury::catalogueValueTaken(*common::context(session()).company(), "centros_costo", "Codigo",
                                              eCodigo.text(), id_);
  if (!libre) {
    // On exit the refusal is always shown; on save it is shown only when the last exit did not
    // show it for the same code. Example: leaving the box with code 10, which another centre
    // holds, shows the error and sets avisado_ to 10, and Guardar then refuses silently.
    if (aviso == Aviso::Mostrar || avisado_ != eCodigo.text()) ui::error(*this, kDuplicado);
    eCodigo.focus();
  }
  // avisado_ is kept only after a refusal shown on exit; a free code or a save-time check clears
  // it.
  avisado_ = !libre && aviso == Aviso::Mostrar ? eCodigo.text() : std::string();
  return libre;
}

bool TFormularioCentrosCostoForm::completo() const {
  // The responsible user, the class and the dates are not required here.
  return !cEmpresa.text().empty() && !cSucursal.text().empty() && !eCodigo.text().empty() &&
         !eNombre.text().empty();
}

void TFormularioCentrosCostoForm::bGuardarClick() {
  if (!codigoLibre(Aviso::SiNoSeMostro)) return;
  if (!completo()) return ui::error(*this, "Debe completar todos los datos");
  if (cEmpresa.text() == kSeleccione)
    return ui::error(*this, "Seleccione la empresa a la cual desea asignar este centro de costo");
  // Both dates are parsed before either is reported, so a bad start date is reported first.
  auto inicio = fecha(dInicio);
  auto final = fecha(dFinal);
  if (!inicio) return ui::error(*this, "La fecha " + dInicio.text() + " no es válida");
  if (!final) return ui::error(*this, "La fecha " + dFinal.text() + " no es válida");
  guardar(*inicio, *final);
}

void TFormularioCentrosCostoForm::guardar(const db::Value& inicio, const db::Value& final) {
  // The dates go in as db::Values, so a blank box is stored as NULL; afectado records the centre's
  // name.
  treasury::CatalogueRow fila{.tabla = "centros_costo",
                              .id = id_,
                              .campos = {{"Empresa", cEmpresa.text()},
                                         {"Sucursal", cSucursal.text()},
                                         {"Codigo", eCodigo.text()},
                                         {"Nombre", eNombre.text()},
                                         {"Responsable", cResponsable.text()},
                                         {"ClaseCC", cClase.text()},
                                         {"FechaInicio", inicio},
                                         {"FechaFinal", final}},
                              .accion = id_ == 0 ? "CREA CENTRO DE COSTO" : "EDITA CENTRO DE COSTO",
                              .modulo = "CENTROS DE COSTO",
                              .afectado = eNombre.text()};
  // A refused store keeps the window open with focus on the code.
  if (!treasury::storeFromEditor(*this, fila, kDuplicado)) return eCodigo.focus();
  if (auto* lista = session().find<TListadoCentrosCostoForm>()) lista->cargar();
  ui::message(*this, "INFO: Datos guardatos exitosamente.");
  ui::message(*this, "Cento de costo guardado exitosamente");
  close();
}
