/*
 * Builds statements scoped to one voucher by appending its four-column key as the WHERE clause,
 * with the tail passed as `after`, and writes the voucher's audit row.
 */
#include "treasury/voucher_sql.h"

#include "common/audit.h"
#include "common/text_case.h"

namespace treasury {

db::Query keyed(db::Connection& c, const std::string& sql, const VoucherRef& ref, const char* after) {
  // Because the key is appended, `sql` must not carry its own WHERE; extra conditions go in
  // `after`, starting with AND, followed by any ORDER BY or lock clause.
  db::Query q = c.query(sql + " WHERE Empresa = :Empresa AND Sucursal = :Sucursal AND Documento = :Documento AND "
                              "Numero = :Numero" + after);
  q.bind("Empresa", ref.empresa).bind("Sucursal", ref.sucursal).bind("Documento", ref.documento);
  q.bind("Numero", ref.numero);
  return q;
}

db::Query keyed(db::Transaction& tx, const std::string& sql, const VoucherRef& ref, const char* after) {
  return keyed(tx.connection(), sql, ref, after);
}

void auditVoucher(db::Transaction& tx, const common::SessionContext& ctx, const VoucherRef& ref,
                  const std::string& verbo) {
  const VoucherType& t = voucherType(ref.documento);
  common::audit(tx, ctx, verbo + " " + common::upperCase(t.nombre), common::upperCase(t.nombres), ref.audited());
}

}  // namespace treasury
