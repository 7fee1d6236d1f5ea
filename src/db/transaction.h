// db/transaction.h — one business action: every row it writes commits together or not at all.
//
//   db::Transaction tx = ctx.company().begin();   // or lease.begin(): it keeps the lease
//   tx.query("UPDATE productos SET Stock = Stock + :Cantidad WHERE Plu = :Plu")...execute();
//   tx.commit();                     // without it, the destructor rolls back
//
// A transaction begun from a db::Lease holds that lease: the connection goes back to the pool
// only after the transaction has ended, however the two are moved or destroyed.
#pragma once
#include <memory>
#include <string>

#include "db/connection.h"

namespace db {

enum class Access { ReadWrite, ReadOnly };

class Transaction {
public:
  // On a connection the caller owns outright, which must outlive the transaction. Throws
  // db::Error when a transaction is already open on it.
  explicit Transaction(Connection& connection, Access access = Access::ReadWrite);
  ~Transaction();
  Transaction(Transaction&& other) noexcept;
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  Transaction& operator=(Transaction&&) = delete;

  Query query(std::string sql) { return connection_->query(std::move(sql)); }
  Connection& connection() { return *connection_; }
  // Both throw db::Error when the connection was lost on the way: the server rolled back.
  void commit();
  void rollback();

private:
  friend class Lease;
  Transaction(std::shared_ptr<Connection> lent, Access access);
  void finish(std::string_view sql);

  std::shared_ptr<Connection> lent_;  // empty for a connection owned by the caller
  Connection* connection_;
  bool open_ = false;
};

}  // namespace db
