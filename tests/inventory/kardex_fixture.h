// inventory/kardex_fixture.h — the documents' account (warehouses Principal and Norte) with
// inventory movement documents written as their editors write them: header, lines and the
// stock rule in one transaction, voids reversing it.
#pragma once
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "db/transaction.h"
#include "documents/rules_fixture.h"
#include "inventory/kardex.h"
#include "inventory/stock.h"

// Writes movement documents straight to their tables and moves stock with inventory::move in the
// same transaction, on top of DocumentRulesTest plus a second warehouse, Norte.
class KardexTest : public DocumentRulesTest {
 public:
  // table() turns each kind into a table prefix: EP entradas, SP salidas, AJ ajustes, TR
  // traslados.
  enum class Mov { EP, SP, AJ, TR };

  // Tests build lines positionally, so field order matters: {"A", -1, 6, "Norte"} is plu,
  // cantidad, costo, bodega.
  struct Linea {
    std::string plu;
    double cantidad = 0;  // signed for adjustments
    double costo = 0;
    std::string bodega = "Principal";
    std::string destino = "Norte";  // transfers
    std::string codigo = "";        // as typed; the Plu when empty
  };


 protected:
  void SetUp() override {
    DocumentRulesTest::SetUp();
    addWarehouse("Norte", kEmpresa);
  }

  // reportOptions() is shared state that a test can change (fechaCorte), so it is reset after each
  // test.
  void TearDown() override { inventory::kardex::reportOptions() = {}; }

  static std::string table(Mov m, const std::string& part) {
    static const std::map<Mov, std::string> names{
        {Mov::EP, "entradas"}, {Mov::SP, "salidas"}, {Mov::AJ, "ajustes"}, {Mov::TR, "traslados"}};
    // For example, table(Mov::TR, "detalle") gives "traslados_detalle".
    return names.at(m) + "_" + part;
  }

  // A registered movement document of the company's branch; returns its number.
  int movement(Mov m, const std::string& fecha, const std::string& hora, const std::vector<Linea>& lineas,
               const std::string& empresa = kEmpresa) {
    return movementOn(db(), m, fecha, hora, lineas, empresa);
  }

  // Static and connection-taking so that a second connection on another thread can write a
  // movement. The header always has Sucursal 'Principal' and Estado 'Registrada'.
  static int movementOn(db::Connection& c, Mov m, const std::string& fecha, const std::string& hora,
                        const std::vector<Linea>& lineas, const std::string& empresa = kEmpresa) {
    db::Transaction tx(c);
    // The number is MAX+1 over the whole table, not per company, so two companies' documents never
    // share a number.
    int numero = static_cast<int>(
        tx.query(std::string("SELECT COALESCE(MAX(Numero), 0) + 1 AS n FROM ") + table(m, "maestro")).one().integer("n"));
    tx.query(std::string("INSERT INTO ") + table(m, "maestro") +
             " (Empresa, Sucursal, Numero, Estado, Fecha, Hora) VALUES (:E, 'Principal', :N, 'Registrada', :F, :H)")
        .bind("E", empresa)
        .bind("N", numero)
        .bind("F", fecha)
        .bind("H", hora)
        .execute();
    // Each line is inserted and its stock applied before the next one; an unknown warehouse throws
    // before commit.
    for (const Linea& l : lineas) {
      insertLine(tx, m, empresa, numero, l);
      apply(tx, m, empresa, l, false);
    }
    tx.commit();
    return numero;
  }

  // Reads the stored lines back and applies each one reversed, then marks the header Anulada, all
  // in one transaction.
  void voidMovement(Mov m, int numero, const std::string& empresa = kEmpresa) {
    db::Transaction tx(db());
    for (const Linea& l : linesOf(tx, m, empresa, numero)) apply(tx, m, empresa, l, true);
    tx.query(std::string("UPDATE ") + table(m, "maestro") + " SET Estado = 'Anulada' WHERE Empresa = :E AND Numero = :N")
        .bind("E", empresa)
        .bind("N", numero)
        .execute();
    tx.commit();
  }

  // The kardex built on the test's connection, as rows of field -> text.
  std::vector<std::map<std::string, std::string>> kardex(inventory::kardex::Filters f,
                                                         const inventory::kardex::Binding& binding = {}) {
    // Runs the build's steps to fill the three work tables, reads the rows, then drops the tables.
    inventory::kardex::Build build(tables(), std::move(f), binding);
    for (const auto& step : build.steps()) step.run(db());
    auto rows = toMaps(build.rows(db()));
    build.drop(db());
    return rows;
  }

  // Fixed work-table names that the cost report reads through build.tables().
  inventory::kardex::Tables tables() {
    return {db::Identifier::checked("t_seleccion"), db::Identifier::checked("t_inicial"),
            db::Identifier::checked("t_stock")};
  }

