/*
 * Edits or creates one third party in a modal form with three tabs: general data, commercial
 * defaults with the credit line, and tax data. abrir and abrirRapido both go through preparar,
 * which resets every box and member and shows the form; the tActiva timer then loads the adviser
 * and bank lists and, when editing, reads the stored row through mostrar. Leaving the number,
 * e-mail or credit box checks it at once. A save runs faltantes, numeroRechazado and aplicarCupo
 * in that order, builds the column list in campos and writes it through guardar, and after a first
 * create the form goes on editing the new row.
 */
#include "masterdata/TFormularioTercerosForm.h"

#include <algorithm>
#include <filesystem>

#include "common/amount_box.h"
#include "common/choice_items.h"
#include "common/city_box.h"
#include "common/date_text.h"
#include "common/input_errors.h"
#include "common/required_fields.h"
#include "common/session_context.h"
#include "common/text_case.h"
#include "masterdata/TListadoTercerosForm.h"
#include "masterdata/third_party_choices.h"
#include "ui/cell.h"

namespace {

// Money mask for the credit line and the available credit; common::parseAmount reads the typed
// text back on exit and on save.
constexpr const char* kMoneda = "$#,##0.00";
constexpr const char* kPorcentaje = "##,##%";
// Extra item of the bank account list, selected by cargarListas; campos saves an empty account
// while it is still chosen.
constexpr const char* kSeleccione = "Seleccione";
// Font colour for a box whose value was refused; setFontColor({}) clears it when the value is
// accepted or the form is reset.
constexpr const char* kRojo = "#c00000";

// A stored value that is not among the choices (typed elsewhere, or written by quick mode)
// is still shown, and kept when saved.
void mostrarEn(ui::Combo& combo, const std::string& valor) {
  const auto& items = combo.items();
  // Added only when not empty and not already listed, so the same stored value never adds a second
  // item; an empty value is only set as text.
  if (!valor.empty() && std::find(items.begin(), items.end(), valor) == items.end()) combo.addItem(valor);
  combo.setText(valor);
}

}  // namespace

// Events are wired once here, while preparar resets the state on each opening; Esc and the exit
// button both end in close(), so the onClose hook runs on either path, and F6 saves like the
// button.
TFormularioTercerosForm::TFormularioTercerosForm(ui::Session& session) : ui::Form(session) {
  setCaption("Administración de terceros");
  setModal(true);
  layout();
  // The city list is filled once per form, unlike the other lists, which preparar and cargarListas
  // set again on every opening.
  comboCiudad.setItems(common::cityItems());
  // Shown only: the available credit is derived in aplicarCupo, and the register date comes from
  // today or the stored row.
  editCupoDisponible.setReadOnly(true);
  editAlta.setReadOnly(true);
  tActiva.onTimer([this] { tActivaTimer(); });
  editNumeroIdentificacion.onExit([this] { editNumeroIdentificacionExit(); });
  editCorreoElectronico.onExit([this] { editCorreoElectronicoExit(); });
  editCupo.onExit([this] { editCupoExit(); });
  botonGuardar.onClick([this] { botonGuardarClick(); });
  imagenSalir.onClick([this] { close(); });
  onKey(ui::Key::Esc, [this] { close(); });
  // However the editor is left, the opener picks up the third party just created.
  onClose([this] { comprobarAbridores(); });
  onKey(ui::Key::F6, [this] { botonGuardarClick(); });
}

