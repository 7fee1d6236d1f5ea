#include "db/transaction.h"

namespace db {

Transaction::Transaction(Connection& connection, Access access) : connection_(&connection) {
  connection_->startTransaction(access);
  open_ = true;
}

Transaction::Transaction(std::shared_ptr<Connection> lent, Access access)
    : Transaction(*lent, access) {
  lent_ = std::move(lent);
}

Transaction::Transaction(Transaction&& other) noexcept
    : lent_(std::move(other.lent_)), connection_(other.connection_), open_(other.open_) {
  other.open_ = false;
}

Transaction::~Transaction() {
  if (!open_) return;
  try {
    rollback();
  } catch (const std::exception&) {
    // The connection is gone; the server has rolled back already.
  }
}

void Transaction::commit() { finish("COMMIT"); }

void Transaction::rollback() { finish("ROLLBACK"); }

void Transaction::finish(std::string_view sql) {
  open_ = false;
  // Still inside the transaction while it ends: a lost connection must fail the COMMIT, never
  // be re-opened for it.
  struct Ended {
    Connection& connection;
    ~Ended() { connection.inTransaction_ = false; }
  } ended{*connection_};
  connection_->runText(sql);
}

}  // namespace db
