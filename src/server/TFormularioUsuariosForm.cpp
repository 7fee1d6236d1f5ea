/*
 * User create/edit dialog. abrir resets the mode, the target identification number and the
 * controls, then enables the timer. The timer fills the company and branch combos and calls
 * cargar, which in edit mode reads the user row and photo. While creating, the exit handlers of
 * the email and identification fields check for duplicates. bGuardarClick then checks required
 * fields, checks duplicates again, vets the password and calls createUser or updateUser. A photo
 * uploaded while creating waits in fotoPendiente_ until the save; in edit mode it is written at
 * once.
 */
#include "server/TFormularioUsuariosForm.h"

#include "common/choice_items.h"
#include "common/city_box.h"
#include "common/city_list.h"
#include "common/input_errors.h"
#include "common/password.h"
#include "common/picture_upload.h"
#include "common/required_fields.h"
#include "common/session_context.h"
#include "common/user_binding.h"
#include "db/error.h"
#include "server/TListadoUsuariosForm.h"

TFormularioUsuariosForm::TFormularioUsuariosForm(ui::Session& session) : ui::Form(session) {
  setCaption("Usuario");
  setModal(true);
  layout();
  cCargo.setItems({"Gerente", "Subgerente", "Jefe de planta", "Supervisor", "Asesor", "Vendedor", "Cajero",
                   "Seguridad", "Servicios generales", "Mensajero", "Operario", "Conductor", "Escolta"});
  cCiudad.setItems(common::cityBoxItems());
  eClave.setPassword(true);
  kFoto.setCaption("FOTO: Imágen que se mostrará en el carné de identificación. Esta imágen debe estar en "
                   "formatos JPG, BMP ó PNG de aproximadamente 220 x 200 pixeles.");
  uFoto.setAccept(".jpg,.jpeg,.png,.bmp");
  // 4 << 20 is 4 × 1,048,576 bytes, so uploads are capped at 4 MiB.
  uFoto.setMaxBytes(4u << 20);
  tCargar.onTimer([this] { tCargarTimer(); });
  eCorreoElectronico.onExit([this] { eCorreoElectronicoExit(); });
  eNumeroIdentificacion.onExit([this] { eNumeroIdentificacionExit(); });
  // Clicking the password box toggles its masking.
  eClave.onClick([this] { eClave.setPassword(!eClave.password()); });
  uFoto.onUpload([this](const ui::UploadedFile& file) { uFotoUpload(file); });
  bGuardar.onClick([this] { bGuardarClick(); });
  bSalir.onClick([this] { close(); });
  onKey(ui::Key::Esc, [this] { close(); });
  // F6 saves, just as the button does.
  onKey(ui::Key::F6, [this] { bGuardarClick(); });
}

void TFormularioUsuariosForm::layout() {
  setBounds(-1, -1, 880, 500);
  kTitulo.setBounds(20, 10, 460, 24);
  kTitulo.setBold(true);
  // eClave is in the column so it gets its row's top; it is then moved right to make room for
  // kClave.
  common::placeColumn({&cCargo, &eNumeroIdentificacion, &eNombre, &eDireccion, &eBarrio, &cCiudad, &eTelefonoFijo,
                       &eTelefonoMovil, &eCorreoElectronico, &eClave, &cEmpresa, &cSucursal},
                      20, 440, 44, 32);
  etiquetas_.place({{&cCargo, "Cargo"}, {&eNumeroIdentificacion, "Identificación"}, {&eNombre, "Nombres y apellidos"},
                    {&eDireccion, "Dirección"}, {&eBarrio, "Barrio"}, {&cCiudad, "Ciudad"},
                    {&eTelefonoFijo, "Teléfono fijo"}, {&eTelefonoMovil, "Teléfono móvil"},
                    {&eCorreoElectronico, "Correo electrónico"}, {&cEmpresa, "Empresa"}, {&cSucursal, "Sucursal"}});
  // The password's caption is a label of the form's own.
  kClave.setBounds(20, eClave.top() + 4, 142, 22);
  // Keeps the row top from placeColumn and shifts the box to x 170, past kClave's 142-pixel width.
  eClave.setPosition(170, eClave.top());
  iFoto.setBounds(640, 44, 220, 200);
  iFoto.setStretch(true);
  kFoto.setBounds(640, 250, 220, 90);
  uFoto.setBounds(640, 346, 220, 30);
  bGuardar.setBounds(640, 390, 220, 32);
  bSalir.setBounds(640, 428, 220, 32);
  eNumeroIdentificacion.setPlaceholder("Número de identificación");
  eNombre.setPlaceholder("Nombres y apellidos");
  eDireccion.setPlaceholder("Dirección");
  eBarrio.setPlaceholder("Barrio o zona");
  eTelefonoFijo.setPlaceholder("Teléfono fijo");
  eTelefonoMovil.setPlaceholder("Teléfono móvil");
  eCorreoElectronico.setPlaceholder("Correo electrónico");
}