// Each tab gets one column of boxes placed with the same placeColumn arguments; etiquetas_ then
// puts a caption next to each listed box.
void TFormularioTercerosForm::layout() {
  setBounds(-1, -1, 760, 660);
  kTitulo.setBounds(16, 8, 500, 28);
  kTitulo.setBold(true);
  pcDatos.setBounds(16, 44, 728, 540);
  common::placeColumn({&chActivo, &comboCategoria, &comboTipoIdentificacion, &editNumeroIdentificacion, &editNombre,
                       &editDireccion, &editBarrio, &editZona, &comboCiudad, &editTelefonoFijo, &editTelefonoMovil,
                       &editCorreoElectronico, &editContacto, &editAlta},
                      12, 420, 12, 32);
  common::placeColumn({&comboTipoEmpresa, &comboAsesor, &comboCuentaBancaria, &editCupo, &editCupoDisponible,
                       &comboFormapago, &comboTarifa, &comboPlazo, &editDescuento},
                      12, 420, 12, 32);
  memoObservaciones.setBounds(12, 300, 520, 120);
  common::placeColumn({&comboRegimenTributario, &editReteFuente, &editReteIca, &editReteIva, &editReteCree,
                       &editCodigoCIIU},
                      12, 420, 12, 32);
  etiquetas_.place({{&comboCategoria, "Categoría"}, {&comboTipoIdentificacion, "Tipo de identificación"},
                    {&editNumeroIdentificacion, "Número de identificación"}, {&editNombre, "Nombres y apellidos"},
                    {&editDireccion, "Dirección"}, {&editBarrio, "Barrio"}, {&editZona, "Zona"},
                    {&comboCiudad, "Ciudad"}, {&editTelefonoFijo, "Teléfono fijo"},
                    {&editTelefonoMovil, "Teléfono móvil"}, {&editCorreoElectronico, "Correo electrónico"},
                    {&editContacto, "Contacto"}, {&editAlta, "Fecha de alta"}, {&comboTipoEmpresa, "Tipo de empresa"},
                    {&comboAsesor, "Asesor comercial"}, {&comboCuentaBancaria, "Cuenta bancaria"},
                    {&editCupo, "Cupo de crédito"}, {&editCupoDisponible, "Cupo disponible"},
                    {&comboFormapago, "Forma de pago"}, {&comboTarifa, "Tarifa"}, {&comboPlazo, "Plazo (días)"},
                    {&editDescuento, "Descuento %"}, {&memoObservaciones, "Observaciones"},
                    {&comboRegimenTributario, "Régimen tributario"}, {&editReteFuente, "Retención en la fuente %"},
                    {&editReteIca, "Rete ICA %"}, {&editReteIva, "Rete IVA %"}, {&editReteCree, "Rete CREE %"},
                    {&editCodigoCIIU, "Código CIIU"}});
  botonGuardar.setBounds(16, 594, 160, 36);
  imagenSalir.setBounds(184, 594, 160, 36);
  editNumeroIdentificacion.setPlaceholder("Número de identificación");
  editNombre.setPlaceholder("Nombres y apellidos o razón social");
  editDireccion.setPlaceholder("Dirección");
  editBarrio.setPlaceholder("Barrio");
  editZona.setPlaceholder("Zona");
  editTelefonoFijo.setPlaceholder("Teléfono fijo");
  editTelefonoMovil.setPlaceholder("Teléfono móvil");
  editCorreoElectronico.setPlaceholder("Correo electrónico");
  editContacto.setPlaceholder("Contacto");
  comboCuentaBancaria.setHint("Cuenta bancaria (Banco - número de cuenta)");
  editCupo.setPlaceholder("Cupo de crédito");
  editCodigoCIIU.setPlaceholder("Código CIIU");
}

// Not quick mode, so faltantes asks for the full list of required boxes.
void TFormularioTercerosForm::abrir(Modo modo, std::string opener, std::string rol, std::string numero) {
  preparar(modo, std::move(opener), std::move(rol), std::move(numero), false);
}

