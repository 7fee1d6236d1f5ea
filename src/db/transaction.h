// db/transaction.h — one business action: every row it writes commits together or not at all.
//
//   db::Transaction tx = connection.begin();
//   tx.query("UPDATE productos SET Stock = Stock + :Cantidad WHERE Plu = :Plu")...execute();
//   tx.commit();                     // without it, the destructor rolls back
#pragma once
#include <string>

#include "db/connection.h"

namespace db {

class Transaction {
public:
  explicit Transaction(Connection& connection);
  ~Transaction();
  Transaction(Transaction&& other) noexcept;
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  Transaction& operator=(Transaction&&) = delete;

  Query query(std::string sql) { return connection_->query(std::move(sql)); }
  Connection& connection() { return *connection_; }
  void commit();
  void rollback();

private:
  Connection* connection_;
  bool open_ = true;
};

}  // namespace db
