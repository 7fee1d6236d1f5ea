/*
 * Collects the company data for a new sign-up. When every required field is filled and the
 * per-address limit allows it, server::createAccount builds the account. The database name it
 * returns is stored on the session context and handed to TRegistroPaso2Form. This form stays open
 * underneath, and step 2 closes it once the master user exists.
 */
#include "server/TRegistroPaso1Form.h"

#include "common/city_box.h"
#include "common/required_fields.h"
#include "common/session_context.h"
#include "server/TRegistroPaso2Form.h"
#include "server/signup.h"

TRegistroPaso1Form::TRegistroPaso1Form(ui::Session& session) : ui::Form(session) {
  setCaption("PASO 1: Registro de empresa");
  setModal(true);
  setBounds(-1, -1, 480, 560);
  kNota1.setBounds(20, 10, 440, 20);
  kNota2.setBounds(20, 30, 440, 20);
  int top = 60;
  // Lays out one column starting at top 60: each field is 28 high on a 34 step, and the address
  // memo is 48 high on a 54 step. The twelve widgets end at 60+11×34+54 = 488, so the button sits
  // at 494.
  for (ui::Widget* w : std::initializer_list<ui::Widget*>{
           &cTipoIdentificacion, &eNumeroIdentificacion, &eNombreRazonSocial, &eNombreLegal, &mDireccion, &eBarrio,
           &cCiudad, &eTelefonoFijo, &eTelefonoMovil, &eCorreoElectronico, &eSitioWeb, &eContacto}) {
    w->setBounds(20, top, 440, w == &mDireccion ? 48 : 28);
    top += w == &mDireccion ? 54 : 34;
  }
  bSiguiente.setBounds(20, top + 6, 440, 32);
  // Item 0 is a caption, not a type; faltantes treats index 0 or below as nothing chosen.
  cTipoIdentificacion.setItems({"Tipo de identificación", "Nit", "Rut", "Ruc", "Cédula de ciudadanía",
                                "Documento nacional de identificación"});
  cTipoIdentificacion.setItemIndex(0);
  cCiudad.setItems(common::cityBoxItems());
  // Starts on the first city item; common::chosenCity decides whether that counts as a chosen
  // city.
  cCiudad.setItemIndex(0);
  eNumeroIdentificacion.setPlaceholder("Número de identificación");
  eNombreRazonSocial.setPlaceholder("Nombre razón social");
  eNombreLegal.setPlaceholder("Nombre legal empresa");
  mDireccion.setPlaceholder("Dirección");
  eBarrio.setPlaceholder("Barrio o zona");
  eTelefonoFijo.setPlaceholder("Teléfono fijo");
  eTelefonoMovil.setPlaceholder("Teléfono móvil");
  eCorreoElectronico.setPlaceholder("Correo electrónico");
  eSitioWeb.setPlaceholder("Sitio web");
  eContacto.setPlaceholder("Nombre y apellido persona de contacto");
  bSiguiente.setBusyText("Creando la empresa...");
  bSiguiente.onClick([this] { bSiguienteClick(); });
  onKey(ui::Key::Esc, [this] { close(); });
}

bool TRegistroPaso1Form::faltantes() {
  // Each entry pairs a widget with its empty test and its message, and a true result stops
  // bSiguienteClick. The web site is the one field not checked, so it may stay empty.
  return common::reportMissing(
      *this, {{&cTipoIdentificacion, cTipoIdentificacion.itemIndex() <= 0, "Tipo de identificación es obligatorio."},
              {&eNumeroIdentificacion, eNumeroIdentificacion.text().empty(), "Número de identificación es obligatorio."},
              {&eNombreRazonSocial, eNombreRazonSocial.text().empty(), "Nombre de razón social es obligatorio."},
              {&eNombreLegal, eNombreLegal.text().empty(), "Nombre legal de empresas es obligatorio."},
              {&mDireccion, mDireccion.text().empty(), "La dirección es obligatoria."},
              {&eBarrio, eBarrio.text().empty(), "El barrio o zona es obligatorio."},
              {&cCiudad, common::chosenCity(cCiudad).empty(), "La ciudad es obligatoria."},
              {&eTelefonoFijo, eTelefonoFijo.text().empty(), "El teléfono fijo es obligatorio."},
              {&eTelefonoMovil, eTelefonoMovil.text().empty(), "El teléfono móvil es obligatorio."},
              {&eCorreoElectronico, eCorreoElectronico.text().empty(), "El correo electrónico es obligatorio."},
              {&eContacto, eContacto.text().empty(), "La persona de contacto es obligatoria."}});
}

void TRegistroPaso1Form::bSiguienteClick() {
  if (faltantes()) return;
  common::SessionContext& ctx = common::context(session());
  // Each try creates a database: counted per address before the work starts.
  if (auto refusal = ctx.site->signIn->signUp(session().clientAddress())) return ui::error(*this, *refusal);
  try {
    // The map keys are the names createAccount receives; the database name it returns is kept on
    // the context as vBaseDeDatos.
    ctx.vBaseDeDatos = server::createAccount(*ctx.site->pool, ctx.site->startFolder,
                                             {{"TipoIdentificacion", cTipoIdentificacion.text()},
                                              {"NumeroIdentificacion", eNumeroIdentificacion.text()},
                                              {"RazonSocial", eNombreRazonSocial.text()},
                                              {"NombreLegal", eNombreLegal.text()},
                                              {"Direccion", mDireccion.text()},
                                              {"Barrio", eBarrio.text()},
                                              {"Ciudad", cCiudad.text()},
                                              {"TelefonoFijo", eTelefonoFijo.text()},
                                              {"TelefonoMovil", eTelefonoMovil.text()},
                                              {"CorreoElectronico", eCorreoElectronico.text()},
                                              {"SitioWeb", eSitioWeb.text()}});
  } catch (const server::SignupRefused& e) {
    // A refused sign-up leaves this form open for corrections and step 2 unopened.
    return ui::error(*this, e.what());
  }
  session().form<TRegistroPaso2Form>().abrir(ctx.vBaseDeDatos);
}
