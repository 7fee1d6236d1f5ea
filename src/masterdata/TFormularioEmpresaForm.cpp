/*
 * Creates or edits one company record and its details: logo, branches and invoicing resolutions.
 * abrir sets the mode and id, locks the identification number and e-mail while editing, and arms a
 * one-shot timer. The timer either clears the boxes or fills them from the empresas row, then
 * loads the details. The logo is keyed by the identification number; branches and resolutions are
 * keyed by razonAnterior_, the company name as last loaded or saved. Detail actions are refused
 * until the company exists. Saving runs required-field checks, duplicate checks and the
 * reserved-name check, then creates or updates the record. After a create, the form reopens itself
 * in editing mode.
 */
#include "masterdata/TFormularioEmpresaForm.h"

#include <filesystem>

#include "common/city_box.h"
#include "common/grid_table.h"
#include "common/input_errors.h"
#include "common/picture_upload.h"
#include "common/required_fields.h"
#include "common/session_context.h"
#include "common/user_binding.h"
#include "db/transaction.h"
#include "masterdata/TListadoEmpresasForm.h"
#include "masterdata/branches.h"
#include "masterdata/resolutions.h"
#include "masterdata/template_folder.h"

namespace {
constexpr const char* kNumeroTomado =
    "Ya existe una empresa registrada con este número de identificación. Verifique e intente de nuevo.";
constexpr const char* kCorreoTomado =
    "Ya existe un usuario registrado con este correo electrónico. Verifique e intente de nuevo.";
constexpr const char* kRazonTomada =
    "Ya existe una empresa registrada con esta razón social. Verifique e intente de nuevo.";

// The placeholder item counts as no choice.
std::string elegido(const ui::Combo& combo) { return combo.itemIndex() > 0 ? combo.text() : std::string(); }
}  // namespace

