// demo/bulk_insert.h — many rows into one table with multi-row INSERT statements, every value
// bound. Rows go in groups so that a statement stays small enough to bind quickly.
//
//   demo::BulkInsert codes(tx, "productos_codigos", {"Plu", "Codigo", "Unico"});
//   codes.add({plu, codigo, 1});
//   codes.finish();                  // sends what is left; the caller commits tx
#pragma once
#include <string>
#include <vector>

#include "db/transaction.h"
#include "db/value.h"

namespace demo {

class BulkInsert {
public:
  // `table` and `columns` are names of the program's own (columns may be quoted already).
  BulkInsert(db::Transaction& tx, std::string table, std::vector<std::string> columns);

  // Throws std::invalid_argument when the row has not one value per column.
  void add(std::vector<db::Value> row);
  void finish();
  std::size_t rows() const { return added_; }

private:
  void send();
  std::string statement(std::size_t rowCount) const;

  db::Transaction& tx_;
  std::string table_;
  std::vector<std::string> columns_;
  std::size_t rowsPerStatement_;
  std::string fullStatement_;
  std::vector<std::vector<db::Value>> pending_;
  std::size_t added_ = 0;
};

}  // namespace demo
