/*
 * Thin helpers for a bank account. The account text joins the bank and the number with "-". The
 * rebuild calls the stored routine on the company connection. movementParams binds the account
 * text to :Cuenta.
 */
#include "treasury/bank_movements.h"

namespace treasury {

std::string accountText(std::string_view banco, std::string_view numero) {
  return std::string(banco) + "-" + std::string(numero);
}

void rebuildMovements(const common::SessionContext& ctx, const std::string& cuenta) {
  db::Lease c = ctx.company();
  c->query("CALL actualiza_bancos(:varBanco)").bind("varBanco", cuenta).execute();
}

common::QuerySource::Params movementParams(const std::string& cuenta) { return {{"Cuenta", cuenta}}; }

}  // namespace treasury