TFormularioEmpresaForm::TFormularioEmpresaForm(ui::Session& session) : ui::Form(session) {
  setCaption("Empresa");
  layout();
  // Item 0 of each fixed combo is a prompt; elegido and faltantes treat index 0 as no choice.
  cTipoIdentificacion.setItems({"Tipo de identificación", "Nit", "Rut", "Ruc", "Cédula de ciudadanía",
                                "Documento nacional de identificación"});
  cCiudad.setItems(common::cityBoxItems());
  cRegimenTributario.setItems({"Régimen tributario", "Regimen comun", "Regimen simplificado", "Regimen especial"});
  cIva.setItems({"IVA", "Incluido", "Mas IVA"});
  cTipoEmpresa.setItems({"Tipo de empresa", "Comercial", "Alimentos y bebidas"});
  // Each branch cell edit is written straight to the database by gSucursalesCellEdit.
  gSucursales.setColumns({{.field = "Nombre", .title = "Nombre", .width = 150, .editor = ui::Editor::Text},
                          {.field = "Direccion", .title = "Dirección", .width = 180, .editor = ui::Editor::Text},
                          {.field = "Barrio", .title = "Barrio", .width = 110, .editor = ui::Editor::Text},
                          {.field = "Ciudad", .title = "Ciudad", .width = 180, .editor = ui::Editor::Text},
                          {.field = "TelefonoFijo", .title = "Teléfono fijo", .width = 110, .editor = ui::Editor::Text},
                          {.field = "TelefonoMovil", .title = "Teléfono móvil", .width = 110,
                           .editor = ui::Editor::Text},
                          {.field = "CorreoElectronico", .title = "Correo electrónico", .width = 180,
                           .editor = ui::Editor::Text}});
  gSucursales.setKeyField("Id");
  // The Sucursal dropdown has no options here; cargarDetalles fills it with the branch names.
  gResoluciones.setColumns(
      {{.field = "Sucursal", .title = "Sucursal", .width = 130, .editor = ui::Editor::DropDown},
       {.field = "Tipo", .title = "Tipo", .width = 120, .editor = ui::Editor::DropDown,
        .options = ui::makeItems({"COMPUTADOR", "POS", "PRE-IMPRESA"})},
       {.field = "Numero", .title = "Número resolución", .width = 130, .editor = ui::Editor::Text},
       {.field = "Fecha", .title = "Fecha", .width = 100, .format = "dd/MM/yyyy", .editor = ui::Editor::Date},
       {.field = "Prefijo", .title = "Prefijo", .width = 70, .editor = ui::Editor::Text},
       {.field = "Desde", .title = "Rango: Desde", .width = 90, .editor = ui::Editor::Number},
       {.field = "Hasta", .title = "Rango: Hasta", .width = 90, .editor = ui::Editor::Number},
       {.field = "Observaciones", .title = "Observaciones", .width = 160, .editor = ui::Editor::Text}});
  gResoluciones.setKeyField("Id");
  bCargarLogo.setAccept(".jpg,.jpeg,.png,.bmp");
  // The upload limit is 4 << 20 = 4,194,304 bytes.
  bCargarLogo.setMaxBytes(4u << 20);
  kLogo.setCaption("LOGOTIPO: Imágen que se mostrará en el encabezado de los documentos y en el inicio de sesión de "
                   "los usuarios. Esta imágen debe estar en formatos JPG, BMP de aproximadamente 500 x 300 pixeles.");
  bCargarLogo.onUpload([this](const ui::UploadedFile& file) { bCargarLogoUpload(file); });
  bAgregarSucursal.onClick([this] { bAgregarSucursalClick(); });
  gSucursales.onCellEdit([this](const ui::CellEdit& e) { return gSucursalesCellEdit(e); });
  bEliminarSucursal.onClick([this] { bEliminarSucursalClick(); });
  bAgregarResolucion.onClick([this] { bAgregarResolucionClick(); });
  gResoluciones.onCellEdit([this](const ui::CellEdit& e) { return gResolucionesCellEdit(e); });
  bEliminarResolucion.onClick([this] { bEliminarResolucionClick(); });
  tActiva.onTimer([this] { tActivaTimer(); });
  eNumeroIdentificacion.onExit([this] { eNumeroIdentificacionExit(); });
  // Leaving either of these two tax boxes also reruns the identification-number check.
  eActividadEconomica.onExit([this] { eNumeroIdentificacionExit(); });
  eResolucionGranContribuyente.onExit([this] { eNumeroIdentificacionExit(); });
  eCorreoElectronico.onExit([this] { eCorreoElectronicoExit(); });
  eRazonSocial.onExit([this] { eRazonSocialExit(); });
  bGuardar.onClick([this] { bGuardarClick(); });
  bSalir.onClick([this] { close(); });
  onKey(ui::Key::Esc, [this] { close(); });
  onKey(ui::Key::F6, [this] { bGuardarClick(); });
}

