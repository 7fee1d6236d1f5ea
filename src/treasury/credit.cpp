#include "treasury/credit.h"

#include "treasury/open_items.h"

namespace treasury {

bool owedByCustomers(std::string_view documento) { return documento == "RV" || documento == "FV"; }

void lockThirdPartyOf(db::Transaction& tx, const documents::DocumentKey& key) {
  // A shared lock, not a plain read: a plain read would fix the transaction's snapshot before
  // the locks it waits for. Shared, so that the holder of the third party may still read the
  // header while this waits for it.
  auto head = tx.query("SELECT Tercero FROM documentos_maestro WHERE Empresa = :Empresa AND Sucursal = :Sucursal AND "
                       "Documento = :Documento AND Numero = :Numero LOCK IN SHARE MODE")
                  .bind("Empresa", key.empresa)
                  .bind("Sucursal", key.sucursal)
                  .bind("Documento", key.documento)
                  .bind("Numero", key.numero)
                  .optional();
  if (head) lockCredit(tx, head->text("Tercero"));
}

void lockCreditOfDocument(db::Transaction& tx, const documents::DocumentKey& key) {
  if (owedByCustomers(key.documento)) lockThirdPartyOf(tx, key);
}

void refreshCreditOfDocument(db::Transaction& tx, std::string_view documento, const std::string& tercero) {
  if (owedByCustomers(documento)) refreshCredit(tx, tercero);
}

}  // namespace treasury
