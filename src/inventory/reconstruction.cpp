#include "inventory/reconstruction.h"

#include <iostream>

#include "common/user_binding.h"
#include "common/work_tables.h"
#include "db/error.h"
#include "db/transaction.h"
#include "inventory/stock.h"

namespace inventory {

namespace {

// Named locks are server-wide: the database's name keeps accounts apart, hashed to fit 64
// characters.
constexpr std::string_view kLockName = "CONCAT('vq_reconstruccion_', MD5(DATABASE()))";

// Held for the run on the connection that took it; a lost connection frees it on the server.
class RunLock {
 public:
  explicit RunLock(db::Connection& c) : c_(c) {
    taken_ = c_.query("SELECT GET_LOCK(" + std::string(kLockName) + ", 0) AS Tomado").one().integer("Tomado") == 1;
  }
  ~RunLock() {
    if (!taken_) return;
    try {
      c_.query("DO RELEASE_LOCK(" + std::string(kLockName) + ")").execute();
    } catch (const db::Error& e) {
      std::cerr << "reconstruction: lock not released, the connection drops it: " << e.what() << '\n';
    }
  }
  RunLock(const RunLock&) = delete;
  RunLock& operator=(const RunLock&) = delete;
  bool taken() const { return taken_; }

 private:
  db::Connection& c_;
  bool taken_ = false;
};

// "BINARY p.Tipo IN (:Tipo0, ...)" over the types of the catalogue that move stock, as the
// stock rule decides; bound by bindTracked.
struct Tracked {
  std::vector<std::string> tipos;
  std::string condition() const {
    if (tipos.empty()) return "0";
    std::string sql = "BINARY p.Tipo IN (";
    for (std::size_t i = 0; i < tipos.size(); ++i) sql += (i ? ", :Tipo" : ":Tipo") + std::to_string(i);
    return sql + ")";
  }
  db::Query& bind(db::Query& q) const {
    for (std::size_t i = 0; i < tipos.size(); ++i) q.bind("Tipo" + std::to_string(i), tipos[i]);
    return q;
  }
};

Tracked trackedTypes(db::Connection& c) {
  Tracked t;
  for (const db::Row& row : c.query("SELECT DISTINCT BINARY Tipo AS Tipo FROM productos").all())
    if (isStockTracked(row.text("Tipo"))) t.tipos.push_back(row.text("Tipo"));
  return t;
}

void createTables(db::Connection& c, const ReconstructionScope& s) {
  for (const db::Identifier* t : {&s.movimientos, &s.porBodega, &s.marcas})
    c.query("DROP TEMPORARY TABLE IF EXISTS " + t->quoted()).execute();
  c.query("CREATE TEMPORARY TABLE " + s.movimientos.quoted() +
          " (Plu VARCHAR(20), Bodega VARCHAR(20), Entradas DOUBLE(100,2), Salidas DOUBLE(100,2), KEY (Plu))")
      .execute();
  c.query("CREATE TEMPORARY TABLE " + s.porBodega.quoted() +
          " (Plu VARCHAR(20) NOT NULL, Bodega VARCHAR(20) NOT NULL, Existencia DOUBLE(100,2), "
          "PRIMARY KEY (Bodega, Plu))")
      .execute();
}

void readHistory(db::Connection& c, const ReconstructionScope& s) {
  kardex::Scope scope{.seleccion = s.seleccion};
  for (const kardex::Source& source : kardex::sources())
    kardex::insertTotals(c, source, scope, s.movimientos, kardex::Phase::All);
  c.query("INSERT INTO " + s.porBodega.quoted() + " (Plu, Bodega, Existencia) SELECT Plu, Bodega, "
          "SUM(Entradas) - SUM(Salidas) FROM " + s.movimientos.quoted() + " GROUP BY Plu, Bodega")
      .execute();
}

void rebuildTotals(db::Connection& c, const ReconstructionScope& s, const Tracked& tracked) {
  db::Query q = c.query("UPDATE productos p JOIN " + s.seleccion.quoted() +
                        " s ON s.Plu = p.Plu LEFT JOIN (SELECT Plu, SUM(Existencia) AS Existencia FROM " +
                        s.porBodega.quoted() + " GROUP BY Plu) t ON t.Plu = p.Plu SET p.Stock = IF(" +
                        tracked.condition() + ", ROUND(COALESCE(t.Existencia, 0), 2), 0)");
  tracked.bind(q).execute();
}

// One statement per warehouse column; names reach the SQL only as checked warehouses.
void rebuildWarehouses(db::Transaction& tx, const ReconstructionScope& s, const Tracked& tracked) {
  std::string sql = "SELECT Nombre, Empresa FROM bodegas";
  if (!s.empresa.empty()) sql += " WHERE Empresa = :Empresa";
  for (const db::Row& row : tx.query(sql + " ORDER BY Id").bind("Empresa", s.empresa).all()) {
    auto bodega = Warehouse::of(tx, row.text("Empresa"), row.text("Nombre"));
    if (!bodega) {
      std::cerr << "reconstruction: warehouse name is not a column name, left alone\n";
      continue;
    }
    const std::string col = "p." + bodega->column().quoted();
    db::Query q = tx.query("UPDATE productos p JOIN " + s.seleccion.quoted() + " s ON s.Plu = p.Plu LEFT JOIN " +
                           s.porBodega.quoted() + " b ON b.Bodega = :Bodega AND b.Plu = p.Plu SET " + col +
                           " = IF(" + tracked.condition() + ", ROUND(COALESCE(b.Existencia, 0), 2), 0)");
    tracked.bind(q).bind("Bodega", bodega->name()).execute();
  }
}

struct MarkSource {
  std::string_view columna, lineas, cabecera, mismoDocumento, marca, condicion;
};

// A unit's mark comes from the first registered line (lowest Id) that names it, trying the
// line tables in this order.
constexpr MarkSource kMarks[] = {
    {"Entrada", "entradas_detalle", "entradas_maestro", "", "CONCAT('EP-', d.Numero)", "1"},
    {"Salida", "salidas_detalle", "salidas_maestro", "", "CONCAT('SP-', d.Numero)", "1"},
    {"Entrada", "documentos_detalle", "documentos_maestro", " AND m.Documento = d.Documento",
     "CONCAT(d.Documento, '-', d.Numero)", "d.Documento IN ('RC', 'FC')"},
    {"Salida", "documentos_detalle", "documentos_maestro", " AND m.Documento = d.Documento",
     "CONCAT(d.Documento, '-', d.Numero)", "d.Documento IN ('RV', 'FV')"},
};

// The candidate lines are copied first: an INSERT ... SELECT reads them without locks, where
// an UPDATE joined to them would wait for (and deadlock with) a movement still open.
void rebuildMarks(db::Connection& c, const ReconstructionScope& s) {
  const std::string marcas = s.marcas.quoted();
  c.query("CREATE TEMPORARY TABLE " + marcas +
          " (Codigo VARCHAR(50), Columna VARCHAR(7), Orden INT, Id INT, Marca VARCHAR(20))")
      .execute();
  int orden = 0;
  for (const MarkSource& m : kMarks)
    c.query("INSERT INTO " + marcas + " SELECT d.Codigo, '" + std::string(m.columna) + "', " +
            std::to_string(orden++) + ", d.Id, " + std::string(m.marca) + " FROM " + std::string(m.lineas) +
            " d JOIN " + std::string(m.cabecera) +
            " m ON m.Empresa = d.Empresa AND m.Sucursal = d.Sucursal AND m.Numero = d.Numero" +
            std::string(m.mismoDocumento) + " WHERE m.Estado = 'Registrada' AND " + std::string(m.condicion) +
            " AND d.Codigo IN (SELECT Codigo FROM productos_codigos WHERE Unico = 1)")
        .execute();
  c.query("UPDATE productos_codigos SET Entrada = '', Salida = ''").execute();
  for (const char* columna : {"Entrada", "Salida"})
    c.query("UPDATE productos_codigos o JOIN (SELECT Codigo, Marca, ROW_NUMBER() OVER (PARTITION BY Codigo "
            "ORDER BY Orden, Id) AS n FROM " + marcas + " WHERE Columna = :Columna) f ON f.Codigo = o.Codigo "
            "AND f.n = 1 SET o." + std::string(columna) + " = f.Marca WHERE o.Unico = 1")
        .bind("Columna", columna)
        .execute();
}

// Temporary tables live as long as the pooled connection: they go when the run ends.
class TemporaryTables {
 public:
  TemporaryTables(db::Connection& c, const ReconstructionScope& s) : c_(c), s_(s) {}
  ~TemporaryTables() {
    try {
      for (const db::Identifier* t : {&s_.seleccion, &s_.movimientos, &s_.porBodega, &s_.marcas})
        c_.query("DROP TEMPORARY TABLE IF EXISTS " + t->quoted()).execute();
    } catch (const db::Error& e) {
      std::cerr << "reconstruction: work tables left to the connection's end: " << e.what() << '\n';
    }
  }
  TemporaryTables(const TemporaryTables&) = delete;
  TemporaryTables& operator=(const TemporaryTables&) = delete;