void TFormularioEmpresaForm::layout() {
  setBounds(-1, -1, 744, 580);
  kTitulo.setBounds(8, 8, 500, 28);
  pcDatos.setBounds(8, 44, 720, 460);
  common::placeColumn({&cTipoIdentificacion, &eNumeroIdentificacion, &eRazonSocial, &eNombreLegal, &eDireccion,
                       &eBarrio, &cCiudad, &eTelefonoFijo, &eTelefonoMovil, &eSitioWeb, &eCorreoElectronico},
                      12, 400);
  common::placeColumn({&cRegimenTributario, &eActividadEconomica, &eResolucionGranContribuyente, &cIva}, 12, 400);
  // top = 12 + 4 * 34 = 148 places the resolutions grid below the four tax boxes on the same tab;
  // its buttons go at 148 + 228 = 376.
  const int top = 12 + 4 * 34;
  gResoluciones.setBounds(12, top, 690, 220);
  bAgregarResolucion.setBounds(12, top + 228, 160, 30);
  bEliminarResolucion.setBounds(180, top + 228, 160, 30);
  // The logo, branch and other-options controls restart at 12,12 because each belongs to its own
  // tab sheet.
  iLogo.setBounds(12, 12, 300, 180);
  iLogo.setStretch(true);
  kLogo.setBounds(320, 12, 380, 120);
  bCargarLogo.setBounds(320, 140, 200, 30);
  gSucursales.setBounds(12, 12, 690, 330);
  eNuevaSucursal.setBounds(12, 350, 200, 28);
  eNuevaSucursal.setPlaceholder("Nombre de la nueva sucursal");
  bAgregarSucursal.setBounds(220, 350, 160, 30);
  bEliminarSucursal.setBounds(388, 350, 160, 30);
  chRestringirExistencias.setBounds(12, 12, 400, 28);
  cTipoEmpresa.setBounds(12, 46, 400, 28);
  etiquetas_.place({{&cTipoIdentificacion, "Tipo de identificación"}, {&eNumeroIdentificacion, "Nit/Rut/Ruc/CC"},
                    {&eRazonSocial, "Razón social"}, {&eNombreLegal, "Nombre legal"}, {&eDireccion, "Dirección"},
                    {&eBarrio, "Barrio"}, {&cCiudad, "Ciudad"}, {&eTelefonoFijo, "Teléfono fijo"},
                    {&eTelefonoMovil, "Teléfono móvil"}, {&eSitioWeb, "Sitio web"},
                    {&eCorreoElectronico, "Correo electrónico"}, {&cRegimenTributario, "Régimen tributario"},
                    {&eActividadEconomica, "Actividad económica"},
                    {&eResolucionGranContribuyente, "Resolución gran contribuyente"}, {&cIva, "IVA"},
                    {&cTipoEmpresa, "Tipo de empresa"}});
  bGuardar.setBounds(8, 512, 140, 36);
  bSalir.setBounds(156, 512, 140, 36);
}

// Clears the duplicate flags so a refusal from an earlier attempt cannot block this one. guardar
// calls this again after a create, which switches to Editando, locks the number and e-mail boxes,
// and rearms the timer so the stored row is reloaded.
void TFormularioEmpresaForm::abrir(Modo modo, std::int64_t id) {
  modo_ = modo;
  id_ = id;
  numeroDuplicado_ = correoDuplicado_ = razonDuplicada_ = false;
  kTitulo.setCaption(modo == Modo::Creando ? "Crear nueva empresa" : "Editar empresa");
  eNumeroIdentificacion.setReadOnly(modo == Modo::Editando);
  eNumeroIdentificacion.setEnabled(modo == Modo::Creando);
  eCorreoElectronico.setReadOnly(modo == Modo::Editando);
  eCorreoElectronico.setEnabled(modo == Modo::Creando);
  show();
  tActiva.setEnabled(true);
}

// The timer is disabled first so the handler runs once. create_directories leaves an existing
// UploadFolder as it is.
void TFormularioEmpresaForm::tActivaTimer() {
  tActiva.setEnabled(false);
  std::filesystem::create_directories(common::context(session()).site->startFolder / "UploadFolder");
  if (modo_ == Modo::Creando) {
    // When creating, every box is emptied and every combo returns to its prompt item, so values
    // from a previously opened company do not remain.
    for (ui::Edit* e : {&eNumeroIdentificacion, &eRazonSocial, &eNombreLegal, &eDireccion, &eBarrio, &eTelefonoFijo,
                        &eTelefonoMovil, &eSitioWeb, &eCorreoElectronico, &eActividadEconomica,
                        &eResolucionGranContribuyente})
      e->clear();
    for (ui::Combo* c : {&cTipoIdentificacion, &cCiudad, &cRegimenTributario, &cIva, &cTipoEmpresa}) c->setItemIndex(0);
    chRestringirExistencias.setChecked(false);
    razonAnterior_.clear();
  } else {
    // one() loads the row for id_. mostrar also sets razonAnterior_, which cargarDetalles uses
    // next.
    mostrar(common::context(session()).company()->query("SELECT * FROM empresas WHERE Id = :Id").bind("Id", id_).one());
  }
  cargarDetalles();
}

