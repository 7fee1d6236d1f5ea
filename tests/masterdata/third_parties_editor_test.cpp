/*
 * End-to-end tests of the third-party editor (TFormularioTercerosForm), run through the
 * ThirdPartiesTest fixture as a logged-in master account. The editor is opened either from a
 * role's list (new or edit) or in quick mode by another editor. Tests drive it through its widgets
 * and check three things: session messages, the terceros row and the audit trail. The role of the
 * opening list, not the category combo, decides the title, the audit action and the module.
 * Validation runs on leaving a box and again on save, with both the button and F6.
 */
#include "common/date_text.h"
#include "common/session_context.h"
#include "masterdata/third_parties_fixture.h"
#include "ui/date_box.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {
// Compared verbatim with the session's message after every successful save.
constexpr const char* kGuardado = "INFO: Datos guardatos exitosamente.";
// Index of the tab passed to activate on the pcDatos page control; the credit-line boxes live on
// it.
constexpr int kAdicional = 1;  // the editor's "Información adicional" sheet

// Converts the editor's dd/MM/yyyy text into yyyy-MM-dd. Characters 6–9 give the year, 3–4 the
// month and 0–1 the day, which is how the Alta column reads back.
std::string today() {
  std::string d = ui::formatDate(common::today());  // dd/MM/yyyy
  return d.substr(6, 4) + "-" + d.substr(3, 2) + "-" + d.substr(0, 2);
}
}  // namespace

TEST_F(ThirdPartiesTest, CreatingFromTheListStoresEveryFieldAndRecordsIt) {
  // Seeds an advisor so that comboAsesor offers "Marta Asesora".
  db().query("INSERT INTO usuarios (NumeroIdentificacion, Nombre, CorreoElectronico) VALUES ('A1', 'Marta Asesora', "
             "'marta@example.com')")
      .execute();
  auto& s = loginMaster();
  auto f = newFromList(s, "Cliente");
  EXPECT_EQ(f.text("kTitulo"), "Crear nuevo cliente");
  EXPECT_EQ(f.form().caption(), "Administración de terceros");
  // The surrounding spaces test that the number is trimmed before it is stored and audited.
  fillRequired(f, "  900123456-7 ", "compras@trebol.co");
  // Typed rather than picked: editable combos keep text that is not among their items.
  typeInCombo(s, f, "comboCiudad", "VEREDA LA ESPERANZA");
  f.pick("comboAsesor", "Marta Asesora");
  EXPECT_EQ(f.widget<ui::Combo>("comboCuentaBancaria").items().front(), "Seleccione");
  typeInCombo(s, f, "comboCuentaBancaria", "Bancolombia - 123-456");
  f.pick("comboFormapago", "Efectivo");
  f.pick("comboTarifa", "Precio mayorísta");
  f.pick("comboPlazo", "30");
  f.pick("comboTipoEmpresa", "Farmacia");
  f.pick("comboRegimenTributario", "Régimen común");
  // Typed with a decimal comma; it is expected back from the table as 2.5.
  f.type("editReteFuente", "2,5");
  f.type("editDescuento", "5");
  s.clearMessages();
  f.click("botonGuardar");
  EXPECT_THAT(s.messages(), ElementsAre(kGuardado));
  std::string numero = "900123456-7";
  EXPECT_EQ(stored(numero, "Ciudad"), "VEREDA LA ESPERANZA");
  EXPECT_EQ(stored(numero, "Asesor"), "Marta Asesora");
  EXPECT_EQ(stored(numero, "CuentaBancaria"), "Bancolombia - 123-456");
  EXPECT_EQ(stored(numero, "Tarifa"), "Precio mayorísta");
  EXPECT_EQ(stored(numero, "Plazo"), "30");
  EXPECT_EQ(stored(numero, "ReteFuente"), "2.5");
  EXPECT_EQ(stored(numero, "Descuento"), "5");
  EXPECT_EQ(stored(numero, "Activo"), "1");
  EXPECT_EQ(stored(numero, "Alta"), today());
  // The audited record is the number and the name joined by a dash.
  EXPECT_THAT(audit(), ElementsAre("CREA NUEVO CLIENTE|CLIENTES|900123456-7-Distribuidora El Trébol"));
  EXPECT_EQ(s.form("TListadoTercerosForm").grid("gTerceros").rowCount(), 1u);
  // Saved once, the row is edited from now on.
  EXPECT_FALSE(f.enabled("editNumeroIdentificacion"));
  f.type("editNombre", "Distribuidora El Trébol S.A.S.");
  f.click("botonGuardar");
  EXPECT_EQ(count("SELECT COUNT(*) FROM terceros"), 1);
  EXPECT_EQ(audit().back(), "EDITA CLIENTE|CLIENTES|900123456-7-Distribuidora El Trébol S.A.S.");
}

