/*
 * Checks that main-menu entries open the master-data screens. choose() clicks a main-menu label,
 * finds the caption among the popup's list-box items and selects it by index. The test then
 * expects the named form to be visible and, where an audit action is given, exactly one audit row
 * with that action, and closes each form before the next case.
 */
#include <gmock/gmock.h>

#include "server/shell_fixture.h"
#include "ui/list_box.h"

class MasterdataMenusTest : public ShellTest {
 protected:
  void choose(ui::test::TestSession& s, const char* label, const std::string& caption) {
    s.form("TMainMenuForm").click(label);
    auto menu = s.form("TPopupMenuForm");
    const auto& items = menu.widget<ui::ListBox>("pMenu").items();
    auto it = std::find(items.begin(), items.end(), caption);
    // A caption missing from the popup fails the test; the ASSERT returns only from this helper,
    // so the caller still goes on.
    ASSERT_NE(it, items.end()) << caption;
    menu.select("pMenu", {static_cast<int>(it - items.begin())});
  }
};

TEST_F(MasterdataMenusTest, TheMenusOpenTheMasterDataScreens) {
  struct Case {
    const char* label;
    std::string caption, form, accion;
  };
  auto& s = loginMaster();
  for (const Case& c : {Case{"kEmpresas", "Ver empresas", "TListadoEmpresasForm", "INGRESA A ADMINISTRACIÓN DE EMPRESAS"},
                        Case{"kInventario", "Gestionar Almacenes y Bodegas (Ubicaciones de inventario)",
                             "TListadoBodegasForm", "INGRESA A ADMINISTRACIÓN DE BODEGAS"},
                        Case{"kProductos", "Ver productos", "TListadoProductosForm",
                             "INGRESA A ADMINISTRACIÓN DE PRODUCTOS"},
                        Case{"kProductos", "Crear nuevo producto", "TFormularioProductosForm", ""},
                        Case{"kVentas", "Administrar clientes", "TListadoTercerosForm",
                             "INGRESA A ADMINISTRACIÓN DE CLIENTES"},
                        Case{"kCompras", "Crear proveedor", "TFormularioTercerosForm", ""}}) {
    choose(s, c.label, c.caption);
    auto* form = s.session().findForm(c.form);
    ASSERT_NE(form, nullptr) << c.form;
    EXPECT_TRUE(form->visible()) << c.form;
    // An empty accion marks the cases whose audit row is not checked.
    if (!c.accion.empty()) {
      EXPECT_EQ(count("SELECT COUNT(*) FROM seguridad_auditoria WHERE Accion = '" + c.accion + "'"), 1) << c.form;
    }
    // Each form is closed so the next choice starts again from the main menu.
    form->close();
  }
}