// The logo, branches and resolutions of the saved company; empty while creating.
void TFormularioEmpresaForm::cargarDetalles() {
  db::Lease c = common::context(session()).company();
  iLogo.clear();
  auto logo = c->query("SELECT Imagen FROM fotografias WHERE Modulo = 'Empresas' AND Enlace = :Nit AND Tipo = 'Logo' "
                       "ORDER BY Id DESC LIMIT 1")
                  .bind("Nit", eNumeroIdentificacion.text())
                  .optional();
  if (modo_ == Modo::Editando && logo && !logo->isNull("Imagen")) iLogo.setPicture(logo->text("Imagen"));
  auto sucursales = c->query("SELECT * FROM sucursales WHERE Empresa = :Variable ORDER BY Id")
                        .bind("Variable", razonAnterior_)
                        .table();
  std::vector<std::string> nombres;
  for (const db::Row& row : sucursales.rows) nombres.push_back(row.text("Nombre"));
  // Branch names become the Sucursal choices of the resolutions grid, so adding or deleting a
  // branch updates the choices on the next reload.
  gResoluciones.setColumnOptions("Sucursal", ui::makeItems(std::move(nombres)));
  gSucursales.setSource(common::gridTable(sucursales), ui::Keep::Position);
  gResoluciones.setSource(common::gridTable(c->query("SELECT * FROM resoluciones WHERE Empresa = :Variable "
                                                     "ORDER BY Id DESC")
                                                .bind("Variable", razonAnterior_)
                                                .table()),
                          ui::Keep::Position);
}

// Details need a stored company, so this is true only in Editando; otherwise it shows a message.
bool TFormularioEmpresaForm::guardada() {
  if (modo_ == Modo::Editando) return true;
  ui::error(*this, "Guarde primero los datos de la empresa.");
  return false;
}

bool TFormularioEmpresaForm::aceptado(const std::string& refusal) {
  if (!refusal.empty()) ui::error(*this, refusal);
  return refusal.empty();
}

void TFormularioEmpresaForm::bCargarLogoUpload(const ui::UploadedFile& file) {
  if (!guardada()) return;
  // The picture is checked before any database work starts.
  if (auto refusal = common::pictureRefusal(file.bytes); !refusal.empty()) return ui::error(*this, refusal);
  db::Lease c = common::context(session()).company();
  // The old logo rows for this number are deleted and the new one is inserted in a single
  // transaction. The picture is shown only after the commit.
  db::Transaction tx = c.begin();
  tx.query("DELETE FROM fotografias WHERE Modulo = 'Empresas' AND Enlace = :Nit AND Tipo = 'Logo'")
      .bind("Nit", eNumeroIdentificacion.text())
      .execute();
  tx.query("INSERT INTO fotografias (Modulo, Enlace, Imagen, Tipo) VALUES ('Empresas', :Nit, :Imagen, 'Logo')")
      .bind("Nit", eNumeroIdentificacion.text())
      .bind("Imagen", db::Blob{file.bytes})
      .execute();
  tx.commit();
  iLogo.setPicture(file.bytes);
}

// The branch is filed under razonAnterior_. The name box is cleared only on success, so a refused
// name stays available for correction.
void TFormularioEmpresaForm::bAgregarSucursalClick() {
  if (!guardada() ||
      !aceptado(masterdata::addBranch(common::context(session()), razonAnterior_, eNuevaSucursal.text())))
    return;
  eNuevaSucursal.clear();
  cargarDetalles();
}

bool TFormularioEmpresaForm::gSucursalesCellEdit(const ui::CellEdit& e) {
  // The edited row is selected first so that value("Id") reads that row's Id. std::get throws if
  // the cell does not hold an int64.
  gSucursales.setRow(static_cast<int>(e.row));
  std::int64_t id = std::get<std::int64_t>(gSucursales.value("Id"));
  // Returning false rejects the cell edit when the update is refused.
  if (!aceptado(masterdata::updateBranch(common::context(session()), id, e.field, e.text))) return false;
  cargarDetalles();
  return true;
}

