/*
 * Creates the master user of the account that step 1 built. abrir receives that database name and
 * resets both combos to their caption item. Leaving the e-mail, identification or confirmation
 * field warns at once of a taken value or a mismatch, without blocking. bSiguienteClick repeats
 * those checks together with the required fields and the password rules before
 * server::createMasterUser runs. On success this form and step 1 close, and the login frame, if
 * there is one, gets the new e-mail.
 */
#include "server/TRegistroPaso2Form.h"

#include "common/city_box.h"
#include "common/password.h"
#include "common/required_fields.h"
#include "common/session_context.h"
#include "server/TLoginFrame.h"
#include "server/TRegistroPaso1Form.h"
#include "server/signup.h"
#include "server/users.h"

namespace {
// Shared by the confirmation field's exit warning and the final check, so both show the same
// message.
constexpr const char* kNoCoinciden = "La contraseña y la confirmación no coinciden.";
}

TRegistroPaso2Form::TRegistroPaso2Form(ui::Session& session) : ui::Form(session) {
  setCaption("PASO 2: Registro de usuario maestro");
  setModal(true);
  setBounds(-1, -1, 480, 540);
  kNota1.setBounds(20, 10, 440, 20);
  kNota2.setBounds(20, 30, 440, 20);
  int top = 60;
  // Same column as step 1: eleven widgets from top 60, ten on 34 steps plus the 54-step memo, so
  // the button sits at 60+340+54+6 = 460.
  for (ui::Widget* w : std::initializer_list<ui::Widget*>{&cCargo, &eNumeroIdentificacion, &eNombre, &mDireccion,
                                                          &eBarrio, &cCiudad, &eTelefonoFijo, &eTelefonoMovil,
                                                          &eCorreoElectronico, &eClave, &eConfirmaClave}) {
    w->setBounds(20, top, 440, w == &mDireccion ? 48 : 28);
    top += w == &mDireccion ? 54 : 34;
  }
  bSiguiente.setBounds(20, top + 6, 440, 32);
  cCargo.setItems({"Cargo", "Gerente", "Subgerente", "Jefe de planta", "Ejecutivo", "Asesor", "Vendedor", "Contador",
                   "Auxiliar", "Secretaria", "Vigilante", "Servicios generales"});
  // No index is set here; abrir sets both combos each time the form opens.
  cCiudad.setItems(common::cityBoxItems());
  eNumeroIdentificacion.setPlaceholder("Número de identificación");
  eNombre.setPlaceholder("Nombres y apellidos");
  mDireccion.setPlaceholder("Dirección");
  eBarrio.setPlaceholder("Barrio o zona");
  eTelefonoFijo.setPlaceholder("Teléfono fijo");
  eTelefonoMovil.setPlaceholder("Teléfono móvil");
  eCorreoElectronico.setPlaceholder("Correo electrónico");
  eClave.setPlaceholder("Contraseña de acceso");
  eClave.setPassword(true);
  eConfirmaClave.setPlaceholder("Confirmar contraseña");
  eConfirmaClave.setPassword(true);
  eCorreoElectronico.onExit([this] {
    // Only a warning; the value stays, and bSiguienteClick checks it again.
    if (correoTomado())
      ui::error(*this, "Ya existe un usuario registrado con este correo electronico. Verifique e intente de nuevo, o "
                       "bién ingrese con sus datos de acceso.");
  });
  eNumeroIdentificacion.onExit([this] {
    if (numeroTomado())
      ui::error(*this, "Ya existe un usuario registrado con este número de identificación. Verifique e intente de "
                       "nuevo, o bién ingrese con sus datos de acceso.");
  });
  eConfirmaClave.onExit([this] {
    if (confirmacionDistinta()) ui::error(*this, kNoCoinciden);
  });
  bSiguiente.setBusyText("Creando el usuario maestro...");
  bSiguiente.onClick([this] { bSiguienteClick(); });
  onKey(ui::Key::Esc, [this] { close(); });
}

void TRegistroPaso2Form::abrir(std::string baseDeDatos) {
  baseDeDatos_ = std::move(baseDeDatos);
  // Index 0 is the caption item, which faltantes counts as missing; the text fields keep whatever
  // they held before.
  cCargo.setItemIndex(0);
  cCiudad.setItemIndex(0);
  show();
}

