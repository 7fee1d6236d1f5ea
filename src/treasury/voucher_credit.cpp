/*
 * Locks the terceros rows of the third parties a voucher action touches, dropping blank, wildcard
 * and repeated values, and later refreshes each one's available credit within the same
 * transaction.
 */
#include "treasury/voucher_credit.h"

#include <algorithm>

#include "documents/payment_split.h"
#include "treasury/open_items.h"

namespace treasury {

std::vector<std::string> lockThirdParties(db::Transaction& tx, std::vector<std::string> terceros) {
  std::erase_if(terceros, [](const std::string& t) { return !payments::hasThirdParty(t); });
  // Sorting makes every caller take these row locks in one order.
  std::sort(terceros.begin(), terceros.end());
  terceros.erase(std::unique(terceros.begin(), terceros.end()), terceros.end());
  for (const std::string& t : terceros)
    tx.query("SELECT Id FROM terceros WHERE NumeroIdentificacion = :Tercero FOR UPDATE").bind("Tercero", t).all();
  return terceros;
}

void refreshCredits(db::Transaction& tx, const std::vector<std::string>& terceros) {
  for (const std::string& t : terceros) refreshCredit(tx, t);
}

}  // namespace treasury