void TFormularioEmpresaForm::bEliminarSucursalClick() {
  if (gSucursales.row() < 0) return;
  std::int64_t id = std::get<std::int64_t>(gSucursales.value("Id"));
  // The Id is captured before the dialog opens; the grid is reloaded only when the delete is
  // accepted.
  ui::confirm(*this, "Desea eliminar la sucursal " + gSucursales.text("Nombre") + "?", [this, id] {
    if (aceptado(masterdata::deleteBranch(common::context(session()), id))) cargarDetalles();
  });
}

void TFormularioEmpresaForm::bAgregarResolucionClick() {
  if (!guardada()) return;
  // The new resolution is filed under razonAnterior_ and the grids are reloaded.
  masterdata::addResolution(common::context(session()), razonAnterior_);
  cargarDetalles();
}

bool TFormularioEmpresaForm::gResolucionesCellEdit(const ui::CellEdit& e) {
  // As with branches, the row is selected first so that the Id is read from the edited row.
  gResoluciones.setRow(static_cast<int>(e.row));
  std::int64_t id = std::get<std::int64_t>(gResoluciones.value("Id"));
  if (!aceptado(masterdata::updateResolution(common::context(session()), id, e.field, e.text))) return false;
  cargarDetalles();
  return true;
}

void TFormularioEmpresaForm::bEliminarResolucionClick() {
  if (gResoluciones.row() < 0) return;
  std::int64_t id = std::get<std::int64_t>(gResoluciones.value("Id"));
  // After the confirmation, the resolution is deleted and the grids are reloaded.
  ui::confirm(*this, "Desea eliminar la resolución " + gResoluciones.text("Numero") + "?", [this, id] {
    masterdata::deleteResolution(common::context(session()), id);
    cargarDetalles();
  });
}

// Loads a stored row into the boxes.
void TFormularioEmpresaForm::mostrar(const db::Row& row) {
  std::string tipo = row.text("TipoIdentificacion");
  // The type is stored as the first three characters of the chosen item, so the item is found by
  // prefix: a stored "Nit" selects "Nit". An empty type leaves the prompt selected.
  cTipoIdentificacion.setItemIndex(0);
  for (int i = 1; i < cTipoIdentificacion.count(); ++i)
    if (!tipo.empty() && cTipoIdentificacion.items()[i].rfind(tipo, 0) == 0) cTipoIdentificacion.setItemIndex(i);
  eNumeroIdentificacion.setText(row.text("NumeroIdentificacion"));
  eRazonSocial.setText(row.text("RazonSocial"));
  eNombreLegal.setText(row.text("NombreLegal"));
  eDireccion.setText(row.text("Direccion"));
  eBarrio.setText(row.text("Barrio"));
  cCiudad.setText(row.text("Ciudad"));
  eTelefonoFijo.setText(row.text("TelefonoFijo"));
  eTelefonoMovil.setText(row.text("TelefonoMovil"));
  eSitioWeb.setText(row.text("SitioWeb"));
  eCorreoElectronico.setText(row.text("CorreoElectronico"));
  cRegimenTributario.setText(row.text("RegimenTributario"));
  eActividadEconomica.setText(row.text("ActividadEconomica"));
  eResolucionGranContribuyente.setText(row.text("ResolucionGranContribuyente"));
  cIva.setText(row.text("Iva"));
  // Stored as "1" or "0" by campos; any value other than 1 leaves the box unchecked.
  chRestringirExistencias.setChecked(row.integer("RestringirExistencias") == 1);
  cTipoEmpresa.setText(row.text("TipoEmpresa"));
  // Branches and resolutions stay tied to this stored name until a save changes it, even if the
  // user types a different name in the box.
  razonAnterior_ = row.text("RazonSocial");
}

