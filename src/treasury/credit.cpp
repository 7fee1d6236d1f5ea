#include "treasury/credit.h"

#include "treasury/open_items.h"

namespace treasury {

bool owedByCustomers(std::string_view documento) { return documento == "RV" || documento == "FV"; }

void lockThirdPartyOf(db::Transaction& tx, const documents::DocumentKey& key) {
  // A plain read: the header is locked after the third party, never before.
  auto head = tx.query("SELECT Tercero FROM documentos_maestro WHERE Empresa = :Empresa AND Sucursal = :Sucursal AND "
                       "Documento = :Documento AND Numero = :Numero")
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
