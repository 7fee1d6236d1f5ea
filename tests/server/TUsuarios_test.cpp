/*
 * Exercises the user administration screens through a scripted session: the list, the editor in
 * create and edit mode, the permissions window and the user picker. Each test seeds users with
 * addUser, logs in, drives forms by widget name, then checks the messages shown, any question
 * asked, the rows left in the database and the audit trail. The fixture's helpers open a form and
 * run due timers, so whatever the form schedules on opening has run before the driver comes back.
 * The editor and permissions helpers reach their windows through the list's buttons, so they
 * depend on the wanted row being selectable there.
 */
#include <gmock/gmock.h>

#include "common/password.h"
#include "common/permissions.h"
#include "common/session_context.h"
#include "server/TConsultaUsuariosForm.h"
#include "server/TListadoUsuariosForm.h"
#include "server/shell_fixture.h"
#include "support/test_pictures.h"

using testing::ElementsAre;
using testing::ElementsAreArray;

// Adds to the shell fixture helpers that reach the user screens the way a user would, by clicking
// through the list.
class TUsuariosTest : public ShellTest {
 protected:
  // Running due timers before returning means anything the list schedules on opening has happened
  // before the caller reads its grid.
  ui::test::FormDriver list(ui::test::TestSession& s) {
    auto f = s.open<TListadoUsuariosForm>();
    s.runDueTimers();
    return f;
  }
  // The permissions window of one user, opened from the list.
  ui::test::FormDriver permissionsOf(ui::test::TestSession& s, const std::string& numero) {
    auto l = list(s);
    selectUser(l, numero);
    // The permissions button acts on the selected row, so the selection has to come first.
    l.click("bPermisos");
    s.runDueTimers();
    return s.form("TPermisosForm");
  }
  // The user editor in create mode, opened from the list.
  ui::test::FormDriver newUser(ui::test::TestSession& s) {
    // The editor opens as a separate form and is looked up by its class name once the timers have
    // run.
    list(s).click("bNuevo");
    s.runDueTimers();
    return s.form("TFormularioUsuariosForm");
  }
  // Selects the list's row of the user with this identification number.
  void selectUser(ui::test::FormDriver& f, const std::string& numero) {
    // Scans rows in order and selects the first whose identification column matches. With no
    // match, FAIL records a fatal failure and returns from this helper only, so the calling test
    // goes on with nothing selected.
    auto grid = f.grid("gUsuarios");
    for (std::size_t i = 0; i < grid.rowCount(); ++i)
      if (grid.text(i, "NumeroIdentificacion") == numero) return grid.select(i);
    FAIL() << "no row " << numero;
  }
  // Each audit row becomes its action and affected record joined by one space, in insertion order
  // by Id, for example "ELIMINA USUARIO <number>-<name>".
  std::vector<std::string> auditActions() {
    std::vector<std::string> out;
    for (const auto& row : db().query("SELECT Accion, RegistroAfectado FROM seguridad_auditoria ORDER BY Id").all())
      out.push_back(row.text("Accion") + " " + row.text("RegistroAfectado"));
    return out;
  }
  // Fills every field the editor requires and picks the sales position. The password has nine
  // characters, one more than the minimum checked in ANewPasswordNeedsEightCharacters.
  void fill(ui::test::FormDriver& f, const std::string& numero, const std::string& email) {
    f.pick("cCargo", "Vendedor");
    f.type("eNumeroIdentificacion", numero);
    f.type("eNombre", "Luis Pérez");
    f.type("eDireccion", "Calle 10 # 4-21");
    f.type("eBarrio", "Centro");
    f.type("eTelefonoFijo", "6041234");
    f.type("eTelefonoMovil", "3001234567");
    f.type("eCorreoElectronico", email);
    f.type("eClave", "Luis-2024");
  }
};