// The category also serves as rol, so titles, messages and audit name it; with an empty category,
// "Cliente" is used for both. The two combos are set after preparar because preparar empties every
// combo.
void TFormularioTercerosForm::abrirRapido(std::string numero, std::string categoria, std::string opener) {
  if (categoria.empty()) categoria = "Cliente";
  std::string rol = categoria;
  preparar(Modo::Creando, std::move(opener), std::move(rol), std::move(numero), true);
  mostrarEn(comboCategoria, categoria);
  mostrarEn(comboTipoIdentificacion, masterdata::kTipoIdentificacionRapido);
  // Uses numero_, which preparar filled, because the parameter was moved; the number is trimmed
  // before it is shown.
  editNumeroIdentificacion.setText(common::trimmed(numero_));
}

// The form object is reused between openings, so everything is reset here: id_ to 0, the duplicate
// and credit-change flags to false, the credit to zero, and every edit and combo emptied and
// uncoloured. Activo starts checked and Alta shows today. The number box is locked while editing,
// because it identifies the row. Lists from the database and the row itself load later, in
// tActivaTimer, after show().
void TFormularioTercerosForm::preparar(Modo modo, std::string opener, std::string rol, std::string numero,
                                       bool rapido) {
  modo_ = modo;
  opener_ = std::move(opener);
  rol_ = std::move(rol);
  numero_ = std::move(numero);
  rapido_ = rapido;
  id_ = 0;
  numeroDuplicado_ = cupoCambiado_ = false;
  cupo_ = cupoDisponible_ = 0;
  std::string rolTexto = masterdata::roleInText(rol_);
  kTitulo.setCaption(modo_ == Modo::Creando ? "Crear nuevo " + rolTexto : "Editar " + rolTexto);
  // Lists are set again because mostrarEn may have appended stored values to them during the
  // previous opening.
  comboCategoria.setItems(masterdata::kCategoriasTercero);
  comboTipoIdentificacion.setItems(masterdata::kTiposIdentificacion);
  comboTipoEmpresa.setItems(masterdata::kSectoresTercero);
  comboFormapago.setItems(masterdata::kFormasPago);
  comboTarifa.setItems(masterdata::kTarifas);
  comboPlazo.setItems(masterdata::kPlazos);
  comboRegimenTributario.setItems(masterdata::kRegimenesTributarios);
  for (ui::Edit* e : {&editNumeroIdentificacion, &editNombre, &editDireccion, &editBarrio, &editZona,
                      &editTelefonoFijo, &editTelefonoMovil, &editCorreoElectronico, &editContacto, &editAlta,
                      &editCodigoCIIU, static_cast<ui::Edit*>(&memoObservaciones)}) {
    e->clear();
    e->setFontColor({});
  }
  for (ui::Combo* c : {&comboCategoria, &comboTipoIdentificacion, &comboCiudad, &comboTipoEmpresa, &comboAsesor,
                       &comboCuentaBancaria, &comboFormapago, &comboTarifa, &comboPlazo, &comboRegimenTributario}) {
    c->setItemIndex(-1);
    c->setFontColor({});
  }
  chActivo.setChecked(true);
  editAlta.setText(ui::formatDate(common::today()));
  // With cupo_ and cupoDisponible_ just zeroed, both money boxes and every percentage box show
  // zero.
  mostrarNumeros();
  editNumeroIdentificacion.setReadOnly(modo_ == Modo::Editando);
  editNumeroIdentificacion.setEnabled(modo_ == Modo::Creando);
  pcDatos.setActive(tsGenerales);
  show();
  // tActivaTimer disables the timer as its first step, so it fires once per opening, after the
  // form is visible.
  tActiva.setEnabled(true);
}

// Ensures UploadFolder exists under the site's start folder and reloads the lists. A new third
// party then only gets focus on its number; otherwise the row is read by numero_, and a row
// deleted since the form was opened is reported before the form closes.
void TFormularioTercerosForm::tActivaTimer() {
  tActiva.setEnabled(false);
  std::filesystem::create_directories(common::context(session()).site->startFolder / "UploadFolder");
  cargarListas();
  if (modo_ == Modo::Creando) return editNumeroIdentificacion.focus();
  auto row = masterdata::thirdParty(common::context(session()), numero_);
  if (!row) {
    ui::error(*this, "El " + masterdata::roleInText(rol_) + " ya no existe.");
    return close();
  }
  mostrar(*row);
}

