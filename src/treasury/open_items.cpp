#include "treasury/open_items.h"

#include <utility>
#include <vector>

#include "db/error.h"

namespace treasury {

namespace {

// The voucher editor offers every voucher that acts as an item with its value; the reports
// count an unapplied voucher against the balance.
enum class Reading { Voucher, Report };

struct SideCodes {
  const char* remision;
  const char* factura;
  const char* enlace;  // set on a delivery note once it is invoiced
  const char* credito;
  const char* cheque;
  const char* consignacion;
  const char* negado;  // the voucher code an unapplied voucher of which owes the other way
};

const SideCodes& codes(Side side) {
  static const SideCodes receivables{"RV", "FV", "Factura", "Ventas a crédito", "Ventas en cheque",
                                     "Ventas consignacion o transferencia", "CI"};
  static const SideCodes payables{"RC", "FC", "Compra", "Compras a crédito", "Compras en cheque",
                                  "Compras consignacion o transferencia", "CE"};
  return side == Side::Receivables ? receivables : payables;
}

struct ItemRef {
  std::string documento;
  std::int64_t numero = 0;
};

struct Selection {
  Side side;
  Reading reading;
  OpenItemsFilter filter;
  std::optional<VoucherKey> own;
  std::optional<ItemRef> item;
};

// SQL text and the values its :Names take.
struct Statement {
  std::string sql;
  std::vector<std::pair<std::string, db::Value>> params;