void TFormularioUsuariosForm::abrir(Modo modo, std::string numero, std::string caller) {
  modo_ = modo;
  numero_ = std::move(numero);
  caller_ = std::move(caller);
  // Reset for each opening, so a duplicate found earlier does not block this save.
  correoDuplicado_ = numeroDuplicado_ = false;
  // Dropped, so a photo chosen for one new user is never written with another.
  fotoPendiente_.clear();
  kTitulo.setCaption(modo_ == Modo::Creando ? "Crear nuevo usuario" : "Editar usuario");
  for (ui::Edit* e : {&eNumeroIdentificacion, &eNombre, &eDireccion, &eBarrio, &eTelefonoFijo, &eTelefonoMovil,
                      &eCorreoElectronico, &eClave}) {
    e->clear();
    e->setFontColor({});
    e->setReadOnly(false);
  }
  // No cargo is selected, so faltantes demands one before saving.
  cCargo.setItemIndex(-1);
  cCiudad.setItemIndex(0);
  eClave.setPassword(true);
  iFoto.clear();
  tCargar.setEnabled(true);
  show();
}

void TFormularioUsuariosForm::tCargarTimer() {
  tCargar.setEnabled(false);
  db::Lease c = common::context(session()).company();
  // kUnbound is offered in both lists, and campos also writes it when nothing is selected.
  std::string libre(common::kUnbound);
  cEmpresa.setItems(common::columnItems(c->query("SELECT RazonSocial FROM empresas ORDER BY Id"), {libre}));
  cSucursal.setItems(
      common::columnItems(c->query("SELECT Nombre FROM sucursales GROUP BY Nombre ORDER BY MIN(Id)"), {libre}));
  cEmpresa.setItemIndex(0);
  cSucursal.setItemIndex(0);
  // Runs after the combos are filled, so the stored company and branch are set into filled lists.
  cargar();
}

