/*
 * Applies a voucher to its third party's open items. offerOpenItems fills the session's work
 * table, distribute or choose set each item's EstePago there, and crossVoucher turns the chosen
 * items into crossing rows in one transaction. Amounts are compared in whole cents rather than as
 * doubles. crossVoucher locks the voucher and its third party first, then rechecks each document's
 * balance against the current ledger, because the work table only holds what was read when the
 * items were offered. In "Creando" the voucher's total follows the distribution instead of
 * bounding it.
 */
#include "treasury/voucher_crossing.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "common/amount_box.h"
#include "common/work_tables.h"
#include "documents/document_transaction.h"
#include "documents/payment_split.h"
#include "treasury/voucher_credit.h"
#include "treasury/voucher_sql.h"
#include "treasury/voucher_store.h"
#include "ui/cell.h"

namespace treasury {

namespace {

// Rounds to the nearest cent: 0.1 + 0.2 as a double is 0.30000000000000004, which becomes 30, so
// sums that should be equal compare equal.
std::int64_t cents(double value) { return std::llround(value * 100); }
double fromCents(std::int64_t value) { return static_cast<double>(value) / 100; }

documents::Outcome refused(std::string message) {
  return documents::Outcome::refused(documents::Refusal::Datos, std::move(message));
}

// COALESCE turns the SUM of an empty table, which is NULL, into 0.
double sumOf(db::Connection& c, const db::Identifier& tabla) {
  return c.query("SELECT COALESCE(SUM(EstePago), 0) AS Suma FROM " + tabla.quoted()).one().number("Suma");
}

// In "Creando" the value follows the distribution; stored with its audit row.
documents::Outcome followSum(const common::SessionContext& ctx, const VoucherRef& ref, documents::Modo modo,
                             double suma) {
  // Outside "Creando" the total is the user's and only bounds the distribution, so nothing is
  // stored here.
  if (modo != documents::Modo::Creando) return {};
  return storeVoucher(ctx, ref, {.total = suma}, modo);
}

// One chosen open item as read from the work table; estePago is in currency units and is converted
// to cents wherever it is compared.
struct Item {
  std::string empresa, sucursal, numeroDocumento;
  double estePago;
};

// Only the voucher's third party's: the table may still hold another voucher's items.
std::vector<Item> chosenItems(db::Connection& c, const db::Identifier& tabla, const std::string& tercero) {
  std::vector<Item> items;
  // Without a usable third party nothing is read, and crossVoucher then refuses for having nothing
  // to cross.
  if (!payments::hasThirdParty(tercero)) return items;
  for (const db::Row& row : c.query("SELECT Empresa, Sucursal, NumeroDocumento, EstePago FROM " + tabla.quoted() +
                                    " WHERE EstePago > 0 AND Tercero = :Tercero ORDER BY Id")
                                .bind("Tercero", tercero)
                                .all())
    items.push_back({row.text("Empresa"), row.text("Sucursal"), row.text("NumeroDocumento"), row.number("EstePago")});
  return items;
}

using DocumentKey = std::tuple<std::string, std::string, std::string>;

// Each document's balance now, refused when one is below what is paid on it.
std::optional<std::string> recheck(db::Transaction& tx, Side side, const std::string& tercero,
                                   const std::vector<Item>& items, std::map<DocumentKey, std::int64_t>& saldos) {
  // Payments are summed per document before they are compared. Two rows of 60.00 on a document
  // owing 100.00 give 12000 > 10000 and are refused.
  std::map<DocumentKey, std::int64_t> pagado;
  for (const Item& i : items) pagado[{i.empresa, i.sucursal, i.numeroDocumento}] += cents(i.estePago);
  const ItemBalances ahora = itemBalances(tx, side, tercero);
  for (const auto& [key, valor] : pagado) {
    auto found = ahora.find(key);
    // A document missing from the current balances counts as owing 0, so any payment on it is
    // refused.
    std::int64_t saldo = found == ahora.end() ? 0 : cents(found->second);
    if (valor > saldo)
      return "El documento " + std::get<2>(key) + " ya no tiene ese saldo pendiente: su saldo es ahora " +
             ui::formatCell(fromCents(saldo), "$#,##0.00") +
             ". Vuelva a consultar la cartera del tercero y escoja de nuevo los valores.";
    // saldos hands each document's balance in cents to writeRows, which walks it down item by
    // item.
    saldos[key] = saldo;
  }
  return std::nullopt;
}

// A statement per thousand rows: a crossing of hundreds of items is one round trip, and no
// statement nears the server's limit of bound values.
constexpr std::size_t kRowsPerStatement = 1000;

// Placeholders carry the item's overall index n, so their names stay unique within a statement.
// Documento, Numero and Estado are shared by every row and bound once per statement.
void writeRows(db::Transaction& tx, const VoucherRef& ref, const std::string& estado, const std::vector<Item>& items,
               std::map<DocumentKey, std::int64_t>& saldos) {
  // For example, 2500 items make three statements: rows 0–999, 1000–1999 and 2000–2499.
  for (std::size_t from = 0; from < items.size(); from += kRowsPerStatement) {
    const std::size_t to = std::min(items.size(), from + kRowsPerStatement);
    std::string sql =
        "INSERT INTO comprobantes_detalle_cartera (Empresa, Sucursal, Documento, Numero, TipoDocumentoCruce, "
        "NumeroDocumentoCruce, Descripcion, SaldoActual, Valor, NuevoSaldo, Estado) VALUES ";
    for (std::size_t n = from; n < to; ++n) {
      const std::string k = std::to_string(n);
      sql += (n > from ? ", (" : "(") + (":Empresa" + k) + ", :Sucursal" + k + ", :Documento, :Numero, :Tipo" + k +
             ", :Cruce" + k + ", :Descripcion" + k + ", :SaldoActual" + k + ", :Valor" + k + ", :NuevoSaldo" + k +
             ", :Estado)";
    }
    db::Query q = tx.query(sql);
    q.bind("Documento", ref.documento).bind("Numero", ref.numero).bind("Estado", estado);
    for (std::size_t n = from; n < to; ++n) {
      const Item& i = items[n];
      const std::string k = std::to_string(n);
      // The running balance is shared by rows of the same document. With 100.00 owed and two rows
      // of 30.00, the first writes 100.00→70.00 and the second 70.00→40.00.
      std::int64_t& saldo = saldos[{i.empresa, i.sucursal, i.numeroDocumento}];
      std::int64_t nuevo = saldo - cents(i.estePago);
      q.bind("Empresa" + k, i.empresa)
          .bind("Sucursal" + k, i.sucursal)
          .bind("Tipo" + k, i.numeroDocumento.substr(0, 2))
          .bind("Cruce" + k, std::stoll(i.numeroDocumento.substr(3)))
          .bind("Descripcion" + k, (nuevo > 0 ? "Abono cartera " : "Pago cartera ") + i.numeroDocumento)
          .bind("SaldoActual" + k, fromCents(saldo))
          .bind("Valor" + k, i.estePago)
          .bind("NuevoSaldo" + k, fromCents(nuevo));
      saldo = nuevo;
    }
    q.execute();
  }
}

}  // namespace

// The type's cobrar flag picks the ledger: Receivables when set, Payables otherwise.
Side sideOf(const VoucherRef& ref) { return voucherType(ref.documento).cobrar ? Side::Receivables : Side::Payables; }

db::Identifier openItemsTable(const common::SessionContext& ctx) {
  return common::workTable(ctx, "comprobante_cartera");
}

// The editor uses the returned row count to switch to the pending tab only when something was
// offered.
std::size_t offerOpenItems(const common::SessionContext& ctx, const VoucherRef& ref, const std::string& tercero) {
  // An empty filter would offer everyone's items.
  if (!payments::hasThirdParty(tercero)) return 0;
  db::Lease c = ctx.company();
  return fillOpenItems(*c, openItemsTable(ctx), sideOf(ref), {.tercero = tercero},
                       VoucherKey{ref.empresa, ref.sucursal, ref.documento, ref.numero});
}

// Hasta is the running total of balances, oldest first, including the item itself, so Hasta −
// Saldo is what older items already took. With balances 100, 80 and 50 and a valor of 150, Hasta
// is 100, 180 and 230, and EstePago becomes 100, 50 and 0.
void distribute(db::Connection& c, const db::Identifier& tabla, double valor) {
  const std::string t = tabla.quoted();
  c.query("UPDATE " + t + " x JOIN (SELECT Id, SUM(Saldo) OVER (ORDER BY FechaDocumento, Id) AS Hasta FROM " + t +
          ") a ON a.Id = x.Id SET x.EstePago = GREATEST(0, LEAST(x.Saldo, :Valor - (a.Hasta - x.Saldo)))")
      .bind("Valor", valor)
      .execute();
}

Choice choose(const common::SessionContext& ctx, const VoucherRef& ref, documents::Modo modo, std::int64_t itemId,
              std::optional<double> estePago) {
  const db::Identifier tabla = openItemsTable(ctx);
  db::Lease c = ctx.company();
  // The item is read by its work-table Id; a rebuilt table may no longer hold it, which is
  // refused.
  auto item = c->query("SELECT Saldo, EstePago FROM " + tabla.quoted() + " WHERE Id = :Id").bind("Id", itemId).optional();
  if (!item) return {refused("El documento escogido ya no está en la cartera pendiente.")};
  double saldo = item->number("Saldo");
  // With no typed value, as on a double-click, the item's full balance is paid.
  double valor = estePago.value_or(saldo);
  if (cents(valor) < 0) return {refused("El valor del abono no puede ser negativo.")};
  if (cents(valor) > cents(saldo))
    return {refused("El valor del abono no puede ser mayor al saldo del documento (" +
                    ui::formatCell(saldo, "$#,##0.00") + ").")};
  // The item's old EstePago is replaced, not added to, so editing an item again doesn't count it
  // twice.
  double suma = sumOf(*c, tabla) - item->number("EstePago") + valor;
  // Outside "Creando" the stored total is the ceiling; a missing header counts as 0, so any
  // positive sum is refused.
  if (modo != documents::Modo::Creando) {
    auto head = voucherHeader(ctx, ref);
    double total = head ? head->number("Total") : 0;
    if (cents(suma) > cents(total))
      return {refused("La suma de los abonos no puede ser mayor al valor del comprobante (" +
                      ui::formatCell(total, "$#,##0.00") + ").")};
  }
  // Written only after every check has passed, so a refusal leaves the table unchanged.
  c->query("UPDATE " + tabla.quoted() + " SET EstePago = :Valor WHERE Id = :Id")
      .bind("Valor", valor)
      .bind("Id", itemId)
      .execute();
  // In "Creando" followSum stores the new sum as the voucher's total, and its outcome is the one
  // returned.
  return {followSum(ctx, ref, modo, suma), suma};
}

documents::Outcome crossVoucher(const common::SessionContext& ctx, const VoucherRef& ref, documents::Modo modo) {
  const db::Identifier tabla = openItemsTable(ctx);
  return documents::inTransaction(ctx, [&](db::Transaction& tx) -> documents::Outcome {
    // lockVoucher locks the header and its third party before any plain read, so the balances that
    // recheck reads include payments other sessions have committed.
    auto head = lockVoucher(tx, ref);
    if (!head) return refused("El comprobante ya no existe.");
    // A voucher is crossed only once.
    if (head->text("Cruzado") == "Si") return refused("Este comprobante ya está cruzado con otros documentos.");
    std::vector<Item> items = chosenItems(tx.connection(), tabla, head->text("Tercero"));
    if (items.empty())
      return refused("No hay valores para cruzar. Reparta el valor del comprobante o escoja los documentos a pagar.");
    std::int64_t suma = 0;
    // Summed in cents, so the comparison with Total and the stored sum carry no accumulated
    // rounding.
    for (const Item& i : items) suma += cents(i.estePago);
    if (modo != documents::Modo::Creando && suma > cents(head->number("Total")))
      return refused("La suma de los abonos no puede ser mayor al valor del comprobante (" +
                     ui::formatCell(head->number("Total"), "$#,##0.00") + ").");
    std::map<DocumentKey, std::int64_t> saldos;
    if (auto why = recheck(tx, sideOf(ref), head->text("Tercero"), items, saldos)) return refused(*why);
    // Crossing rows take the header's Estado, the same column that storeVoucher rewrites on both
    // when the state changes.
    writeRows(tx, ref, head->text("Estado"), items, saldos);
    // In "Creando" Total becomes the crossed sum; otherwise it stays as stored. Observaciones gets
    // a default only when it is empty.
    keyed(tx,
          "UPDATE comprobantes_maestro SET Cruzado = 'Si', Observaciones = IF(Observaciones = '', 'Pagos cartera', "
          "Observaciones), Total = IF(:Creando, :Suma, Total)",
          ref)
        .bind("Creando", modo == documents::Modo::Creando ? 1 : 0)
        .bind("Suma", fromCents(suma))
        .execute();
    auditVoucher(tx, ctx, ref, modo == documents::Modo::Creando ? "CREA" : "EDITA");
    // Refreshed inside the transaction, so the third party's available credit already counts the
    // settled items when the crossing commits.
    refreshCredits(tx, {head->text("Tercero")});
    return {};
  });
}

}  // namespace treasury
