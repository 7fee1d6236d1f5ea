/*
 * Tests for the warehouse list screen, run through a logged-in test session against the database
 * that ShellTest provides. Each warehouse is a row in bodegas plus a stock column of the same name
 * in productos, so the tests check both together. Creating a warehouse normalises its name and
 * adds the column, renaming moves the column with its quantities, deleting drops it, and any
 * refused input leaves productos as it was. The helpers open the form, type and save a row, and
 * read back the schema and the BODEGAS audit trail. The permission and default-warehouse tests
 * also check the session context and the vBodega cookie.
 */
#include <gmock/gmock.h>

#include "common/permissions.h"
#include "common/session_context.h"
#include "masterdata/TListadoBodegasForm.h"
#include "server/shell_fixture.h"

using testing::ElementsAre;
using testing::StartsWith;

class TListadoBodegasTest : public ShellTest {
 protected:
  // Runs the due timers before returning, so whatever the form schedules on opening has already
  // run when the test reads the grid.
  ui::test::FormDriver list(ui::test::TestSession& s) {
    auto f = s.open<TListadoBodegasForm>();
    s.runDueTimers();
    return f;
  }
  // Types a new row and saves it.
  void create(ui::test::FormDriver& f, const std::string& nombre, const std::string& empresa = "Comercial Andina") {
    f.click("bNuevo");
    auto grid = f.grid("gBodegas");
    // The row that bNuevo adds is taken to be the last one. For example, with one warehouse
    // already saved the grid holds two rows and row 1 is filled.
    std::size_t row = grid.rowCount() - 1;
    grid.edit(row, "Nombre", nombre);
    grid.edit(row, "Empresa", empresa);
    f.click("bGuardar");
  }
  // The warehouse's stock column exists when exactly one column of productos in the current schema
  // has this name.
  bool hasColumn(const std::string& column) {
    return count("SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                 "AND TABLE_NAME = 'productos' AND COLUMN_NAME = '" + column + "'") == 1;
  }
  // Gives a before-and-after snapshot of the column count of productos. A refused save that added
  // or dropped any column changes it.
  std::int64_t productColumns() {
    return count("SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                 "AND TABLE_NAME = 'productos'");
  }
  // Turns each BODEGAS audit row into "Accion RegistroAfectado", for example "CREA BODEGA Norte",
  // in Id order, so a test can compare the whole trail with ElementsAre.
  std::vector<std::string> audit() {
    std::vector<std::string> out;
    for (const auto& row : db().query("SELECT Accion, RegistroAfectado FROM seguridad_auditoria "
                                      "WHERE ModuloAfectado = 'BODEGAS' ORDER BY Id").all())
      out.push_back(row.text("Accion") + " " + row.text("RegistroAfectado"));
    return out;
  }
};

// "Bodega 1.A" shows the normalisation: the space and the dot each become an underscore. The
// result, "Bodega_1_A", is the stored name, the column name and the name in the audit.
TEST_F(TListadoBodegasTest, ANewWarehouseGetsItsNormalisedNameAndItsStockColumn) {
  auto& s = loginMaster();
  auto f = list(s);
  create(f, "Bodega 1.A");
  EXPECT_THAT(s.messages(), ElementsAre("INFO: Datos guardatos exitosamente."));
  EXPECT_EQ(db().query("SELECT Nombre, Empresa FROM bodegas").one().text("Nombre"), "Bodega_1_A");
  EXPECT_TRUE(hasColumn("Bodega_1_A"));
  EXPECT_THAT(audit(), ElementsAre("CREA BODEGA Bodega_1_A"));
  // After saving, the grid holds only the stored row; no blank row from bNuevo is left behind.
  EXPECT_EQ(f.grid("gBodegas").rowCount(), 1u);
}

// Each case is refused for its own reason: the "Seleccione" placeholder as company, a comma or a
// backquote in the name, a reserved word, a name that clashes with an existing productos column,
// or an unknown company.
TEST_F(TListadoBodegasTest, RefusedRowsAreNotSavedAndLeaveProductosAsItWas) {
  struct Case {
    std::string nombre, empresa, message;
  };
  std::vector<Case> cases = {
      {"Norte", "Seleccione", "ERROR: Seleccione la empresa a la cual desea asignar este almacén o bodega"},
      {"Sur, DROP COLUMN PrecioPublico", "Comercial Andina", "ERROR: El nombre del almacén o bodega"},
      {"Sur`x", "Comercial Andina", "ERROR: El nombre del almacén o bodega"},
      {"DROP", "Comercial Andina", "ERROR: El nombre \"DROP\" es una palabra reservada"},
      {"PrecioPublico", "Comercial Andina", "ERROR: El nombre \"PrecioPublico\" ya es un dato de los productos"},
      {"Norte", "Otra Empresa", "ERROR: Seleccione la empresa"},
  };
  auto& s = loginMaster();
  // Taken once before the loop; every case must leave the column count equal to it.
  std::int64_t columns = productColumns();
  for (const Case& c : cases) {
    // The list is reopened for each case, so every attempt starts from the list as loaded and not
    // from the previous refused row.
    auto f = list(s);
    s.clearMessages();
    create(f, c.nombre, c.empresa);
    // Only the start of the message is compared. Streaming the name identifies which case failed.
    EXPECT_THAT(s.messages(), ElementsAre(StartsWith(c.message))) << c.nombre;
    EXPECT_EQ(count("SELECT COUNT(*) FROM bodegas"), 0) << c.nombre;
    EXPECT_EQ(productColumns(), columns) << c.nombre;
    // PrecioPublico is the column that two of the cases try to drop or reuse, so it must survive
    // every attempt.
    EXPECT_TRUE(hasColumn("PrecioPublico"));
  }
  // A refused save writes no audit entry.
  EXPECT_THAT(audit(), ElementsAre());
}

TEST_F(TListadoBodegasTest, ADuplicateNameIsRefusedWhateverItsCase) {
  auto& s = loginMaster();
  auto f = list(s);
  create(f, "Norte");
  s.clearMessages();
  // "NORTE" differs from the stored "Norte" only in letter case and is still refused, so only one
  // row exists.
  create(f, "NORTE");
  EXPECT_THAT(s.messages(), ElementsAre(StartsWith("ERROR: Ya existe un almacén o bodega llamado")));
  EXPECT_EQ(count("SELECT COUNT(*) FROM bodegas"), 1);
}

TEST_F(TListadoBodegasTest, RenamingMovesTheColumnWithItsQuantitiesAndTheDefault) {
  auto& s = loginMaster();
  auto f = list(s);
  create(f, "Norte");
  // The 7 stored in the Norte column is the quantity that must move with the rename.
  db().query("INSERT INTO productos (Plu, Nombre, Norte) VALUES ('P1', 'Arroz', 7)").execute();
  f.grid("gBodegas").select(0);
  // botonOpciones makes Norte this browser's default first, so the rename must also update the
  // session's vBodega and the cookie.
  f.click("botonOpciones");
  f.click("bEditar");
  // "Norte Dos" normalises to "Norte_Dos", as the space becomes an underscore.
  f.grid("gBodegas").edit(0, "Nombre", "Norte Dos");
  s.clearMessages();
  f.click("bGuardar");
  EXPECT_THAT(s.messages(), ElementsAre("INFO: Datos guardatos exitosamente."));
  EXPECT_FALSE(hasColumn("Norte"));
  // count() returns the single value read, here the quantity 7 now held under the new column.
  EXPECT_EQ(count("SELECT Norte_Dos FROM productos WHERE Plu = 'P1'"), 7);
  EXPECT_EQ(db().query("SELECT Nombre FROM bodegas").one().text("Nombre"), "Norte_Dos");
  EXPECT_EQ(common::context(s.session()).vBodega, "Norte_Dos");
  EXPECT_EQ(s.cookies().at("vBodega"), "Norte_Dos");
  EXPECT_THAT(audit(), ElementsAre("CREA BODEGA Norte", "EDITA BODEGA Norte_Dos"));
}

// Stored lines would keep the old name and their movements would point at no column.
TEST_F(TListadoBodegasTest, AWarehouseWithMovementsCannotBeRenamed) {
  auto& s = loginMaster();
  auto f = list(s);
  create(f, "Norte");
  // A table whose BodegaOrigen holds 'Norte' is what gives this warehouse movements. The test
  // relies on the form finding them there.
  db().query("CREATE TABLE movimientos_prueba (Id INT, BodegaOrigen VARCHAR(20))").execute();
  db().query("INSERT INTO movimientos_prueba VALUES (1, 'Norte')").execute();
  f.grid("gBodegas").edit(0, "Nombre", "Sur");
  s.clearMessages();
  f.click("bGuardar");
  EXPECT_THAT(s.messages(), ElementsAre(StartsWith("ERROR: El almacén o bodega Norte ya tiene movimientos")));
  // The refusal keeps the column under its old name, creates no Sur column and writes no EDITA
  // audit entry.
  EXPECT_TRUE(hasColumn("Norte"));
  EXPECT_FALSE(hasColumn("Sur"));
  EXPECT_THAT(audit(), ElementsAre("CREA BODEGA Norte"));
}

TEST_F(TListadoBodegasTest, DeletingAsksThenRemovesTheRowAndItsColumn) {
  auto& s = loginMaster();
  auto f = list(s);
  create(f, "Norte");
  f.grid("gBodegas").select(0);
  // Deleting first asks for confirmation; nothing is removed until the question is answered.
  f.click("bEliminar");
  EXPECT_EQ(s.question().value_or(""), "CONFIRMACIÓN: Desea eliminar la bodega Norte?. Los datos de transacciones "
                                       "de la misma permanecerán intactos.");
  // Confirming removes both the row and its stock column and records an ELIMINA audit entry.
  s.answer(true);
  EXPECT_EQ(count("SELECT COUNT(*) FROM bodegas"), 0);
  EXPECT_FALSE(hasColumn("Norte"));
  EXPECT_THAT(audit(), ElementsAre("CREA BODEGA Norte", "ELIMINA BODEGA Norte"));
}

TEST_F(TListadoBodegasTest, GuardedActionsNeedTheirPermission) {
  // The string holds one character per permission, and permission k sits at index k - 1. Only the
  // three tested permissions are switched off; every other one is granted.
  std::string permisos(100, '1');
  for (int k : {perm::EditarBodegas, perm::EliminarBodegas, perm::EstablecerBodegaPredeterminada}) permisos[k - 1] = '0';
  addUser({.numero = id("1"), .correo = correo("1"), .permisos = permisos});
  db().query("INSERT INTO bodegas (Nombre, Empresa) VALUES ('Norte', 'Comercial Andina')").execute();
  // The warehouse is seeded directly, together with a matching DOUBLE stock column that defaults
  // to 0.
  db().query("ALTER TABLE productos ADD COLUMN Norte DOUBLE(100,2) DEFAULT 0").execute();
  auto& s = login(correo("1"), "Clave-1");
  auto f = list(s);
  // Without the edit permission the grid is read-only, so names cannot be typed in place.
  EXPECT_TRUE(f.widget<ui::Grid>("gBodegas").readOnly());
  f.grid("gBodegas").select(0);
  // Each guarded button answers with the standard refusal and opens no question. botonOpciones is
  // the button that sets the default warehouse.
  for (const char* button : {"bEditar", "bEliminar", "botonOpciones"}) {
    s.clearMessages();
    f.click(button);
    EXPECT_THAT(s.messages(), ElementsAre(std::string(perm::kRefusal))) << button;
    EXPECT_FALSE(s.question()) << button;
  }
  // The refused botonOpciones set no cookie, and the refused delete left the warehouse in place.
  EXPECT_EQ(s.cookies().count("vBodega"), 0u);
  EXPECT_EQ(count("SELECT COUNT(*) FROM bodegas"), 1);
}

TEST_F(TListadoBodegasTest, TheChosenWarehouseBecomesThisBrowsersDefault) {
  auto& s = loginMaster();
  auto f = list(s);
  create(f, "Norte");
  f.grid("gBodegas").select(0);
  s.clearMessages();
  // The selected warehouse becomes the default for this terminal: both the cookie and the session
  // context receive its name.
  f.click("botonOpciones");
  EXPECT_THAT(s.messages(),
              ElementsAre("Se configuró Norte como bodega predeterminada para operaciones de venta de esta terminal"));
  EXPECT_EQ(s.cookies().at("vBodega"), "Norte");
  EXPECT_EQ(common::context(s.session()).vBodega, "Norte");
}

// The list shows the warehouses of every company; a default outside the current one would
// name a stock column the session's documents do not use.
TEST_F(TListadoBodegasTest, AWarehouseOfAnotherCompanyCannotBecomeTheDefault) {
  // A second company makes the login ask which company to work in.
  addCompany("Andina Sur", nit() + "1");
  auto& s = loginMaster();
  auto elegir = s.form("TSeleccionEmpresaForm");  // two companies: the login asks for one
  elegir.pick("cEmpresas", "Comercial Andina");
  elegir.click("bSeleccionar");
  // The branch step is confirmed with whatever it preselects.
  s.form("TSeleccionSucursalForm").click("bSeleccionar");
  auto f = list(s);
  // Sur belongs to Andina Sur, while the session works in Comercial Andina.
  create(f, "Sur", "Andina Sur");
  s.clearMessages();
  f.grid("gBodegas").select(0);
  f.click("botonOpciones");
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: La bodega Sur no pertenece a la empresa Comercial Andina. Elija una "
                                        "bodega de la empresa actual."));
  // Neither the cookie nor the session default is set, so the context's vBodega stays empty.
  EXPECT_EQ(s.cookies().count("vBodega"), 0u);
  EXPECT_EQ(common::context(s.session()).vBodega, "");
}