// Each field has its own check, so a free number cannot clear a taken e-mail.
bool TRegistroPaso2Form::correoTomado() {
  return !eCorreoElectronico.text().empty() && server::emailTaken(common::context(session()), eCorreoElectronico.text());
}

bool TRegistroPaso2Form::numeroTomado() {
  // An empty number is not looked up and counts as free; faltantes reports it instead.
  return !eNumeroIdentificacion.text().empty() &&
         server::identificationTaken(common::context(session()), eNumeroIdentificacion.text());
}

bool TRegistroPaso2Form::confirmacionDistinta() const {
  // An empty confirmation is not a mismatch here; faltantes catches it. For example, "abc" against
  // "abd" is a mismatch, but "" against "abd" is not.
  return !eConfirmaClave.text().empty() && eConfirmaClave.text() != eClave.text();
}

bool TRegistroPaso2Form::faltantes() {
  // Every field here is required, including both passwords.
  return common::reportMissing(
      *this, {{&cCargo, cCargo.itemIndex() <= 0, "Cargo es obligatorio."},
              {&eNumeroIdentificacion, eNumeroIdentificacion.text().empty(), "Número de identificación es obligatorio."},
              {&eNombre, eNombre.text().empty(), "El nombre y apellido es obligatorio."},
              {&mDireccion, mDireccion.text().empty(), "La dirección es obligatoria."},
              {&eBarrio, eBarrio.text().empty(), "El barrio o zona es obligatorio."},
              {&cCiudad, common::chosenCity(cCiudad).empty(), "La ciudad es obligatoria."},
              {&eTelefonoFijo, eTelefonoFijo.text().empty(), "El teléfono fijo es obligatorio."},
              {&eTelefonoMovil, eTelefonoMovil.text().empty(), "El teléfono móvil es obligatorio."},
              {&eCorreoElectronico, eCorreoElectronico.text().empty(), "El correo electrónico es obligatorio."},
              {&eClave, eClave.text().empty(), "La contraseña de acceso es obligatoria."},
              {&eConfirmaClave, eConfirmaClave.text().empty(),
               "La confirmacion de contraseña de acceso es obligatoria."}});
}

void TRegistroPaso2Form::bSiguienteClick() {
  if (faltantes()) return;
  // The confirmation and both lookups again: any of them may have changed since its field was left.
  if (confirmacionDistinta()) return ui::error(*this, kNoCoinciden);
  // The password rules are applied only here, after the two entries agree.
  if (auto refusal = password::newPasswordRefusal(eClave.text())) return ui::error(*this, *refusal);
  if (correoTomado() || numeroTomado())
    return ui::error(*this, "Ya existe un usuario registrado con este número de identificación y/o correo "
                            "electrónico. Verifique e intente de nuevo, o bién ingrese con sus datos de acceso.");
  const common::SessionContext& ctx = common::context(session());
  try {
    // Creates the user in baseDeDatos_ through the site pool, with the password passed apart from
    // the field map.
    server::createMasterUser(*ctx.site->pool, baseDeDatos_,
                             {{"Cargo", cCargo.text()},
                              {"NumeroIdentificacion", eNumeroIdentificacion.text()},
                              {"Nombre", eNombre.text()},
                              {"Direccion", mDireccion.text()},
                              {"Barrio", eBarrio.text()},
                              {"Ciudad", cCiudad.text()},
                              {"TelefonoFijo", eTelefonoFijo.text()},
                              {"TelefonoMovil", eTelefonoMovil.text()},
                              {"CorreoElectronico", eCorreoElectronico.text()}},
                             eClave.text());
  } catch (const server::SignupRefused& e) {
    return ui::error(*this, e.what());
  } catch (const password::Busy& e) {
    return ui::error(*this, e.what());
  }
  ui::message(*this, "EXITO: Su cuenta fue creada. Ingrese con su correo electrónico y su contraseña.");
  close();
  // Step 1 has stayed open under this form until now.
  session().form<TRegistroPaso1Form>().close();
  // Fills the login e-mail only when a login frame exists in the session.
  if (auto* login = session().find<TLoginFrame>()) login->eCorreo.setText(eCorreoElectronico.text());
}
