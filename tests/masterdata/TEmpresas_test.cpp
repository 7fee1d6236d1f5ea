/*
 * Drives the company list and company editor forms through ShellTest sessions: creating, editing
 * and deleting companies, required-field and uniqueness checks, permissions, branch and resolution
 * grids, logo upload, reserved names, and two editors saving in turn. Results are read from the
 * database tables, the session's messages and questions, the EMPRESAS entries of
 * seguridad_auditoria, and the Reports/<NIT> folders. The fixture records each NIT it fills in and
 * removes those folders when the test ends.
 */
#include <gmock/gmock.h>

#include <filesystem>

#include "common/permissions.h"
#include "common/session_context.h"
#include "masterdata/TFormularioEmpresaForm.h"
#include "masterdata/TListadoEmpresasForm.h"
#include "masterdata/resolutions.h"
#include "server/shell_fixture.h"
#include "support/test_pictures.h"

using testing::ElementsAre;
using testing::StartsWith;

namespace fs = std::filesystem;

// Sheets of the company editor, in their order.
constexpr int kLogotipo = 1;
constexpr int kSucursales = 2;
constexpr int kTributaria = 3;

class TEmpresasTest : public ShellTest {
 protected:
  // remove_all on a folder that was never created removes nothing and reports no error, so NITs
  // whose save failed are harmless here.
  ~TEmpresasTest() override {
    for (const auto& nit : folders) fs::remove_all(site->startFolder / "Reports" / nit);
  }
  ui::test::FormDriver list(ui::test::TestSession& s) {
    auto f = s.open<TListadoEmpresasForm>();
    // Timers already due are run after each open, so the form has done that work before the test
    // touches it.
    s.runDueTimers();
    return f;
  }
  ui::test::FormDriver newCompany(ui::test::TestSession& s) {
    auto l = list(s);
    l.click("bNuevo");
    s.runDueTimers();
    return s.form("TFormularioEmpresaForm");
  }
  void fill(ui::test::FormDriver& f, const std::string& nit, const std::string& razon, const std::string& correo) {
    // The NIT is recorded before any field is touched, so its folder is removed even if a later
    // step fails.
    folders.push_back(nit);
    f.pick("cTipoIdentificacion", "Nit");
    f.type("eNumeroIdentificacion", nit);
    // leave triggers the box's exit check; the taken-NIT test counts on these checks running.
    f.leave("eNumeroIdentificacion");
    f.type("eRazonSocial", razon);
    f.leave("eRazonSocial");
    f.type("eNombreLegal", razon + " S.A.S.");
    f.type("eDireccion", "Carrera 7 # 12-40");
    f.type("eBarrio", "Centro");
    f.pick("cCiudad", "ABEJORRAL - Antioquia");
    f.type("eTelefonoFijo", "6045551234");
    f.type("eTelefonoMovil", "3105551234");
    f.type("eCorreoElectronico", correo);
    f.leave("eCorreoElectronico");
  }
  // Each entry reads "Accion RegistroAfectado", in Id order.
  std::vector<std::string> audit() {
    std::vector<std::string> out;
    for (const auto& row : db().query("SELECT Accion, RegistroAfectado FROM seguridad_auditoria "
                                      "WHERE ModuloAfectado = 'EMPRESAS' ORDER BY Id").all())
      out.push_back(row.text("Accion") + " " + row.text("RegistroAfectado"));
    return out;
  }
  // A NIT of its own for each test's new company, since every account shares Reports/.
  std::string nuevoNit(const std::string& suffix) const {
    std::string base = nit();
    // This keeps at most the last 17 characters of nit() and appends "-suffix". A 20-character NIT
    // keeps characters 4 to 20, plus for example "-1"; a shorter NIT is kept whole.
    return base.substr(base.size() > 17 ? base.size() - 17 : 0) + "-" + suffix;
  }
  // The editor on "Comercial Andina".
  ui::test::FormDriver editAndina(ui::test::TestSession& s) {
    auto l = list(s);
    // Row 0 is the company already in the database.
    l.grid("gEmpresas").doubleClick(0);
    s.runDueTimers();
    return s.form("TFormularioEmpresaForm");
  }
  // Every required field of "Comercial Andina" filled, so that its editor can save.
  void completarAndina() {
    // The UPDATE has no WHERE, so it fills every company. The tests call it while only the seeded
    // company exists.
    db().query("UPDATE empresas SET TipoIdentificacion = 'Nit', NombreLegal = 'Andina S.A.S.', Direccion = 'Calle 1', "
               "Barrio = 'Centro', Ciudad = 'ABEJORRAL - Antioquia', TelefonoFijo = '6041', TelefonoMovil = '3001'")
        .execute();
  }
  fs::path folder(const std::string& nit) { return site->startFolder / "Reports" / nit; }
  std::vector<std::string> folders;
};

