/*
 * Drives the bank-account and cost-centre catalogue windows through the test session. It opens
 * lists, creates, edits, deletes and searches rows, and checks three things: the messages and
 * questions shown, the rows stored in the company database, and the audit rows written. Each test
 * seeds data with the BanksTest helpers, logs in, and acts on widgets by name. It then reads the
 * database directly to confirm the result.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "common/date_text.h"
#include "common/session_context.h"
#include "treasury/TListadoBancosForm.h"
#include "treasury/TListadoCentrosCostoForm.h"
#include "treasury/bank_catalogue.h"
#include "treasury/banks_fixture.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class CatalogueTest : public BanksTest {
 protected:
  // Runs the timers that are already due right after opening, so work the form schedules on a
  // timer has happened before the test reads the grid.
  ui::test::FormDriver openList(ui::test::TestSession& s) {
    auto f = s.open<TListadoBancosForm>();
    s.runDueTimers();
    return f;
  }
  ui::test::FormDriver openCentres(ui::test::TestSession& s) {
    auto f = s.open<TListadoCentrosCostoForm>();
    s.runDueTimers();
    return f;
  }
  // The table name is pasted into the SQL, so this is only called with fixed table names.
  std::int64_t rows(const std::string& table) { return count("SELECT COUNT(*) FROM " + table); }
};

TEST_F(CatalogueTest, ANewAccountStartsOnTheCurrentCompanyAndIsStoredWithItsAuditRow) {
  auto& s = loginMaster();
  auto lista = openList(s);
  lista.click("bNuevo");
  auto editor = s.form("TFormularioBancosForm");
  EXPECT_EQ(editor.caption(), "Crear una cuenta bancaria");
  // A new account defaults to the logged-in session's company and branch, and its bank combo
  // starts on the "Seleccione" placeholder.
  EXPECT_EQ(editor.text("cEmpresa"), "Comercial Andina");
  EXPECT_EQ(editor.text("cSucursal"), "Principal");
  EXPECT_EQ(editor.text("cTipoCuenta"), "Cuenta de ahorros");
  EXPECT_EQ(editor.text("cBanco"), "Seleccione");
  editor.type("eNumero", "4455");
  editor.pick("cBanco", "Bancolombia");
  editor.type("eCuentaContable", "111005");
  editor.click("bGuardar");
  // ElementsAre requires exactly these two messages, in this order.
  EXPECT_THAT(s.messages(), ElementsAre("INFO: Datos guardatos exitosamente.", "Cuenta bancaria guardada exitosamente"));
  EXPECT_FALSE(editor.visible());
  EXPECT_EQ(count("SELECT COUNT(*) FROM bancos WHERE Numero = '4455' AND Banco = 'Bancolombia' AND "
                  "Empresa = 'Comercial Andina' AND Sucursal = 'Principal' AND CuentaContable = '111005'"),
            1);
  // The affected record is written as number-bank, here 4455-Bancolombia.
  EXPECT_THAT(audit("BANCOS"), ElementsAre("CREA CUENTA BANCARIA|4455-Bancolombia"));
  // The list grid already holds the saved row after saving, with no reopen.
  EXPECT_EQ(lista.grid("gBancos").rowCount(), 1u);
}

TEST_F(CatalogueTest, AnAccountIsRefusedForADuplicateNumberOrMissingData) {
  // Account "12" is seeded first so the first case reaches the duplicate check, while the others
  // fail on missing or placeholder fields.
  addAccount("12");
  struct Case {
    std::string numero, banco, empresa, message;
  };
  std::vector<Case> cases = {
      {"12", "Bancolombia", "Comercial Andina", "ERROR: Ya existe una cuenta bancaria identificada con este número"},
      {"", "Bancolombia", "Comercial Andina", "ERROR: Debe completar todos los datos"},
      {"13", "Seleccione", "Comercial Andina", "ERROR: Debe completar todos los datos"},
      {"13", "Bancolombia", "Seleccione",
       "ERROR: Seleccione la empresa a la cual desea asignar esta cuenta bancaria"},
  };
  auto& s = loginMaster();
  auto lista = openList(s);
  for (const Case& c : cases) {
    lista.click("bNuevo");
    auto editor = s.form("TFormularioBancosForm");
    editor.type("eNumero", c.numero);
    editor.pick("cBanco", c.banco);
    editor.pick("cEmpresa", c.empresa);
    // Messages are cleared just before saving, so only the save's own single message is compared.
    s.clearMessages();
    editor.click("bGuardar");
    EXPECT_THAT(s.messages(), ElementsAre(c.message)) << c.numero << c.banco << c.empresa;
    // A refused save leaves the editor open, so the test closes it itself before the next case.
    EXPECT_TRUE(editor.visible());
    editor.close();
  }
  // After all four refusals only the seeded row exists and no audit row was written.
  EXPECT_EQ(rows("bancos"), 1);
  EXPECT_THAT(audit("BANCOS"), IsEmpty());
}

// The number is a bound value: quotes in it find no other account.
TEST_F(CatalogueTest, TheNumberIsCheckedOnLeavingItsBoxAndTakenLiterally) {
  addAccount("12");
  auto& s = loginMaster();
  auto lista = openList(s);
  lista.click("bNuevo");
  auto editor = s.form("TFormularioBancosForm");
  editor.type("eNumero", "12");
  // Leaving the number box runs the duplicate check straight away, without saving, and puts the
  // focus back on that box.
  editor.leave("eNumero");
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: Ya existe una cuenta bancaria identificada con este número"));
  EXPECT_EQ(s.focused(), "TFormularioBancosForm.eNumero");
  s.clearMessages();
  // The typed text `0" OR "1"="1` matches no stored number when compared literally, so no
  // duplicate message appears.
  editor.type("eNumero", "0\" OR \"1\"=\"1");
  editor.leave("eNumero");
  EXPECT_THAT(s.messages(), IsEmpty());
}

TEST_F(CatalogueTest, AnAccountKeepsItsOwnNumberWhenEdited) {
  addAccount("12");
  auto& s = loginMaster();
  auto lista = openList(s);
  lista.grid("gBancos").select(0);
  lista.click("bEditar");
  auto editor = s.form("TFormularioBancosForm");
  EXPECT_EQ(editor.caption(), "Editar una cuenta bancaria");
  // Saving the account with its own unchanged number "12" must not be reported as a duplicate of
  // itself.
  editor.pick("cTipoCuenta", "Cuenta de ahorros");
  editor.click("bGuardar");
  EXPECT_THAT(s.messages(), ElementsAre("INFO: Datos guardatos exitosamente.", "Cuenta bancaria guardada exitosamente"));
  EXPECT_EQ(count("SELECT COUNT(*) FROM bancos WHERE TipoCuenta = 'Cuenta de ahorros'"), 1);
  EXPECT_THAT(audit("BANCOS"), ElementsAre("EDITA CUENTA BANCARIA|12-Bancolombia"));
}

// Another session may store the same number between the check and the write.
TEST_F(CatalogueTest, TheUniqueKeyRefusesADuplicateTheCheckDidNotSee) {
  addAccount("12");
  auto& s = loginMaster();
  // Calling storeCatalogueRow directly skips the form's duplicate check, so only the table's
  // unique key stands in the way.
  auto id = treasury::storeCatalogueRow(common::context(s.session()),
                                        {.tabla = "bancos", .campos = {{"Numero", std::string("12")}},
                                         .accion = "CREA CUENTA BANCARIA", .modulo = "BANCOS", .afectado = "12"});
  // No id comes back on refusal, and the empty audit list shows the audit row is not written when
  // the insert fails.
  EXPECT_FALSE(id.has_value());
  EXPECT_EQ(rows("bancos"), 1);
  EXPECT_THAT(audit("BANCOS"), IsEmpty());
}

TEST_F(CatalogueTest, DeletingAnAccountAsksAndLeavesItsChequesAlone) {
  addAccount("12");
  // A cheque refers to its account as "Banco-Numero", here Bancolombia-12.
  addCheque({.numero = "CH-1", .valor = 5, .cuenta = "Bancolombia-12"});
  auto& s = loginMaster();
  auto lista = openList(s);
  lista.grid("gBancos").select(0);
  lista.click("bEliminar");
  // value_or("") turns a missing question into a readable mismatch instead of an empty optional.
  EXPECT_EQ(s.question().value_or(""), "CONFIRMACIÓN: Desea eliminar la cuenta bancaria 12?. Los datos de "
                                       "transacciones del mismo permanecerán intactos.");
  s.answer(true);
  EXPECT_EQ(rows("bancos"), 0);
  // The cheque row survives the account's deletion, as the question promises.
  EXPECT_EQ(rows("cheques"), 1);
  EXPECT_THAT(audit("BANCOS"), ElementsAre("ELIMINA CUENTA BANCARIA|12-Bancolombia"));
  EXPECT_EQ(lista.grid("gBancos").rowCount(), 0u);
}

TEST_F(CatalogueTest, AUserBoundToACompanySeesOnlyItsAccounts) {
  addCompany("Otra Empresa", "900111");
  addAccount("12", "Bancolombia", "Principal");
  db().query("INSERT INTO bancos (Empresa, Sucursal, Numero, Banco) VALUES ('Otra Empresa', 'Principal', '99', "
             "'Itaú')")
      .execute();
  addUser({.numero = id("2"), .correo = correo("2"), .empresa = "Comercial Andina", .sucursal = "Principal"});
  auto& s = login(correo("2"), "Clave-1");
  auto lista = openList(s);
  auto grid = lista.grid("gBancos");
  // ASSERT stops the test before text(0) is read from a grid of the wrong size.
  ASSERT_EQ(grid.rowCount(), 1u);
  EXPECT_EQ(grid.text(0, "Numero"), "12");
  // Nor does the search reach them.
  lista.click("bBuscar");
  auto dialogo = s.form("TSearchForm");
  EXPECT_EQ(dialogo.caption(), "Buscar una cuenta bancaria");
  // "Ita" matches only the other company's Itaú account, so the search must find nothing, while
  // "Bancol" finds the user's own account.
  dialogo.type("eBuscar", "Ita");
  dialogo.click("bBuscar");
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: No se controntró datos."));
  dialogo.type("eBuscar", "Bancol");
  dialogo.click("bBuscar");
  ASSERT_EQ(grid.rowCount(), 1u);
  EXPECT_EQ(grid.text(0, "Numero"), "12");
}

// A fresh list proposes the current company's Id and branch's Id; once a row was clicked, its
// code is the starting point.
TEST_F(CatalogueTest, ANewCostCentreIsProposedACodeFromTheCompanyAndBranchOrTheLastRowClicked) {
  db().query("UPDATE empresas SET Id = 3").execute();
  db().query("UPDATE sucursales SET Id = 7").execute();
  auto& s = loginMaster();
  auto lista = openCentres(s);
  lista.click("bNuevo");
  auto editor = s.form("TFormularioCentrosCostoForm");
  EXPECT_EQ(editor.caption(), "Crear un centro de costo");
  // The proposed code is the company Id followed by the branch Id: "3" + "7" gives "37".
  EXPECT_EQ(editor.text("eCodigo"), "37");
  EXPECT_EQ(editor.text("cResponsable"), "Ninguno");
  EXPECT_EQ(editor.text("cEmpresa"), "Comercial Andina");
  // The start date defaults to today, in the display date format.
  EXPECT_EQ(editor.text("dInicio"), ui::formatDate(common::today()));
  editor.type("eNombre", "Ventas");
  editor.click("bGuardar");
  EXPECT_THAT(s.messages(), ElementsAre("INFO: Datos guardatos exitosamente.", "Cento de costo guardado exitosamente"));
  EXPECT_THAT(audit("CENTROS DE COSTO"), ElementsAre("CREA CENTRO DE COSTO|Ventas"));

  // Clicking the saved row makes its code "37" the starting point, so the next proposal repeats an
  // existing code.
  lista.grid("gCentros").click(0);
  lista.click("bNuevo");
  EXPECT_EQ(editor.text("eCodigo"), "37");
  s.clearMessages();
  editor.type("eNombre", "Compras");
  // The duplicate code is reported as soon as the name is typed, and the focus returns to the code
  // box.
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: Ya existe un centro de costos identificado con este código"));
  EXPECT_EQ(s.focused(), "TFormularioCentrosCostoForm.eCodigo");
  s.clearMessages();
  editor.click("bGuardar");
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: Ya existe un centro de costos identificado con este código"));
  // The save was refused too, so the table still holds only the first centre.
  EXPECT_EQ(rows("centros_costo"), 1);
}

TEST_F(CatalogueTest, ACostCentreNeedsItsDataAndOffersOnlyClassAccounts) {
  // Two CLASE-level accounts and one GRUPO account are seeded, so the class combo shows whether
  // only CLASE rows are offered.
  db().query("INSERT INTO puc (Cuenta, Descripcion, Nivel) VALUES ('1', 'ACTIVO', 'CLASE'), "
             "('11', 'DISPONIBLE', 'GRUPO'), ('5', 'GASTOS', 'CLASE')")
      .execute();
  struct Case {
    std::string codigo, nombre, empresa, fecha, message;
  };
  std::vector<Case> cases = {
      {"", "Ventas", "Comercial Andina", "", "ERROR: Debe completar todos los datos"},
      {"10", "", "Comercial Andina", "", "ERROR: Debe completar todos los datos"},
      {"10", "Ventas", "Seleccione", "", "ERROR: Seleccione la empresa a la cual desea asignar este centro de costo"},
      {"10", "Ventas", "Comercial Andina", "31/02/2026", "ERROR: La fecha 31/02/2026 no es válida"},
  };
  auto& s = loginMaster();
  auto lista = openCentres(s);
  for (const Case& c : cases) {
    lista.click("bNuevo");
    auto editor = s.form("TFormularioCentrosCostoForm");
    editor.type("eCodigo", c.codigo);
    editor.type("eNombre", c.nombre);
    editor.pick("cEmpresa", c.empresa);
    editor.type("dFinal", c.fecha);
    s.clearMessages();
    editor.click("bGuardar");
    EXPECT_THAT(s.messages(), ElementsAre(c.message)) << c.codigo << c.nombre << c.empresa;
    editor.close();
  }
  EXPECT_EQ(rows("centros_costo"), 0);
  // The combo lists "Seleccione" followed only by the CLASE descriptions; the GRUPO account
  // "DISPONIBLE" is left out.
  auto& clases = s.form("TFormularioCentrosCostoForm").widget<ui::Combo>("cClase");
  EXPECT_THAT(clases.items(), ElementsAre("Seleccione", "ACTIVO", "GASTOS"));
}

TEST_F(CatalogueTest, DeletingACostCentreAsksAndWritesItsAuditRow) {
  db().query("INSERT INTO centros_costo (Empresa, Sucursal, Codigo, Nombre) VALUES ('Comercial Andina', 'Todas', "
             "'10', 'Ventas')")
      .execute();
  auto& s = loginMaster();
  auto lista = openCentres(s);
  lista.grid("gCentros").select(0);
  // The Delete key on the list alone starts the deletion and its confirmation question.
  lista.press(ui::Key::Delete);
  EXPECT_EQ(s.question().value_or(""), "CONFIRMACIÓN: Desea eliminar el centro de costos Ventas?. Los datos de "
                                       "transacciones del mismo permanecerán intactos.");
  s.answer(true);
  EXPECT_EQ(rows("centros_costo"), 0);
  EXPECT_THAT(audit("CENTROS DE COSTO"), ElementsAre("ELIMINA CENTRO DE COSTO|Ventas"));
}

}  // namespace
