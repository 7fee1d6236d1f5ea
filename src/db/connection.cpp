#include "db/connection.h"

#include <errmsg.h>
#include <mysqld_error.h>
#include <strings.h>

#include <fmt/format.h>

#include <mutex>

#include "db/connection_impl.h"
#include "db/error.h"
#include "db/identifier.h"
#include "db/transaction.h"

namespace db {

namespace {

// The system's statements select columns they do not group by.
constexpr const char* kSessionSetup =
    "SET SESSION sql_mode = 'STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO,"
    "NO_AUTO_CREATE_USER,NO_ENGINE_SUBSTITUTION'";
constexpr std::size_t kCachedStatements = 256;

std::once_flag libraryReady;

const Value& parameter(const std::vector<std::pair<std::string, Value>>& params,
                       const std::string& name, const std::string& sql) {
  for (const auto& [n, v] : params)
    if (strcasecmp(n.c_str(), name.c_str()) == 0) return v;
  throw Error("Parameter :" + name + " was not given a value in: " + statementHead(sql));
}

}  // namespace

// MariaDB's notice, sent before it closes a connection idle past wait_timeout.
constexpr unsigned kIdleTimeout = 4031;

bool isConnectionLost(unsigned code) {
  return code == CR_SERVER_GONE_ERROR || code == CR_SERVER_LOST || code == ER_CONNECTION_KILLED ||
         code == ER_SERVER_SHUTDOWN || code == kIdleTimeout;
}

void Connection::Impl::open() {
  std::call_once(libraryReady, [] { mysql_library_init(0, nullptr, nullptr); });
  mysql = mysql_init(nullptr);
  if (!mysql) throw Error("Out of memory opening a MySQL connection");
  mysql_options(mysql, MYSQL_SET_CHARSET_NAME, "utf8mb4");
  mysql_options(mysql, MYSQL_INIT_COMMAND, kSessionSetup);
  unsigned timeout = 10;
  mysql_options(mysql, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
  const char* database = settings.database.empty() ? nullptr : settings.database.c_str();
  if (!mysql_real_connect(mysql, settings.host.c_str(), settings.user.c_str(),
                          settings.password.c_str(), database, settings.port, nullptr,
                          CLIENT_MULTI_RESULTS)) {
    Error error("Cannot connect to MySQL at " + settings.host + ":" +
                    std::to_string(settings.port) + " as " + settings.user + ": " +
                    mysql_error(mysql),
                mysql_errno(mysql));
    close();
    throw error;
  }
  lost = false;
}

void Connection::Impl::close() {
  statements.clear();
  if (mysql) mysql_close(mysql);
  mysql = nullptr;
}

void Connection::Impl::reopenIfLost(bool inTransaction) {
  if (mysql && !lost) return;
  if (inTransaction)
    throw Error("The connection to MySQL was lost during a transaction, which the server rolls back; "
                "start the action again", CR_SERVER_LOST);
  close();
  try {
    open();
  } catch (const Error& e) {
    throw Error(std::string("The connection to MySQL was lost and could not be re-opened. ") + e.what(),
                e.code());
  }
}

void Connection::Impl::fail(std::string_view shown) const {
  throw Error(std::string(mysql_error(mysql)) + " (in: " + statementHead(shown) + ")",
              mysql_errno(mysql));
}

Prepared& Connection::Impl::prepare(const std::string& sql, std::string_view shown) {
  if (auto found = statements.find(sql); found != statements.end()) return *found->second;
  if (statements.size() >= kCachedStatements) statements.clear();
  auto prepared = std::make_unique<Prepared>();
  PositionalSql positional = toPositional(sql);
  prepared->names = std::move(positional.names);
  prepared->stmt = mysql_stmt_init(mysql);
  if (!prepared->stmt) fail(shown);
  if (mysql_stmt_prepare(prepared->stmt, positional.sql.data(), positional.sql.size()))
    throw Error(std::string(mysql_stmt_error(prepared->stmt)) + " (in: " + statementHead(shown) + ")",
                mysql_stmt_errno(prepared->stmt));
  my_bool updateMaxLength = 1;
  mysql_stmt_attr_set(prepared->stmt, STMT_ATTR_UPDATE_MAX_LENGTH, &updateMaxLength);
  return *statements.emplace(sql, std::move(prepared)).first->second;
}

Connection::Connection(Settings settings) : impl_(std::make_unique<Impl>()) {
  impl_->settings = std::move(settings);
  impl_->open();
}

Connection::~Connection() { impl_->close(); }

// Every use of the handle goes through here: a lost connection is re-opened first, and a loss
// seen now is remembered for the next use and for the pool.
template <class Step> auto Connection::exchange(Step&& step) {
  impl_->reopenIfLost(inTransaction_);
  try {
    return step();
  } catch (const Error& e) {
    if (isConnectionLost(e.code())) impl_->lost = true;
    throw;
  }
}

namespace {

// The server's limit for this one statement; the statement's own text cannot lift it.
std::string withTimeLimit(const std::string& sql, std::chrono::milliseconds limit) {
  if (limit.count() <= 0) return sql;
  return fmt::format("SET STATEMENT max_statement_time={:.3f} FOR {}", limit.count() / 1000.0, sql);
}

std::string seconds(std::chrono::milliseconds limit) { return fmt::format("{:g} s", limit.count() / 1000.0); }

}  // namespace

Table Connection::run(const Query& query, std::uint64_t* affected) {
  const std::string& shown = query.sql_;
  const std::string sql = withTimeLimit(shown, query.timeLimit_);
  for (int attempt = 0;; ++attempt) {
    bool sent = false;  // from here on the server may have run it
    try {
      return exchange([&] {
        Prepared* prepared = nullptr;
        try {
          prepared = &impl_->prepare(sql, shown);
        } catch (const Error& e) {
          if (e.code() != ER_UNSUPPORTED_PS) throw;
        }
        PositionalSql positional;
        if (!prepared) positional = toPositional(sql);
        const auto& names = prepared ? prepared->names : positional.names;
        std::vector<Value> values;
        values.reserve(names.size());
        for (const auto& name : names) values.push_back(parameter(query.params_, name, shown));
        sent = true;
        if (prepared) return runPrepared(*prepared, shown, values, affected);
        return executeText(impl_->mysql, withLiterals(impl_->mysql, positional, values), shown, affected);
      });
    } catch (const Error& e) {
      if (e.code() == ER_STATEMENT_TIMEOUT && query.timeLimit_.count() > 0)
        throw Error("Stopped at its time limit of " + seconds(query.timeLimit_) + " (in: " +
                        statementHead(shown) + ")", e.code());
      // A lost reply leaves unknown whether the server ran it; the other losses come before it
      // ran, or with it undone.
      bool neverRan = isConnectionLost(e.code()) && (!sent || e.code() != CR_SERVER_LOST);
      if (attempt > 0) throw;
      // The table changed shape under a cached statement (a warehouse column was added).
      if (e.code() == ER_NEED_REPREPARE || e.code() == CR_NEW_STMT_METADATA) impl_->statements.erase(sql);
      else if (!neverRan || inTransaction_) throw;
    }
  }
}

// A lost connection is not retried: rows may already have been handed on.
void Connection::stream(const Query& query, const std::function<void(const Row&)>& onRow) {
  const std::string& shown = query.sql_;
  const std::string sql = withTimeLimit(shown, query.timeLimit_);
  bool handed = false;
  auto counted = [&](const Row& row) {
    handed = true;
    onRow(row);
  };
  for (int attempt = 0;; ++attempt) {
    try {
      return exchange([&] {
        Prepared& prepared = impl_->prepare(sql, shown);
        std::vector<Value> values;
        values.reserve(prepared.names.size());
        for (const auto& name : prepared.names) values.push_back(parameter(query.params_, name, shown));
        streamPrepared(prepared, shown, values, counted);
      });
    } catch (const Error& e) {
      // The table changed shape under a cached statement (a warehouse column was added).
      bool reshaped = e.code() == ER_NEED_REPREPARE || e.code() == CR_NEW_STMT_METADATA;
      if (attempt > 0 || handed || !reshaped) throw;
      impl_->statements.erase(sql);
    }
  }
}

void Connection::runText(std::string_view sql) {
  exchange([&] { executeText(impl_->mysql, std::string(sql), sql, nullptr); });
}

void Connection::startTransaction(Access access) {
  if (inTransaction_) throw Error("A transaction is already open on this connection; finish it first");
  const char* sql = access == Access::ReadOnly ? "START TRANSACTION READ ONLY" : "START TRANSACTION";
  // Nothing has run in it yet, so a connection found lost here is re-opened and tried again.
  try {
    runText(sql);
  } catch (const Error& e) {
    if (!isConnectionLost(e.code())) throw;
    runText(sql);
  }
  inTransaction_ = true;
}

void Connection::use(const Identifier& database) {
  exchange([&] {
    if (mysql_select_db(impl_->mysql, database.name().c_str())) impl_->fail("USE " + database.name());
  });
  impl_->settings.database = database.name();
  // A prepared statement keeps the tables (and DATABASE()) of the database it was prepared in.
  impl_->statements.clear();
}

const std::string& Connection::database() const { return impl_->settings.database; }

std::uint64_t Connection::lastInsertId() const { return impl_->mysql ? mysql_insert_id(impl_->mysql) : 0; }

bool Connection::alive() {
  if (broken()) return false;
  if (mysql_ping(impl_->mysql) == 0) return true;
  impl_->lost = true;
  return false;
}

bool Connection::broken() const { return !impl_->mysql || impl_->lost; }

}  // namespace db