 private:
  db::Connection& c_;
  const ReconstructionScope& s_;
};

}  // namespace

ReconstructionScope reconstructionScope(const common::SessionContext& ctx, kardex::ProductFilter producto) {
  return {std::move(producto), common::isBoundToCompany(ctx) ? ctx.empresa() : "",
          common::workTable(ctx, "reconstruccion_seleccion"), common::workTable(ctx, "reconstruccion_movimientos"),
          common::workTable(ctx, "reconstruccion_bodegas"), common::workTable(ctx, "reconstruccion_marcas")};
}

Reconstruction reconstruct(db::Connection& c, const ReconstructionScope& s) {
  RunLock lock(c);
  if (!lock.taken()) return Reconstruction::Busy;
  // Each statement reads what is committed and locks nothing it only reads: a movement still
  // open on a selected product is waiting for this run's row lock and adds its change after.
  TemporaryTables tables(c, s);
  c.query("SET TRANSACTION ISOLATION LEVEL READ COMMITTED").execute();
  db::Transaction tx(c);
  kardex::selectProducts(c, s.seleccion, s.producto, true, true);
  createTables(c, s);
  readHistory(c, s);
  Tracked tracked = trackedTypes(c);
  rebuildTotals(c, s, tracked);
  rebuildWarehouses(tx, s, tracked);
  rebuildMarks(c, s);
  tx.commit();
  return Reconstruction::Done;
}

}  // namespace inventory