// The adviser list holds every user name with Id > 0 and starts unselected; the bank list gets
// kSeleccione as an extra item and selects index 0.
void TFormularioTercerosForm::cargarListas() {
  db::Lease c = common::context(session()).company();
  comboAsesor.setItems(common::columnItems(c->query("SELECT Nombre FROM usuarios WHERE Id > 0")));
  comboAsesor.setItemIndex(-1);
  comboCuentaBancaria.setItems(
      common::columnItems(c->query("SELECT Banco FROM bancos_listado WHERE Id > 0"), {std::string(kSeleccione)}));
  comboCuentaBancaria.setItemIndex(0);
}

// Copies one stored row into the boxes and keeps Id, Cupo and CupoDisponible in members for the
// save. Combos go through mostrarEn so values outside their lists survive; Ciudad and the bank
// account are set as text only, and an empty stored account leaves the default selection. Plazo is
// an integer shown as its decimal text, e.g. 30 becomes "30".
void TFormularioTercerosForm::mostrar(const db::Row& row) {
  id_ = row.integer("Id");
  chActivo.setChecked(row.integer("Activo") != 0);
  mostrarEn(comboCategoria, row.text("Categoria"));
  mostrarEn(comboTipoIdentificacion, row.text("TipoIdentificacion"));
  editNumeroIdentificacion.setText(row.text("NumeroIdentificacion"));
  editNombre.setText(row.text("Nombre"));
  editDireccion.setText(row.text("Direccion"));
  editBarrio.setText(row.text("Barrio"));
  editZona.setText(row.text("Zona"));
  comboCiudad.setText(row.text("Ciudad"));
  editTelefonoFijo.setText(row.text("TelefonoFijo"));
  editTelefonoMovil.setText(row.text("TelefonoMovil"));
  editCorreoElectronico.setText(row.text("CorreoElectronico"));
  editContacto.setText(row.text("Contacto"));
  // A NULL register date shows an empty box; otherwise the stored value is formatted as
  // day/month/year.
  editAlta.setText(row.isNull("Alta") ? std::string() : ui::formatCell(row.text("Alta"), "dd/MM/yyyy"));
  mostrarEn(comboTipoEmpresa, row.text("TipoEmpresa"));
  mostrarEn(comboAsesor, row.text("Asesor"));
  if (!row.text("CuentaBancaria").empty()) comboCuentaBancaria.setText(row.text("CuentaBancaria"));
  mostrarEn(comboFormapago, row.text("Formapago"));
  mostrarEn(comboTarifa, row.text("Tarifa"));
  mostrarEn(comboPlazo, std::to_string(row.integer("Plazo")));
  mostrarEn(comboRegimenTributario, row.text("RegimenTributario"));
  memoObservaciones.setText(row.text("Observaciones"));
  editCodigoCIIU.setText(row.text("CodigoCIIU"));
  // Keeping the loaded credit line lets aplicarCupo tell a real change from the same amount typed
  // again.
  cupo_ = row.number("Cupo");
  cupoDisponible_ = row.number("CupoDisponible");
  editCupo.setText(ui::formatCell(cupo_, kMoneda));
  editDescuento.setText(ui::formatCell(row.number("Descuento"), kPorcentaje));
  editReteFuente.setText(ui::formatCell(row.number("ReteFuente"), kPorcentaje));
  editReteIca.setText(ui::formatCell(row.number("ReteIca"), kPorcentaje));
  editReteIva.setText(ui::formatCell(row.number("ReteIva"), kPorcentaje));
  editReteCree.setText(ui::formatCell(row.number("ReteCree"), kPorcentaje));
  editCupoDisponible.setText(ui::formatCell(cupoDisponible_, kMoneda));
}