// A user whose profile lacks only the delete permission is refused before any confirmation is
// asked, so no row is deleted and no audit row is written.
TEST_F(TUsuariosTest, DeletingNeedsItsPermissionAndChangesNothingWithout) {
  std::string permisos = perm::profileString("Jefe administrativo").value();
  // Permission numbers are 1-based, so the flag sits at the number minus one. value() throws if
  // the profile name is unknown.
  permisos[perm::EliminarUsuarios - 1] = '0';
  addUser({.numero = id("1"), .correo = correo("1"), .permisos = permisos});
  addUser({.numero = id("2"), .nombre = "Eva Ruiz", .correo = correo("2")});
  auto& s = login(correo("1"), "Clave-1");
  auto f = list(s);
  selectUser(f, id("2"));
  f.click("bEliminar");
  EXPECT_THAT(s.messages(), ElementsAre(std::string(perm::kRefusal)));
  EXPECT_FALSE(s.question());
  EXPECT_EQ(count("SELECT COUNT(*) FROM usuarios"), 2);
  EXPECT_EQ(count("SELECT COUNT(*) FROM seguridad_auditoria"), 0);
}

// The only master user of an account deleted themselves and nobody could log in again.
TEST_F(TUsuariosTest, AUserCannotDeleteThemselves) {
  // Only the master user exists here, so a user count of 1 shows the self-delete was stopped.
  auto& s = loginMaster();
  auto f = list(s);
  selectUser(f, id("1"));
  f.click("bEliminar");
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: No puede eliminar su propio usuario."));
  EXPECT_FALSE(s.question());
  EXPECT_EQ(count("SELECT COUNT(*) FROM usuarios"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM seguridad_auditoria"), 0);
}

TEST_F(TUsuariosTest, DeletingRemovesTheLoginPermissionsAndPhotoTogether) {
  addUser({.numero = id("2"), .nombre = "Eva Ruiz", .correo = correo("2"), .clave = "Eva-1"});
  // Gives the second user a photo, so the test can see it removed together with the user.
  db().query("INSERT INTO fotografias (Modulo, Enlace, Tipo) VALUES ('Usuarios', :N, 'Foto')").bind("N", id("2")).execute();
  auto& s = loginMaster();
  auto f = list(s);
  selectUser(f, id("2"));
  f.click("bEliminar");
  EXPECT_EQ(s.question(), "CONFIRMACIÓN: Desea eliminar el usuario Eva Ruiz?, esto eliminará de forma definitiva los "
                          "datos de este usuario y será irreversible.");
  // Declining the confirmation leaves both users in place. The second click asks again.
  s.answer(false);
  EXPECT_EQ(count("SELECT COUNT(*) FROM usuarios"), 2);
  f.click("bEliminar");
  s.answer(true);
  EXPECT_EQ(count("SELECT COUNT(*) FROM usuarios"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM permisos WHERE Usuario = '" + id("2") + "'"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM fotografias"), 0);
  // The login row lives in the manager schema, apart from the company's usuarios table, and is
  // removed too. The final login attempt confirms this.
  EXPECT_EQ(count("SELECT COUNT(*) FROM manager.usuarios WHERE NumeroIdentificacion = '" + id("2") + "'"), 0);
  EXPECT_THAT(auditActions(), ElementsAre("ELIMINA USUARIO " + id("2") + "-Eva Ruiz"));
  // The grid refreshes after the delete without the list being reopened.
  EXPECT_EQ(f.grid("gUsuarios").rowCount(), 1u);
  EXPECT_FALSE(login(correo("2"), "Eva-1").session().loggedIn());
}

TEST_F(TUsuariosTest, TheEditorListsEveryMissingFieldInOrder) {
  auto& s = loginMaster();
  list(s).click("bNuevo");
  s.runDueTimers();
  auto f = s.form("TFormularioUsuariosForm");
  EXPECT_EQ(f.text("kTitulo"), "Crear nuevo usuario");
  // Saving an empty form reports every missing field at once, in the order the form lays them out,
  // rather than stopping at the first.
  f.click("bGuardar");
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: Cargo es obligatorio.", "ERROR: Número de identificación es obligatorio.",
                                        "ERROR: El nombre y apellido es obligatorio.", "ERROR: La dirección es obligatoria.",
                                        "ERROR: El barrio o zona es obligatorio.", "ERROR: El teléfono fijo es obligatorio.",
                                        "ERROR: El teléfono móvil es obligatorio.",
                                        "ERROR: El correo electrónico es obligatorio.",
                                        "ERROR: La contraseña de acceso es obligatoria."));
  // Missing fields are also marked by a red font.
  EXPECT_EQ(f.widget("eNombre").fontColor(), "#c00000");
  // Only the master's row remains.
  EXPECT_EQ(count("SELECT COUNT(*) FROM usuarios"), 1);
}