TEST_F(ThirdPartiesTest, CreatingFromEachListRecordsItsRole) {
  struct Case {
    std::string rol, numero, titulo, audit;
  };
  std::vector<Case> cases = {
      {"Cliente", "C1", "Crear nuevo cliente", "CREA NUEVO CLIENTE|CLIENTES|C1-Distribuidora El Trébol"},
      {"Proveedor", "P1", "Crear nuevo proveedor", "CREA NUEVO PROVEEDOR|PROVEEDORES|P1-Distribuidora El Trébol"}};
  auto& s = loginMaster();
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    auto f = newFromList(s, c.rol);
    EXPECT_EQ(f.text("kTitulo"), c.titulo);
    // fillRequired always picks category Cliente, so the PROVEEDOR audit in the second case shows
    // that the opening list sets the role.
    fillRequired(f, c.numero, c.numero + "@example.com");
    s.clearMessages();
    f.click("botonGuardar");
    EXPECT_THAT(s.messages(), ElementsAre(kGuardado)) << c.rol;
    expected.push_back(c.audit);
  }
  EXPECT_EQ(audit(), expected);
}

TEST_F(ThirdPartiesTest, EditingKeepsTheNumberAndRecordsTheRole) {
  struct Case {
    std::string rol, modulo;
  };
  insert("Persona", "N1", "Laura Ríos", "laura@example.com");
  // Gives the Persona row every required field. The identification type is one the combo does not
  // list, as quick mode writes it.
  db().query("UPDATE terceros SET TipoIdentificacion = 'Cedula de ciudadania', Direccion = 'Cra 1', "
             "TelefonoFijo = '1', TelefonoMovil = '2'")
      .execute();
  auto& s = loginMaster();
  std::vector<std::string> expected;
  // The same Persona row is reached from both lists, and each save is audited under the list's
  // role.
  for (const Case& c : {Case{"Cliente", "CLIENTES"}, Case{"Proveedor", "PROVEEDORES"}}) {
    auto f = editFirst(s, c.rol);
    EXPECT_EQ(f.text("kTitulo"), "Editar " + std::string(c.rol == "Cliente" ? "cliente" : "proveedor"));
    EXPECT_EQ(f.text("editNumeroIdentificacion"), "N1");
    EXPECT_FALSE(f.enabled("editNumeroIdentificacion"));
    // A type written by quick mode is shown and kept although it is not among the choices.
    EXPECT_EQ(f.text("comboTipoIdentificacion"), "Cedula de ciudadania");
    f.type("editBarrio", "Barrio " + c.rol);
    s.clearMessages();
    f.click("botonGuardar");
    EXPECT_THAT(s.messages(), ElementsAre(kGuardado)) << c.rol;
    EXPECT_EQ(stored("N1", "Barrio"), "Barrio " + c.rol);
    EXPECT_EQ(stored("N1", "TipoIdentificacion"), "Cedula de ciudadania");
    expected.push_back("EDITA " + std::string(c.rol == "Cliente" ? "CLIENTE" : "PROVEEDOR") + "|" + c.modulo +
                       "|N1-Laura Ríos");
  }
  EXPECT_EQ(audit(), expected);
}

TEST_F(ThirdPartiesTest, RequiredFieldsAreReportedInOrderAndNothingIsSaved) {
  auto& s = loginMaster();
  auto f = newFromList(s, "Proveedor");
  s.clearMessages();
  f.click("botonGuardar");
  // All eight required-field errors come at once, in form order, and the save is refused.
  EXPECT_THAT(s.messages(),
              ElementsAre("ERROR: Tipo de identificación es obligatorio.",
                          "ERROR: Número de identificación es obligatorio.", "ERROR: La categoría es obligatoria.",
                          "ERROR: El nombre y apellido es obligatorio.", "ERROR: La dirección es obligatoria.",
                          "ERROR: El teléfono fijo es obligatorio.", "ERROR: El teléfono móvil es obligatorio.",
                          "ERROR: El correo electrónico es obligatorio."));
  EXPECT_EQ(count("SELECT COUNT(*) FROM terceros"), 0);
}