  db::Query on(db::Connection& c) const {
    db::Query q = c.query(sql);
    for (const auto& [name, value] : params) q.bind(name, value);
    return q;
  }
};

// Column names of one source for the conditions every filter puts on it.
struct FilterColumns {
  const char* row;       // alias of the source table
  const char* vendedor;  // seller column
  const char* vence;     // due date expression
};

std::string conditions(const Selection& s, const FilterColumns& on, Statement& st) {
  const OpenItemsFilter& f = s.filter;
  std::string row = std::string(on.row) + ".";
  std::string sql;
  auto add = [&](const std::string& text, const char* name, db::Value value) {
    sql += " AND " + text;
    st.params.emplace_back(name, std::move(value));
  };
  if (!f.tercero.empty()) add(row + "Tercero = :Tercero", "Tercero", f.tercero);
  if (!f.vendedor.empty()) add(row + on.vendedor + " = :Vendedor", "Vendedor", f.vendedor);
  if (!f.zona.empty()) add("t.Zona = :Zona", "Zona", f.zona);
  if (!f.empresa.empty()) add(row + "Empresa = :Empresa", "Empresa", f.empresa);
  if (!f.sucursal.empty()) add(row + "Sucursal = :Sucursal", "Sucursal", f.sucursal);
  if (!f.venceDesde.empty()) add(std::string(on.vence) + " >= :VenceDesde", "VenceDesde", f.venceDesde);
  if (!f.venceHasta.empty()) add(std::string(on.vence) + " <= :VenceHasta", "VenceHasta", f.venceHasta);
  if (s.item) {
    add(row + "Documento = :ItemDocumento", "ItemDocumento", s.item->documento);
    add(row + "Numero = :ItemNumero", "ItemNumero", s.item->numero);
  }
  return sql;
}

// What was paid (Registrada crossings) against the row `alias` of code and number columns. The
// index is named: right after a large load the server's statistics may still call the table
// empty, and a scan per document would take minutes.
std::string paid(const char* alias) {
  std::string a(alias);
  return "(SELECT COALESCE(SUM(c.Valor), 0) FROM comprobantes_detalle_cartera c "
         "FORCE INDEX (ix_comprobantes_detalle_cartera_cruce) WHERE c.Empresa = " + a +
         ".Empresa AND c.Sucursal = " + a + ".Sucursal AND c.TipoDocumentoCruce = " + a +
         ".Documento AND c.NumeroDocumentoCruce = " + a + ".Numero AND c.Estado = 'Registrada')";
}

// A few documents (one third party, one document) look their payments and returns up one by
// one, reading and locking only their own rows; every document at once sums each table once.
bool selective(const Selection& s) { return !s.filter.tercero.empty() || s.item.has_value(); }

std::string applied(const Selection& s) {
  if (!selective(s)) return "COALESCE(pg.Valor, 0) AS Pagos, COALESCE(dv.Total, 0) AS Devueltos FROM documentos_maestro d ";
  return paid("d") +
         " AS Pagos, (SELECT COALESCE(SUM(v.Total), 0) FROM devoluciones_maestro v "
         "FORCE INDEX (ix_devoluciones_maestro_cruce) WHERE v.Empresa = d.Empresa "
         "AND v.Sucursal = d.Sucursal AND v.TipoDocumentoCruce = d.Documento AND v.NumeroDocumentoCruce = "
         "d.Numero AND v.Estado = 'Registrada') AS Devueltos FROM documentos_maestro d ";
}

std::string appliedJoins(const Selection& s) {
  if (selective(s)) return "";
  auto sums = [](const char* table, const char* column, const char* alias) {
    std::string a(alias);
    return std::string("LEFT JOIN (SELECT Empresa, Sucursal, TipoDocumentoCruce, NumeroDocumentoCruce, SUM(") + column +
           ") AS " + column + " FROM " + table +
           " WHERE Estado = 'Registrada' GROUP BY Empresa, Sucursal, TipoDocumentoCruce, NumeroDocumentoCruce) " + a +
           " ON " + a + ".Empresa = d.Empresa AND " + a + ".Sucursal = d.Sucursal AND " + a +
           ".TipoDocumentoCruce = d.Documento AND " + a + ".NumeroDocumentoCruce = d.Numero ";
  };
  return sums("comprobantes_detalle_cartera", "Valor", "pg") + sums("devoluciones_maestro", "Total", "dv");
}

// One row per open payment form of each document. Payments and returns of a document are
// spread over its forms in order (credit, cheque, deposit); the last form takes the excess.
// The documents are grouped by their key, which changes no row but keeps the server from
// merging them into the outer queries: each one's payments and returns are then summed once,
// not once for every expression that uses them.
std::string documentItems(const Selection& s, Statement& st) {
  const SideCodes& k = codes(s.side);
  st.params.emplace_back("Remision", k.remision);
  st.params.emplace_back("Factura", k.factura);
  st.params.emplace_back("EtiquetaCredito", k.credito);
  st.params.emplace_back("EtiquetaCheque", k.cheque);
  st.params.emplace_back("EtiquetaConsignacion", k.consignacion);
  std::string where = conditions(s, {"d", "Vendedor", "COALESCE(d.Vencimiento, d.Fecha)"}, st);
  return "SELECT x.Empresa, x.Sucursal, CONCAT(x.Documento, '-', x.Numero) AS NumeroDocumento, "
         "x.Total AS TotalDocumento, x.Monto AS ValorCredito, CASE x.Forma WHEN 1 THEN :EtiquetaCredito "
         "WHEN 2 THEN :EtiquetaCheque ELSE :EtiquetaConsignacion END AS TipoCredito, x.Tercero, x.Zona, "
         "x.Vendedor, x.Fecha AS FechaDocumento, x.Vence AS FechaVencimiento, "
         "LEAST(x.Aplicado, GREATEST(0, x.Pagos - x.Previo)) AS ValorIngreso, "
         "x.Aplicado - LEAST(x.Aplicado, GREATEST(0, x.Pagos - x.Previo)) AS Devolucion, "
         "ROUND(x.Monto - x.Aplicado, 2) AS Saldo "
         "FROM (SELECT y.*, CASE WHEN y.Posterior > 0 THEN LEAST(y.Monto, GREATEST(0, y.Pagos + y.Devueltos - "
         "y.Previo)) ELSE GREATEST(0, y.Pagos + y.Devueltos - y.Previo) END AS Aplicado "
         "FROM (SELECT p.*, f.Forma, "
         "CASE f.Forma WHEN 1 THEN p.Credito WHEN 2 THEN p.Cheque ELSE p.Consignacion END AS Monto, "
         "CASE f.Forma WHEN 1 THEN 0 WHEN 2 THEN GREATEST(p.Credito, 0) "
         "ELSE GREATEST(p.Credito, 0) + GREATEST(p.Cheque, 0) END AS Previo, "
         "CASE f.Forma WHEN 1 THEN GREATEST(p.Cheque, 0) + GREATEST(p.Consignacion, 0) "
         "WHEN 2 THEN GREATEST(p.Consignacion, 0) ELSE 0 END AS Posterior "
         "FROM (SELECT d.Empresa, d.Sucursal, d.Documento, d.Numero, d.Total, d.Tercero, "
         "COALESCE(t.Zona, '') AS Zona, d.Vendedor, d.Fecha, COALESCE(d.Vencimiento, d.Fecha) AS Vence, "
         "d.Credito, d.Cheque, d.Consignacion, " +
         applied(s) + "LEFT JOIN terceros t ON t.NumeroIdentificacion = d.Tercero " + appliedJoins(s) +
         "WHERE d.Documento IN (:Remision, :Factura) AND d.Estado = 'Registrada' AND d." +
         k.enlace + " IN ('', '0')" + where +
         " GROUP BY d.Empresa, d.Sucursal, d.Documento, d.Numero) p CROSS JOIN (SELECT 1 AS Forma UNION ALL SELECT 2 UNION ALL SELECT 3) f) y "
         "WHERE y.Monto > 0) x";
}

// Vouchers that act as items: money lent or advanced, and vouchers not yet applied. Their label
// meets the documents' labels (bound, utf8mb4) in one column, whatever the company's charset.
std::string voucherItems(const Selection& s, Statement& st) {
  std::string which =
      s.side == Side::Receivables
          ? "m.Naturaleza = 'CXC' AND m.Concepto <> 'Gastos' AND (m.Documento = 'CE' OR "
            "(m.Documento = 'CI' AND m.Cruzado = 'No'))"
          : "m.Naturaleza = 'CXP' AND m.Cruzado = 'No' AND t.Categoria = 'Proveedor' AND "
            "((m.Documento = 'CE' AND m.Concepto <> 'Gastos') OR "
            "(m.Documento = 'CI' AND m.Concepto <> 'Cartera de compras'))";
  std::string where = conditions(s, {"m", "Usuario", "m.Fecha"}, st);
  if (s.own) {
    where += " AND NOT (m.Empresa = :PropioEmpresa AND m.Sucursal = :PropioSucursal AND "
             "m.Documento = :PropioDocumento AND m.Numero = :PropioNumero)";
    st.params.emplace_back("PropioEmpresa", s.own->empresa);
    st.params.emplace_back("PropioSucursal", s.own->sucursal);
    st.params.emplace_back("PropioDocumento", s.own->documento);
    st.params.emplace_back("PropioNumero", s.own->numero);
  }
  std::string valor = "v.Total";
  if (s.reading == Reading::Report) {
    valor = "CASE WHEN v.Documento = :Negado AND v.Pagos = 0 THEN -v.Total ELSE v.Total END";
    st.params.emplace_back("Negado", codes(s.side).negado);
  }
  return "SELECT v.Empresa, v.Sucursal, CONCAT(v.Documento, '-', v.Numero), v.Total, " + valor +
         ", CONVERT(v.Observaciones USING utf8mb4), v.Tercero, v.Zona, v.Usuario, v.Fecha, v.Fecha, v.Pagos, 0, ROUND(" + valor +
         " - v.Pagos, 2) FROM (SELECT m.Empresa, m.Sucursal, m.Documento, m.Numero, m.Total, m.Observaciones, "
         "m.Tercero, COALESCE(t.Zona, '') AS Zona, m.Usuario, m.Fecha, " +
         paid("m") +
         " AS Pagos FROM comprobantes_maestro m LEFT JOIN terceros t ON t.NumeroIdentificacion = m.Tercero "
         "WHERE m.Estado = 'Registrada' AND " +
         which + where + " GROUP BY m.Id) v";
}

constexpr const char* kColumns =
    "Empresa, Sucursal, NumeroDocumento, TotalDocumento, ValorCredito, TipoCredito, Tercero, Zona, Vendedor, "
    "FechaDocumento, FechaVencimiento, ValorIngreso, Devolucion, Saldo";

// INSERT ... SELECT reads the latest committed rows with shared locks, whatever snapshot the
// transaction read before: the balances it gives hold until the transaction ends.
Statement insertItems(const db::Identifier& table, const Selection& s, const char* keep) {
  Statement st;
  std::string documents = documentItems(s, st);
  std::string vouchers = voucherItems(s, st);
  st.sql = "INSERT INTO " + table.quoted() + " (" + kColumns + ") SELECT * FROM (" + documents + " UNION ALL " +
           vouchers + ") i WHERE " + keep + " ORDER BY i.FechaDocumento, i.NumeroDocumento";
  return st;
}

std::string tableDefinition(const db::Identifier& table, bool temporary) {
  return std::string("CREATE ") + (temporary ? "TEMPORARY " : "") + "TABLE " + table.quoted() +
         " (EstePago DOUBLE(100,2) NOT NULL DEFAULT 0, Empresa VARCHAR(50) NOT NULL DEFAULT '', "
         "Sucursal VARCHAR(50) NOT NULL DEFAULT '', NumeroDocumento VARCHAR(20) NOT NULL DEFAULT '', "
         "TotalDocumento DOUBLE(100,2) NOT NULL DEFAULT 0, ValorCredito DOUBLE(100,2) NOT NULL DEFAULT 0, "
         "TipoCredito VARCHAR(255) NOT NULL DEFAULT '', Tercero VARCHAR(20) NOT NULL DEFAULT '', "
         "Zona VARCHAR(20) NOT NULL DEFAULT '', Vendedor VARCHAR(50) NOT NULL DEFAULT '', "
         "FechaDocumento DATE NULL, FechaVencimiento DATE NULL, ValorIngreso DOUBLE(100,2) NOT NULL DEFAULT 0, "
         "Devolucion DOUBLE(100,2) NOT NULL DEFAULT 0, Saldo DOUBLE(100,2) NOT NULL DEFAULT 0, "
         "Id INT NOT NULL AUTO_INCREMENT, PRIMARY KEY (Id), KEY (NumeroDocumento), KEY (Tercero), KEY (Zona), "
         "KEY (Vendedor), KEY (FechaDocumento), KEY (FechaVencimiento)) ENGINE=InnoDB";
}

// Inside a transaction only a TEMPORARY table may be created without committing it.
const db::Identifier& scratch() {
  static const db::Identifier table = db::Identifier::checked("vq_partidas_abiertas_tmp");
  return table;
}

void fillScratch(db::Transaction& tx, const Selection& s) {
  tx.query("DROP TEMPORARY TABLE IF EXISTS " + scratch().quoted()).execute();
  tx.query(tableDefinition(scratch(), true)).execute();
  insertItems(scratch(), s, "1").on(tx.connection()).execute();
}

ItemRef parseItem(const std::string& numeroDocumento) {
  auto dash = numeroDocumento.find('-');
  if (dash == std::string::npos || dash == 0 || dash + 1 >= numeroDocumento.size())
    throw db::Error("itemBalance: \"" + numeroDocumento + "\" is no <code>-<number>");
  ItemRef ref{numeroDocumento.substr(0, dash), 0};
  try {
    std::size_t used = 0;
    ref.numero = std::stoll(numeroDocumento.substr(dash + 1), &used);
    if (used != numeroDocumento.size() - dash - 1) throw std::invalid_argument("trailing");
  } catch (const std::logic_error&) {
    throw db::Error("itemBalance: \"" + numeroDocumento + "\" is no <code>-<number>");
  }
  return ref;
}

bool hasThirdParty(const std::string& tercero) { return !tercero.empty() && tercero != "*"; }

}  // namespace

std::size_t fillOpenItems(db::Connection& c, const db::Identifier& table, Side side, const OpenItemsFilter& filter,
                          const std::optional<VoucherKey>& voucher) {
  Reading reading = voucher ? Reading::Voucher : Reading::Report;
  c.query("DROP TABLE IF EXISTS " + table.quoted()).execute();
  c.query(tableDefinition(table, false)).execute();
  const char* keep = reading == Reading::Voucher ? "i.Saldo > 0" : "i.Saldo <> 0";
  return insertItems(table, {side, reading, filter, voucher, {}}, keep).on(c).execute();
}

double itemBalance(db::Transaction& tx, Side side, const std::string& empresa, const std::string& sucursal,
                   const std::string& numeroDocumento) {
  OpenItemsFilter filter{.empresa = empresa, .sucursal = sucursal};
  fillScratch(tx, {side, Reading::Voucher, filter, {}, parseItem(numeroDocumento)});
  return tx.query("SELECT COALESCE(SUM(Saldo), 0) AS Saldo FROM " + scratch().quoted()).one().number("Saldo");
}

ItemBalances itemBalances(db::Transaction& tx, Side side, const std::string& tercero) {
  ItemBalances balances;
  if (!hasThirdParty(tercero)) return balances;
  fillScratch(tx, {side, Reading::Voucher, {.tercero = tercero}, {}, {}});
  for (const db::Row& row : tx.query("SELECT Empresa, Sucursal, NumeroDocumento, SUM(Saldo) AS Saldo FROM " +
                                     scratch().quoted() + " GROUP BY Empresa, Sucursal, NumeroDocumento")
                                .all())
    balances[{row.text("Empresa"), row.text("Sucursal"), row.text("NumeroDocumento")}] = row.number("Saldo");
  return balances;
}

namespace {

std::optional<std::int64_t> lockedThirdParty(db::Transaction& tx, const std::string& tercero) {
  if (!hasThirdParty(tercero)) return std::nullopt;
  auto row = tx.query("SELECT Id FROM terceros WHERE NumeroIdentificacion = :Tercero FOR UPDATE")
                 .bind("Tercero", tercero)
                 .optional();
  if (!row) return std::nullopt;
  return row->integer("Id");
}

}  // namespace

void lockCredit(db::Transaction& tx, const std::string& tercero) { lockedThirdParty(tx, tercero); }

void refreshCredit(db::Transaction& tx, const std::string& tercero) {
  auto id = lockedThirdParty(tx, tercero);
  if (!id) return;
  fillScratch(tx, {Side::Receivables, Reading::Report, {.tercero = tercero}, {}, {}});
  tx.query("UPDATE terceros SET CupoDisponible = Cupo - (SELECT COALESCE(SUM(Saldo), 0) FROM " + scratch().quoted() +
           ") WHERE Id = :Id")
      .bind("Id", *id)
      .execute();
}

void refreshAllCredit(db::Transaction& tx) {
  // Every third party first, in one order, so that this waits for changes under way instead of
  // interleaving with them.
  tx.query("SELECT COUNT(*) AS n FROM terceros FOR UPDATE").one();
  fillScratch(tx, {Side::Receivables, Reading::Report, {}, {}, {}});
  tx.query("UPDATE terceros t LEFT JOIN (SELECT Tercero, SUM(Saldo) AS Saldo FROM " + scratch().quoted() +
           " GROUP BY Tercero) s ON s.Tercero = t.NumeroIdentificacion SET t.CupoDisponible = t.Cupo - "
           "COALESCE(s.Saldo, 0) WHERE t.NumeroIdentificacion NOT IN ('', '*')")
      .execute();
}

}  // namespace treasury
