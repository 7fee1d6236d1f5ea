#include <gmock/gmock.h>

#include "common/permissions.h"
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
  ui::test::TestSession& loginWithout(const std::string& suffix, std::initializer_list<int> positions) {
    std::string permisos(100, '1');
    for (int p : positions) permisos[static_cast<std::size_t>(p - 1)] = '0';
    addUser({.numero = id(suffix), .correo = correo(suffix), .permisos = permisos});
    return login(correo(suffix), "Clave-1");
  }
  // The main window with the quick-search group open and `text` typed.
  ui::test::FormDriver search(ui::test::TestSession& s, const std::string& text) {
    s.clearMessages();
    auto m = s.form("TMainMenuForm");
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

}  // namespace

// The stored data is Latin-1: text beyond it is refused where it is typed, and the session
// goes on (the database would have refused it with an error page).
TEST_F(QuickSearchTest, TextBeyondLatin1IsRefusedWhereItIsTypedAndTheSessionGoesOn) {
  auto& s = loginMaster();
  auto m = search(s, "café → ☕");
  m.click("botonProducto");
  EXPECT_THAT(s.messages(), ElementsAre(s.session().app().valueRefusedText));
  EXPECT_FALSE(s.session().ended());
  m = search(s, "sello rojo ñ");
  m.click("botonProducto");
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: No se controntró datos."));
  m = search(s, "sello rojo");
  m.click("botonProducto");
  EXPECT_TRUE(s.session().findForm("TFormularioProductosForm"));
}
