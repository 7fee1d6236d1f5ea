/*
 * Tests the pending-cheques and pending-deposits windows with one set of tests run over both. Each
 * Window entry holds what differs between them: form name, opener, insert helper, table, number
 * column, settled state, audit module and action. The tests cover listing only pending rows oldest
 * first, editing state and remarks in the grid, saving only the changed columns with one audit row
 * each, showing the window at login only when rows are pending and the user has permission, and
 * searching.
 */
#include <gmock/gmock.h>

#include <functional>
#include <string>

#include "common/permissions.h"
#include "treasury/TChequesPendientesForm.h"
#include "treasury/TConsignacionesPendientesForm.h"
#include "treasury/banks_fixture.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class PendingTest : public BanksTest {
 protected:
  // What tells the two windows apart.
  struct Window {
    std::string form;
    std::function<void(ui::Session&, std::string)> abrir;
    // BanksTest's protected helpers are reachable from PendingTest code only through a
    // PendingTest, hence the cast. It holds because the tests always pass *this.
    std::function<void(BanksTest&, const Instrument&)> add;
    std::string tabla, numero, saldado, modulo, accion;
  };
  static std::vector<Window> windows() {
    return {{"TChequesPendientesForm", treasury::abrirChequesPendientes,
             [](BanksTest& t, const Instrument& i) { static_cast<PendingTest&>(t).addCheque(i); }, "cheques",
             "NumeroCheque", "Cobrado", "CHEQUES", "EDITA CHEQUE"},
            {"TConsignacionesPendientesForm", treasury::abrirConsignacionesPendientes,
             [](BanksTest& t, const Instrument& i) { static_cast<PendingTest&>(t).addDeposit(i); }, "consignaciones",
             "NumeroConsignacion", "Verificada", "CONSIGNACIONES", "EDITA CONSIGNACIÓN"}};
  }
  ui::test::FormDriver open(ui::test::TestSession& s, const Window& w, const std::string& opener) {
    // The opener is run inside perform, so it acts within the test session driver.
    s.perform([&] { w.abrir(s.session(), opener); });
    return s.form(w.form);
  }
  std::string column(const Window& w, const std::string& numero, const std::string& columna) {
    // Column and table names are pasted into the SQL, so they come only from windows() and test
    // literals; the number is bound.
    return db().query("SELECT " + columna + " AS v FROM " + w.tabla + " WHERE " + w.numero + " = :Numero")
        .bind("Numero", numero)
        .one()
        .text("v");
  }
};

TEST_F(PendingTest, ASettledRowLeavesTheListAndEachSavedRowIsAudited) {
  auto& s = loginMaster();
  for (const Window& w : windows()) {
    // Rows are added newest first, and the third one is already settled. The list should therefore
    // show two rows, with -1 (dated 12-01) on top.
    w.add(*this, {.numero = w.tabla + "-2", .valor = 20, .cuenta = "Bancolombia-12", .fecha = "2026-12-02"});
    w.add(*this, {.numero = w.tabla + "-1", .valor = 10, .cuenta = "Bancolombia-12", .fecha = "2026-12-01"});
    w.add(*this, {.numero = w.tabla + "-0", .valor = 5, .cuenta = "Bancolombia-12", .estado = w.saldado});
    auto f = open(s, w, "Menu");
    auto grid = f.grid("gListado");
    ASSERT_EQ(grid.rowCount(), 2u) << w.form;
    EXPECT_EQ(grid.text(0, w.numero), w.tabla + "-1") << "oldest first";

    // edit reports whether the grid accepted the value: the settled state is allowed, "Perdido" is
    // refused.
    EXPECT_TRUE(grid.edit(0, "Estado", w.saldado));
    EXPECT_TRUE(grid.edit(1, "Observaciones", "Llamar al banco"));
    EXPECT_FALSE(grid.edit(1, "Estado", "Perdido"));
    // Another session writes remarks on the row this one only changes the state of.
    db().query("UPDATE " + w.tabla + " SET Observaciones = 'Otra sesión' WHERE " + w.numero + " = :N")
        .bind("N", w.tabla + "-1")
        .execute();
    // The state change on -1 is saved, while the other session's remarks on it survive. This shows
    // that only the columns this window changed are written.
    f.click("bGuardar");

    EXPECT_EQ(column(w, w.tabla + "-1", "Estado"), w.saldado) << w.form;
    EXPECT_EQ(column(w, w.tabla + "-1", "Observaciones"), "Otra sesión") << w.form;
    EXPECT_EQ(column(w, w.tabla + "-2", "Estado"), "Pendiente") << w.form;
    EXPECT_EQ(column(w, w.tabla + "-2", "Observaciones"), "Llamar al banco") << w.form;
    // One audit row per saved row, with the -2 row audited first.
    EXPECT_THAT(audit(w.modulo), ElementsAre(w.accion + "|" + w.tabla + "-2", w.accion + "|" + w.tabla + "-1"));
    f.close();
    // After reopening, only -2 is still pending.
    EXPECT_EQ(open(s, w, "Menu").grid("gListado").rowCount(), 1u) << w.form;
  }
}