TEST_F(TUsuariosTest, ANewUserIsStoredWithAHashAndCanLogIn) {
  auto& s = loginMaster();
  auto f = newUser(s);
  fill(f, id("5"), correo("5"));
  // The company is picked explicitly and the branch is left alone. The stored Sucursal shows that
  // the branch defaults to Todas.
  f.pick("cEmpresa", "Comercial Andina");
  f.click("bGuardar");
  EXPECT_THAT(s.messages(), ElementsAre("INFO: Datos guardatos exitosamente."));
  auto row = db().query("SELECT * FROM usuarios WHERE NumeroIdentificacion = :N").bind("N", id("5")).one();
  // The stored Clave is a hash that verify accepts for the typed password.
  EXPECT_TRUE(password::verify(row.text("Clave"), "Luis-2024"));
  EXPECT_EQ(row.text("Empresa"), "Comercial Andina");
  EXPECT_EQ(row.text("Sucursal"), "Todas");
  // The list form refreshes its grid when the editor saves.
  EXPECT_EQ(s.form("TListadoUsuariosForm").grid("gUsuarios").rowCount(), 2u);
  EXPECT_THAT(auditActions(), ElementsAre("CREA NUEVO USUARIO " + id("5") + "-Luis Pérez"));

  // A second save edits the same user rather than creating another.
  s.clearMessages();
  f.type("eNombre", "Luis A. Pérez");
  f.click("bGuardar");
  // After the first save the editor keeps the new user. The count therefore stays at two, and the
  // audit row says EDITA rather than CREA.
  EXPECT_EQ(count("SELECT COUNT(*) FROM usuarios"), 2);
  EXPECT_EQ(auditActions().back(), "EDITA USUARIO " + id("5") + "-Luis A. Pérez");

  // Without a permission row the new user is denied everything, but logs in.
  auto& luis = login(correo("5"), "Luis-2024");
  EXPECT_TRUE(luis.session().loggedIn());
  // An empty vPermisos denies every position, because allowed needs a '1' at the position asked.
  EXPECT_EQ(common::context(luis.session()).vPermisos, "");
}

TEST_F(TUsuariosTest, TakenEmailsAndNumbersOfAnyAccountAreRefused) {
  // A second company database. The editor checks emails and numbers against it as well, not only
  // against the current account's users.
  vq::test::CompanyDatabase other;
  other.connection().query("INSERT INTO usuarios (NumeroIdentificacion, CorreoElectronico) VALUES (:N, :C)")
      .bind("N", id("8")).bind("C", correo("8")).execute();
  auto& s = loginMaster();
  list(s).click("bNuevo");
  s.runDueTimers();
  auto f = s.form("TFormularioUsuariosForm");
  f.type("eCorreoElectronico", correo("8"));
  // The email is checked when focus leaves its box. A taken one is reported and the box is
  // emptied.
  f.leave("eCorreoElectronico");
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: Ya existe un usuario registrado con este correo electrónico. Verifique "
                                        "e intente de nuevo."));
  EXPECT_EQ(f.text("eCorreoElectronico"), "");
  s.clearMessages();
  // fill types the taken number and then moves to the next box. Leaving the number box reports the
  // number and empties it, so the save finds the number missing, which is why both messages
  // appear.
  fill(f, id("8"), correo("9"));
  f.click("bGuardar");
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: Ya existe un usuario registrado con este número de identificación. "
                                        "Verifique e intente de nuevo.",
                                        "ERROR: Número de identificación es obligatorio."));
  EXPECT_EQ(count("SELECT COUNT(*) FROM usuarios"), 1);
  // Removes the row inserted into the other database.
  other.connection().query("DELETE FROM usuarios").execute();
}