TEST_F(ThirdPartiesTest, EachMissingFieldAloneRefusesTheSave) {
  struct Case {
    std::string control, message;
  };
  std::vector<Case> cases = {
      {"comboTipoIdentificacion", "ERROR: Tipo de identificación es obligatorio."},
      {"editNumeroIdentificacion", "ERROR: Número de identificación es obligatorio."},
      {"comboCategoria", "ERROR: La categoría es obligatoria."},
      {"editNombre", "ERROR: El nombre y apellido es obligatorio."},
      {"editDireccion", "ERROR: La dirección es obligatoria."},
      {"editTelefonoFijo", "ERROR: El teléfono fijo es obligatorio."},
      {"editTelefonoMovil", "ERROR: El teléfono móvil es obligatorio."},
      {"editCorreoElectronico", "ERROR: El correo electrónico es obligatorio."},
  };
  auto& s = loginMaster();
  for (const Case& c : cases) {
    auto f = newFromList(s, "Cliente");
    fillRequired(f, "800100200", "a@b.co");
    // Combos are emptied by selecting index -1 and edits by typing an empty string, so exactly one
    // field is missing per case.
    if (c.control.rfind("combo", 0) == 0)
      f.pickIndex(c.control, -1);
    else
      f.type(c.control, "");
    s.clearMessages();
    // F6 saves like botonGuardar. Only the emptied field is reported, and its font turns the error
    // red.
    f.press(ui::Key::F6);
    EXPECT_THAT(s.messages(), ElementsAre(c.message)) << c.control;
    EXPECT_EQ(f.widget(c.control).fontColor(), "#c00000") << c.control;
    // Closing before the next iteration makes newFromList open a fresh editor.
    f.close();
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM terceros"), 0);
}

TEST_F(ThirdPartiesTest, ATakenNumberEmptiesTheBoxUntilAFreeOneIsTyped) {
  insert("Cliente", "C1", "Cliente Uno");
  auto& s = loginMaster();
  auto f = newFromList(s, "Cliente");
  s.clearMessages();
  f.type("editNumeroIdentificacion", "C1");
  // Leaving the box runs the duplicate check. On a taken number the box is emptied and focus goes
  // back to it, so the taken value cannot stay.
  f.leave("editNumeroIdentificacion");
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: Ya existe un cliente registrado con este número de identificación. "
                                        "Verifique e intente de nuevo."));
  EXPECT_EQ(f.text("editNumeroIdentificacion"), "");
  EXPECT_EQ(s.focused(), "TFormularioTercerosForm.editNumeroIdentificacion");
  fillRequired(f, "C2", "c2@example.com");
  s.clearMessages();
  f.click("botonGuardar");
  EXPECT_THAT(s.messages(), ElementsAre(kGuardado));
  EXPECT_EQ(stored("C2", "Nombre"), "Distribuidora El Trébol");
}

// One flag for both boxes let a free e-mail clear a taken number, which was then saved.
TEST_F(ThirdPartiesTest, AFreeEmailDoesNotClearATakenNumber) {
  insert("Proveedor", "P1", "Proveedor Uno");
  auto& s = loginMaster();
  auto f = newFromList(s, "Proveedor");
  fillRequired(f, "P1", "libre@example.com");
  // Typed again and saved with F6, so the box is never left.
  f.type("editNumeroIdentificacion", "P1");
  s.clearMessages();
  f.press(ui::Key::F6);
  // Without leaving the number box, the save-time check catches the duplicate. That message ends
  // its sentence with a comma rather than a period.
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: Ya existe un proveedor registrado con este número de "
                                        "identificación, Verifique e intente de nuevo."));
  EXPECT_EQ(f.widget("editNumeroIdentificacion").fontColor(), "#c00000");
  EXPECT_EQ(count("SELECT COUNT(*) FROM terceros"), 1);
  EXPECT_THAT(audit(), IsEmpty());
}

