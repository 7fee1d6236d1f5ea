/*
 * Drives the main window's popup menus in a logged-in session. Choosing an entry checks its
 * permission, opens the screen and writes an audit row. Refusals, entries whose screen is not
 * built and users bound to a company write none. choose clicks a module label, finds the entry by
 * caption in the popup list and selects it, while shown treats a form that was never opened as
 * hidden. The last test moves the session clock to check when popup menus close by themselves.
 */
#include <gmock/gmock.h>

#include "common/permissions.h"
#include "common/session_context.h"
#include "server/shell_fixture.h"
#include "ui/list_box.h"

using testing::ElementsAre;

class MenusTest : public ShellTest {
 protected:
  // Clicks the module's label and chooses the entry by its caption.
  void choose(ui::test::TestSession& s, const char* label, const std::string& caption) {
    s.form("TMainMenuForm").click(label);
    auto menu = s.form("TPopupMenuForm");
    // The entry is found by caption, so a missing caption stops the helper with a fatal assertion
    // instead of selecting a wrong index.
    const auto& items = menu.widget<ui::ListBox>("pMenu").items();
    auto it = std::find(items.begin(), items.end(), caption);
    ASSERT_NE(it, items.end()) << caption;
    menu.select("pMenu", {static_cast<int>(it - items.begin())});
  }
  bool shown(ui::test::TestSession& s, const char* form) {
    // findForm gives null for a form never opened, which counts as not shown.
    auto* f = s.session().findForm(form);
    return f && f->visible();
  }
  // Builds a 100-flag string that grants everything except the given 1-based positions; for
  // example {58} clears index 57.
  std::string permisosSin(std::initializer_list<int> off) {
    std::string p(100, '1');
    for (int k : off) p[k - 1] = '0';
    return p;
  }
};

TEST_F(MenusTest, EntriesCheckTheirPermissionAndRecordTheVisit) {
  // The user lacks only the sales-invoice permission, so the users entry works and service orders
  // are refused.
  addUser({.numero = id("1"), .correo = correo("1"), .permisos = permisosSin({perm::VerCrearFacturasVenta})});
  auto& s = login(correo("1"), "Clave-1");
  choose(s, "kUsuarios", "Ver usuarios");
  EXPECT_TRUE(shown(s, "TListadoUsuariosForm"));
  EXPECT_FALSE(shown(s, "TPopupMenuForm"));
  auto audit = db().query("SELECT * FROM seguridad_auditoria").one();
  EXPECT_EQ(audit.text("Accion"), "INGRESA A ADMINISTRACIÓN DE USUARIOS");
  EXPECT_EQ(audit.text("ModuloAfectado"), "USUARIOS");
  EXPECT_EQ(audit.text("RegistroAfectado"), "NINGUNO");
  // The audit row carries the registro value held in the session context.
  EXPECT_EQ(audit.integer("Registro"), common::context(s.session()).registro);

  // Service orders are guarded by the sales-invoice permission.
  choose(s, "kMas", "Órdenes de servicio técnico");
  EXPECT_THAT(s.messages(), ElementsAre(std::string(perm::kRefusal)));
  // The refusal adds no audit row, so only the first visit is recorded.
  EXPECT_EQ(count("SELECT COUNT(*) FROM seguridad_auditoria"), 1);
}

TEST_F(MenusTest, BoundUsersCannotChangeCompanyEvenWithThePermission) {
  // A user bound to a company is refused a company change before the selection form opens,
  // whatever their permissions.
  addUser({.numero = id("1"), .correo = correo("1"), .empresa = "Comercial Andina"});
  auto& s = login(correo("1"), "Clave-1");
  choose(s, "kEmpresas", "Cambiar de empresa");
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: Usted no tiene permitido cambiar de empresa."));
  EXPECT_FALSE(shown(s, "TSeleccionEmpresaForm"));
  EXPECT_EQ(count("SELECT COUNT(*) FROM seguridad_auditoria"), 0);
}

TEST_F(MenusTest, SalesNeedADefaultWarehouseAndCarryTheirDocumentType) {
  auto& s = loginMaster();
  // The master has no default warehouse here, so any sales entry is refused.
  choose(s, "kVentas", "Crear factura de venta");
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: Para transacciones de venta, debe configurar una bodega por defecto. "
                                        "Solicite ayuda para saber como hacerlo"));
  s.clearMessages();
  choose(s, "kCompras", "Facturas de compra");
  // Choosing the purchase entry sets the document code, both document names and the counterparty
  // type in the session context.
  const auto& ctx = common::context(s.session());
  EXPECT_EQ(ctx.vCodigoDocumento, "FC");
  EXPECT_EQ(ctx.vNombreDocumento, "Factura de Compra");
  EXPECT_EQ(ctx.vNombreDocumentos, "Facturas de Compra");
  EXPECT_EQ(ctx.vTipoTercero, "Proveedor");
}

TEST_F(MenusTest, EntriesWhoseScreenIsNotBuiltSaySoAndRecordNothing) {
  auto& s = loginMaster();
  choose(s, "kMas", "Documentos pendientes por procesar");
  EXPECT_THAT(s.messages(), ElementsAre("INFORMACIÓN: Esta opción estará disponible en una próxima versión."));
  EXPECT_EQ(count("SELECT COUNT(*) FROM seguridad_auditoria"), 0);
}

TEST_F(MenusTest, MenusCloseByThemselvesExceptMas) {
  auto& s = loginMaster();
  s.form("TMainMenuForm").click("kUsuarios");
  // The users menu lists three entries.
  EXPECT_EQ(s.form("TPopupMenuForm").widget<ui::ListBox>("pMenu").count(), 3);
  // After 3.9 s the menu is still open, and 0.2 s later (4.1 s in all) it has closed, so the
  // timeout falls between the two.
  s.advance(3900);
  EXPECT_TRUE(shown(s, "TPopupMenuForm"));
  s.advance(200);
  EXPECT_FALSE(shown(s, "TPopupMenuForm"));

  s.form("TMainMenuForm").click("kMas");
  // The kMas menu stays open even after a minute.
  s.advance(60000);
  EXPECT_TRUE(shown(s, "TPopupMenuForm"));

  // A second-level menu takes the first with it when it closes unused.
  s.form("TMainMenuForm").click("kVentas");
  // Entry 11 of the sales menu opens a second-level menu. Left unused for 4.1 s, it closes and
  // takes the first menu with it.
  s.form("TPopupMenuForm").select("pMenu", {11});
  EXPECT_TRUE(shown(s, "TSubPopupMenuForm"));
  s.advance(4100);
  EXPECT_FALSE(shown(s, "TSubPopupMenuForm"));
  EXPECT_FALSE(shown(s, "TPopupMenuForm"));
}