void TFormularioUsuariosForm::cargar() {
  // Shown again because a previous edit may have hidden the password controls.
  kClave.show();
  eClave.show();
  // Creating has nothing to load.
  if (modo_ == Modo::Creando) return eNumeroIdentificacion.focus();
  const common::SessionContext& ctx = common::context(session());
  auto row = ctx.company()->query("SELECT * FROM usuarios WHERE NumeroIdentificacion = :Variable").bind("Variable", numero_).optional();
  // The user was not found by numero_, so the form shows a message and closes.
  if (!row) {
    ui::error(*this, "El usuario ya no existe.");
    return close();
  }
  cCargo.setText(row->text("Cargo"));
  eNumeroIdentificacion.setText(row->text("NumeroIdentificacion"));
  eNombre.setText(row->text("Nombre"));
  eDireccion.setText(row->text("Direccion"));
  eBarrio.setText(row->text("Barrio"));
  // An empty stored city shows kCityPlaceholder.
  cCiudad.setText(row->text("Ciudad").empty() ? std::string(common::kCityPlaceholder) : row->text("Ciudad"));
  eTelefonoFijo.setText(row->text("TelefonoFijo"));
  eTelefonoMovil.setText(row->text("TelefonoMovil"));
  eCorreoElectronico.setText(row->text("CorreoElectronico"));
  cEmpresa.setText(row->text("Empresa"));
  cSucursal.setText(row->text("Sucursal"));
  // The identification number is the key numero_ that updateUser uses, so it stays fixed while
  // editing. The email is locked only once one is stored.
  eNumeroIdentificacion.setReadOnly(true);
  eCorreoElectronico.setReadOnly(!row->text("CorreoElectronico").empty());
  // Nobody changes another user's password; a user without one (imported) may get one.
  bool propio = row->text("CorreoElectronico") == ctx.vCorreoUsuario;
  // propio compares the stored email with the session user's vCorreoUsuario.
  bool visible = propio || row->text("Clave").empty();
  kClave.setVisible(visible);
  eClave.setVisible(visible);
  mostrarFoto();
}

void TFormularioUsuariosForm::eCorreoElectronicoExit() {
  // Checked only while creating, and only for non-empty text.
  if (modo_ != Modo::Creando || eCorreoElectronico.text().empty()) return;
  correoDuplicado_ = server::emailTaken(common::context(session()), eCorreoElectronico.text());
  if (!correoDuplicado_) return;
  ui::error(*this, "Ya existe un usuario registrado con este correo electrónico. Verifique e intente de nuevo.");
  // The field is cleared, so the next save stops at the required-field check until a new address
  // is typed.
  eCorreoElectronico.clear();
}

void TFormularioUsuariosForm::eNumeroIdentificacionExit() {
  if (modo_ != Modo::Creando || eNumeroIdentificacion.text().empty()) return;
  numeroDuplicado_ = server::identificationTaken(common::context(session()), eNumeroIdentificacion.text());
  if (!numeroDuplicado_) return;
  ui::error(*this, "Ya existe un usuario registrado con este número de identificación. Verifique e intente de nuevo.");
  eNumeroIdentificacion.clear();
}

bool TFormularioUsuariosForm::faltantes() {
  bool creando = modo_ == Modo::Creando;
  // A true result means something is missing, and bGuardarClick stops on it. The password is
  // required only when creating.
  return common::reportMissing(
      *this,
      {{&cCargo, cCargo.itemIndex() < 0, "Cargo es obligatorio."},
       {&eNumeroIdentificacion, eNumeroIdentificacion.text().empty(), "Número de identificación es obligatorio."},
       {&eNombre, eNombre.text().empty(), "El nombre y apellido es obligatorio."},
       {&eDireccion, eDireccion.text().empty(), "La dirección es obligatoria."},
       {&eBarrio, eBarrio.text().empty(), "El barrio o zona es obligatorio."},
       {&eTelefonoFijo, eTelefonoFijo.text().empty(), "El teléfono fijo es obligatorio."},
       {&eTelefonoMovil, eTelefonoMovil.text().empty(), "El teléfono móvil es obligatorio."},
       {&eCorreoElectronico, eCorreoElectronico.text().empty(), "El correo electrónico es obligatorio."},
       {&eClave, creando && eClave.text().empty(), "La contraseña de acceso es obligatoria."}});
}

server::UserFields TFormularioUsuariosForm::campos() const {
  std::string ciudad = common::chosenCity(cCiudad);
  return {{"Cargo", cCargo.text()},
          {"NumeroIdentificacion", eNumeroIdentificacion.text()},
          {"Nombre", eNombre.text()},
          {"Direccion", eDireccion.text()},
          {"Barrio", eBarrio.text()},
          {"Ciudad", ciudad},
          {"TelefonoFijo", eTelefonoFijo.text()},
          {"TelefonoMovil", eTelefonoMovil.text()},
          {"CorreoElectronico", eCorreoElectronico.text()},
          {"Empresa", cEmpresa.itemIndex() < 0 ? std::string(common::kUnbound) : cEmpresa.text()},
          {"Sucursal", cSucursal.itemIndex() < 0 ? std::string(common::kUnbound) : cSucursal.text()}};
}