TEST_F(TUsuariosTest, OnlyTheUserThemselvesSeesAndChangesTheirPassword) {
  addUser({.numero = id("2"), .nombre = "Eva Ruiz", .correo = correo("2"), .clave = "Eva-1"});
  auto& s = loginMaster();
  auto l = list(s);
  // Selects a user in the list and opens the editor in edit mode through bEditar.
  auto edit = [&](const std::string& numero) {
    selectUser(l, numero);
    l.click("bEditar");
    s.runDueTimers();
    return s.form("TFormularioUsuariosForm");
  };
  auto eva = edit(id("2"));
  EXPECT_EQ(eva.text("kTitulo"), "Editar usuario");
  // Editing someone else hides the password box and makes the identification number read-only.
  EXPECT_FALSE(eva.visible("eClave"));
  EXPECT_TRUE(eva.widget<ui::Edit>("eNumeroIdentificacion").readOnly());
  eva.click("bGuardar");
  EXPECT_TRUE(login(correo("2"), "Eva-1").session().loggedIn()) << "saving keeps the password";
  eva.close();

  auto self = edit(id("1"));
  EXPECT_TRUE(self.visible("eClave"));
  EXPECT_EQ(self.text("eClave"), "") << "the stored password is never shown";
  self.click("bGuardar");
  EXPECT_TRUE(login(correo("1"), "Clave-1").session().loggedIn()) << "an empty box keeps it";
  self.type("eClave", "Nueva-77");
  self.click("bGuardar");
  // Every save in this test reported success, including the one made on the other user's form.
  EXPECT_THAT(s.messages(), testing::Each(std::string("INFO: Datos guardatos exitosamente.")));
  EXPECT_TRUE(login(correo("1"), "Nueva-77").session().loggedIn());
}

TEST_F(TUsuariosTest, ProfilesAndSinglePermissionsWriteTheirStrings) {
  // With "-" stored, the permissions list opens with nothing selected, as the next lines check.
  addUser({.numero = id("2"), .nombre = "Eva Ruiz", .correo = correo("2"), .permisos = "-"});
  auto& s = loginMaster();
  auto f = permissionsOf(s, id("2"));
  EXPECT_TRUE(f.widget<ui::ListBox>("pPermisos").selected().empty());
  auto stored = [&] { return db().query("SELECT * FROM permisos WHERE Usuario = :U").bind("U", id("2")).one(); };

  // Picking a profile writes its 100-flag string and the profile name at once, before any save,
  // and selects the 76 entries it grants.
  f.pick("comboPerfil", "Gerente");
  std::string gerente = stored().text("Permisos");
  EXPECT_EQ(gerente.size(), 100u);
  EXPECT_FALSE(perm::allowed(gerente, perm::EditarEmpresas));
  EXPECT_FALSE(perm::allowed(gerente, perm::EliminarEmpresas));
  EXPECT_TRUE(perm::allowed(gerente, perm::VerPerdidasGanancias));
  EXPECT_EQ(stored().text("Perfil"), "Gerente");
  EXPECT_EQ(f.widget<ui::ListBox>("pPermisos").selected().size(), 76u);

  // Selecting entries 0, 5 and 77 rewrites the string from the list. Indexes 0 and 5 hold '1', so
  // the first eight characters read 10000100. Every other index up to 76 holds '0', index 77 holds
  // '1', and the rest of the 250 characters are blanks.
  f.select("pPermisos", {0, 5, 77});
  std::string edited = stored().text("Permisos");
  EXPECT_EQ(edited.size(), 250u);
  EXPECT_EQ(edited.substr(0, 8), "10000100");
  EXPECT_EQ(edited[77], '1');
  EXPECT_EQ(edited.find_first_not_of(' ', 78), std::string::npos);
  // Saving writes the same string again and reports success for the named user.
  f.click("bGuardar");
  EXPECT_THAT(s.messages(), ElementsAre("EXITO: Perfil de permisos del usuario Eva Ruiz creado exitosamente"));
  EXPECT_EQ(stored().text("Permisos"), edited);
}

