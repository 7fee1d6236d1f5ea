// treasury/voucher_sql.h — statements on one voucher's rows (its header, crossing rows,
// cheques and deposits) selected by its key, and its audit row.
//
//   treasury::keyed(tx, "UPDATE comprobantes_maestro SET Cruzado = 'Si'", ref).execute();
#pragma once
#include <string>

#include "common/session_context.h"
#include "db/transaction.h"
#include "treasury/voucher_types.h"

namespace treasury {

// sql + " WHERE <the key>" + after, with the key bound.
db::Query keyed(db::Connection& c, const std::string& sql, const VoucherRef& ref, const char* after = "");
db::Query keyed(db::Transaction& tx, const std::string& sql, const VoucherRef& ref, const char* after = "");

// verbo + " " + the singular name in capitals ("CREA COMPROBANTE DE INGRESO"), in the module of
// the plural name, about "<Empresa>-<Sucursal>-<Documento>-<Numero>".
void auditVoucher(db::Transaction& tx, const common::SessionContext& ctx, const VoucherRef& ref,
                  const std::string& verbo);

}  // namespace treasury
