// inventory/stock_fixture.h — a company database with warehouses and products for the stock rule.
#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "db/identifier.h"
#include "db/transaction.h"
#include "inventory/stock.h"
#include "support/test_database.h"

// Each test gets a fresh company database with two warehouses of kEmpresa, Principal and Norte.
// Helpers insert products, components and codes with bound parameters, and column and unitMark
// read single values back on the same connection.
class StockTest : public testing::Test {
protected:
  static constexpr const char* kEmpresa = "Almacen Uno SAS";

  vq::test::CompanyDatabase company;
  // Members initialize in declaration order, so company must stay declared above this reference
  // into its connection.
  db::Connection& c = company.connection();

  void SetUp() override {
    addWarehouse("Principal", kEmpresa);
    addWarehouse("Norte", kEmpresa);
  }

  void addWarehouse(const std::string& nombre, const std::string& empresa) {
    c.query("INSERT INTO bodegas (Nombre, Empresa) VALUES (:Nombre, :Empresa)")
        .bind("Nombre", nombre)
        .bind("Empresa", empresa)
        .execute();
    // Each warehouse is also a productos column holding that warehouse's quantity. A column name
    // cannot be a bound parameter, so it goes through db::Identifier::checked and is quoted before
    // being spliced into the statement.
    c.runScript("ALTER TABLE productos ADD COLUMN " + db::Identifier::checked(nombre).quoted() +
                " DOUBLE(100,2) DEFAULT 0");
  }

  void addProduct(const std::string& plu, const std::string& tipo, double principal = 0, double costo = 0) {
    // Stock and Principal take the same bound value, so a new product's total equals its Principal
    // quantity while Norte keeps the column default of 0. Nombre repeats the Plu.
    c.query("INSERT INTO productos (Plu, Nombre, Tipo, Costo, Stock, Principal) "
            "VALUES (:Plu, :Plu, :Tipo, :Costo, :Stock, :Stock)")
        .bind("Plu", plu)
        .bind("Tipo", tipo)
        .bind("Costo", costo)
        .bind("Stock", principal)
        .execute();
  }

  void addComponent(const std::string& padre, const std::string& hijo, double cantidad) {
    c.query("INSERT INTO componentes (Padre, Hijo, Cantidad) VALUES (:Padre, :Hijo, :Cantidad)")
        .bind("Padre", padre)
        .bind("Hijo", hijo)
        .bind("Cantidad", cantidad)
        .execute();
  }

  // The tests pass Unico 1 for a serial unit and 0 for a plain extra code.
  void addUnit(const std::string& codigo, const std::string& plu, int unico = 1) {
    c.query("INSERT INTO productos_codigos (Codigo, Plu, Unico) VALUES (:Codigo, :Plu, :Unico)")
        .bind("Codigo", codigo)
        .bind("Plu", plu)
        .bind("Unico", unico)
        .execute();
  }

  // one() expects the product's row to exist. The column name gets the same identifier check as in
  // addWarehouse.
  double column(const std::string& plu, const std::string& name) {
    return c.query("SELECT " + db::Identifier::checked(name).quoted() + " AS v FROM productos WHERE Plu = :Plu")
        .bind("Plu", plu)
        .one()
        .number("v");
  }

  std::string unitMark(const std::string& codigo, const std::string& name) {
    return c.query("SELECT " + db::Identifier::checked(name).quoted() +
                   " AS v FROM productos_codigos WHERE Codigo = :Codigo")
        .bind("Codigo", codigo)
        .one()
        .text("v");
  }

  inventory::Warehouse warehouse(db::Transaction& tx, const std::string& nombre = "Principal") {
    auto w = inventory::Warehouse::of(tx, kEmpresa, nombre);
    // An unknown name throws with the name in the message, so the test fails here instead of
    // dereferencing an empty result.
    if (!w) throw std::runtime_error("no warehouse " + nombre);
    return *w;
  }

  // One movement in its own committed transaction.
  void move(const std::string& plu, double cantidad, inventory::Direction direction,
            std::optional<double> costo = std::nullopt, const std::string& bodega = "Principal") {
    db::Transaction tx(c);
    inventory::move(tx, {plu, warehouse(tx, bodega), cantidad, direction, costo});
    tx.commit();
  }
};
