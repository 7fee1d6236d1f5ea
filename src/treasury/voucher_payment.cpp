/*
 * Stores a cash voucher's payment breakdown in one transaction. The voucher and its third party
 * are locked, then payments::registerIn checks the typed amounts against the total and the third
 * party's remaining credit. Only a split that settles writes the amounts and notes; any other
 * split stores only its change. A credit refusal comes back flagged sinCupo so the window can let
 * the user correct the amounts. storeVoucherChange writes the change on a plain connection.
 */
#include "treasury/voucher_payment.h"

#include "documents/document_payment.h"
#include "documents/document_transaction.h"
#include "treasury/voucher_sql.h"
#include "treasury/voucher_store.h"

namespace treasury {

namespace {

void storeAmounts(db::Transaction& tx, const VoucherRef& ref, const payments::Registration& r,
                  const std::string& observaciones) {
  const payments::Amounts& a = r.amounts;
  keyed(tx,
        "UPDATE comprobantes_maestro SET Efectivo = :Efectivo, Credito = :Credito, Cheque = :Cheque, "
        "Tarjeta = :Tarjeta, Consignacion = :Consignacion, Bono = :Bono, Cambio = :Cambio, "
        "ObservacionesFormaPago = :Observaciones",
        ref)
      .bind("Efectivo", a.efectivo)
      .bind("Credito", a.credito)
      .bind("Cheque", a.cheque)
      .bind("Tarjeta", a.tarjeta)
      .bind("Consignacion", a.consignacion)
      .bind("Bono", a.bono)
      .bind("Cambio", r.split.cambio)
      .bind("Observaciones", observaciones)
      .execute();
}

// The message names the voucher's type and number, as "El <nombre> 12 ya no existe.".
documents::Outcome refused(const VoucherRef& ref, const std::string& why) {
  return documents::Outcome::refused(documents::Refusal::Datos, "El " + std::string(voucherType(ref.documento).nombre) +
                                                                    " " + std::to_string(ref.numero) + " " + why);
}

}  // namespace

VoucherPayment registerVoucherPayment(const common::SessionContext& ctx, const VoucherRef& ref,
                                      const payments::Amounts& typed, const std::string& observaciones,
                                      documents::Modo modo) {
  return documents::inTransaction(ctx, [&](db::Transaction& tx) -> VoucherPayment {
    auto head = lockVoucher(tx, ref);
    if (!head) return {refused(ref, "ya no existe.")};
    // A voided voucher's breakdown stays as it is.
    if (head->text("Estado") == "Anulada") return {refused(ref, "está anulado, no se puede modificar")};
    payments::Registration r = payments::registerIn(tx, head->text("Tercero"), documents::paymentAmounts(*head), typed,
                                                    head->number("Total"), payments::Kind::Comprobante);
    // Returned before any write in this transaction, with the split still attached so the window
    // can show it.
    if (r.refusal)
      return {.outcome = documents::Outcome::refused(documents::Refusal::Datos, *r.refusal), .split = r.split,
              .sinCupo = true};
    if (r.split.settles)
      storeAmounts(tx, ref, r, observaciones);
    else
      keyed(tx, "UPDATE comprobantes_maestro SET Cambio = :Cambio", ref).bind("Cambio", r.split.cambio).execute();
    // Audited whether the amounts or only the change were stored.
    auditVoucher(tx, ctx, ref, modo == documents::Modo::Creando ? "CREA" : "EDITA");
    return {{}, r.split};
  });
}

void storeVoucherChange(const common::SessionContext& ctx, const VoucherRef& ref, double cambio) {
  db::Lease c = ctx.company();
  keyed(*c, "UPDATE comprobantes_maestro SET Cambio = :Cambio", ref).bind("Cambio", cambio).execute();
}

}  // namespace treasury
