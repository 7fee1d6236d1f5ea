// documents/numbering.h — a new document's number, claimed so that two sessions never share
// one.
//
//   db::Transaction tx = c.begin();
//   documents::DocumentKey key = documents::claimNumber(tx, ctx.empresa(), ctx.sucursal(), "FV", ctx.usuario());
//   common::audit(tx, ctx, "CREA FACTURA DE VENTA", "FACTURAS DE VENTA", documents::auditKey(key));
//   tx.commit();
#pragma once
#include <string_view>

#include "db/transaction.h"
#include "documents/document_types.h"

namespace documents {

// The lowest number of the company, branch and type left "Iniciada" is reused: it is taken
// by one conditional update, so a second session moves on to the next, and every column of
// its header goes back to its default except Tercero. Otherwise the highest number + 1 (1 for
// the first) is inserted, retried on a duplicate key. Either way the header is stored at once
// as "Registrada" with the user, today's date and the time.
DocumentKey claimNumber(db::Transaction& tx, std::string_view empresa, std::string_view sucursal,
                        std::string_view codigo, std::string_view usuario);

}  // namespace documents
