// common/row_statement.h — the INSERT or UPDATE of one row from column names and values: each
// name goes through db::Identifier, each value is bound under its column's name.
//
//   common::RowStatement row("terceros");
//   for (const auto& [column, value] : fields) row.set(column, value);
//   row.insert(tx).execute();
//   row.update(tx, "Id = :IdTercero").bind("IdTercero", id).execute();
//
// A condition's own parameters must not be named like a column of the row.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "db/identifier.h"
#include "db/query.h"
#include "db/transaction.h"
#include "db/value.h"

namespace common {

class RowStatement {
 public:
  explicit RowStatement(std::string_view table);  // throws db::Error for a name that is not plain

  RowStatement& set(std::string_view column, db::Value value);  // throws db::Error, as above
  RowStatement& setToday(std::string_view column);              // the database's CURDATE()

  // The statement with every value bound; the caller binds the condition's parameters.
  db::Query insert(db::Transaction& tx) const;
  db::Query update(db::Transaction& tx, std::string_view condition) const;

  std::string insertSql() const;
  std::string updateSql(std::string_view condition) const;

 private:
  struct Column {
    db::Identifier name;
    std::optional<db::Value> value;  // nullopt: CURDATE()
  };
  std::string placeholder(const Column& column) const;
  db::Query bound(db::Query query) const;

  db::Identifier table_;
  std::vector<Column> columns_;
};

}  // namespace common
