// treasury/voucher_credit.h — the third parties a voucher action touches: locked first, in one
// order, and their available credit refreshed before the action commits.
//
//   auto terceros = treasury::lockThirdParties(tx, {antes, despues});
//   ...                                      // the voucher's own writes
//   treasury::refreshCredits(tx, terceros);
#pragma once
#include <string>
#include <vector>

#include "db/transaction.h"

namespace treasury {

// Sorted, without repeats and without "" or "*"; their terceros rows locked in that order.
std::vector<std::string> lockThirdParties(db::Transaction& tx, std::vector<std::string> terceros);

void refreshCredits(db::Transaction& tx, const std::vector<std::string>& terceros);

}  // namespace treasury