// Zeroes in every number box of a new third party.
void TFormularioTercerosForm::mostrarNumeros() {
  // Shows the members, which are zero after preparar; the percentage boxes are written as zero
  // directly.
  editCupo.setText(ui::formatCell(cupo_, kMoneda));
  editCupoDisponible.setText(ui::formatCell(cupoDisponible_, kMoneda));
  for (ui::Edit* e : {&editDescuento, &editReteFuente, &editReteIca, &editReteIva, &editReteCree}) {
    e->setText(ui::formatCell(0.0, kPorcentaje));
    e->setFontColor({});
  }
  editCupo.setFontColor({});
}

// Every comparison and every stored value uses this trimmed text, so surrounding spaces never
// reach the database.
std::string TFormularioTercerosForm::numero() const { return common::trimmed(editNumeroIdentificacion.text()); }

// Runs only while creating. It writes the trimmed number back into the box, then asks the
// database; an empty number clears numeroDuplicado_ without a query. A taken number is reported,
// the box is cleared and refocused, and the flag stays set until a later exit or a save checks
// again.
void TFormularioTercerosForm::editNumeroIdentificacionExit() {
  if (modo_ != Modo::Creando) return;
  std::string valor = numero();
  if (valor != editNumeroIdentificacion.text()) editNumeroIdentificacion.setText(valor);
  numeroDuplicado_ = !valor.empty() && masterdata::thirdPartyNumberTaken(common::context(session()), valor);
  if (!numeroDuplicado_) return;
  ui::error(*this, "Ya existe un " + masterdata::roleInText(rol_) +
                       " registrado con este número de identificación. Verifique e intente de nuevo.");
  editNumeroIdentificacion.clear();
  editNumeroIdentificacion.focus();
}

// Runs only while creating and with some text. A taken e-mail is only warned about: nothing is
// cleared or flagged, so a save can still go ahead; focus moves to the number box.
void TFormularioTercerosForm::editCorreoElectronicoExit() {
  if (modo_ != Modo::Creando || editCorreoElectronico.text().empty()) return;
  if (!masterdata::thirdPartyEmailTaken(common::context(session()), editCorreoElectronico.text())) return;
  editNumeroIdentificacion.focus();
  ui::error(*this, "Ya existe un " + masterdata::roleInText(rol_) +
                       " registrado con este correo electrónico. Verifique e intente de nuevo.");
}

void TFormularioTercerosForm::editCupoExit() { aplicarCupo(); }

// A new credit line makes all of it available until the receivables recompute it.
bool TFormularioTercerosForm::aplicarCupo() {
  // Unparseable text marks the box and returns false, which stops a save. An amount equal to cupo_
  // changes nothing: a loaded line of 1,000,000 with 400,000 available keeps 400,000 when retyped
  // as 1000000, while typing 1500000 sets both members to 1,500,000 and sets cupoCambiado_.
  auto valor = common::parseAmount(editCupo.text());
  if (!valor) {
    editCupo.setFontColor(kRojo);
    ui::error(*this, "El cupo de crédito debe ser un valor numérico.");
    return false;
  }
  editCupo.setFontColor({});
  if (*valor != cupo_) {
    cupo_ = cupoDisponible_ = *valor;
    cupoCambiado_ = true;
  }
  // Rewritten in the money mask either way, so the box shows the amount as it will be saved.
  editCupo.setText(ui::formatCell(cupo_, kMoneda));
  editCupoDisponible.setText(ui::formatCell(cupoDisponible_, kMoneda));
  return true;
}

// Each registered callback runs only while the session reports its editor open with "Si"; a
// callback that was never set is skipped.
void TFormularioTercerosForm::comprobarAbridores() {
  const auto& ctx = common::context(session());
  if (ctx.vEditorDocumentosAbierto == "Si" && comprobacionDocumentos_) comprobacionDocumentos_();
  if (ctx.vEditorServiciosAbierto == "Si" && comprobacionServicios_) comprobacionServicios_();
}