// A save writes the empresas row with Iva defaulted to "Incluido" and a Principal branch that
// copies the city and e-mail. It also adds one audit entry and creates the Reports folder. The
// editor then switches to edit mode, and the list shows the seeded company plus this one.
TEST_F(TEmpresasTest, ANewCompanyGetsItsPrincipalBranchAndItsTemplateFolder) {
  auto& s = loginMaster();
  auto f = newCompany(s);
  EXPECT_EQ(f.text("kTitulo"), "Crear nueva empresa");
  fill(f, nuevoNit("1"), "Distribuidora del Valle", "valle@example.com");
  f.click("bGuardar");
  EXPECT_THAT(s.messages(), ElementsAre("INFO: Datos guardatos exitosamente."));
  auto row = db().query("SELECT * FROM empresas WHERE NumeroIdentificacion = :N").bind("N", nuevoNit("1")).one();
  EXPECT_EQ(row.text("TipoIdentificacion"), "Nit");
  EXPECT_EQ(row.text("Iva"), "Incluido");
  auto branch = db().query("SELECT * FROM sucursales WHERE Empresa = 'Distribuidora del Valle'").one();
  EXPECT_EQ(branch.text("Nombre"), "Principal");
  EXPECT_EQ(branch.text("Ciudad"), "ABEJORRAL - Antioquia");
  EXPECT_EQ(branch.text("CorreoElectronico"), "valle@example.com");
  EXPECT_THAT(audit(), ElementsAre("CREA NUEVA EMPRESA " + nuevoNit("1") + "-Distribuidora del Valle"));
  EXPECT_TRUE(fs::exists(folder(nuevoNit("1"))));
  EXPECT_EQ(list(s).grid("gEmpresas").rowCount(), 2u);
  EXPECT_EQ(f.text("kTitulo"), "Editar empresa");
}

TEST_F(TEmpresasTest, EmptyRequiredFieldsAreAllReportedInOrder) {
  auto& s = loginMaster();
  auto f = newCompany(s);
  f.click("bGuardar");
  EXPECT_THAT(s.messages(),
              ElementsAre("ERROR: Tipo de identificación es obligatorio.", "ERROR: Número de identificación es obligatorio.",
                          "ERROR: Nombre de razón social es obligatorio.",
                          "ERROR: Nombre legal de empresas es obligatorio.", "ERROR: La dirección es obligatoria.",
                          "ERROR: El barrio o zona es obligatorio.", "ERROR: La ciudad es obligatoria.",
                          "ERROR: El teléfono fijo es obligatorio.", "ERROR: El teléfono móvil es obligatorio.",
                          "ERROR: El correo electrónico es obligatorio."));
  // The count stays at the single company already present.
  EXPECT_EQ(count("SELECT COUNT(*) FROM empresas"), 1);
}

// A free e-mail used to clear the flag a taken NIT had set, and the NIT was saved twice.
TEST_F(TEmpresasTest, ATakenNitStaysRefusedAfterAFreeEmail) {
  auto& s = loginMaster();
  auto f = newCompany(s);
  fill(f, nit(), "Otra Empresa", "libre@example.com");
  // The focus goes back to the number, so every later box leaves it again.
  EXPECT_THAT(s.messages(), testing::Each("ERROR: Ya existe una empresa registrada con este número de identificación. "
                                          "Verifique e intente de nuevo."));
  s.clearMessages();
  f.click("bGuardar");  // leaving the number box checks it once more before the save's own check
  // The save's message ends its first sentence with a comma where the exit check uses a period, so
  // this last message comes from the save's own check.
  EXPECT_EQ(s.messages().back(), "ERROR: Ya existe una empresa registrada con este número de identificación, "
                                 "Verifique e intente de nuevo.");
  EXPECT_EQ(count("SELECT COUNT(*) FROM empresas"), 1);
  EXPECT_EQ(s.focused(), "TFormularioEmpresaForm.eNumeroIdentificacion");
}

