/*
 * Tests the main window's quick-search box. The typed text is upper-cased and looked up as a
 * document mark, a third party or a product, and the matching editor opens only if the session
 * holds the edit permission. QuickSearchTest seeds one product with no bar code or reference and
 * two third parties that both match "cafe". QuickDocumentTest adds a second branch, a warehouse
 * and four documents spread over both branches, to check that a mark resolves only within the
 * session's company and branch. loginWithout gives each test user its own suffix and a chosen set
 * of denied permissions.
 */
#include <gmock/gmock.h>

#include "common/permissions.h"
#include "documents/document_types.h"
#include "server/shell_fixture.h"

using testing::ElementsAre;

namespace {

class QuickSearchTest : public ShellTest {
 protected:
  QuickSearchTest() {
    // The product has neither bar code nor reference: both are NULL.
    db().runScript(
        "INSERT INTO productos (Plu, Nombre) VALUES ('P7', 'Cafe Sello Rojo 250 g');"
        "INSERT INTO terceros (Categoria, NumeroIdentificacion, Nombre, TelefonoMovil, CorreoElectronico) VALUES "
        "('Proveedor', '900300', 'Cafe del Huila SAS', '3001112233', 'ventas@cafehuila.co'), "
        "('Cliente', '800400', 'Cafeteria Central', '3104445566', 'compras@central.co');");
  }
  // A user of its own (suffix) holding every permission but the ones given.
  ui::test::TestSession& loginWithout(const std::string& suffix, std::initializer_list<int> positions,
                                      std::map<std::string, std::string> cookies = {},
                                      const std::string& sucursal = "Todas") {
    // Starts with every permission granted, then clears the listed 1-based positions. Any branch
    // other than Todas binds the user to the fixture's company and that branch.
    std::string permisos(100, '1');
    for (int p : positions) permisos[static_cast<std::size_t>(p - 1)] = '0';
    addUser({.numero = id(suffix),
             .correo = correo(suffix),
             .permisos = permisos,
             .empresa = sucursal == "Todas" ? "Todas" : "Comercial Andina",
             .sucursal = sucursal});
    // The cookies are sent with the login, so tests can supply values such as vIdSucursal and
    // vBodega.
    return login(correo(suffix), "Clave-1", std::move(cookies));
  }
  // The main window with the quick-search group open and `text` typed.
  ui::test::FormDriver search(ui::test::TestSession& s, const std::string& text) {
    // Clearing messages first lets each search be checked on its own.
    s.clearMessages();
    auto m = s.form("TMainMenuForm");
    // The image opens the search group, and only then is the text typed.
    m.click("imagenBuscar");
    m.type("editBuscar", text);
    return m;
  }
};

TEST_F(QuickSearchTest, TheGroupOpensFromItsImageAndUpperCasesTheText) {
  auto& s = loginMaster();
  auto m = s.form("TMainMenuForm");
  EXPECT_TRUE(m.visible("imagenBuscar"));
  EXPECT_FALSE(m.visible("grupoBusqueda"));
  m.click("imagenBuscar");
  EXPECT_TRUE(m.visible("grupoBusqueda"));
  m.type("editBuscar", "fv-12");
  m.click("imagenCerrar");  // carries the typed value
  EXPECT_EQ(m.text("editBuscar"), "FV-12");
  EXPECT_FALSE(m.visible("grupoBusqueda"));
}

TEST_F(QuickSearchTest, AnEmptyBoxIsRefusedByEveryButtonAndAMissingDocumentIsNotFound) {
  auto& s = loginMaster();
  // Spaces alone count as empty for every button.
  auto m = search(s, "   ");
  for (const char* boton : {"botonDocumento", "botonTercero", "botonProducto"}) {
    s.clearMessages();
    m.click(boton);
    EXPECT_THAT(s.messages(), ElementsAre("ERROR: Digita lo que quieres buscar!")) << boton;
  }
  m.type("editBuscar", "FV-123");
  s.clearMessages();
  m.click("botonDocumento");
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: No se controntró datos."));
}

TEST_F(QuickSearchTest, NothingFoundSaysSoAndOpensNothing) {
  auto& s = loginMaster();
  auto m = search(s, "no existe");
  for (const char* boton : {"botonTercero", "botonProducto"}) {
    s.clearMessages();
    m.click(boton);
    EXPECT_THAT(s.messages(), ElementsAre("ERROR: No se controntró datos.")) << boton;
  }
  EXPECT_FALSE(s.session().findForm("TFormularioTercerosForm"));
  EXPECT_FALSE(s.session().findForm("TFormularioProductosForm"));
}

TEST_F(QuickSearchTest, AThirdPartyOpensInItsRoleOnlyWithThatRolesPermission) {
  struct Case {
    const char* text;
    const char* numero;
    const char* titulo;
    int permission;
  };
  // "cafe" matches both: only the first one opens.
  const Case cases[] = {{"cafe", "900300", "Editar proveedor", perm::EditarProveedores},
                        {"compras@central", "800400", "Editar cliente", perm::EditarClientes}};
  auto& s = loginMaster();
  for (const Case& c : cases) {
    search(s, c.text).click("botonTercero");
    s.runDueTimers();
    auto e = s.form("TFormularioTercerosForm");
    EXPECT_TRUE(e.visible()) << c.text;
    EXPECT_EQ(e.text("kTitulo"), c.titulo);
    EXPECT_EQ(e.text("editNumeroIdentificacion"), c.numero);
    e.close();
  }
  // Each refused login gets a new suffix, so users 2 and 3 are separate accounts, each lacking one
  // role's permission.
  int usuario = 2;
  for (const Case& c : cases) {
    auto& sin = loginWithout(std::to_string(usuario++), {c.permission});
    search(sin, c.text).click("botonTercero");
    EXPECT_THAT(sin.messages(), ElementsAre(std::string(perm::kRefusal))) << c.text;
    EXPECT_FALSE(sin.session().findForm("TFormularioTercerosForm")) << c.text;
  }
}

TEST_F(QuickSearchTest, AProductWithoutBarCodeIsFoundByNameAndNeedsTheEditPermission) {
  auto& sin = loginWithout("2", {perm::EditarProductos});
  // The lower-case name matches the product although both of its codes are NULL. Without the edit
  // permission the refusal comes and no editor opens.
  search(sin, "sello rojo").click("botonProducto");
  EXPECT_THAT(sin.messages(), ElementsAre(std::string(perm::kRefusal)));
  EXPECT_FALSE(sin.session().findForm("TFormularioProductosForm"));
  auto& s = loginMaster();
  search(s, "sello rojo").click("botonProducto");
  s.runDueTimers();
  auto e = s.form("TFormularioProductosForm");
  EXPECT_EQ(e.text("kTitulo"), "Editar producto");
  EXPECT_EQ(e.text("ePlu"), "P7");
}

// Percent signs and underscores typed in the box are plain characters, not wildcards.
TEST_F(QuickSearchTest, TypedWildcardsMatchOnlyThemselves) {
  db().runScript(
      "INSERT INTO productos (Plu, Nombre) VALUES ('Q1', 'Bono 10 pesos'), ('Q2', 'Bono 10%'), "
      "('Q3', 'Caja AXB'), ('Q4', 'Caja A_B');"
      "INSERT INTO terceros (Categoria, NumeroIdentificacion, Nombre) VALUES "
      "('Cliente', '700100', 'Ferreteria 2x1'), ('Cliente', '700200', 'Ferreteria 2_1');");
  auto& s = loginMaster();
  struct Case {
    const char* text;
    const char* boton;
    const char* form;
    const char* field;
    const char* expected;
  };
  for (const Case& c : {Case{"10%", "botonProducto", "TFormularioProductosForm", "ePlu", "Q2"},
                        Case{"a_b", "botonProducto", "TFormularioProductosForm", "ePlu", "Q4"},
                        Case{"2_1", "botonTercero", "TFormularioTercerosForm", "editNumeroIdentificacion", "700200"}}) {
    search(s, c.text).click(c.boton);
    s.runDueTimers();
    auto e = s.form(c.form);
    EXPECT_EQ(e.text(c.field), c.expected) << c.text;
    e.close();
  }
  // As wildcards each would find a product.
  for (const char* nada : {"10_", "a%b", "\\"}) {
    search(s, nada).click("botonProducto");
    EXPECT_THAT(s.messages(), ElementsAre("ERROR: No se controntró datos.")) << nada;
  }
}

class QuickDocumentTest : public QuickSearchTest {
 protected:
  QuickDocumentTest() {
    // Adds a second branch and a warehouse. FV 7 exists in both branches with different customers,
    // FV 9 only in Centro, and OC 8 only in Principal.
    addBranch("Comercial Andina", "Centro");
    db().runScript(
        "INSERT INTO bodegas (Nombre, Empresa) VALUES ('Norte', 'Comercial Andina');"
        "INSERT INTO documentos_maestro (Empresa, Sucursal, Documento, Numero, Fecha, Tercero) VALUES "
        "('Comercial Andina', 'Principal', 'FV', 7, CURDATE(), '800400'), "
        "('Comercial Andina', 'Centro', 'FV', 7, CURDATE(), '900300'), "
        "('Comercial Andina', 'Centro', 'FV', 9, CURDATE(), '800400'), "
        "('Comercial Andina', 'Principal', 'OC', 8, CURDATE(), '900300');");
  }
  // The editor's customer after the mark is searched, or "" when no editor opened.
  std::string opened(ui::test::TestSession& s, const std::string& mark) {
    search(s, mark).click("botonDocumento");
    s.runDueTimers();
    auto* editor = s.session().findForm("TFormularioDocumentosForm");
    if (!editor || !editor->visible()) return "";
    auto e = s.form("TFormularioDocumentosForm");
    std::string tercero = e.text("editTercero");
    // Esc closes the editor, so the next call starts without one open.
    e.press(ui::Key::Esc);
    return tercero;
  }
};

TEST_F(QuickDocumentTest, AMarkInLowerCaseOpensThatDocumentOfTheSessionsCompanyAndBranch) {
  // This user's branch is Todas, so the cookie's Principal decides the branch.
  auto& s = loginWithout("2", {}, {{"vIdSucursal", "Principal"}, {"vBodega", "Norte"}});
  EXPECT_EQ(opened(s, "fv-7"), "800400");
  EXPECT_THAT(s.messages(), ElementsAre());
  // Surrounding spaces are trimmed, and leading zeros in the number do not matter.
  EXPECT_EQ(opened(s, " oc-0008 "), "900300");
  // Another branch's invoice is not this session's.
  EXPECT_EQ(opened(s, "FV-9"), "");
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: No se controntró datos."));
  // No hyphen: nothing, not even a message.
  EXPECT_EQ(opened(s, "FV7"), "");
  EXPECT_THAT(s.messages(), ElementsAre());
  // Movement marks are no sales or purchase document.
  EXPECT_EQ(opened(s, "EP-7"), "");
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: No se controntró datos."));
}

// The branch comes from the session, never from the browser's cookie.
TEST_F(QuickDocumentTest, ABranchBoundUserDoesNotReachAnotherBranchThroughAForgedCookie) {
  // An unbound user follows the cookie's branch and reaches Centro's invoice 9.
  auto& libre = loginWithout("2", {}, {{"vIdSucursal", "Centro"}, {"vBodega", "Norte"}});
  EXPECT_EQ(opened(libre, "fv-9"), "800400");
  // A user bound to Principal sends the same cookie but stays in Principal: invoice 9 is not
  // found, and invoice 7 opens with Principal's customer.
  auto& atado = loginWithout("3", {}, {{"vIdSucursal", "Centro"}, {"vBodega", "Norte"}}, "Principal");
  EXPECT_EQ(opened(atado, "fv-9"), "");
  EXPECT_THAT(atado.messages(), ElementsAre("ERROR: No se controntró datos."));
  EXPECT_EQ(opened(atado, "fv-7"), "800400");
}

TEST_F(QuickDocumentTest, EachCodeNeedsItsEditPermissionAndSalesNeedADefaultWarehouse) {
  // No vBodega cookie is sent, so this session has no default warehouse.
  auto& sinPermiso = loginWithout("2", {perm::EditarOrdenesCompra}, {{"vIdSucursal", "Principal"}});
  EXPECT_EQ(opened(sinPermiso, "oc-8"), "");
  EXPECT_THAT(sinPermiso.messages(), ElementsAre(std::string(perm::kRefusal)));
  // Purchases open without a default warehouse; sales do not.
  EXPECT_EQ(opened(sinPermiso, "fv-7"), "");
  EXPECT_THAT(sinPermiso.messages(), ElementsAre(std::string("ERROR: ") + std::string(documents::kSinBodega)));
  // User 3 also has no warehouse but gets the permission refusal, which shows the permission is
  // checked before the warehouse.
  auto& s = loginWithout("3", {perm::EditarFacturasVenta}, {{"vIdSucursal", "Principal"}});
  EXPECT_EQ(opened(s, "oc-8"), "900300");
  EXPECT_EQ(opened(s, "fv-7"), "");
  EXPECT_THAT(s.messages(), ElementsAre(std::string(perm::kRefusal)));
}

}  // namespace

// The stored data is Latin-1: text beyond it is refused where it is typed, and the session
// goes on (the database would have refused it with an error page).
TEST_F(QuickSearchTest, TextBeyondLatin1IsRefusedWhereItIsTypedAndTheSessionGoesOn) {
  auto& s = loginMaster();
  // Text outside Latin-1 gets the application's refusal message instead of a search.
  auto m = search(s, "café → ☕");
  m.click("botonProducto");
  EXPECT_THAT(s.messages(), ElementsAre(s.session().app().valueRefusedText));
  EXPECT_FALSE(s.session().ended());
  // ñ is within Latin-1, so this text is searched and simply finds nothing.
  m = search(s, "sello rojo ñ");
  m.click("botonProducto");
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: No se controntró datos."));
  m = search(s, "sello rojo");
  m.click("botonProducto");
  EXPECT_TRUE(s.session().findForm("TFormularioProductosForm"));
}
