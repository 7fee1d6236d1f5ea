/*
 * Checks which stored exit documents the exit listing shows under a session's company and branch
 * binding, and that a header click sorts them. It also checks that opening a stored document for
 * editing needs the exit editing permission whatever the route, while a new document does not. The
 * fixture adds four exit headers with overlapping company and branch names, which keys reads back
 * as company/branch/number.
 */
#include "common/permissions.h"
#include "inventory/TFormularioSalidasForm.h"
#include "screens_fixture.h"

using testing::ElementsAre;

namespace {

class MovementListingTest : public MovementScreensTest {
 protected:
  // "Principal Norte" and "Comercial Andina Sur" begin with the bound user's branch and company,
  // so a prefix match would show up in the listing.
  MovementListingTest() {
    // Other companies and branches of the account, as their documents name them.
    db().runScript(
        "INSERT INTO salidas_maestro (Empresa, Sucursal, Numero, Estado, Concepto, Usuario, Fecha, Total) VALUES "
        "('Comercial Andina', 'Principal', 1, 'Registrada', 'Salida general', '', '2026-01-05', 10),"
        "('Comercial Andina', 'Principal', 2, 'Anulada', 'Averías', '', '2026-01-06', 20),"
        "('Comercial Andina', 'Principal Norte', 1, 'Registrada', 'Salida general', '', '2026-01-07', 30),"
        "('Comercial Andina Sur', 'Principal', 1, 'Registrada', 'Salida general', '', '2026-01-08', 40);");
  }

  std::vector<std::string> keys(ui::test::FormDriver& lista) {
    auto g = lista.grid("gMaestro");
    std::vector<std::string> out;
    for (std::size_t i = 0; i < g.rowCount(); ++i)
      out.push_back(g.text(i, "Empresa") + "/" + g.text(i, "Sucursal") + "/" + g.text(i, "Numero"));
    return out;
  }
};

TEST_F(MovementListingTest, AUserSeesTheDocumentsOfItsCompanyAndBranchBinding) {
  auto& todas = clerk();
  auto lista = listing(todas, "Salida de productos", "TListadoSalidasForm");
  EXPECT_THAT(keys(lista), ElementsAre("Comercial Andina/Principal/2", "Comercial Andina/Principal/1",
                                       "Comercial Andina/Principal Norte/1", "Comercial Andina Sur/Principal/1"));
  // Row 0 is document 2, with its total 20 shown as $20,00 and its date as dd/mm/yyyy.
  EXPECT_EQ(lista.grid("gMaestro").text(0, "Total"), "$20,00");
  EXPECT_EQ(lista.grid("gMaestro").text(0, "Fecha"), "06/01/2026");

  // A company or branch whose name holds another's is not taken for it.
  addUser({.numero = id("5"), .correo = correo("5"), .empresa = "Comercial Andina", .sucursal = "Principal"});
  // User 5 is bound to Comercial Andina and Principal, so only that exact pair is listed.
  auto& atada = login(correo("5"), "Clave-1", {{"vBodega", "Norte"}});
  auto suya = listing(atada, "Salida de productos", "TListadoSalidasForm");
  EXPECT_THAT(keys(suya), ElementsAre("Comercial Andina/Principal/2", "Comercial Andina/Principal/1"));

  lista.grid("gMaestro").clickHeader("Total");
  // Clicking the Total header sorts ascending, which brings the total of 10 first.
  EXPECT_EQ(lista.grid("gMaestro").text(0, "Total"), "$10,00");
}

TEST_F(MovementListingTest, EditingNeedsTheKindsPermissionWhateverTheEvent) {
  auto& s = clerk({perm::EditarSalidas});
  auto lista = listing(s, "Salida de productos", "TListadoSalidasForm");
  lista.grid("gMaestro").doubleClick(0);
  lista.click("bEditar");
  // The double-click and the Editar button are each refused with one message, and no editor is
  // created.
  EXPECT_THAT(s.messages(), ElementsAre(std::string(perm::kRefusal), std::string(perm::kRefusal)));
  s.runDueTimers();
  EXPECT_EQ(s.session().find<TFormularioSalidasForm>(), nullptr);

  // Nor does a call from elsewhere open a stored document for editing.
  s.clearMessages();
  // Calling abrir directly in Editando mode is refused as well, and the form stays hidden.
  s.perform([&] {
    s.session().form<TFormularioSalidasForm>().abrir(
        {.modo = inventory::Modo::Editando,
         .key = {.codigo = "SP", .empresa = "Comercial Andina", .sucursal = "Principal", .numero = 1}});
  });
  s.runDueTimers();
  EXPECT_FALSE(s.session().form<TFormularioSalidasForm>().visible());
  EXPECT_THAT(s.messages(), ElementsAre(std::string(perm::kRefusal)));

  // A new document needs only the menu's permission.
  auto f = nuevo(s, lista, "TFormularioSalidasForm");
  // The new document is numbered 3, after Principal's documents 1 and 2.
  EXPECT_EQ(f.text("labelNumero"), "3");
}

}  // namespace