void TFormularioEmpresaForm::eNumeroIdentificacionExit() {
  // This check runs only while creating, because the box is locked while editing. An empty box is
  // skipped. A taken number sends the focus back to the box.
  if (modo_ != Modo::Creando || eNumeroIdentificacion.text().empty()) return;
  auto& ctx = common::context(session());
  numeroDuplicado_ = masterdata::companyValueTaken(ctx, "NumeroIdentificacion", eNumeroIdentificacion.text(), 0);
  if (!numeroDuplicado_) return;
  ui::error(*this, kNumeroTomado);
  eNumeroIdentificacion.focus();
}

void TFormularioEmpresaForm::eCorreoElectronicoExit() {
  // Runs only while creating, and an empty box is skipped. A taken e-mail shows the error but
  // leaves the focus where it is.
  if (modo_ != Modo::Creando || eCorreoElectronico.text().empty()) return;
  correoDuplicado_ = masterdata::companyValueTaken(common::context(session()), "CorreoElectronico",
                                                   eCorreoElectronico.text(), 0);
  if (correoDuplicado_) ui::error(*this, kCorreoTomado);
}

void TFormularioEmpresaForm::eRazonSocialExit() {
  // Runs in both modes; while editing, id_ is passed so the company's own row is not reported as a
  // duplicate.
  if (eRazonSocial.text().empty()) return;
  razonDuplicada_ = masterdata::companyValueTaken(common::context(session()), "RazonSocial", eRazonSocial.text(), id_);
  if (razonDuplicada_) ui::error(*this, kRazonTomada);
}

bool TFormularioEmpresaForm::faltantes() {
  // Each entry pairs a control, whether its value is missing, and its message. The result is true
  // when something is missing. The website and tax boxes are optional. The city is tested through
  // chosenCity.
  return common::reportMissing(
      *this,
      {{&cTipoIdentificacion, cTipoIdentificacion.itemIndex() <= 0, "Tipo de identificación es obligatorio."},
       {&eNumeroIdentificacion, eNumeroIdentificacion.text().empty(), "Número de identificación es obligatorio."},
       {&eRazonSocial, eRazonSocial.text().empty(), "Nombre de razón social es obligatorio."},
       {&eNombreLegal, eNombreLegal.text().empty(), "Nombre legal de empresas es obligatorio."},
       {&eDireccion, eDireccion.text().empty(), "La dirección es obligatoria."},
       {&eBarrio, eBarrio.text().empty(), "El barrio o zona es obligatorio."},
       {&cCiudad, common::chosenCity(cCiudad).empty(), "La ciudad es obligatoria."},
       {&eTelefonoFijo, eTelefonoFijo.text().empty(), "El teléfono fijo es obligatorio."},
       {&eTelefonoMovil, eTelefonoMovil.text().empty(), "El teléfono móvil es obligatorio."},
       {&eCorreoElectronico, eCorreoElectronico.text().empty(), "El correo electrónico es obligatorio."}});
}

// Checked again here: another session may have taken a value since its box was left.
bool TFormularioEmpresaForm::duplicados() {
  auto& ctx = common::context(session());
  // The company's own Id is passed while editing, so keeping its current name is not counted as a
  // duplicate.
  std::int64_t otra = modo_ == Modo::Creando ? 0 : id_;
  if (modo_ == Modo::Creando) {
    numeroDuplicado_ = masterdata::companyValueTaken(ctx, "NumeroIdentificacion", eNumeroIdentificacion.text(), 0);
    correoDuplicado_ = masterdata::companyValueTaken(ctx, "CorreoElectronico", eCorreoElectronico.text(), 0);
  }
  razonDuplicada_ = masterdata::companyValueTaken(ctx, "RazonSocial", eRazonSocial.text(), otra);
  std::string carpeta;
  // The template-folder check runs only while creating and uses a global-database lease.
  if (modo_ == Modo::Creando) {
    db::Lease manager = ctx.global();
    carpeta = masterdata::templateFolderRefusal({ctx.site->startFolder, *manager}, eNumeroIdentificacion.text(),
                                                ctx.vBaseDeDatos);
  }
  // Refusals are checked in this order: number, template folder, e-mail, name. Only the first one
  // is shown. Number and folder refusals end with the number box in red and focused.
  if (numeroDuplicado_) {
    ui::error(*this, "Ya existe una empresa registrada con este número de identificación, Verifique e intente de nuevo.");
  } else if (!carpeta.empty()) {
    ui::error(*this, carpeta);
  } else if (correoDuplicado_) {
    ui::error(*this, kCorreoTomado);
    return eCorreoElectronico.focus(), true;
  } else if (razonDuplicada_) {
    ui::error(*this, kRazonTomada);
    return eRazonSocial.focus(), true;
  } else {
    // Nothing blocks the save.
    return false;
  }
  eNumeroIdentificacion.setFontColor("red");
  eNumeroIdentificacion.focus();
  return true;
}

