// treasury/bank_movements.h — the movements of one bank account, rebuilt from the cheques and
// deposits that name it by the routine actualiza_bancos, which also rewrites the account's
// Saldo.
//
//   std::string cuenta = treasury::accountText(banco, numero);   // "Bancolombia-12"
//   treasury::rebuildMovements(ctx, cuenta);
//   gMovimientos.setSource(std::make_shared<common::QuerySource>(connect, treasury::kMovimientos, "Id",
//                                                                treasury::movementParams(cuenta)));
#pragma once
#include <string>
#include <string_view>

#include "common/query_source.h"
#include "common/session_context.h"

namespace treasury {

// How cheques, deposits and the bank list name an account: its bank, "-", its number.
std::string accountText(std::string_view banco, std::string_view numero);

// Rebuilds the account's movements and its Saldo, in the routine's own transaction (so never
// inside the caller's). Waits for a rebuild of another session of the same database; throws
// db::Error when that wait times out or the rebuild fails.
void rebuildMovements(const common::SessionContext& ctx, const std::string& cuenta);

// The account's movements as the last rebuild left them, with movementParams(cuenta), in the
// order kOrdenMovimientos.
inline constexpr const char* kMovimientos = "SELECT * FROM movimientos_bancarios WHERE Banco = :Cuenta";
inline constexpr const char* kOrdenMovimientos = "Fecha, Hora, Id";
common::QuerySource::Params movementParams(const std::string& cuenta);

}  // namespace treasury
