// db/connection_impl.h — inside of db::Connection: the connector's handles and the cache of
// prepared statements. Only db/*.cpp include this (it brings in <mysql.h>).
#pragma once
#include <mysql.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "db/connection.h"

namespace db {

struct Prepared {
  MYSQL_STMT* stmt = nullptr;
  std::vector<std::string> names;
  std::shared_ptr<const Columns> columns;  // of the last result
  ~Prepared() { if (stmt) mysql_stmt_close(stmt); }
};

struct Connection::Impl {
  Settings settings;
  MYSQL* mysql = nullptr;
  bool lost = false;  // the server went away; re-open before the next use
  std::map<std::string, std::unique_ptr<Prepared>, std::less<>> statements;

  void open();   // throws db::Error
  void close();  // drops the statements first: they belong to the handle
  // Re-opens a lost connection; throws db::Error inside a transaction or when the server
  // cannot be reached.
  void reopenIfLost(bool inTransaction);
  [[noreturn]] void fail(std::string_view shown) const;
  // `shown` names the statement in error texts.
  Prepared& prepare(const std::string& sql, std::string_view shown);
};

// True for the errors after which the server is gone and a new connection may succeed.
bool isConnectionLost(unsigned code);

// A value as the server sent it in text form, typed after the column.
Value fromText(const char* data, unsigned long length, const MYSQL_FIELD& field);
ColumnType columnType(const MYSQL_FIELD& field);
std::shared_ptr<const Columns> columnsOf(MYSQL_FIELD* fields, unsigned count);

// The statement with every "?" replaced by the escaped literal of its value: for statements
// the server will not prepare.
std::string withLiterals(MYSQL* mysql, const PositionalSql& sql, const std::vector<Value>& values);

// `shown` names the statement in error texts: never the text with the values in it.
Table runPrepared(Prepared& prepared, std::string_view shown, const std::vector<Value>& values,
                  std::uint64_t* affected);
// Hands the rows one at a time as they arrive, holding none; the connection serves nothing
// else until the walk ends.
void streamPrepared(Prepared& prepared, std::string_view shown, const std::vector<Value>& values,
                    const std::function<void(const Row&)>& onRow);
Table executeText(MYSQL* mysql, const std::string& sql, std::string_view shown, std::uint64_t* affected);

}  // namespace db