TEST_F(ThirdPartiesTest, ATakenEmailOnlyWarns) {
  insert("Cliente", "C1", "Cliente Uno", "compartido@example.com");
  auto& s = loginMaster();
  auto f = newFromList(s, "Cliente");
  s.clearMessages();
  // The warning appears while fillRequired leaves the e-mail box. Unlike a taken number, it does
  // not block the later save, so two rows share the address.
  fillRequired(f, "C2", "compartido@example.com");
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: Ya existe un cliente registrado con este correo electrónico. "
                                        "Verifique e intente de nuevo."));
  EXPECT_EQ(s.focused(), "TFormularioTercerosForm.editNumeroIdentificacion");
  s.clearMessages();
  f.click("botonGuardar");
  EXPECT_THAT(s.messages(), ElementsAre(kGuardado));
  EXPECT_EQ(count("SELECT COUNT(*) FROM terceros WHERE CorreoElectronico = 'compartido@example.com'"), 2);
}

TEST_F(ThirdPartiesTest, QuickModeSavesOnlyWhatWasTypedWithTheCallersCategory) {
  struct Case {
    std::string categoria, numero, guardada, audit;
  };
  std::vector<Case> cases = {
      {"", "71000111", "Cliente", "CREA NUEVO CLIENTE|CLIENTES|71000111-"},
      {"Proveedor", "71000222", "Proveedor", "CREA NUEVO PROVEEDOR|PROVEEDORES|71000222-"},
  };
  auto& s = loginMaster();
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    // The leading space is trimmed. An empty category falls back to Cliente, and the row is saved
    // with only the number, a default type and today's Alta.
    auto f = quick(s, " " + c.numero, c.categoria);
    EXPECT_EQ(f.text("editNumeroIdentificacion"), c.numero);
    EXPECT_EQ(f.text("comboCategoria"), c.guardada);
    s.clearMessages();
    f.click("botonGuardar");
    EXPECT_THAT(s.messages(), ElementsAre(kGuardado)) << c.numero;
    EXPECT_EQ(stored(c.numero, "Categoria"), c.guardada);
    EXPECT_EQ(stored(c.numero, "TipoIdentificacion"), "Cedula de ciudadania");
    EXPECT_EQ(stored(c.numero, "Nombre"), "");
    EXPECT_EQ(stored(c.numero, "Alta"), today());
    expected.push_back(c.audit);
  }
  EXPECT_EQ(audit(), expected);
}

TEST_F(ThirdPartiesTest, QuickModeStillNeedsAFreeNumber) {
  insert("Cliente", "C1", "Cliente Uno");
  auto& s = loginMaster();
  auto f = quick(s, "C1", "Cliente");
  s.clearMessages();
  f.press(ui::Key::F6);
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: Ya existe un cliente registrado con este número de "
                                        "identificación, Verifique e intente de nuevo."));
  // Reassigning the driver reopens quick mode with an empty number, which fails the required check
  // instead.
  f = quick(s, "", "Cliente");
  s.clearMessages();
  f.click("botonGuardar");
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: Número de identificación es obligatorio."));
  EXPECT_EQ(count("SELECT COUNT(*) FROM terceros"), 1);
}

// The editor of a number taken by another session after its check must refuse, not fail.
TEST_F(ThirdPartiesTest, ANumberTakenByAnotherSessionBeforeTheInsertIsRefused) {
  auto& s = loginMaster();
  auto f = newFromList(s, "Cliente");
  fillRequired(f, "C9", "c9@example.com");
  // The row is inserted after the editor's check on leaving the e-mail box. The save must report
  // the duplicate and leave the other session's row untouched.
  insert("Cliente", "C9", "Otra sesión");
  s.clearMessages();
  f.click("botonGuardar");
  EXPECT_THAT(s.messages(), ElementsAre(testing::StartsWith("ERROR: Ya existe un cliente registrado")));
  EXPECT_EQ(stored("C9", "Nombre"), "Otra sesión");
}

// Saving over a row another session deleted reported success and wrote nothing.
TEST_F(ThirdPartiesTest, SavingARowDeletedMeanwhileSaysSo) {
  insert("Cliente", "C1", "Cliente Uno");
  complete("C1");
  auto& s = loginMaster();
  auto f = editFirst(s, "Cliente");
  // The row vanishes under the open editor. The save must say so and neither insert a replacement
  // nor audit anything.
  db().query("DELETE FROM terceros").execute();
  s.clearMessages();
  f.click("botonGuardar");
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: El cliente ya no existe."));
  EXPECT_EQ(count("SELECT COUNT(*) FROM terceros"), 0);
  EXPECT_THAT(audit(), IsEmpty());
}

