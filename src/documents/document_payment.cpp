/*
 * Registers a sales document's payment amounts in one transaction. It locks the third party's
 * credit and the header row, and refuses a missing or voided document. Then payments::registerIn
 * checks the typed amounts against those already on the header and the document total. An accepted
 * split is written to the header with its change and notes, then the credit is refreshed and the
 * audit row written. paymentAmounts reads the header's six payment columns and supplies the
 * earlier amounts to that check.
 */
#include "documents/document_payment.h"

#include "documents/document_transaction.h"
#include "treasury/credit.h"

namespace documents {

payments::Amounts paymentAmounts(const db::Row& head) {
  return {.efectivo = head.number("Efectivo"),
          .credito = head.number("Credito"),
          .cheque = head.number("Cheque"),
          .tarjeta = head.number("Tarjeta"),
          .consignacion = head.number("Consignacion"),
          .bono = head.number("Bono")};
}

namespace {

// Overwrites the six amounts, the change and the notes of the one header matching all four key
// parts.
void storePayment(db::Transaction& tx, const DocumentKey& key, const payments::Registration& r,
                  const std::string& observaciones) {
  const payments::Amounts& a = r.amounts;
  tx.query("UPDATE documentos_maestro SET Efectivo = :Efectivo, Credito = :Credito, Cheque = :Cheque, "
           "Tarjeta = :Tarjeta, Consignacion = :Consignacion, Bono = :Bono, Cambio = :Cambio, "
           "ObservacionesFormaPago = :Observaciones WHERE Empresa = :Empresa AND Sucursal = :Sucursal AND "
           "Documento = :Documento AND Numero = :Numero")
      .bind("Efectivo", a.efectivo)
      .bind("Credito", a.credito)
      .bind("Cheque", a.cheque)
      .bind("Tarjeta", a.tarjeta)
      .bind("Consignacion", a.consignacion)
      .bind("Bono", a.bono)
      .bind("Cambio", r.split.cambio)
      .bind("Observaciones", observaciones)
      .bind("Empresa", key.empresa)
      .bind("Sucursal", key.sucursal)
      .bind("Documento", key.documento)
      .bind("Numero", key.numero)
      .execute();
}

}  // namespace

PaymentRegistration registerPayment(const common::SessionContext& ctx, const DocumentKey& key,
                                    const payments::Amounts& typed, const std::string& observaciones, Modo modo) {
  return inTransaction(ctx, [&](db::Transaction& tx) -> PaymentRegistration {
    // The credit and the header are locked before anything is read, so the check and the write
    // inside this transaction see the same values.
    treasury::lockCreditOfDocument(tx, key);
    auto head = lockHeader(tx, key);
    if (!head) return {missing(key)};
    if (head->text("Estado") == "Anulada") return {voided(key)};
    // What the header holds is what its earlier registrations took from the credit.
    payments::Registration r = payments::registerIn(tx, head->text("Tercero"), paymentAmounts(*head), typed,
                                                    head->number("Total"), payments::Kind::Documento);
    // A refusal returns before storePayment with sinCupo set and the split attached, so the caller
    // can show what is missing.
    if (r.refusal)
      return {.outcome = Outcome::refused(Refusal::Datos, *r.refusal), .split = r.split, .sinCupo = true};
    storePayment(tx, key, r, observaciones);
    // The relative update above answered the credit check; what is owed now decides the rest.
    treasury::refreshCreditOfDocument(tx, key.documento, head->text("Tercero"));
    auditHeader(tx, ctx, key, modo);
    return {{}, r.split};
  });
}

}  // namespace documents