TEST_F(TEmpresasTest, ATakenTradeNameOrANitThatNamesNoFolderIsRefused) {
  auto& s = loginMaster();
  auto f = newCompany(s);
  fill(f, nuevoNit("2"), "Comercial Andina", "otra@example.com");
  s.clearMessages();
  f.click("bGuardar");
  EXPECT_THAT(s.messages(), ElementsAre(StartsWith("ERROR: Ya existe una empresa registrada con esta razón social")));
  s.clearMessages();
  f.type("eRazonSocial", "Andina Dos");
  // ".." is refused because the NIT names a folder under Reports; the check at the end confirms
  // the Originales folder there is still present.
  f.type("eNumeroIdentificacion", "..");
  f.click("bGuardar");
  EXPECT_THAT(s.messages(), ElementsAre(StartsWith("ERROR: El número de identificación solo puede tener")));
  EXPECT_EQ(count("SELECT COUNT(*) FROM empresas"), 1);
  EXPECT_TRUE(fs::exists(site->startFolder / "Reports" / "Originales"));
}

TEST_F(TEmpresasTest, EditingLocksNitAndEmailAndCarriesANewTradeNameToItsRows) {
  auto& s = loginMaster();
  db().query("INSERT INTO bodegas (Nombre, Empresa) VALUES ('Norte', 'Comercial Andina')").execute();
  completarAndina();
  auto l = list(s);
  l.grid("gEmpresas").doubleClick(0);
  s.runDueTimers();
  auto f = s.form("TFormularioEmpresaForm");
  EXPECT_EQ(f.text("kTitulo"), "Editar empresa");
  EXPECT_FALSE(f.enabled("eNumeroIdentificacion"));
  EXPECT_FALSE(f.enabled("eCorreoElectronico"));
  f.type("eRazonSocial", "Andina Comercial");
  // The box is saved as 1, which the count query reads back as its value.
  f.check("chRestringirExistencias", true);
  f.click("bGuardar");
  EXPECT_THAT(s.messages(), ElementsAre("INFO: Datos guardatos exitosamente."));
  EXPECT_EQ(count("SELECT RestringirExistencias FROM empresas WHERE RazonSocial = 'Andina Comercial'"), 1);
  // After the rename, no branch keeps the old name, and the warehouse inserted at the start now
  // belongs to the new one. The session's current company follows the rename too.
  EXPECT_EQ(count("SELECT COUNT(*) FROM sucursales WHERE Empresa = 'Comercial Andina'"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM bodegas WHERE Empresa = 'Andina Comercial'"), 1);
  EXPECT_EQ(common::context(s.session()).empresa(), "Andina Comercial");
  EXPECT_THAT(audit(), ElementsAre("EDITA EMPRESA " + nit() + "-Andina Comercial"));
}

TEST_F(TEmpresasTest, DeletingAsksThenRemovesTheRowAndItsFolderButKeepsItsBranches) {
  auto& s = loginMaster();
  auto f = newCompany(s);
  fill(f, nuevoNit("3"), "Empresa Temporal", "temporal@example.com");
  f.click("bGuardar");
  auto l = list(s);
  // Row 1 is the company just created, after the existing one at row 0.
  l.grid("gEmpresas").select(1);
  s.clearMessages();
  l.click("bEliminar");
  EXPECT_EQ(s.question().value_or(""), "CONFIRMACIÓN: Desea eliminar la empresa Empresa Temporal?. Los datos de "
                                       "transacciones de la misma permanecerán intactos.");
  // Confirming removes the empresas row and its folder but leaves its Principal branch in
  // sucursales.
  s.answer(true);
  EXPECT_EQ(count("SELECT COUNT(*) FROM empresas WHERE RazonSocial = 'Empresa Temporal'"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM sucursales WHERE Empresa = 'Empresa Temporal'"), 1);
  EXPECT_FALSE(fs::exists(folder(nuevoNit("3"))));
  EXPECT_THAT(audit(), ElementsAre(StartsWith("CREA NUEVA EMPRESA"), "ELIMINA EMPRESA " + nuevoNit("3") + "-Empresa Temporal"));
}

TEST_F(TEmpresasTest, EditingAndDeletingNeedTheirPermission) {
  std::string permisos(100, '1');
  // Permission numbers are 1-based positions in the string, hence the - 1.
  permisos[perm::EditarEmpresas - 1] = permisos[perm::EliminarEmpresas - 1] = '0';
  addUser({.numero = id("1"), .correo = correo("1"), .permisos = permisos});
  auto& s = login(correo("1"), "Clave-1");
  auto l = list(s);
  l.grid("gEmpresas").select(0);
  for (const char* button : {"bEditar", "bEliminar"}) {
    s.clearMessages();
    l.click(button);
    EXPECT_THAT(s.messages(), ElementsAre(std::string(perm::kRefusal))) << button;
  }
  // A refused button asks no question and opens no editor.
  EXPECT_FALSE(s.question());
  EXPECT_EQ(s.session().findForm("TFormularioEmpresaForm"), nullptr);
}

TEST_F(TEmpresasTest, BranchesStartFromTheCompanyDataAndKeepANameInUse) {
  db().query("UPDATE empresas SET Direccion = 'Calle 5', TelefonoMovil = '3001'").execute();
  auto& s = loginMaster();
  auto f = editAndina(s);
  f.activate("pcDatos", kSucursales);
  f.type("eNuevaSucursal", "Norte");
  f.click("bAgregarSucursal");
  auto norte = db().query("SELECT * FROM sucursales WHERE Nombre = 'Norte'").one();
  EXPECT_EQ(norte.text("Empresa"), "Comercial Andina");
  // A new branch copies the company's address and mobile phone.
  EXPECT_EQ(norte.text("Direccion"), "Calle 5");
  EXPECT_EQ(norte.text("TelefonoMovil"), "3001");
  auto grid = f.grid("gSucursales");
  ASSERT_EQ(grid.rowCount(), 2u);
  // Grid edits are written straight to the table, as the count below shows.
  EXPECT_TRUE(grid.edit(1, "Nombre", "Norte 2"));
  EXPECT_TRUE(grid.edit(1, "Barrio", "La Floresta"));
  EXPECT_EQ(count("SELECT COUNT(*) FROM sucursales WHERE Nombre = 'Norte 2' AND Barrio = 'La Floresta'"), 1);
  // Resolutions of the first branch name it, so it may no longer change or go.
  f.activate("pcDatos", kTributaria);
  f.click("bAgregarResolucion");
  f.activate("pcDatos", kSucursales);
  s.clearMessages();
  EXPECT_FALSE(grid.edit(0, "Nombre", "Centro"));
  EXPECT_FALSE(grid.edit(1, "Nombre", "Principal"));
  grid.select(0);
  f.click("bEliminarSucursal");
  // The deletion is confirmed, so its refusal comes from the data check and not from the question.
  s.answer(true);
  EXPECT_THAT(s.messages(),
              ElementsAre("ERROR: La sucursal Principal ya tiene datos registrados y no se le puede cambiar el nombre.",
                          "ERROR: Ya existe una sucursal llamada Principal en esta empresa.",
                          "ERROR: La sucursal Principal ya tiene datos registrados y no se puede eliminar."));
  EXPECT_EQ(count("SELECT COUNT(*) FROM sucursales WHERE Nombre = 'Principal'"), 1);
}

TEST_F(TEmpresasTest, ResolutionsAreTypedInPlaceAndDocumentsTakeTheNewest) {
  auto& s = loginMaster();
  auto f = editAndina(s);
  f.activate("pcDatos", kTributaria);
  f.click("bAgregarResolucion");
  f.click("bAgregarResolucion");
  auto grid = f.grid("gResoluciones");
  ASSERT_EQ(grid.rowCount(), 2u);
  EXPECT_TRUE(grid.edit(0, "Numero", "18764000001"));
  EXPECT_TRUE(grid.edit(0, "Fecha", "15/03/2024"));
  EXPECT_TRUE(grid.edit(0, "Desde", "1"));
  EXPECT_TRUE(grid.edit(0, "Hasta", "5000"));
  // 31/02 has the right shape but is not a real date, so it is refused as well.
  EXPECT_FALSE(grid.edit(0, "Fecha", "31/02/2024"));
  EXPECT_FALSE(grid.edit(0, "Desde", "uno"));
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: La fecha debe escribirse como dd/MM/aaaa.",
                                        "ERROR: El rango de la resolución debe ser un número entero."));
  auto current = masterdata::currentResolution(db(), "Comercial Andina", "Principal");
  ASSERT_TRUE(current);
  EXPECT_EQ(current->text("Numero"), "18764000001");
  // The dd/MM/yyyy typed in the grid is stored as yyyy-MM-dd.
  EXPECT_EQ(current->text("Fecha"), "2024-03-15");
  EXPECT_EQ(current->integer("Hasta"), 5000);
  // The current resolution is the newest row by Id.
  EXPECT_EQ(count("SELECT MAX(Id) FROM resoluciones"), current->integer("Id"));
}

// A name longer than 20 characters was cut in resoluciones and documents found no resolution.
TEST_F(TEmpresasTest, ALongTradeNameStillFindsItsResolution) {
  completarAndina();
  auto& s = loginMaster();
  auto f = editAndina(s);
  f.activate("pcDatos", kTributaria);
  f.click("bAgregarResolucion");
  // The new name has 43 characters.
  f.type("eRazonSocial", "Comercializadora Andina del Pacifico S.A.S.");
  f.click("bGuardar");
  EXPECT_TRUE(masterdata::currentResolution(db(), "Comercializadora Andina del Pacifico S.A.S.", "Principal"));
}

TEST_F(TEmpresasTest, TheLogoMustBeAPictureAndIsStoredInTheDatabase) {
  auto& s = loginMaster();
  auto f = editAndina(s);
  f.activate("pcDatos", kLogotipo);
  // A file that is not a picture is refused by its format.
  f.upload("bCargarLogo", "../../Control.ini", "[Servidor]\nClave=x");
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: La imágen debe estar en formatos JPG, BMP ó PNG."));
  s.clearMessages();
  // A header claiming 40,000 pixels of width once reached the printouts and ended the process.
  f.upload("bCargarLogo", "ancho.png", test::wideHeaderPng());
  // Nothing is stored for either refused file.
  EXPECT_THAT(s.messages(), ElementsAre(StartsWith("ERROR: La imagen mide 40000 x 10")));
  EXPECT_EQ(count("SELECT COUNT(*) FROM fotografias WHERE Modulo = 'Empresas' AND Tipo = 'Logo'"), 0);
  f.upload("bCargarLogo", "logo.png", test::tinyPng());
  // The logo row is linked to the company by its NIT in Enlace, and no copy is left in
  // UploadFolder.
  EXPECT_EQ(count("SELECT COUNT(*) FROM fotografias WHERE Modulo = 'Empresas' AND Tipo = 'Logo' AND Enlace = '" +
                  nit() + "'"),
            1);
  EXPECT_FALSE(fs::exists(site->startFolder / "UploadFolder" / "logo.png"));
}

// "Todas" in a user's binding means any company or branch.
TEST_F(TEmpresasTest, TheBindingWordsCannotNameACompanyOrABranch) {
  completarAndina();
  auto& s = loginMaster();
  auto f = editAndina(s);
  // Surrounding spaces and a different case still match the reserved word; the message shows it
  // trimmed.
  f.type("eRazonSocial", " todas ");
  s.clearMessages();
  f.click("bGuardar");
  f.activate("pcDatos", kSucursales);
  f.type("eNuevaSucursal", "Todos");
  f.click("bAgregarSucursal");
  EXPECT_FALSE(f.grid("gSucursales").edit(0, "Nombre", "TODAS"));
  EXPECT_THAT(s.messages(),
              ElementsAre(StartsWith("ERROR: El nombre \"todas\" está reservado"),
                          StartsWith("ERROR: El nombre \"Todos\" está reservado"),
                          StartsWith("ERROR: El nombre \"TODAS\" está reservado")));
  // The refused rename leaves the company's stored name unchanged.
  EXPECT_EQ(count("SELECT COUNT(*) FROM empresas WHERE RazonSocial = 'Comercial Andina'"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM sucursales WHERE Nombre IN ('Todas', 'Todos')"), 0);
}

// An editor opened before another session renamed the company once carried the name it had
// read, so the other tables kept the intermediate name.
TEST_F(TEmpresasTest, SavingFromAnOlderEditorCarriesTheNameStoredNow) {
  completarAndina();
  auto& primera = loginMaster();
  auto vieja = editAndina(primera);
  auto& segunda = login(correo("1"), "Clave-1");
  // The second session saves a rename while the first session's editor is already open on the old
  // name.
  auto otra = editAndina(segunda);
  otra.type("eRazonSocial", "Andina Intermedia");
  otra.click("bGuardar");
  ASSERT_EQ(count("SELECT COUNT(*) FROM sucursales WHERE Empresa = 'Andina Intermedia'"), 1);

  vieja.type("eRazonSocial", "Andina Final");
  primera.clearMessages();
  vieja.click("bGuardar");
  EXPECT_THAT(primera.messages(), ElementsAre("INFO: Datos guardatos exitosamente."));
  EXPECT_EQ(count("SELECT COUNT(*) FROM sucursales WHERE Empresa = 'Andina Final'"), 1);
  // The older editor's save renames from the name stored now, so no branch is left under the
  // intermediate name.
  EXPECT_EQ(count("SELECT COUNT(*) FROM sucursales WHERE Empresa <> 'Andina Final'"), 0);
}
