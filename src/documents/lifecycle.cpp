/*
 * Carries out the whole-document actions. Each public function opens one transaction through
 * inTransaction and hands it to a helper, which locks the header with lockHeader, checks the
 * document's state, updates documentos_maestro and records an audit row with auditHeader. Every
 * header statement here appends kWhereKey and binds it with bindKey, so the two must name the same
 * four parameters. storeHeader builds its UPDATE from only the columns a HeaderChange sets,
 * walking them twice in one fixed order: first to write the SET list, then to bind the values. A
 * refusal returns before any row is written.
 */
#include "documents/lifecycle.h"

#include <cctype>
#include <vector>

#include "common/amount_in_words.h"
#include "common/text_case.h"
#include "documents/document_transaction.h"
#include "documents/lines.h"
#include "documents/numbering.h"
#include "documents/payment_forms.h"
#include "treasury/credit.h"
#include "treasury/open_items.h"

namespace documents {

namespace {

// Binds the four key parameters that kWhereKey names and returns the same query, so the call can
// chain into execute, optional or one.
db::Query& bindKey(db::Query& q, const DocumentKey& key) {
  return q.bind("Empresa", key.empresa)
      .bind("Sucursal", key.sucursal)
      .bind("Documento", key.documento)
      .bind("Numero", key.numero);
}

// Starts with a space so it can be appended straight after a table name or a SET list.
constexpr const char* kWhereKey =
    " WHERE Empresa = :Empresa AND Sucursal = :Sucursal AND Documento = :Documento AND Numero = :Numero";

// Accepts only the yyyy-mm-dd shape: ten characters, dashes at positions 4 and 7, digits
// elsewhere, a month from 1 to 12 and a day from 1 to 31. The digit check runs first, so stoi only
// ever sees two digits.
bool isDate(const std::string& text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  int month = std::stoi(text.substr(5, 2)), day = std::stoi(text.substr(8, 2));
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// Calls f(column, value) for every column the change sets.
template <class F>
void eachChange(const HeaderChange& c, F f) {
  // Both lambdas skip an unset optional, so f is called only for the columns the change carries,
  // always in the order listed below.
  auto text = [&](const char* column, const std::optional<std::string>& v) {
    if (v) f(column, db::Value(*v));
  };
  auto amount = [&](const char* column, const std::optional<double>& v) {
    if (v) f(column, db::Value(*v));
  };
  text("Tercero", c.tercero);
  text("Vendedor", c.vendedor);
  text("Observaciones", c.observaciones);
  text("FacturaProveedor", c.facturaProveedor);
  text("Fecha", c.fecha);
  text("Vencimiento", c.vencimiento);
  amount("ReteFuente", c.reteFuente);
  amount("ReteIca", c.reteIca);
  amount("ReteIva", c.reteIva);
  amount("ReteCree", c.reteCree);
}

// True when nothing but the observations is set, which includes an empty change; this is all a
// voided document still accepts.
bool onlyObservations(const HeaderChange& c) {
  return !c.tercero && !c.vendedor && !c.facturaProveedor && !c.fecha && !c.vencimiento && !c.reteFuente &&
         !c.reteIca && !c.reteIva && !c.reteCree;
}

// A supplier invoice number of "0" is the column's default: none was typed.
bool hasSupplierInvoice(const db::Row& head) {
  // The number is trimmed first, so blanks alone count as no number.
  std::string numero = common::trimmed(head.text("FacturaProveedor"));
  return !numero.empty() && numero != "0";
}

Outcome storeHeaderIn(db::Transaction& tx, const common::SessionContext& ctx, const DocumentKey& key,
                      const HeaderChange& change, Modo modo) {
  // Another third party takes over what the document is owed: both customers' credit follows.
  bool cambiaTercero = change.tercero && treasury::owedByCustomers(key.documento);
  // Applies only when a tercero is set and the document type is owed by customers; both credit
  // rows are locked before the header.
  if (cambiaTercero) {
    treasury::lockCreditOfDocument(tx, key);
    treasury::lockCredit(tx, *change.tercero);
  }
  auto head = lockHeader(tx, key);
  if (!head) return missing(key);
  if (head->text("Estado") == "Anulada" && !onlyObservations(change)) return voided(key);
  // Both dates are checked before any write, so one bad due date refuses the whole change.
  for (const auto& fecha : {change.fecha, change.vencimiento})
    if (fecha && !isDate(*fecha)) return Outcome::refused(Refusal::Datos, "La fecha " + *fecha + " no es válida");
  std::string set;
  eachChange(change, [&](const char* column, const db::Value&) {
    set += std::string(set.empty() ? "" : ", ") + column + " = :" + column;
  });
  // An empty change writes nothing, recomputes nothing and leaves no audit row.
  if (set.empty()) return {};
  // For example, a change that sets only tercero and reteIca gives "SET Tercero = :Tercero,
  // ReteIca = :ReteIca"; the second walk then binds exactly those two names.
  db::Query q = tx.query("UPDATE documentos_maestro SET " + set + kWhereKey);
  eachChange(change, [&](const char* column, const db::Value& value) { q.bind(column, value); });
  bindKey(q, key).execute();
  // Retentions feed the totals, so totalize runs in the same transaction after the update.
  if (change.reteFuente || change.reteIca || change.reteIva || change.reteCree) totalize(tx, key);
  // head was read before the update, so its Tercero still holds the old third party; credit is
  // refreshed for both only when the value actually changed.
  if (cambiaTercero && head->text("Tercero") != *change.tercero) {
    treasury::refreshCredit(tx, head->text("Tercero"));
    treasury::refreshCredit(tx, *change.tercero);
  }
  auditHeader(tx, ctx, key, modo);
  return {};
}

Outcome saveIn(db::Transaction& tx, const common::SessionContext& ctx, const DocumentKey& key, Modo modo) {
  auto head = lockHeader(tx, key);
  if (!head) return missing(key);
  double total = head->number("Total");
  // A purchase invoice with a positive total must carry a supplier invoice number; a zero total
  // skips the check.
  if (key.documento == "FC" && total > 0 && !hasSupplierInvoice(*head))
    return Outcome::refused(Refusal::Datos, "El número de factura de proveedor es obligatoria");
  std::string sql = "UPDATE documentos_maestro SET Letras = :Letras";
  // An RV or FV with no payment held is recorded as paid in full in cash, and an RC or FC as fully
  // on credit; every other type stores only Letras.
  if ((key.documento == "RV" || key.documento == "FV") && !holdsPayment(*head)) sql += ", Efectivo = :Total";
  if (key.documento == "RC" || key.documento == "FC") sql += ", Credito = :Total";
  db::Query q = tx.query(sql + kWhereKey);
  q.bind("Letras", common::letras(total)).bind("Total", total);
  bindKey(q, key).execute();
  auditHeader(tx, ctx, key, modo);
  return {};
}

}  // namespace

// Claims the next number for the session's company, branch and user, then audits it as a creation
// in the same transaction.
DocumentKey create(const common::SessionContext& ctx, std::string_view codigo) {
  const DocumentType& tipo = documentType(codigo);
  return inTransaction(ctx, [&](db::Transaction& tx) {
    DocumentKey key = claimNumber(tx, ctx.empresa(), ctx.sucursal(), tipo.codigo, ctx.usuario());
    auditHeader(tx, ctx, key, Modo::Creando);
    return key;
  });
}

std::optional<db::Row> header(const common::SessionContext& ctx, const DocumentKey& key) {
  db::Lease c = ctx.company();
  // Reads through a leased company connection, without FOR UPDATE and outside any transaction.
  db::Query q = c->query(std::string("SELECT * FROM documentos_maestro") + kWhereKey);
  return bindKey(q, key).optional();
}

Outcome storeHeader(const common::SessionContext& ctx, const DocumentKey& key, const HeaderChange& change,
                    Modo modo) {
  return inTransaction(ctx, [&](db::Transaction& tx) { return storeHeaderIn(tx, ctx, key, change, modo); });
}

void reopen(const common::SessionContext& ctx, const DocumentKey& key) {
  inTransaction(ctx, [&](db::Transaction& tx) {
    // The extra Estado condition leaves the row untouched unless it is still Iniciada; an
    // affected-row count of exactly 1 decides whether an audit row is written.
    db::Query q = tx.query(std::string("UPDATE documentos_maestro SET Estado = 'Registrada'") + kWhereKey +
                           " AND Estado = 'Iniciada'");
    bool reopened = bindKey(q, key).execute() == 1;
    if (reopened) auditHeader(tx, ctx, key, Modo::Editando);
    return reopened;
  });
}

Outcome save(const common::SessionContext& ctx, const DocumentKey& key, Modo modo) {
  return inTransaction(ctx, [&](db::Transaction& tx) { return saveIn(tx, ctx, key, modo); });
}

bool leave(const common::SessionContext& ctx, const DocumentKey& key, Modo modo) {
  return inTransaction(ctx, [&](db::Transaction& tx) {
    auto head = lockHeader(tx, key);
    // A missing header, or one already Iniciada, returns false and writes nothing.
    if (!head || head->text("Estado") == "Iniciada") return false;
    db::Query lines = tx.query(std::string("SELECT COUNT(*) FROM documentos_detalle") + kWhereKey);
    // Any line at all keeps the document Registrada.
    if (bindKey(lines, key).one()[0].integer() > 0) return false;
    // registerAgain in lines.cpp turns the document back to Registrada as soon as a line is added.
    db::Query q = tx.query(std::string("UPDATE documentos_maestro SET Estado = 'Iniciada'") + kWhereKey);
    bindKey(q, key).execute();
    auditHeader(tx, ctx, key, modo);
    return true;
  });
}

}  // namespace documents
