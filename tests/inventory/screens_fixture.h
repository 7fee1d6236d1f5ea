// inventory/screens_fixture.h — the document editor's account (warehouse Norte, rice, a
// serial phone, a kit of rice and oil) with a second warehouse, Sur, for the movement
// listings and editors, reached as a clerk reaches them: through the "Inventario" menu.
#pragma once
#include <gmock/gmock.h>

#include <string>

#include "db/identifier.h"
#include "documents/editor_fixture.h"

class MovementScreensTest : public EditorTest {
 protected:
  MovementScreensTest() {
    db().runScript(
        "INSERT INTO bodegas (Nombre, Empresa) VALUES ('Sur', 'Comercial Andina');"
        "ALTER TABLE productos ADD COLUMN Sur DOUBLE(100,2) DEFAULT 0;");
  }

  // The listing a menu entry of "Inventario" opens, loaded.
  ui::test::FormDriver listing(ui::test::TestSession& s, const std::string& caption, const std::string& form) {
    s.form("TMainMenuForm").click("kInventario");
    auto menu = s.form("TPopupMenuForm");
    const auto& items = menu.widget<ui::ListBox>("pMenu").items();
    auto it = std::find(items.begin(), items.end(), caption);
    EXPECT_NE(it, items.end()) << caption;
    menu.select("pMenu", {static_cast<int>(it - items.begin())});
    s.runDueTimers();
    return s.form(form);
  }

  // Insert on the listing, and the editor once its opening ran.
  ui::test::FormDriver nuevo(ui::test::TestSession& s, ui::test::FormDriver& lista, const std::string& editor) {
    lista.press(ui::Key::Insert);
    s.runDueTimers();
    return s.form(editor);
  }

  // Code, Tab, quantity (or count), Tab.
  void linea(ui::test::FormDriver& f, const std::string& codigo, const std::string& cantidad) {
    f.type("editCodigo", codigo);
    f.leave("editCodigo");
    f.type("editCantidad", cantidad);
    f.leave("editCantidad");
  }

  struct Entrada {
    ui::test::FormDriver lista, editor;
  };
  // A new "Entrada general" into Norte, opened from its listing, with one line of rice.
  Entrada entradaDeArroz(ui::test::TestSession& s, const std::string& cantidad) {
    auto lista = listing(s, "Entrada de productos", "TListadoEntradasForm");
    auto f = nuevo(s, lista, "TFormularioEntradasForm");
    f.pick("comboConcepto", "Entrada general");
    f.pick("comboBodega", "Norte");
    linea(f, "P1", cantidad);
    return {lista, f};
  }

  double en(const std::string& plu, const std::string& columna) {
    return db()
        .query("SELECT " + db::Identifier::checked(columna).quoted() + " AS q FROM productos WHERE Plu = :Plu")
        .bind("Plu", plu)
        .one()
        .number("q");
  }
  std::string estado(const std::string& tabla, int numero) {
    return db()
        .query("SELECT Estado FROM " + db::Identifier::checked(tabla).quoted() + " WHERE Numero = :N")
        .bind("N", numero)
        .one()
        .text("Estado");
  }
};
