// documents/document_delete.h — deleting a whole document from its listing. Only what holds
// nothing of its own may go: a document that moved stock, took payments, cheques or deposits,
// was crossed by a return or was posted is refused, and voiding is offered instead.
//
//   documents::Outcome r = documents::deleteDocument(ctx, key);
//   if (!r) return ui::error(*this, r.message);
#pragma once
#include "common/session_context.h"
#include "documents/document_types.h"
#include "documents/outcome.h"

namespace documents {

// Needs the type's edit permission. Removes the header, its lines, its running totals and
// any serial-unit mark still naming it, with the audit row "ELIMINA <NOMBRE>", in one
// transaction; the checks run on the locked header. A voided document keeps only its payment
// columns (voiding reversed its stock), so those do not stop it.
Outcome deleteDocument(const common::SessionContext& ctx, const DocumentKey& key);

}  // namespace documents