// Returns true when something required is empty, which stops the save. Quick mode requires only
// the number; otherwise eight boxes are checked, each with its own message.
bool TFormularioTercerosForm::faltantes() {
  if (rapido_)
    return common::reportMissing(
        *this, {{&editNumeroIdentificacion, numero().empty(), "Número de identificación es obligatorio."}});
  return common::reportMissing(
      *this,
      {{&comboTipoIdentificacion, comboTipoIdentificacion.text().empty(), "Tipo de identificación es obligatorio."},
       {&editNumeroIdentificacion, numero().empty(), "Número de identificación es obligatorio."},
       {&comboCategoria, comboCategoria.text().empty(), "La categoría es obligatoria."},
       {&editNombre, editNombre.text().empty(), "El nombre y apellido es obligatorio."},
       {&editDireccion, editDireccion.text().empty(), "La dirección es obligatoria."},
       {&editTelefonoFijo, editTelefonoFijo.text().empty(), "El teléfono fijo es obligatorio."},
       {&editTelefonoMovil, editTelefonoMovil.text().empty(), "El teléfono móvil es obligatorio."},
       {&editCorreoElectronico, editCorreoElectronico.text().empty(), "El correo electrónico es obligatorio."}});
}

// Checked again here: another session may have taken the number since its box was left.
bool TFormularioTercerosForm::numeroRechazado() {
  // While creating, the database is asked again on every save; while editing the flag keeps the
  // false set by preparar, because the exit check runs only while creating.
  if (modo_ == Modo::Creando)
    numeroDuplicado_ = masterdata::thirdPartyNumberTaken(common::context(session()), numero());
  if (numeroDuplicado_) rechazarNumero();
  return numeroDuplicado_;
}

// Shared by the pre-save check and the duplicate-key error. Unlike the exit check, it keeps the
// typed number and marks it in red.
void TFormularioTercerosForm::rechazarNumero() {
  ui::error(*this, "Ya existe un " + masterdata::roleInText(rol_) +
                       " registrado con este número de identificación, Verifique e intente de nuevo.");
  editNumeroIdentificacion.setFontColor(kRojo);
  editNumeroIdentificacion.focus();
}

// Returns the column/value list for the save, or nullopt at the first percentage box that does not
// parse; that box is marked and an error is shown. Percentages come first, then the general
// columns. CupoDisponible is added only when creating or after a credit change, and Alta, as
// today's date, only when creating.
std::optional<masterdata::ThirdPartyFields> TFormularioTercerosForm::campos() {
  struct Porcentaje {
    ui::Edit* edit;
    const char* columna;
    const char* nombre;
  };
  masterdata::ThirdPartyFields fields;
  for (const Porcentaje& p : {Porcentaje{&editDescuento, "Descuento", "El descuento"},
                              Porcentaje{&editReteFuente, "ReteFuente", "La retención en la fuente"},
                              Porcentaje{&editReteIca, "ReteIca", "La retención de ICA"},
                              Porcentaje{&editReteIva, "ReteIva", "La retención de IVA"},
                              Porcentaje{&editReteCree, "ReteCree", "La retención CREE"}}) {
    auto valor = common::parseAmount(p.edit->text());
    // A good value also clears the red left by an earlier refusal.
    p.edit->setFontColor(valor ? "" : kRojo);
    if (!valor) {
      ui::error(*this, std::string(p.nombre) + " debe ser un porcentaje numérico.");
      return std::nullopt;
    }
    fields.emplace_back(p.columna, *valor);
  }
  // The extra list item means no account, so it is saved as an empty string.
  std::string cuenta = comboCuentaBancaria.text() == kSeleccione ? std::string() : comboCuentaBancaria.text();
  fields.insert(fields.end(), {{"Activo", chActivo.checked()},
                               {"Categoria", comboCategoria.text()},
                               {"TipoIdentificacion", comboTipoIdentificacion.text()},
                               {"NumeroIdentificacion", numero()},
                               {"Nombre", editNombre.text()},
                               {"Direccion", editDireccion.text()},
                               {"Barrio", editBarrio.text()},
                               {"Zona", editZona.text()},
                               {"Ciudad", comboCiudad.text()},
                               {"TelefonoFijo", editTelefonoFijo.text()},
                               {"TelefonoMovil", editTelefonoMovil.text()},
                               {"CorreoElectronico", editCorreoElectronico.text()},
                               {"Observaciones", memoObservaciones.text()},
                               {"Contacto", editContacto.text()},
                               {"TipoEmpresa", comboTipoEmpresa.text()},
                               {"Asesor", comboAsesor.text()},
                               {"CuentaBancaria", cuenta},
                               {"Cupo", cupo_},
                               {"Formapago", comboFormapago.text()},
                               {"RegimenTributario", comboRegimenTributario.text()},
                               {"CodigoCIIU", editCodigoCIIU.text()},
                               {"Tarifa", comboTarifa.text()},
                               {"Plazo", comboPlazo.text().empty() ? 0 : std::stoi(comboPlazo.text())}});
  // Untouched, the available credit stays as the receivables last left it.
  if (modo_ == Modo::Creando || cupoCambiado_) fields.emplace_back("CupoDisponible", cupoDisponible_);
  if (modo_ == Modo::Creando) {
    auto hoy = common::today();
    fields.emplace_back("Alta", db::Date{static_cast<int>(hoy.year()), static_cast<int>(unsigned(hoy.month())),
                                         static_cast<int>(unsigned(hoy.day()))});
  }
  return fields;
}

