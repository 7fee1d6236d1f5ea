/*
 * Creates, edits, saves, leaves and deletes cash vouchers, each in its own transaction. Editing,
 * saving, leaving and deleting start with lockVoucher, which locks the header and then the third
 * parties before any plain read. Every action that can change what a third party owes ends by
 * refreshing that third party's available credit. A crossed voucher keeps its total, date and
 * third party. Deletion is refused once the voucher has effects, and the message points the user
 * to voiding instead.
 */
#include "treasury/voucher_store.h"

#include <cmath>

#include "common/document_numbering.h"
#include "documents/document_payment.h"
#include "documents/document_transaction.h"
#include "documents/payment_split.h"
#include "treasury/voucher_credit.h"
#include "treasury/voucher_sql.h"

namespace treasury {

namespace {

std::int64_t cents(double value) { return std::llround(value * 100); }

// Any crossing row counts, whatever its Estado.
bool crossed(db::Transaction& tx, const VoucherRef& ref) {
  return keyed(tx, "SELECT Id FROM comprobantes_detalle_cartera", ref).all().size() > 0;
}

// What a crossed voucher may no longer change.
bool touchesCrossing(const db::Row& head, const VoucherChange& c) {
  // Total is compared in cents; a change that only restates stored values doesn't count as
  // touching the crossing.
  return (c.total && cents(*c.total) != cents(head.number("Total"))) ||
         (c.fecha && *c.fecha != head.text("Fecha")) || (c.tercero && *c.tercero != head.text("Tercero"));
}

void update(db::Transaction& tx, const VoucherRef& ref, const db::Row& head, const VoucherChange& c) {
  std::string naturaleza = head.text("Naturaleza");
  // The nature follows a new concept only when natureOf knows it for this voucher type; otherwise
  // the stored one stays.
  if (c.concepto)
    if (auto n = natureOf(ref.documento, *c.concepto)) naturaleza = *n;
  keyed(tx,
        "UPDATE comprobantes_maestro SET Fecha = :Fecha, Concepto = :Concepto, Naturaleza = :Naturaleza, "
        "Total = :Total, Observaciones = :Observaciones, Tercero = :Tercero, Estado = :Estado",
        ref)
      .bind("Fecha", c.fecha ? (c.fecha->empty() ? db::Value() : db::Value(*c.fecha)) : head["Fecha"])
      .bind("Concepto", c.concepto.value_or(head.text("Concepto")))
      .bind("Naturaleza", naturaleza)
      .bind("Total", c.total.value_or(head.number("Total")))
      .bind("Observaciones", c.observaciones.value_or(head.text("Observaciones")))
      .bind("Tercero", c.tercero.value_or(head.text("Tercero")))
      .bind("Estado", c.estado.value_or(head.text("Estado")))
      .execute();
  // Crossing rows carry the header's state, so voiding or restoring rewrites them as well.
  if (c.estado)
    keyed(tx, "UPDATE comprobantes_detalle_cartera SET Estado = :Estado", ref).bind("Estado", *c.estado).execute();
}

documents::Outcome gone(const VoucherRef& ref) {
  return documents::Outcome::refused(documents::Refusal::Datos, "No existe el " +
                                                                    std::string(voucherType(ref.documento).nombre) +
                                                                    " " + std::to_string(ref.numero));
}

}  // namespace

VoucherRef createVoucher(const common::SessionContext& ctx, std::string_view codigo) {
  const VoucherType& tipo = voucherType(codigo);
  const common::NumberedHeaders headers{
      .label = tipo.codigo,
      .table = "comprobantes_maestro",
      .scope = "Empresa = :Empresa AND Sucursal = :Sucursal AND Documento = :Documento",
      .reuse = "Estado = 'Registrada', Concepto = 'Seleccione', Usuario = :Usuario, Fecha = CURDATE(), "
               "Hora = CURTIME()",
      .insert = "INSERT INTO comprobantes_maestro (Estado, Empresa, Sucursal, Documento, Numero, Usuario, "
                "Concepto, Fecha, Hora) VALUES ('Registrada', :Empresa, :Sucursal, :Documento, :Numero, :Usuario, "
                "'Seleccione', CURDATE(), CURTIME())"};
  // Numero 0 is replaced by the number claimed inside the transaction.
  VoucherRef ref{ctx.empresa(), ctx.sucursal(), std::string(tipo.codigo), 0};
  return documents::inTransaction(ctx, [&](db::Transaction& tx) {
    VoucherRef claimed = ref;
    // claimNumber gets the SQL both for reusing a header and for inserting one, the key and user
    // binder, and the number of attempts from the document rules.
    claimed.numero = common::claimNumber(
        tx, headers,
        [&](db::Query& q) {
          q.bind("Empresa", ref.empresa).bind("Sucursal", ref.sucursal).bind("Documento", ref.documento);
          q.bind("Usuario", ctx.usuario());
        },
        documents::rulesOptions().numberAttempts);
    return claimed;
  });
}

std::optional<db::Row> voucherHeader(const common::SessionContext& ctx, const VoucherRef& ref) {
  db::Lease c = ctx.company();
  return keyed(*c, "SELECT * FROM comprobantes_maestro", ref).optional();
}

db::Table voucherCrossings(db::Connection& c, const VoucherRef& ref) {
  return keyed(c, "SELECT * FROM comprobantes_detalle_cartera", ref, " ORDER BY Id ASC").table();
}

namespace {

// The third parties of the documents the voucher crossed, read under shared locks so that no
// snapshot is taken before they are locked.
std::vector<db::Row> crossedThirdParties(db::Transaction& tx, const VoucherRef& ref) {
  return tx
      .query("SELECT DISTINCT d.Tercero FROM comprobantes_detalle_cartera c JOIN documentos_maestro d ON "
             "d.Empresa = c.Empresa AND d.Sucursal = c.Sucursal AND d.Documento = c.TipoDocumentoCruce AND "
             "d.Numero = c.NumeroDocumentoCruce WHERE c.Empresa = :Empresa AND c.Sucursal = :Sucursal AND "
             "c.Documento = :Documento AND c.Numero = :Numero LOCK IN SHARE MODE")
      .bind("Empresa", ref.empresa)
      .bind("Sucursal", ref.sucursal)
      .bind("Documento", ref.documento)
      .bind("Numero", ref.numero)
      .all();
}

}  // namespace

// Locking reads only, until the third parties are locked: the transaction's first plain read
// comes after, so it sees whatever changed what they owe before.
std::optional<db::Row> lockVoucher(db::Transaction& tx, const VoucherRef& ref, const std::string& otro) {
  // The header is locked first, with a locking read, before anything else is read.
  auto head = keyed(tx, "SELECT * FROM comprobantes_maestro", ref, " FOR UPDATE").optional();
  // otro adds a second third party, such as the new one when the tercero changes; lockThirdParties
  // drops it when it is blank.
  if (head) lockThirdParties(tx, {head->text("Tercero"), otro});
  return head;
}

documents::Outcome storeVoucher(const common::SessionContext& ctx, const VoucherRef& ref, const VoucherChange& change,
                                documents::Modo modo) {
  return documents::inTransaction(ctx, [&](db::Transaction& tx) -> documents::Outcome {
    auto head = lockVoucher(tx, ref, change.tercero.value_or(""));
    if (!head) return gone(ref);
    // When the tercero changes, both the old and the new third party owe differently afterwards.
    std::vector<std::string> terceros{head->text("Tercero"), change.tercero.value_or("")};
    // Voiding or restoring changes what the crossed documents' third parties owe now, whoever
    // they are since the crossing.
    if (change.estado)
      for (const db::Row& r : crossedThirdParties(tx, ref)) terceros.push_back(r.text("Tercero"));
    // Sorted again with the crossed documents' third parties added, so every one is locked before
    // the first plain read, which happens in crossed().
    terceros = lockThirdParties(tx, std::move(terceros));
    // Checked only after every lock. A crossed voucher is refused only when the change would move
    // its total, date or third party.
    if (touchesCrossing(*head, change) && crossed(tx, ref))
      return documents::Outcome::refused(documents::Refusal::Datos,
                                         "Este comprobante ya está cruzado con otros documentos y no se puede editar");
    update(tx, ref, *head, change);
    auditVoucher(tx, ctx, ref, modo == documents::Modo::Creando ? "CREA" : "EDITA");
    // Remarks and date change nothing the third party owes.
    if (change.total || change.concepto || change.estado || change.tercero) refreshCredits(tx, terceros);
    return {};
  });
}

documents::Outcome saveVoucher(const common::SessionContext& ctx, const VoucherRef& ref, documents::Modo modo) {
  return documents::inTransaction(ctx, [&](db::Transaction& tx) -> documents::Outcome {
    auto head = lockVoucher(tx, ref);
    if (!head) return gone(ref);
    if (head->text("Concepto").empty() || head->text("Concepto") == "Seleccione")
      return documents::Outcome::refused(documents::Refusal::Datos, "Seleccione el concepto");
    // A voucher saved with no breakdown is taken as paid entirely in cash.
    if (documents::paymentAmounts(*head).empty())
      keyed(tx, "UPDATE comprobantes_maestro SET Efectivo = Total", ref).execute();
    auditVoucher(tx, ctx, ref, modo == documents::Modo::Creando ? "CREA" : "EDITA");
    return {};
  });
}

void leaveVoucher(const common::SessionContext& ctx, const VoucherRef& ref) {
  documents::inTransaction(ctx, [&](db::Transaction& tx) {
    auto head = lockVoucher(tx, ref);
    // Only a voucher under 1.00 with neither the Cruzado flag nor any crossing row goes back to
    // "Iniciada".
    if (!head || cents(head->number("Total")) >= 100 || head->text("Cruzado") == "Si" || crossed(tx, ref)) return 0;
    keyed(tx, "UPDATE comprobantes_maestro SET Estado = 'Iniciada'", ref).execute();
    // Returning to "Iniciada" changes what the third party owes, so its credit is recomputed.
    refreshCredits(tx, lockThirdParties(tx, {head->text("Tercero")}));
    return 0;
  });
}

namespace {

// Why a voucher may not be deleted any more, "" when it may.
std::string effects(db::Transaction& tx, const VoucherRef& ref, const db::Row& head) {
  if (head.integer("Contabilizado") != 0) return "está contabilizado";
  // Only crossing rows still "Registrada" block deletion; rows carrying another state, as after
  // voiding, don't.
  if (!keyed(tx, "SELECT Id FROM comprobantes_detalle_cartera", ref, " AND Estado = 'Registrada' LIMIT 1")
           .all()
           .empty())
    return "tiene documentos cruzados";
  // Cheques and deposits point at the voucher through TipoDocumentoCruce and NumeroDocumentoCruce
  // rather than Documento and Numero.
  for (const char* tabla : {"cheques", "consignaciones"}) {
    auto q = tx.query(std::string("SELECT Id FROM ") + tabla +
                      " WHERE Empresa = :Empresa AND Sucursal = :Sucursal AND TipoDocumentoCruce = :Documento AND "
                      "NumeroDocumentoCruce = :Numero LIMIT 1");
    q.bind("Empresa", ref.empresa).bind("Sucursal", ref.sucursal).bind("Documento", ref.documento);
    if (!q.bind("Numero", ref.numero).all().empty()) return "tiene cheques o consignaciones relacionados";
  }
  return {};
}

}  // namespace

documents::Outcome deleteVoucher(const common::SessionContext& ctx, const VoucherRef& ref) {
  return documents::inTransaction(ctx, [&](db::Transaction& tx) -> documents::Outcome {
    auto head = lockVoucher(tx, ref);
    if (!head) return gone(ref);
    std::string nombre(voucherType(ref.documento).nombre);
    if (std::string why = effects(tx, ref, *head); !why.empty())
      return documents::Outcome::refused(documents::Refusal::Datos,
                                         "No se puede eliminar el " + nombre + " " + std::to_string(ref.numero) +
                                             " porque " + why + ". Anúlelo desde el editor para que deje de tener "
                                                                "efecto.");
    // Audited in the same transaction as the delete, so either both happen or neither does.
    auditVoucher(tx, ctx, ref, "ELIMINA");
    // Crossing rows go before their header.
    keyed(tx, "DELETE FROM comprobantes_detalle_cartera", ref).execute();
    keyed(tx, "DELETE FROM comprobantes_maestro", ref).execute();
    // The third party's credit is recomputed once the voucher's rows are gone.
    refreshCredits(tx, lockThirdParties(tx, {head->text("Tercero")}));
    return {};
  });
}

}  // namespace treasury
