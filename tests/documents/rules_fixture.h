// documents/rules_fixture.h — a logged-in session of "Comercial Andina" (branch "Principal")
// with warehouse "Principal" as its default, and helpers for products and documents.
#pragma once
#include <gmock/gmock.h>

#include <string>

#include "common/session_context.h"
#include "db/identifier.h"
#include "documents/lifecycle.h"
#include "documents/lines.h"
#include "server/shell_fixture.h"

// SetUp makes a warehouse before logging in and then sets it as the session's default in ctx, the
// context every helper passes to the documents calls.
class DocumentRulesTest : public ShellTest {
 protected:
  static constexpr const char* kEmpresa = "Comercial Andina";

  common::SessionContext ctx;

  void SetUp() override {
    addWarehouse("Principal", kEmpresa);
    auto& s = loginMaster();
    ctx = common::context(s.session());
    ctx.vBodega = "Principal";
  }

  void addWarehouse(const std::string& nombre, const std::string& empresa) {
    db().query("INSERT INTO bodegas (Nombre, Empresa) VALUES (:Nombre, :Empresa)")
        .bind("Nombre", nombre)
        .bind("Empresa", empresa)
        .execute();
    // Each warehouse adds a column to productos named after it, which holds that warehouse's
    // stock. The name cannot be bound as a parameter, so it goes through Identifier::checked and
    // is quoted.
    db().runScript("ALTER TABLE productos ADD COLUMN " + db::Identifier::checked(nombre).quoted() +
                   " DOUBLE(100,2) DEFAULT 0");
  }

  struct Product {
    std::string plu;
    std::string tipo = "Producto terminado";
    // Written to both the Stock and Principal columns, so the product's total and its Principal
    // stock start equal.
    double stock = 0;  // in Principal
    double costo = 1000;
    std::string iva = "19";
  };
  void addProduct(const Product& p) {
    // The name is "Producto " followed by the Plu, and the public price is twice the cost, e.g.
    // 1000 → 2000.
    db().query("INSERT INTO productos (Plu, Nombre, Tipo, Costo, Iva, PrecioPublico, Stock, Principal) "
               "VALUES (:Plu, CONCAT('Producto ', :Plu), :Tipo, :Costo, :Iva, :Costo * 2, :Stock, :Stock)")
        .bind("Plu", p.plu)
        .bind("Tipo", p.tipo)
        .bind("Costo", p.costo)
        .bind("Iva", p.iva)
        .bind("Stock", p.stock)
        .execute();
  }
  void addComponent(const std::string& padre, const std::string& hijo, double cantidad) {
    db().query("INSERT INTO componentes (Padre, Hijo, Cantidad) VALUES (:Padre, :Hijo, :Cantidad)")
        .bind("Padre", padre)
        .bind("Hijo", hijo)
        .bind("Cantidad", cantidad)
        .execute();
  }
  void addUnit(const std::string& codigo, const std::string& plu) {
    db().query("INSERT INTO productos_codigos (Codigo, Plu, Unico) VALUES (:Codigo, :Plu, 1)")
        .bind("Codigo", codigo)
        .bind("Plu", plu)
        .execute();
  }

  // Reads the Principal stock by default. Any other column, such as Stock or Costo, goes through
  // the same identifier check.
  double product(const std::string& plu, const std::string& column = "Principal") {
    return db()
        .query("SELECT " + db::Identifier::checked(column).quoted() + " AS v FROM productos WHERE Plu = :Plu")
        .bind("Plu", plu)
        .one()
        .number("v");
  }
  std::string unitMark(const std::string& codigo, const std::string& column) {
    return db()
        .query("SELECT " + db::Identifier::checked(column).quoted() + " AS v FROM productos_codigos WHERE Codigo = :C")
        .bind("C", codigo)
        .one()
        .text("v");
  }
  db::Row head(const documents::DocumentKey& key) {
    // Throws and names the document's mark when there is no header, instead of returning an empty
    // row.
    auto row = documents::header(ctx, key);
    if (!row) throw std::runtime_error("no document " + documents::mark(key));
    return *row;
  }
  std::vector<db::Row> lines(const documents::DocumentKey& key) {
    // Ordered by Id, so indexes follow the order in which lines were added.
    return db()
        .query("SELECT * FROM documentos_detalle WHERE Empresa = :E AND Sucursal = :S AND Documento = :D AND "
               "Numero = :N ORDER BY Id")
        .bind("E", key.empresa)
        .bind("S", key.sucursal)
        .bind("D", key.documento)
        .bind("N", key.numero)
        .all();
  }

  // A line of the draft's quantity at a unit price of 100 in the default warehouse.
  static documents::LineDraft draft(const std::string& codigo, double cantidad) {
    // The price is 100 with no discount, so a line's value is its quantity × 100, e.g. 3 → 300.
    return {.codigo = codigo, .precio = 100, .precioConDescuento = 100, .iva = "19", .cantidad = cantidad,
            .bodega = "Principal"};
  }
  void add(const documents::DocumentKey& key, const std::string& codigo, double cantidad) {
    documents::Outcome r = documents::addLine(ctx, key, draft(codigo, cantidad));
    // The failing add's message is printed. A failed ASSERT here returns only from this helper, so
    // the calling test goes on.
    ASSERT_TRUE(r) << r.message;
  }
  void set(const std::string& sql) { db().runScript(sql); }
};
