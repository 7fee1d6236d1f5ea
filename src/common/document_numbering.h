// common/document_numbering.h — a new document number in a table of numbered headers, claimed
// so that two sessions never share one. The caller names its table and says what a claimed
// header holds; the reuse of abandoned numbers and the retry on a clash are written here once.
//
//   common::NumberedHeaders t{.label = "EP",
//                             .table = "entradas_maestro",
//                             .scope = "Empresa = :Empresa AND Sucursal = :Sucursal",
//                             .reuse = "Estado = 'Registrada', Usuario = :Usuario",
//                             .insert = "INSERT INTO entradas_maestro (Empresa, Sucursal, Numero, Usuario) "
//                                       "VALUES (:Empresa, :Sucursal, :Numero, :Usuario)"};
//   long long numero = common::claimNumber(tx, t, [&](db::Query& q) { q.bind("Empresa", ...); }, 200);
#pragma once
#include <functional>
#include <string_view>

#include "db/transaction.h"

namespace common {

// SQL pieces of one table, fixed texts of the caller (never data). :Numero is bound here;
// every other parameter by the caller's binder, which is given each statement.
struct NumberedHeaders {
  std::string_view label;   // names the kind in the error when no number is free
  std::string_view table;   // the header table
  std::string_view scope;   // the condition of the numbers that count together
  std::string_view reuse;   // the SET list a reused header gets
  std::string_view insert;  // the INSERT of a new header at :Numero
};

// The lowest number of the scope left "Iniciada" is reused: it is taken by one conditional
// update, so a second session moves on to the next. Otherwise the highest number + 1 (1 for
// the first) is inserted, retried up to `attempts` times on a duplicate key. Throws db::Error
// when no number is free after that.
long long claimNumber(db::Transaction& tx, const NumberedHeaders& headers,
                      const std::function<void(db::Query&)>& bindScope, int attempts);

}  // namespace common
