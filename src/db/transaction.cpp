#include "db/transaction.h"

namespace db {

Transaction::Transaction(Connection& connection) : connection_(&connection) {
  connection_->runText("START TRANSACTION");
  connection_->inTransaction_ = true;
}

Transaction::Transaction(Transaction&& other) noexcept
    : connection_(other.connection_), open_(other.open_) {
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

void Transaction::commit() {
  open_ = false;
  connection_->inTransaction_ = false;
  connection_->runText("COMMIT");
}

void Transaction::rollback() {
  open_ = false;
  connection_->inTransaction_ = false;
  connection_->runText("ROLLBACK");
}

}  // namespace db
