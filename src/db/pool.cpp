#include "db/pool.h"

#include "db/identifier.h"

namespace db {

Lease::~Lease() {
  if (connection_) pool_->giveBack(database_, std::move(connection_));
}

Pool::Pool(Settings server, std::size_t idlePerDatabase)
    : server_(std::move(server)), idlePerDatabase_(idlePerDatabase) {}

Lease Pool::borrow(std::string_view database) {
  if (!database.empty()) Identifier::checked(database);
  {
    std::lock_guard lock(mutex_);
    if (auto found = idle_.find(database); found != idle_.end() && !found->second.empty()) {
      auto connection = std::move(found->second.back());
      found->second.pop_back();
      return Lease(*this, std::string(database), std::move(connection));
    }
  }
  Settings settings = server_;
  settings.database = std::string(database);
  return Lease(*this, std::string(database), std::make_unique<Connection>(std::move(settings)));
}

void Pool::giveBack(const std::string& database, std::unique_ptr<Connection> connection) {
  // A connection left inside a transaction or moved to another database is not reused.
  if (connection->inTransaction() || connection->database() != database) return;
  std::lock_guard lock(mutex_);
  auto& idle = idle_[database];
  if (idle.size() < idlePerDatabase_) idle.push_back(std::move(connection));
}

}  // namespace db
