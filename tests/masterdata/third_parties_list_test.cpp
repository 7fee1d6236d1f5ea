/*
 * Tests of the third-party list screen (TListadoTercerosForm) through the shared fixture. They
 * cover which categories each role's list shows, money formatting and refresh, the per-role edit
 * and delete permissions, the delete confirmation, and a tool still pending. Each test reads the
 * grid by column and checks the table and the audit trail afterwards.
 */
#include "common/permissions.h"
#include "masterdata/third_parties_fixture.h"

using testing::ElementsAre;
using testing::UnorderedElementsAreArray;

namespace {

// Collects the NumeroIdentificacion column in grid order.
std::vector<std::string> numbers(ui::test::FormDriver& f) {
  auto grid = f.grid("gTerceros");
  std::vector<std::string> out;
  for (std::size_t i = 0; i < grid.rowCount(); ++i) out.push_back(grid.text(i, "NumeroIdentificacion"));
  return out;
}

}  // namespace

TEST_F(ThirdPartiesTest, EachRoleListHidesOnlyTheOtherRole) {
  insert("Cliente", "C1", "Cliente Uno");
  insert("Proveedor", "P1", "Proveedor Uno");
  insert("Persona", "N1", "Persona Uno");
  insert("Otro", "O1", "Otro Uno");
  struct Case {
    std::string rol;
    std::vector<std::string> shown;
  };
  auto& s = loginMaster();
  // Persona and Otro rows appear in both lists; each list leaves out only the other role's
  // category.
  for (const Case& c : {Case{"Cliente", {"C1", "N1", "O1"}}, Case{"Proveedor", {"P1", "N1", "O1"}}}) {
    auto f = list(s, c.rol);
    EXPECT_THAT(numbers(f), UnorderedElementsAreArray(c.shown)) << c.rol;
  }
}

TEST_F(ThirdPartiesTest, ListShowsTheCreditLineAsMoneyAndRefreshesOnRequest) {
  insert("Cliente", "C1", "Cliente Uno");
  auto& s = loginMaster();
  auto f = list(s, "Cliente");
  EXPECT_EQ(f.text("kTitulo"), "Administración de clientes");
  EXPECT_EQ(f.grid("gTerceros").text(0, "Cupo"), "$1.000,00");
  insert("Cliente", "C2", "Cliente Dos");
  // The grid picks up the new row only after bActualizar.
  f.click("bActualizar");
  EXPECT_EQ(f.grid("gTerceros").rowCount(), 2u);
}

TEST_F(ThirdPartiesTest, EditAndDeleteNeedTheRolesOwnPermission) {
  struct Case {
    std::string rol;
    int permiso;
    std::string boton;
  };
  std::vector<Case> cases = {{"Proveedor", perm::EditarProveedores, "botonEditar"},
                             {"Proveedor", perm::EliminarProveedores, "botonEliminar"},
                             {"Cliente", perm::EditarClientes, "botonEditar"},
                             {"Cliente", perm::EliminarClientes, "botonEliminar"}};
  insert("Persona", "N1", "Persona Uno");
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    // Every permission is granted except one. Permission numbers start at 1, so permiso N clears
    // character N-1.
    std::string permisos(100, '1');
    permisos[c.permiso - 1] = '0';
    std::string suffix = std::to_string(i + 1);
    // A new user per case, named by its index, so each login holds exactly one missing permission.
    addUser({.numero = id(suffix), .correo = correo(suffix), .permisos = permisos});
    auto& s = login(correo(suffix), "Clave-1");
    auto f = list(s, c.rol);
    f.grid("gTerceros").select(0);
    s.clearMessages();
    f.click(c.boton);
    EXPECT_THAT(s.messages(), ElementsAre(std::string(perm::kRefusal))) << c.rol << " " << c.boton;
    // A refused action must neither ask for confirmation nor open the editor.
    EXPECT_FALSE(s.question()) << c.rol << " " << c.boton;
    EXPECT_FALSE(s.session().findForm("TFormularioTercerosForm") &&
                 s.session().findForm("TFormularioTercerosForm")->visible())
        << c.rol << " " << c.boton;
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM terceros"), 1);
  EXPECT_THAT(audit(), ElementsAre());
}

TEST_F(ThirdPartiesTest, DeletingAsksWithTheCategoryAndRecordsTheRole) {
  struct Case {
    std::string rol, categoria, numero, nombre, audit;
  };
  std::vector<Case> cases = {
      {"Cliente", "Persona", "N1", "Laura Ríos", "ELIMINA CLIENTE|CLIENTES|N1-Laura Ríos"},
      {"Proveedor", "Proveedor", "P1", "Lácteos del Valle", "ELIMINA PROVEEDOR|PROVEEDORES|P1-Lácteos del Valle"}};
  auto& s = loginMaster();
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    insert(c.categoria, c.numero, c.nombre);
    auto f = list(s, c.rol);
    f.grid("gTerceros").select(0);
    f.click("botonEliminar");
    // The question names the row's category, such as Persona in the Cliente list, while the audit
    // names the list's role.
    EXPECT_EQ(s.question(), "CONFIRMACIÓN: Desea eliminar el " + c.categoria + " " + c.nombre +
                                "?, esto eliminará de forma definitiva los datos de este " + c.categoria +
                                " y será irreversible.");
    s.answer(true);
    EXPECT_EQ(count("SELECT COUNT(*) FROM terceros"), 0) << c.rol;
    // After deletion the list reloads, leaving no rows.
    EXPECT_EQ(f.grid("gTerceros").rowCount(), 0u) << c.rol;
    expected.push_back(c.audit);
  }
  EXPECT_EQ(audit(), expected);
}

TEST_F(ThirdPartiesTest, DeclinedDeletionKeepsTheRow) {
  insert("Cliente", "C1", "Cliente Uno");
  auto& s = loginMaster();
  auto f = list(s, "Cliente");
  f.grid("gTerceros").select(0);
  f.click("botonEliminar");
  s.answer(false);
  EXPECT_EQ(count("SELECT COUNT(*) FROM terceros"), 1);
  EXPECT_THAT(audit(), ElementsAre());
}

TEST_F(ThirdPartiesTest, PendingToolsSayTheyComeLater) {
  auto& s = loginMaster();
  auto f = list(s, "Cliente");
  for (const char* boton : {"bImportar"}) {
    s.clearMessages();
    f.click(boton);
    EXPECT_THAT(s.messages(), ElementsAre("INFORMACIÓN: Esta opción estará disponible en una próxima versión."))
        << boton;
  }
  // The pending tool must not leave an export record behind.
  EXPECT_EQ(count("SELECT COUNT(*) FROM seguridad_auditoria WHERE Accion LIKE 'EXPORTA%'"), 0);
}