void TFormularioUsuariosForm::bGuardarClick() {
  if (faltantes()) return;
  const common::SessionContext& ctx = common::context(session());
  // Checked again here: another session may have taken the value since the field was left.
  if (modo_ == Modo::Creando) {
    correoDuplicado_ = server::emailTaken(ctx, eCorreoElectronico.text());
    numeroDuplicado_ = server::identificationTaken(ctx, eNumeroIdentificacion.text());
  }
  // In edit mode both flags stay false: abrir resets them, the exit handlers set them only while
  // creating, and a successful create leaves them false.
  if (correoDuplicado_ || numeroDuplicado_) {
    ui::error(*this, "Ya existe un usuario registrado con este número de identificación, Verifique e intente de nuevo.");
    return eNumeroIdentificacion.focus();
  }
  // When editing with the password hidden, clave is empty, which skips the password rules below.
  std::string clave = modo_ == Modo::Creando || eClave.visible() ? eClave.text() : std::string();
  if (!clave.empty())
    if (auto refusal = password::newPasswordRefusal(clave)) return ui::error(*this, *refusal);
  try {
    if (modo_ == Modo::Creando)
      server::createUser(ctx, campos(), clave, fotoPendiente_);
    else
      server::updateUser(ctx, numero_, campos(), clave);
  } catch (const db::Error& e) {
    // A too-long value in the database is shown as a message. Any other db::Error is rethrown.
    if (auto text = common::tooLong(e)) return ui::error(*this, *text);
    throw;
  } catch (const password::Busy& e) {
    return ui::error(*this, e.what());
  }
  // The pending photo has already been handed to createUser.
  fotoPendiente_.clear();
  // After the first save, the form switches to editing that user. Later saves then update the row,
  // and later photos are written directly.
  if (modo_ == Modo::Creando) {
    modo_ = Modo::Editando;
    numero_ = eNumeroIdentificacion.text();
    eNumeroIdentificacion.setReadOnly(true);
    eCorreoElectronico.setReadOnly(true);
  }
  eClave.clear();
  // The list is refreshed only when the form was opened from it and the list form is found in the
  // session.
  if (caller_ == "Listado")
    if (auto* lista = session().find<TListadoUsuariosForm>()) lista->actualizar();
  ui::message(*this, "INFO: Datos guardatos exitosamente.");
}

void TFormularioUsuariosForm::uFotoUpload(const ui::UploadedFile& file) {
  // A non-empty refusal rejects the file, and nothing is stored or shown.
  if (auto refusal = common::pictureRefusal(file.bytes); !refusal.empty()) return ui::error(*this, refusal);
  if (modo_ == Modo::Creando)
    fotoPendiente_ = file.bytes;
  else
    server::replaceUserPhoto(common::context(session()), numero_, file.bytes);
  iFoto.setPicture(file.bytes);
}

void TFormularioUsuariosForm::mostrarFoto() {
  auto foto = common::context(session())
                  .company()
                  ->query("SELECT Imagen FROM fotografias WHERE Modulo = 'Usuarios' AND Enlace = :Numero AND "
                          "Tipo = 'Foto' ORDER BY Id DESC LIMIT 1")
                  .bind("Numero", numero_)
                  .optional();
  // Takes the newest photo row by Id. A missing photo or a null Imagen leaves the image that abrir
  // cleared.
  if (foto && !foto->isNull("Imagen")) iFoto.setPicture(foto->text("Imagen"));
}
