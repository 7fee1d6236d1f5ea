#include "inventory/kardex_sources.h"

#include "ui/date_box.h"

namespace inventory::kardex {

namespace {

// A delivery note invoiced by conversion moved the goods; its invoice moved nothing unless the
// note is voided, so the pair counts once: the invoice while it is registered, else the note
// (as documents' voidMovesStock decides).
constexpr std::string_view kVentas =
    "m.Documento IN ('RV', 'FV') AND (m.Documento = 'FV' OR NOT EXISTS (SELECT 1 FROM documentos_maestro f "
    "WHERE f.Empresa = m.Empresa AND f.Sucursal = m.Sucursal AND f.Documento = 'FV' AND f.Numero = m.Factura "
    "AND f.Estado = 'Registrada' AND f.Remision = m.Numero))";

// The rows are ordered when they are read; a grouping need not sort them on the way in.
constexpr const char* kUnsorted = " ORDER BY NULL";

constexpr std::string_view kPorNumero = "m.Empresa, m.Sucursal, m.Numero";
constexpr std::string_view kPorDocumento = "m.Empresa, m.Sucursal, m.Documento, m.Numero";

const std::vector<Source> kSources = {
    {"entradas", "entradas_detalle", "entradas_maestro", "", "d.Cantidad", "d.Bodega", true,
     "CONCAT('EP-', m.Numero)", "", true, false, kPorNumero},
    {"salidas", "salidas_detalle", "salidas_maestro", "", "d.Cantidad", "d.Bodega", false,
     "CONCAT('SP-', m.Numero)", "", true, false, kPorNumero},
    {"ajustes", "ajustes_detalle", "ajustes_maestro", "", "d.CantidadAjustada", "d.Bodega", true,
     "CONCAT('AJ-', m.Numero)", "", false, false, kPorNumero},
    {"traslados (salen)", "traslados_detalle", "traslados_maestro", "", "d.Cantidad", "d.BodegaOrigen", false,
     "CONCAT('TR-', m.Numero)", "", true, false, kPorNumero},
    {"traslados (entran)", "traslados_detalle", "traslados_maestro", "", "d.Cantidad", "d.BodegaDestino", true,
     "CONCAT('TR-', m.Numero)", "", true, true, kPorNumero},
    {"compras", "documentos_detalle", "documentos_maestro", " AND m.Documento = d.Documento", "d.Cantidad",
     "d.Bodega", true, "CONCAT(m.Documento, '-', m.Numero)", "m.Documento IN ('RC', 'FC')", true, false,
     kPorDocumento},
    {"ventas", "documentos_detalle", "documentos_maestro", " AND m.Documento = d.Documento", "d.Cantidad",
     "d.Bodega", false, "CONCAT(m.Documento, '-', m.Numero)", kVentas, true, false, kPorDocumento},
    {"devoluciones de ventas", "devoluciones_detalle", "devoluciones_maestro", "", "d.Cantidad", "d.Bodega", true,
     "CONCAT('DV-', m.Numero)", "m.TipoDocumentoCruce IN ('RV', 'FV')", true, false, kPorNumero},
    {"devoluciones de compras", "devoluciones_detalle", "devoluciones_maestro", "", "d.Cantidad", "d.Bodega", false,
     "CONCAT('DV-', m.Numero)", "m.TipoDocumentoCruce IN ('RC', 'FC')", true, false, kPorNumero},
};

// One branch of a source: the product's own lines, or a composite's lines as its children's.
struct Branch {
  std::string plu;       // the product moved
  std::string cantidad;  // the quantity it moved
  std::string from;      // the joined tables
  std::string own;       // the condition that keeps the branch to its lines
};

std::string headerJoin(const Source& s) {
  return " JOIN " + std::string(s.cabecera) +
         " m ON m.Empresa = d.Empresa AND m.Sucursal = d.Sucursal AND m.Numero = d.Numero" +
         std::string(s.mismoDocumento);
}

std::vector<Branch> branches(const Source& s, const Scope& scope) {
  const std::string sel = scope.seleccion.quoted();
  const std::string lineas(s.lineas);
  std::vector<Branch> out;
  out.push_back({"d.Plu", std::string(s.cantidad),
                 lineas + " d" + headerJoin(s) + " JOIN " + sel + " s ON s.Plu = d.Plu",
                 "s.Compuesto = 0"});
  if (s.explota)
    out.push_back({"c.Hijo", std::string(s.cantidad) + " * c.Cantidad",
                   sel + " s JOIN componentes c ON c.Hijo = s.Plu JOIN " + lineas + " d ON d.Plu = c.Padre" +
                       headerJoin(s),
                   "1"});
  return out;
}

std::string where(const Source& s, const Scope& scope, Phase phase, const Branch& b) {
  std::string w = " WHERE m.Estado = 'Registrada' AND " + b.own;
  if (!s.condicion.empty()) w += " AND " + std::string(s.condicion);
  if (phase == Phase::Opening) w += " AND m.Fecha < :Desde";
  if (phase == Phase::Period) w += " AND m.Fecha BETWEEN :Desde AND :Hasta";
  if (!reportOptions().fechaCorte.empty()) w += " AND m.Fecha > :Corte";
  if (!scope.empresa.empty()) w += " AND m.Empresa = :Empresa";
  if (!scope.sucursal.empty()) w += " AND m.Sucursal = :Sucursal";
  if (!scope.bodega.empty()) w += " AND " + std::string(s.bodega) + " = :Bodega";
  return w;
}

void run(db::Connection& c, const std::string& sql, const Scope& scope) {
  // Read what is committed without locking it: the lines stay free for the sessions entering
  // documents meanwhile. Inside a transaction the caller has chosen already.
  if (!c.inTransaction()) c.query("SET TRANSACTION ISOLATION LEVEL READ COMMITTED").execute();
  // Groupings of a long history keep their temporary table in memory up to the setting.
  const std::string memoria = std::to_string(reportOptions().memoriaTemporalBytes);
  c.query("SET STATEMENT tmp_table_size = " + memoria + ", max_heap_table_size = " + memoria + " FOR " + sql)
      .bind("Desde", scope.desde)
      .bind("Hasta", scope.hasta)
      .bind("Corte", reportOptions().fechaCorte)
      .bind("Empresa", scope.empresa)
      .bind("Sucursal", scope.sucursal)
      .bind("Bodega", scope.bodega)
      .execute();
}

}  // namespace

ReportOptions& reportOptions() {
  static ReportOptions options;
  return options;
}

bool isCutOffDate(std::string_view text) {
  if (text.empty()) return true;
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  std::string dmy = std::string(text.substr(8, 2)) + "/" + std::string(text.substr(5, 2)) + "/" +
                    std::string(text.substr(0, 4));
  return ui::parseDate(dmy).has_value();
}

const std::vector<Source>& sources() { return kSources; }

bool isAll(std::string_view choice) { return choice.empty() || choice == "Todos" || choice == "Todas"; }

void insertTotals(db::Connection& c, const Source& s, const Scope& scope, const db::Identifier& into,
                  Phase phase) {
  std::string sql = "INSERT INTO " + into.quoted() + " (Plu, Bodega, Entradas, Salidas) ";
  bool first = true;
  for (const Branch& b : branches(s, scope)) {
    if (!first) sql += " UNION ALL ";
    first = false;
    const std::string q = "SUM(" + b.cantidad + ")";
    sql += "(SELECT " + b.plu + ", " + std::string(s.bodega) + ", " + (s.entra ? q : "0") + ", " +
           (s.entra ? "0" : q) + " FROM " + b.from + where(s, scope, phase, b) + " GROUP BY " + b.plu + ", " +
           std::string(s.bodega) + kUnsorted + ")";
  }
  run(c, sql, scope);
}

void insertPeriod(db::Connection& c, const Source& s, const Scope& scope, const db::Identifier& into) {
  std::string sql = "INSERT INTO " + into.quoted() +
                    " (Plu, Fecha, Hora, Documento, Entradas, CostoEntradas, Salidas, CostoSalidas, Saldo, Bodega) ";
  bool first = true;
  for (const Branch& b : branches(s, scope)) {
    if (!first) sql += " UNION ALL ";
    first = false;
    const std::string q = "SUM(" + b.cantidad + ")";
    // Lines of one product summed into one row carry their quantity-weighted unit cost.
    const std::string costo = "COALESCE(SUM(" + b.cantidad + " * d.Costo) / NULLIF(" + q + ", 0), MAX(d.Costo))";
    // A header without a time takes the time of the run, as the opening rows do.
    const std::string hora = s.unSegundo ? "ADDTIME(COALESCE(m.Hora, CURTIME()), '00:00:01')" : "COALESCE(m.Hora, CURTIME())";
    sql += "(SELECT " + b.plu + ", m.Fecha, " + hora + ", " + std::string(s.etiqueta) + ", " +
           (s.entra ? q + ", " + costo + ", 0, 0" : "0, 0, " + q + ", " + costo) + ", 0, " + std::string(s.bodega) +
           " FROM " + b.from + where(s, scope, Phase::Period, b) + " GROUP BY " + b.plu + ", " +
           std::string(s.bodega) + ", " + std::string(s.documento) + kUnsorted + ")";
  }
  run(c, sql, scope);
}

std::uint64_t selectProducts(db::Connection& c, const db::Identifier& seleccion, const ProductFilter& filter,
                             bool temporary, bool lock) {
  const std::string kind = temporary ? "TEMPORARY TABLE " : "TABLE ";
  c.query("DROP " + kind + "IF EXISTS " + seleccion.quoted()).execute();
  c.query("CREATE " + kind + seleccion.quoted() +
          " (Plu VARCHAR(20) NOT NULL PRIMARY KEY, Compuesto TINYINT NOT NULL)")
      .execute();
  // Whether the product is a kit is asked once here, not once per line of the history.
  std::string sql = "INSERT INTO " + seleccion.quoted() +
                    " (Plu, Compuesto) SELECT p.Plu, EXISTS (SELECT 1 FROM componentes k WHERE k.Padre = p.Plu) "
                    "FROM productos p WHERE 1";
  if (!isAll(filter.codigo)) sql += " AND p.Plu LIKE CONCAT('%', :Codigo, '%')";
  if (!isAll(filter.grupo)) sql += " AND p.Grupo = :Grupo";
  if (lock) sql += " FOR UPDATE";
  return c.query(sql).bind("Codigo", filter.codigo).bind("Grupo", filter.grupo).execute();
}

}  // namespace inventory::kardex
