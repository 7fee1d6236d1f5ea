// treasury/credit.h — the documents' side of the available credit: what customers owe by delivery
// notes and invoices (RV, FV) changes only with the customer's lock taken first (open_items.h).
//
//   treasury::lockCreditOfDocument(tx, key);            // before lockHeader
//   auto head = documents::lockHeader(tx, key);
//   ...
//   treasury::refreshCreditOfDocument(tx, key.documento, head->text("Tercero"));
#pragma once
#include <string>
#include <string_view>

#include "db/transaction.h"
#include "documents/document_types.h"

namespace treasury {

// Whether customers owe by documents of this code.
bool owedByCustomers(std::string_view documento);

// lockCredit for the third party the document names now; nothing when there is no such document.
void lockThirdPartyOf(db::Transaction& tx, const documents::DocumentKey& key);
// lockThirdPartyOf for documents of the codes customers owe by.
void lockCreditOfDocument(db::Transaction& tx, const documents::DocumentKey& key);

// refreshCredit for `tercero` when customers owe by documents of this code.
void refreshCreditOfDocument(db::Transaction& tx, std::string_view documento, const std::string& tercero);

}  // namespace treasury