TEST_F(ThirdPartiesTest, ANewCreditLineIsAllAvailableAnUntouchedOneKeepsWhatIsLeft) {
  insert("Cliente", "C1", "Cliente Uno");  // Cupo 1000, CupoDisponible 400
  complete("C1");
  auto& s = loginMaster();
  auto f = editFirst(s, "Cliente");
  f.activate("pcDatos", kAdicional);
  // Money is shown with dot thousands and comma decimals: the fixture's Cupo 1000 reads $1.000,00.
  EXPECT_EQ(f.text("editCupo"), "$1.000,00");
  EXPECT_EQ(f.text("editCupoDisponible"), "$400,00");
  EXPECT_FALSE(f.widget<ui::Edit>("editCupoDisponible").takesInput());
  // Passing through the box without changing the line keeps the available part.
  f.type("editCupo", "$1.000,00");
  f.leave("editCupo");
  f.type("editNombre", "Cliente Uno Ltda");
  f.click("botonGuardar");
  EXPECT_EQ(stored("C1", "CupoDisponible"), "400");
  // The receivables recompute it meanwhile; an edit of other data must not undo that.
  db().query("UPDATE terceros SET CupoDisponible = 250").execute();
  f.type("editBarrio", "Centro");
  f.click("botonGuardar");
  EXPECT_EQ(stored("C1", "CupoDisponible"), "250");
  f = editFirst(s, "Cliente");
  f.activate("pcDatos", kAdicional);
  // A changed line makes all of it available: 1.500.000 is stored as 1500000 in both Cupo and
  // CupoDisponible.
  f.type("editCupo", "1.500.000");
  f.leave("editCupo");
  EXPECT_EQ(f.text("editCupo"), "$1.500.000,00");
  EXPECT_EQ(f.text("editCupoDisponible"), "$1.500.000,00");
  f.click("botonGuardar");
  EXPECT_EQ(stored("C1", "Cupo"), "1500000");
  EXPECT_EQ(stored("C1", "CupoDisponible"), "1500000");
  f.type("editCupo", "mucho");
  s.clearMessages();
  f.click("botonGuardar");
  // A non-numeric line is reported twice and the stored Cupo stays 1500000.
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: El cupo de crédito debe ser un valor numérico.",
                                        "ERROR: El cupo de crédito debe ser un valor numérico."));
  EXPECT_EQ(stored("C1", "Cupo"), "1500000");
}

TEST_F(ThirdPartiesTest, OpenEditorsCheckTheirThirdPartyAgainOnSaveAndOnLeaving) {
  auto& s = loginMaster();
  int documentos = 0, servicios = 0;
  s.perform([&] {
    auto& editor = s.session().form<TFormularioTercerosForm>();
    // The callbacks stay on the editor across later quick openings, so the counters add up over
    // the whole test.
    editor.setComprobacionDocumentos([&] { ++documentos; });
    editor.setComprobacionServicios([&] { ++servicios; });
  });
  auto f = quick(s, "71000333", "Cliente");
  f.click("botonGuardar");
  f.click("imagenSalir");
  EXPECT_EQ(documentos + servicios, 0);
  // With the documents flag set, a save and an exit each fire the documents check once, giving 2.
  // The services check stays at 0 until its own flag is set.
  common::context(s.session()).vEditorDocumentosAbierto = "Si";
  f = quick(s, "71000444", "Cliente");
  f.click("botonGuardar");
  f.click("imagenSalir");
  EXPECT_EQ(documentos, 2);
  EXPECT_EQ(servicios, 0);
  EXPECT_FALSE(f.visible());
  // Leaving by the window's close button counts as leaving too.
  common::context(s.session()).vEditorServiciosAbierto = "Si";
  f = quick(s, "71000555", "Cliente");
  // Closing without saving fires each flagged check once more, giving documents 3 and services 1.
  f.close();
  EXPECT_EQ(documentos, 3);
  EXPECT_EQ(servicios, 1);
}
