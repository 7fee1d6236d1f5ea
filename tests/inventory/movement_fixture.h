// inventory/movement_fixture.h — the documents' session of "Comercial Andina" with a second
// warehouse "Norte", and helpers for the movement documents.
#pragma once
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "documents/rules_fixture.h"
#include "inventory/movement_documents.h"
#include "inventory/movement_kinds.h"
#include "inventory/movement_lines.h"

class MovementTest : public DocumentRulesTest {
 protected:
  void SetUp() override {
    DocumentRulesTest::SetUp();
    addWarehouse("Norte", kEmpresa);
  }

  inventory::MovementKey create(const std::string& codigo) { return inventory::createMovement(ctx, codigo); }

  // The line as the editor sends it: EP, SP, AJ in Principal; TR from Principal to Norte.
  inventory::MovementOutcome add(const inventory::MovementKey& key, const std::string& codigo,
                                 const std::string& cantidad) {
    return inventory::addMovementLine(
        ctx, key, {.codigo = codigo, .cantidad = cantidad, .bodega = "Principal", .bodegaDestino = "Norte"});
  }
  void added(const inventory::MovementKey& key, const std::string& codigo, const std::string& cantidad) {
    inventory::MovementOutcome r = add(key, codigo, cantidad);
    ASSERT_TRUE(r) << inventory::movementMark(key) << ": " << r.message;
  }

  db::Row header(const inventory::MovementKey& key) {
    auto row = inventory::movementHeader(ctx, key);
    if (!row) throw std::runtime_error("no document " + inventory::movementMark(key));
    return *row;
  }
  std::vector<db::Row> rows(const inventory::MovementKey& key) { return inventory::movementLines(ctx, key); }

  void restrictStock() {
    set("UPDATE empresas SET RestringirExistencias = 1");
    ctx.qEmpresa = db().query("SELECT * FROM empresas WHERE RazonSocial = 'Comercial Andina'").one();
  }
  void setNorte(const std::string& plu, double cantidad) {
    db().query("UPDATE productos SET Norte = :C, Stock = Principal + :C WHERE Plu = :Plu")
        .bind("C", cantidad)
        .bind("Plu", plu)
        .execute();
  }

  // Principal, Norte and Stock of a product, to compare whole states at once.
  std::vector<double> quantities(const std::string& plu) {
    return {product(plu, "Principal"), product(plu, "Norte"), product(plu, "Stock")};
  }
};