// Checks run in order: missing fields, the duplicate number, the credit line, then the percentages
// in campos, each stopping the save with its own message. Because of the short-circuit, a later
// check does not run once an earlier one fails. A duplicate key or a too-long value raised by the
// database is shown; any other db error propagates. The form stays open after saving.
void TFormularioTercerosForm::botonGuardarClick() {
  comprobarAbridores();
  if (faltantes() || numeroRechazado() || !aplicarCupo()) return;
  auto fields = campos();
  if (!fields) return;
  try {
    // guardar returns false only when the row being edited no longer exists.
    if (!guardar(*fields)) return ui::error(*this, "El " + masterdata::roleInText(rol_) + " ya no existe.");
  } catch (const db::Error& e) {
    // Taken by another session between the check and the insert.
    if (db::isDuplicateKey(e)) return rechazarNumero();
    if (auto text = common::tooLong(e)) return ui::error(*this, *text);
    throw;
  }
  // When no list form exists in the session, find gives null and nothing is refreshed.
  if (opener_ == "Listado")
    if (auto* lista = session().find<TListadoTercerosForm>()) lista->actualizar();
  ui::message(*this, "INFO: Datos guardatos exitosamente.");
}

// Editing updates the row with id_ and returns the result. Creating stores the new id_, then
// switches to editing that row: numero_ takes the saved number, the credit flag is cleared so the
// next save leaves CupoDisponible alone, and the number box is locked. A second click on Guardar
// therefore updates the row instead of inserting it again.
bool TFormularioTercerosForm::guardar(const masterdata::ThirdPartyFields& fields) {
  const auto& ctx = common::context(session());
  // The audit entry depends on the role, on whether this is a create, and on quick mode.
  auto audit = masterdata::saveAudit(rol_, modo_ == Modo::Creando, rapido_);
  if (modo_ == Modo::Editando) return masterdata::updateThirdParty(ctx, id_, fields, audit);
  id_ = masterdata::createThirdParty(ctx, fields, audit);
  // Saved once, the row is edited from now on; its number is the key others store.
  modo_ = Modo::Editando;
  numero_ = numero();
  cupoCambiado_ = false;
  editNumeroIdentificacion.setReadOnly(true);
  editNumeroIdentificacion.setEnabled(false);
  return true;
}