// After login the windows appear only with something to show, and only to who may see it.
TEST_F(PendingTest, AtLoginAWindowWithNothingPendingNeverAppears) {
  // All 100 permission digits are '1' except the pending-view permission, turned off for user 2.
  // The constant counts from 1, hence the -1.
  std::string sinPermiso(100, '1');
  sinPermiso[perm::VerChequesConsignacionesPendientes - 1] = '0';
  addUser({.numero = id("2"), .correo = correo("2"), .permisos = sinPermiso});
  auto& s = loginMaster();
  for (const Window& w : windows()) {
    // Opened from "Login" with nothing pending, the window stays hidden; opened from "Menu", it
    // shows the empty list.
    EXPECT_FALSE(open(s, w, "Login").visible()) << w.form;
    auto f = open(s, w, "Menu");
    EXPECT_TRUE(f.visible()) << w.form;
    EXPECT_EQ(f.grid("gListado").rowCount(), 0u);
    f.close();

    w.add(*this, {.numero = w.tabla + "-1", .valor = 10, .cuenta = "Bancolombia-12"});
    // Once a row is pending, a new login shows the window, but only to a user whose permission
    // allows it.
    auto& otra = login(correo("1"), "Clave-1");
    EXPECT_TRUE(open(otra, w, "Login").visible()) << w.form;
    auto& sin = login(correo("2"), "Clave-1");
    EXPECT_FALSE(open(sin, w, "Login").visible()) << w.form;
  }
}

TEST_F(PendingTest, TheSearchFindsRowsOfAnyStateAndAnEmptySearchListsThePendingOnesAgain) {
  addCheque({.numero = "CH-7", .valor = 10, .cuenta = "Bancolombia-12", .estado = "Cobrado"});
  addCheque({.numero = "CH-8", .valor = 10, .cuenta = "Bancolombia-12"});
  auto& s = loginMaster();
  auto f = open(s, windows()[0], "Menu");
  f.click("bBuscar");
  auto dialogo = s.form("TSearchForm");
  EXPECT_EQ(dialogo.caption(), "Buscar un cheque");
  // Lowercase "ch-7" finds "CH-7" although that cheque is already settled, so the search is not
  // limited to pending rows.
  dialogo.type("eBuscar", "ch-7");
  dialogo.click("bBuscar");
  ASSERT_EQ(f.grid("gListado").rowCount(), 1u);
  EXPECT_EQ(f.grid("gListado").text(0, "NumeroCheque"), "CH-7");
  // bEliminar on the search dialog clears the search, and the list goes back to the single pending
  // cheque CH-8 with no message.
  dialogo.click("bEliminar");
  ASSERT_EQ(f.grid("gListado").rowCount(), 1u);
  EXPECT_EQ(f.grid("gListado").text(0, "NumeroCheque"), "CH-8");
  EXPECT_THAT(s.messages(), IsEmpty());
}

}  // namespace