TEST_F(TUsuariosTest, ThePickerHandsTheCurrentRowBackEvenOnEsc) {
  addUser({.numero = id("2"), .nombre = "Eva Ruiz", .correo = correo("2")});
  auto& s = loginMaster();
  std::string chosen;
  // The picker is opened inside the session with a callback that receives the chosen user's
  // identification number.
  s.perform([&] { s.session().form<TConsultaUsuariosForm>().abrir([&](const std::string& n) { chosen = n; }); });
  s.runDueTimers();
  auto f = s.form("TConsultaUsuariosForm");
  f.type("eBuscar", "Eva");
  f.click("bBuscar");
  ASSERT_EQ(f.grid("gUsuarios").rowCount(), 1u);
  f.grid("gUsuarios").select(0);
  // Esc closes the picker and still hands back the selected row.
  f.press(ui::Key::Esc);
  EXPECT_EQ(chosen, id("2"));
  EXPECT_FALSE(f.visible());
}

// The editor in create mode once wrote the photo under whatever number was typed, over an
// existing user's photo, without the edit permission and without an audit row.
TEST_F(TUsuariosTest, APhotoChosenForANewUserIsWrittenOnlyWithThatUser) {
  addUser({.numero = id("2"), .nombre = "Eva Ruiz", .correo = correo("2")});
  // The second user already has a photo whose Imagen holds a marker text, so any overwrite would
  // show.
  db().query("INSERT INTO fotografias (Modulo, Enlace, Imagen, Tipo) VALUES ('Usuarios', :N, 'eva', 'Foto')")
      .bind("N", id("2"))
      .execute();
  std::string png = test::tinyPng();
  auto& s = loginMaster();
  auto f = newUser(s);
  f.type("eNumeroIdentificacion", id("2"));
  // Uploading in create mode with an existing user's number typed leaves that user's photo
  // untouched. The form keeps the image until the new user is saved.
  f.upload("uFoto", "foto.png", png);
  EXPECT_EQ(db().query("SELECT Imagen FROM fotografias WHERE Enlace = :N").bind("N", id("2")).one().text("Imagen"), "eva");

  fill(f, id("5"), correo("5"));  // leaving the typed number tells it is taken
  s.clearMessages();
  f.click("bGuardar");
  EXPECT_THAT(s.messages(), ElementsAre("INFO: Datos guardatos exitosamente."));
  // On save, the kept image is stored under the number finally typed, which leaves one photo per
  // user.
  EXPECT_EQ(db().query("SELECT Imagen FROM fotografias WHERE Enlace = :N").bind("N", id("5")).one().text("Imagen"), png);
  EXPECT_EQ(count("SELECT COUNT(*) FROM fotografias"), 2);

  // Once the user exists, a new photo replaces its own, with an audit row.
  f.upload("uFoto", "otra.png", png + "x");
  EXPECT_EQ(count("SELECT COUNT(*) FROM fotografias WHERE Enlace = '" + id("5") + "'"), 1);
  EXPECT_THAT(auditActions(), ElementsAre("CREA NUEVO USUARIO " + id("5") + "-Luis Pérez",
                                          "CAMBIA FOTO DE USUARIO " + id("5") + "-Luis Pérez"));
}

TEST_F(TUsuariosTest, ANewPasswordNeedsEightCharacters) {
  auto& s = loginMaster();
  auto f = newUser(s);
  fill(f, id("5"), correo("5"));
  // Seven characters, one short of the minimum, so nothing is stored.
  f.type("eClave", "Luis-24");
  s.clearMessages();
  f.click("bGuardar");
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: La contraseña debe tener al menos 8 caracteres."));
  EXPECT_EQ(count("SELECT COUNT(*) FROM usuarios"), 1);
}

TEST_F(TUsuariosTest, PermissionChangesLeaveAnAuditRowEach) {
  addUser({.numero = id("2"), .nombre = "Eva Ruiz", .correo = correo("2"), .permisos = "-"});
  auto& s = loginMaster();
  auto f = permissionsOf(s, id("2"));
  // Picking a profile and then editing single entries each write at once, and each adds its own
  // audit row.
  f.pick("comboPerfil", "Gerente");
  f.select("pPermisos", {0, 5});
  f.click("bGuardar");  // the row exists: nothing new to record
  std::string eva = id("2") + "-Eva Ruiz";
  EXPECT_THAT(auditActions(), ElementsAre("CAMBIA PERMISOS DE USUARIO " + eva + " (perfil Gerente)",
                                          "CAMBIA PERMISOS DE USUARIO " + eva + " (perfil Gerente)"));
}