masterdata::CompanyFields TFormularioEmpresaForm::campos() const {
  // For example, "Documento nacional de identificación" is stored as "Doc". A placeholder IVA
  // choice is saved as "Incluido". The city is saved as its typed text.
  return {{"TipoIdentificacion", elegido(cTipoIdentificacion).substr(0, 3)},
          {"NumeroIdentificacion", eNumeroIdentificacion.text()},
          {"RazonSocial", eRazonSocial.text()},
          {"NombreLegal", eNombreLegal.text()},
          {"Direccion", eDireccion.text()},
          {"Barrio", eBarrio.text()},
          {"Ciudad", cCiudad.text()},
          {"TelefonoFijo", eTelefonoFijo.text()},
          {"TelefonoMovil", eTelefonoMovil.text()},
          {"SitioWeb", eSitioWeb.text()},
          {"CorreoElectronico", eCorreoElectronico.text()},
          {"RegimenTributario", elegido(cRegimenTributario)},
          {"ActividadEconomica", eActividadEconomica.text()},
          {"ResolucionGranContribuyente", eResolucionGranContribuyente.text()},
          {"Iva", elegido(cIva).empty() ? std::string("Incluido") : elegido(cIva)},
          {"RestringirExistencias", chRestringirExistencias.checked() ? "1" : "0"},
          {"TipoEmpresa", elegido(cTipoEmpresa)}};
}

void TFormularioEmpresaForm::bGuardarClick() {
  // Each check shows its own message and stops the save.
  if (faltantes() || duplicados()) return;
  if (std::string refusal = common::reservedNameRefusal(eRazonSocial.text()); !refusal.empty()) {
    ui::error(*this, refusal);
    return eRazonSocial.focus();
  }
  try {
    // guardar returns false only when the update finds no company with this Id.
    if (!guardar()) return ui::error(*this, "La empresa ya no existe; otra sesión la eliminó.");
  } catch (const db::Error& e) {
    // Database errors that tooLong recognizes are shown as messages; any other error is rethrown.
    if (auto text = common::tooLong(e)) return ui::error(*this, *text);
    throw;
  }
  ui::message(*this, "INFO: Datos guardatos exitosamente.");
  // If a company list screen is open, it is refreshed so it shows the saved data.
  if (auto* lista = dynamic_cast<TListadoEmpresasForm*>(session().findForm("TListadoEmpresasForm"))) lista->actualizar();
}

bool TFormularioEmpresaForm::guardar() {
  auto& ctx = common::context(session());
  if (modo_ == Modo::Creando) {
    // createCompany returns the new Id. Reopening in Editando locks the number and e-mail and
    // reloads the stored row through the timer.
    id_ = masterdata::createCompany(ctx, campos());
    abrir(Modo::Editando, id_);
  } else {
    if (!masterdata::updateCompany(ctx, id_, campos())) return false;
    // The session's own company is named by its RazonSocial in everything it writes next.
    if (ctx.qEmpresa && ctx.qEmpresa->integer("Id") == id_)
      ctx.qEmpresa = ctx.company()->query("SELECT * FROM empresas WHERE Id = :Id").bind("Id", id_).one();
  }
  // From now on, details are looked up under the name just saved.
  razonAnterior_ = eRazonSocial.text();
  return true;
}
