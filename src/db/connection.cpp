#include "db/connection.h"

#include <errmsg.h>
#include <mysqld_error.h>
#include <strings.h>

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

bool isConnectionLost(unsigned code) {
  return code == CR_SERVER_GONE_ERROR || code == CR_SERVER_LOST || code == ER_CONNECTION_KILLED;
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
}

void Connection::Impl::close() {
  statements.clear();
  if (mysql) mysql_close(mysql);
  mysql = nullptr;
}

void Connection::Impl::fail(std::string_view sql) const {
  throw Error(std::string(mysql_error(mysql)) + " (in: " + statementHead(sql) + ")",
              mysql_errno(mysql));
}

Prepared& Connection::Impl::prepare(const std::string& sql) {
  if (auto found = statements.find(sql); found != statements.end()) return *found->second;
  if (statements.size() >= kCachedStatements) statements.clear();
  auto prepared = std::make_unique<Prepared>();
  PositionalSql positional = toPositional(sql);
  prepared->names = std::move(positional.names);
  prepared->stmt = mysql_stmt_init(mysql);
  if (!prepared->stmt) fail(sql);
  if (mysql_stmt_prepare(prepared->stmt, positional.sql.data(), positional.sql.size()))
    throw Error(std::string(mysql_stmt_error(prepared->stmt)) + " (in: " + statementHead(sql) + ")",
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

Table Connection::run(const std::string& sql,
                      const std::vector<std::pair<std::string, Value>>& params,
                      std::uint64_t* affected) {
  for (int attempt = 0;; ++attempt) {
    try {
      Prepared* prepared = nullptr;
      try {
        prepared = &impl_->prepare(sql);
      } catch (const Error& e) {
        if (e.code() != ER_UNSUPPORTED_PS) throw;
      }
      PositionalSql positional;
      if (!prepared) positional = toPositional(sql);
      const auto& names = prepared ? prepared->names : positional.names;
      std::vector<Value> values;
      values.reserve(names.size());
      for (const auto& name : names) values.push_back(parameter(params, name, sql));
      if (prepared) return runPrepared(*prepared, sql, values, affected);
      return executeText(impl_->mysql, withLiterals(impl_->mysql, positional, values), affected);
    } catch (const Error& e) {
      if (attempt > 0) throw;
      // The table changed shape under a cached statement (a warehouse column was added).
      if (e.code() == ER_NEED_REPREPARE || e.code() == CR_NEW_STMT_METADATA) {
        impl_->statements.erase(sql);
      } else if (isConnectionLost(e.code()) && !inTransaction_) {
        impl_->close();
        impl_->open();
      } else {
        throw;
      }
    }
  }
}

void Connection::runText(std::string_view sql) {
  executeText(impl_->mysql, std::string(sql), nullptr);
}

void Connection::use(const Identifier& database) {
  if (mysql_select_db(impl_->mysql, database.name().c_str())) impl_->fail("USE " + database.name());
  impl_->settings.database = database.name();
  // A prepared statement keeps the tables (and DATABASE()) of the database it was prepared in.
  impl_->statements.clear();
}

const std::string& Connection::database() const { return impl_->settings.database; }

std::uint64_t Connection::lastInsertId() const { return mysql_insert_id(impl_->mysql); }

bool Connection::alive() { return mysql_ping(impl_->mysql) == 0; }

Transaction Connection::begin() { return Transaction(*this); }

}  // namespace db
