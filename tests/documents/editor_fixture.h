// documents/editor_fixture.h — an account for the document editor's screen tests: warehouse
// "Norte" of "Comercial Andina", a few products (one a kit, one with serial units), the
// anonymous customer and a customer on credit, and a clerk whose default warehouse is Norte.
#pragma once
#include <gmock/gmock.h>

#include <optional>
#include <string>

#include "common/session_context.h"
#include "db/identifier.h"
#include "server/shell_fixture.h"
#include "ui/edit.h"
#include "ui/list_box.h"

class EditorTest : public ShellTest {
 protected:
  EditorTest() {
    db().runScript(
        "INSERT INTO bodegas (Nombre, Empresa) VALUES ('Norte', 'Comercial Andina');"
        "ALTER TABLE productos ADD COLUMN Norte DOUBLE(100,2) DEFAULT 0;"
        "INSERT INTO productos (Plu, Nombre, Tipo, Iva, Costo, PrecioPublico, PrecioCredito, PrecioMayorista, "
        "Descuento, Stock, Norte) VALUES "
        "('P1', 'Arroz Diana', 'Producto terminado', '19', 50, 200, 100, 80, 0, 10, 10),"
        "('P2', 'Celular', 'Producto terminado', '19', 500, 1000, 1000, 1000, 0, 5, 5),"
        "('P3', 'Aceite', 'Producto terminado', 'Excluido', 30, 60, 60, 60, 10, 8, 8),"
        "('K1', 'Ancheta', 'Producto terminado', '19', 0, 300, 300, 300, 0, 0, 0);"
        "INSERT INTO componentes (Padre, Hijo, Cantidad) VALUES ('K1', 'P1', 2), ('K1', 'P3', 1);"
        "INSERT INTO productos_codigos (Plu, Codigo, Unico, Salida) VALUES ('P2', 'IMEI-1', 1, 'FV-99'), "
        "('P2', 'IMEI-2', 1, '');"
        "INSERT INTO terceros (Categoria, NumeroIdentificacion, Nombre, Plazo, Tarifa) VALUES "
        "('Cliente', '*', 'Cliente general', 0, ''), ('Cliente', '800', 'Tienda La 14', 30, 'Precio crédito');");
  }

  // A clerk holding every permission but the ones given, with Norte as default warehouse.
  ui::test::TestSession& clerk(std::initializer_list<int> without = {}, const std::string& suffix = "7") {
    std::string permisos(100, '1');
    for (int p : without) permisos[static_cast<std::size_t>(p - 1)] = '0';
    addUser({.numero = id(suffix), .correo = correo(suffix), .permisos = permisos});
    return login(correo(suffix), "Clave-1", {{"vBodega", "Norte"}});
  }

  // Chooses a menu entry by caption, as the menu tests do, and lets the screen it opens load.
  static ui::test::FormDriver choose(ui::test::TestSession& s, const char* module, const std::string& caption,
                                     std::string_view screen) {
    s.form("TMainMenuForm").click(module);
    auto menu = s.form("TPopupMenuForm");
    const auto& items = menu.widget<ui::ListBox>("pMenu").items();
    auto it = std::find(items.begin(), items.end(), caption);
    EXPECT_NE(it, items.end()) << caption;
    menu.select("pMenu", {static_cast<int>(it - items.begin())});
    s.runDueTimers();
    return s.form(screen);
  }
  ui::test::FormDriver create(ui::test::TestSession& s, const char* module, const std::string& caption) {
    return choose(s, module, caption, "TFormularioDocumentosForm");
  }
  ui::test::FormDriver createInvoice(ui::test::TestSession& s) { return create(s, "kVentas", "Crear factura de venta"); }

  // Opens the stored invoice FV-numero as the listing does: the deferred open of the main window.
  ui::test::FormDriver openInvoice(ui::test::TestSession& s, const std::string& numero) {
    auto& ctx = common::context(s.session());
    s.perform([&] {
      ctx.vEmpresaDocumento = "Comercial Andina";
      ctx.vSucursalDocumento = "Principal";
      ctx.vCodigoDocumento = "FV";
      ctx.vNombreDocumento = "Factura de Venta";
      ctx.vNombreDocumentos = "Facturas de Venta";
      ctx.vTipoTercero = "Cliente";
      ctx.vNumeroDocumento = numero;
      common::mainWindow(s.session()).timerAuxiliar.setEnabled(true);
    });
    s.runDueTimers();
    return s.form("TFormularioDocumentosForm");
  }

  // Code, Tab, [price, Tab,] [discount, Tab,] quantity, Tab: as a clerk types a line.
  void line(ui::test::FormDriver& f, const std::string& codigo, const std::string& cantidad,
            std::optional<std::string> precio = {}, std::optional<std::string> descuento = {}) {
    f.type("editCodigo", codigo);
    f.leave("editCodigo");
    if (precio) f.type("editPrecio", *precio);
    if (descuento) f.type("editDescuento", *descuento);
    f.type("editCantidad", cantidad);
    f.leave("editCantidad");
  }

  double stock(const std::string& plu) {
    return db().query("SELECT Norte FROM productos WHERE Plu = :Plu").bind("Plu", plu).one().number("Norte");
  }
  db::Row header(const std::string& documento, int numero) {
    return db().query("SELECT * FROM documentos_maestro WHERE Documento = :D AND Numero = :N")
        .bind("D", documento)
        .bind("N", numero)
        .one();
  }
  std::int64_t lines(const std::string& documento, int numero) {
    return db().query("SELECT COUNT(*) AS n FROM documentos_detalle WHERE Documento = :D AND Numero = :N")
        .bind("D", documento)
        .bind("N", numero)
        .one()
        .integer("n");
  }
  void companySetting(const std::string& column, const std::string& value) {
    db().query("UPDATE empresas SET " + db::Identifier::checked(column).quoted() + " = :V").bind("V", value).execute();
  }
};
