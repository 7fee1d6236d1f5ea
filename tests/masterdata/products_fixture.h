// masterdata/products_fixture.h — an account with a few products for the product screens.
#pragma once
#include <gmock/gmock.h>

#include <string>

#include "masterdata/TFormularioProductosForm.h"
#include "server/shell_fixture.h"
#include "support/test_pictures.h"

// Adds to the shell fixture: product rows, a login with chosen permissions withheld, an editor
// opener and a reader of the products audit trail.
class ProductsTest : public ShellTest {
 protected:
  // The stored public price is the cost times 1.3, a 30% margin; for the default cost of 1000 it
  // is 1300.
  void addProduct(const std::string& plu, const std::string& nombre, double costo = 1000) {
    db().query("INSERT INTO productos (Plu, Nombre, Tipo, Costo, PrecioPublico) VALUES (:Plu, :Nombre, "
               "'Producto terminado', :Costo, :Costo * 1.3)")
        .bind("Plu", plu)
        .bind("Nombre", nombre)
        .bind("Costo", costo)
        .execute();
  }
  // A user holding every permission but the ones given.
  ui::test::TestSession& loginWithout(std::initializer_list<int> positions) {
    std::string permisos(100, '1');
    // Permission positions are 1-based: position 5 clears the character at index 4 of the
    // 100-character string.
    for (int p : positions) permisos[static_cast<std::size_t>(p - 1)] = '0';
    addUser({.numero = id("2"), .correo = correo("2"), .permisos = permisos});
    return login(correo("2"), "Clave-1");
  }
  // Opens the editor as the list would, and runs due timers before returning its driver.
  ui::test::FormDriver editor(ui::test::TestSession& s, TFormularioProductosForm::Modo modo,
                              const std::string& plu = {}) {
    s.perform([&] {
      s.session().form<TFormularioProductosForm>().abrir(modo, plu, TFormularioProductosForm::Opener::Listado);
    });
    s.runDueTimers();
    return s.form("TFormularioProductosForm");
  }
  std::vector<std::string> audit() {
    std::vector<std::string> out;
    // Each entry is the action and the affected record joined by a space, oldest first.
    for (const auto& row : db().query("SELECT Accion, RegistroAfectado FROM seguridad_auditoria "
                                      "WHERE ModuloAfectado = 'PRODUCTOS' ORDER BY Id").all())
      out.push_back(row.text("Accion") + " " + row.text("RegistroAfectado"));
    return out;
  }
  static std::string png() { return test::tinyPng(); }
};