  static std::vector<std::map<std::string, std::string>> toMaps(const report::Dataset& d) {
    std::vector<std::map<std::string, std::string>> out;
    for (const auto& row : d.rows) {
      std::map<std::string, std::string> m;
      for (std::size_t i = 0; i < d.fields.size(); ++i) m[d.fields[i].name] = text(row[i]);
      out.push_back(std::move(m));
    }
    return out;
  }

  // Doubles get two decimals (4 gives "4.00", -1 gives "-1.00"), dates yyyy-mm-dd and times
  // hh:mm:ss; any other value gives "".
  static std::string text(const report::Value& v) {
    if (const double* x = v.get<double>()) {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%.2f", *x);
      return buf;
    }
    if (const std::int64_t* n = v.get<std::int64_t>()) return std::to_string(*n);
    if (const std::string* s = v.get<std::string>()) return *s;
    if (const report::DateTime* d = v.get<report::DateTime>()) {
      int y, mo, da, h, mi, se, ms;
      d->toDate(y, mo, da);
      d->toTime(h, mi, se, ms);
      char buf[32];
      if (d->kind == report::DateTime::Kind::Time)
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", h, mi, se);
      else
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, mo, da);
      return buf;
    }
    return "";
  }

 private:
  static void insertLine(db::Transaction& tx, Mov m, const std::string& empresa, int numero, const Linea& l) {
    // Transfers store origin and destination; adjustments keep their signed quantity in
    // CantidadAjustada.
    std::string cols = m == Mov::TR ? "BodegaOrigen, BodegaDestino" : "Bodega";
    std::string vals = m == Mov::TR ? ":B, :D" : ":B";
    std::string qty = m == Mov::AJ ? "CantidadAjustada" : "Cantidad";
    tx.query(std::string("INSERT INTO ") + table(m, "detalle") + " (Empresa, Sucursal, Numero, Codigo, Plu, " + cols +
             ", " + qty + ", Costo) VALUES (:E, 'Principal', :N, :K, :P, " + vals + ", :Q, :C)")
        .bind("E", empresa)
        .bind("N", numero)
        .bind("P", l.plu)
        .bind("K", l.codigo.empty() ? l.plu : l.codigo)
        .bind("B", l.bodega)
        .bind("D", l.destino)
        .bind("Q", l.cantidad)
        .bind("C", l.costo)
        .execute();
  }

  // Aliases each kind's columns to the same names. Costo comes back as 0 and Destino as '' outside
  // transfers; apply reads neither.
  std::vector<Linea> linesOf(db::Transaction& tx, Mov m, const std::string& empresa, int numero) {
    std::string sql = m == Mov::TR   ? "SELECT Plu, Cantidad, BodegaOrigen AS Bodega, BodegaDestino AS Destino"
                      : m == Mov::AJ ? "SELECT Plu, CantidadAjustada AS Cantidad, Bodega, '' AS Destino"
                                     : "SELECT Plu, Cantidad, Bodega, '' AS Destino";
    std::vector<Linea> out;
    for (const db::Row& r : tx.query(sql + " FROM " + table(m, "detalle") + " WHERE Empresa = :E AND Numero = :N")
                                .bind("E", empresa)
                                .bind("N", numero)
                                .all())
      out.push_back({r.text("Plu"), r.number("Cantidad"), 0, r.text("Bodega"), r.text("Destino")});
    return out;
  }

  // reverse flips every direction, so a void undoes exactly what registering did.
  static void apply(db::Transaction& tx, Mov m, const std::string& empresa, const Linea& l, bool reverse) {
    using inventory::Direction;
    auto warehouse = [&](const std::string& nombre) {
      auto w = inventory::Warehouse::of(tx, empresa, nombre);
      if (!w) throw std::runtime_error("no warehouse " + nombre);
      return *w;
    };
    auto move = [&](const std::string& bodega, double cantidad, Direction d) {
      if (reverse) d = inventory::opposite(d);
      inventory::move(tx, {l.plu, warehouse(bodega), cantidad, d});
    };
    switch (m) {
      case Mov::EP: return move(l.bodega, l.cantidad, Direction::In);
      case Mov::SP: return move(l.bodega, l.cantidad, Direction::Out);
      // The sign picks the direction and the magnitude is moved: -1 moves 1 Out.
      case Mov::AJ: return move(l.bodega, std::abs(l.cantidad), l.cantidad < 0 ? Direction::Out : Direction::In);
      case Mov::TR:
        // A transfer takes the quantity out of the origin first, then puts the same quantity into
        // the destination.
        move(l.bodega, l.cantidad, Direction::Out);
        return move(l.destino, l.cantidad, Direction::In);
    }
  }
};
