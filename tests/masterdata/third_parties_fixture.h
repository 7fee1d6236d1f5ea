// masterdata/third_parties_fixture.h — a logged-in account with helpers to open the
// third-party screens the way the menus and other editors do, and to read what they stored.
#pragma once
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "masterdata/TFormularioTercerosForm.h"
#include "masterdata/TListadoTercerosForm.h"
#include "server/shell_fixture.h"

class ThirdPartiesTest : public ShellTest {
 protected:
  void insert(const std::string& categoria, const std::string& numero, const std::string& nombre,
              const std::string& correo = {}) {
    db().query("INSERT INTO terceros (Categoria, NumeroIdentificacion, Nombre, CorreoElectronico, Cupo, "
               "CupoDisponible) VALUES (:Categoria, :Numero, :Nombre, :Correo, 1000, 400)")
        .bind("Categoria", categoria)
        .bind("Numero", numero)
        .bind("Nombre", nombre)
        .bind("Correo", correo)
        .execute();
  }

  // Fills what the editor requires, so that an edit can be saved.
  void complete(const std::string& numero) {
    db().query("UPDATE terceros SET TipoIdentificacion = 'NIT', Direccion = 'Cra 1', TelefonoFijo = '1', "
               "TelefonoMovil = '2', CorreoElectronico = CONCAT(NumeroIdentificacion, '@example.com') "
               "WHERE NumeroIdentificacion = :Numero")
        .bind("Numero", numero)
        .execute();
  }

  // The editor on the first row of the role's list.
  ui::test::FormDriver editFirst(ui::test::TestSession& s, const std::string& rol) {
    auto l = list(s, rol);
    l.grid("gTerceros").select(0);
    l.click("botonEditar");
    s.runDueTimers();
    return s.form("TFormularioTercerosForm");
  }

  ui::test::FormDriver list(ui::test::TestSession& s, const std::string& rol) {
    // The editor is modal over the list: the user closes it before going back.
    if (auto* editor = s.session().find<TFormularioTercerosForm>(); editor && editor->visible())
      s.form("TFormularioTercerosForm").close();
    s.perform([&] { s.session().form<TListadoTercerosForm>().abrir(rol); });
    s.runDueTimers();
    return s.form("TListadoTercerosForm");
  }

  ui::test::FormDriver newFromList(ui::test::TestSession& s, const std::string& rol) {
    list(s, rol).click("botonNuevo");
    s.runDueTimers();
    return s.form("TFormularioTercerosForm");
  }

  ui::test::FormDriver quick(ui::test::TestSession& s, const std::string& numero, const std::string& categoria) {
    s.perform([&] { s.session().form<TFormularioTercerosForm>().abrirRapido(numero, categoria, "Documentos"); });
    s.runDueTimers();
    return s.form("TFormularioTercerosForm");
  }

  // Text typed by hand into an editable drop-down.
  void typeInCombo(ui::test::TestSession& s, ui::test::FormDriver& f, const std::string& combo,
                   const std::string& text) {
    f.focus(combo);
    s.setValue(f.widget(combo), nlohmann::json::array({-1, text}));
  }

  // Every required field, the number first so that its check runs when the next box is typed.
  void fillRequired(ui::test::FormDriver& f, const std::string& numero, const std::string& correo) {
    f.type("editNumeroIdentificacion", numero);
    f.pick("comboTipoIdentificacion", "NIT");
    f.pick("comboCategoria", "Cliente");
    f.type("editNombre", "Distribuidora El Trébol");
    f.type("editDireccion", "Calle 10 # 4-21");
    f.type("editTelefonoFijo", "6015550101");
    f.type("editTelefonoMovil", "3005550101");
    f.type("editCorreoElectronico", correo);
    f.leave("editCorreoElectronico");
  }

  // "Accion|ModuloAfectado|RegistroAfectado" of the third-party rows of the audit trail.
  std::vector<std::string> audit() {
    std::vector<std::string> out;
    for (const auto& row : db().query("SELECT Accion, ModuloAfectado, RegistroAfectado FROM seguridad_auditoria "
                                      "WHERE Accion LIKE '%CLIENTE%' OR Accion LIKE '%PROVEEDOR%' ORDER BY Id")
                               .all())
      out.push_back(row.text("Accion") + "|" + row.text("ModuloAfectado") + "|" + row.text("RegistroAfectado"));
    return out;
  }

  std::string stored(const std::string& numero, const std::string& column) {
    return db().query("SELECT * FROM terceros WHERE NumeroIdentificacion = :Numero").bind("Numero", numero).one()
        .text(column);
  }
};
