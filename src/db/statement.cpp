// Prepared statements: parameters go in as typed binds, results come back typed.
#include <mysqld_error.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "db/connection_impl.h"
#include "db/error.h"

namespace db {

namespace {

// One slot per parameter of each kind, so each bind points at its own slot; isNull is one flag
// shared by every NULL bind.
struct ParamBuffers {
  std::vector<MYSQL_BIND> binds;
  std::vector<std::int64_t> integers;
  std::vector<double> doubles;
  std::vector<MYSQL_TIME> times;
  std::vector<unsigned long> lengths;
  my_bool isNull = 1;
};

MYSQL_TIME toMysqlTime(const Value& v) {
  // Zeroed first, so fields a kind does not set stay 0; a Time has no date part.
  MYSQL_TIME t{};
  if (auto* d = v.get<Date>()) {
    t.year = d->year, t.month = d->month, t.day = d->day;
    t.time_type = MYSQL_TIMESTAMP_DATE;
  } else if (auto* dt = v.get<DateTime>()) {
    t.year = dt->date.year, t.month = dt->date.month, t.day = dt->date.day;
    t.hour = dt->hour, t.minute = dt->minute, t.second = dt->second;
    t.second_part = dt->microsecond;
    t.time_type = MYSQL_TIMESTAMP_DATETIME;
  } else if (auto* tm = v.get<Time>()) {
    t.neg = tm->negative;
    t.hour = tm->hours, t.minute = tm->minutes, t.second = tm->seconds;
    t.time_type = MYSQL_TIMESTAMP_TIME;
  }
  return t;
}

// Buffers are sized first so that pointers into them stay valid.
void bindParams(ParamBuffers& p, const std::vector<Value>& values) {
  // assign zeroes every bind, so unset members such as is_null and length stay null.
  p.binds.assign(values.size(), MYSQL_BIND{});
  p.integers.resize(values.size());
  p.doubles.resize(values.size());
  p.times.resize(values.size());
  p.lengths.resize(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    MYSQL_BIND& b = p.binds[i];
    const Value& v = values[i];
    if (v.isNull()) {
      b.buffer_type = MYSQL_TYPE_NULL;
      b.is_null = &p.isNull;
    } else if (auto* n = v.get<std::int64_t>()) {
      p.integers[i] = *n;
      b.buffer_type = MYSQL_TYPE_LONGLONG;
      b.buffer = &p.integers[i];
    } else if (auto* d = v.get<double>()) {
      p.doubles[i] = *d;
      b.buffer_type = MYSQL_TYPE_DOUBLE;
      b.buffer = &p.doubles[i];
    } else if (auto* s = v.get<std::string>()) {
      b.buffer_type = MYSQL_TYPE_STRING;
      // The string is bound where it lies, not copied, so values must live until execute has run.
      b.buffer = const_cast<char*>(s->data());
      p.lengths[i] = s->size();
      b.buffer_length = s->size();
      b.length = &p.lengths[i];
    } else if (auto* blob = v.get<Blob>()) {
      b.buffer_type = MYSQL_TYPE_BLOB;
      b.buffer = const_cast<char*>(blob->bytes.data());
      p.lengths[i] = blob->bytes.size();
      b.buffer_length = blob->bytes.size();
      b.length = &p.lengths[i];
    } else {
      p.times[i] = toMysqlTime(v);
      b.buffer_type = v.get<Date>()       ? MYSQL_TYPE_DATE
                      : v.get<DateTime>() ? MYSQL_TYPE_DATETIME
                                          : MYSQL_TYPE_TIME;
      b.buffer = &p.times[i];
    }
  }
}

// Per column: raw bytes in storage, the length the server reports, and a NULL flag read as
// my_bool.
struct ResultBuffers {
  std::vector<MYSQL_BIND> binds;
  std::vector<std::string> storage;
  std::vector<unsigned long> lengths;
  std::vector<char> nulls;
};

// Text columns start at the longest value of the result (store_result measured it) or, when
// rows are streamed unmeasured, at `streamed` bytes and grow as longer values come.
void bindResult(ResultBuffers& r, const Columns& columns, MYSQL_FIELD* fields, std::size_t streamed = 0) {
  std::size_t n = columns.size();
  r.binds.assign(n, MYSQL_BIND{});
  r.storage.resize(n);
  r.lengths.assign(n, 0);
  r.nulls.assign(n, 0);
  for (std::size_t i = 0; i < n; ++i) {
    MYSQL_BIND& b = r.binds[i];
    switch (columns[i].type) {
      case ColumnType::Integer:
        b.buffer_type = MYSQL_TYPE_LONGLONG;
        b.is_unsigned = (fields[i].flags & UNSIGNED_FLAG) != 0;
        r.storage[i].resize(sizeof(std::int64_t));
        break;
      case ColumnType::Double:
        b.buffer_type = MYSQL_TYPE_DOUBLE;
        r.storage[i].resize(sizeof(double));
        break;
      case ColumnType::Date:
      case ColumnType::Time:
      case ColumnType::DateTime:
        // All three are fetched as DATETIME; fetched then picks the parts the column's type needs.
        b.buffer_type = MYSQL_TYPE_DATETIME;
        r.storage[i].resize(sizeof(MYSQL_TIME));
        break;
      default:
        b.buffer_type = MYSQL_TYPE_STRING;
        // Decimal, Text, Blob and Null land here. Streamed with 256, a 10-byte column gets 11 and
        // a 65535-byte one 257; stored with max_length 42, it gets 43. The extra byte is why
        // fetchTruncated treats a length equal to the size as cut.
        r.storage[i].resize((streamed ? std::min<std::size_t>(fields[i].length, streamed) : fields[i].max_length) + 1);
    }
    b.buffer = r.storage[i].data();
    b.buffer_length = r.storage[i].size();
    b.length = &r.lengths[i];
    b.is_null = reinterpret_cast<my_bool*>(&r.nulls[i]);
  }
}

Value fetched(const ResultBuffers& r, std::size_t i, ColumnType type) {
  // The NULL flag is read first, so a NULL's buffer contents never matter.
  if (r.nulls[i]) return {};
  const char* data = r.storage[i].data();
  switch (type) {
    case ColumnType::Integer: {
      std::int64_t v;
      std::memcpy(&v, data, sizeof v);
      return v;
    }
    case ColumnType::Double: {
      double v;
      std::memcpy(&v, data, sizeof v);
      return v;
    }
    case ColumnType::Decimal:
      // Read from its text and returned as a double.
      return std::strtod(std::string(data, r.lengths[i]).c_str(), nullptr);
    case ColumnType::Date:
    case ColumnType::Time:
    case ColumnType::DateTime: {
      MYSQL_TIME t;
      std::memcpy(&t, data, sizeof t);
      if (type == ColumnType::Date) return Date{int(t.year), int(t.month), int(t.day)};
      if (type == ColumnType::Time)
        return Time{t.neg != 0, int(t.day * 24 + t.hour), int(t.minute), int(t.second)};
      return DateTime{{int(t.year), int(t.month), int(t.day)}, int(t.hour), int(t.minute),
                      int(t.second), int(t.second_part)};
    }
    case ColumnType::Blob:
      return Blob{std::string(data, r.lengths[i])};
    case ColumnType::Null:
      return {};
    default:
      return std::string(data, r.lengths[i]);
  }
}

[[noreturn]] void fail(MYSQL_STMT* stmt, std::string_view sql) {
  // The server's error number goes into the Error so isDuplicateKey and isDeadlock can test it.
  throw Error(std::string(mysql_stmt_error(stmt)) + " (in: " + statementHead(sql) + ")",
              mysql_stmt_errno(stmt));
}

// Reads the current result set of the statement.
// The column list of the last result, reused while the statement keeps its shape.
std::shared_ptr<const Columns> columnsFor(Prepared& prepared, MYSQL_FIELD* fields, unsigned count) {
  const auto& cached = prepared.columns;
  // Reused only when the count, every name and every type match, so rows of repeated runs share
  // one Columns.
  bool same = cached && cached->size() == count;
  for (unsigned i = 0; same && i < count; ++i)
    same = (*cached)[i].name == fields[i].name && (*cached)[i].type == columnType(fields[i]);
  if (!same) prepared.columns = columnsOf(fields, count);
  return prepared.columns;
}

Table fetchAll(Prepared& prepared, std::string_view sql) {
  MYSQL_STMT* stmt = prepared.stmt;
  // The whole result is read to the client first, which sets max_length and the row count used
  // below.
  if (mysql_stmt_store_result(stmt)) fail(stmt, sql);
  // The statement's own field list: the connector's metadata call copies every name, and
  // store_result has just set the max_length values the buffers need.
  unsigned count = stmt->field_count;
  MYSQL_FIELD* fields = stmt->fields;
  Table table{columnsFor(prepared, fields, count), {}};
  ResultBuffers r;
  bindResult(r, *table.columns, fields);
  if (mysql_stmt_bind_result(stmt, r.binds.data())) fail(stmt, sql);
  table.rows.reserve(mysql_stmt_num_rows(stmt));
  for (;;) {
    int status = mysql_stmt_fetch(stmt);
    if (status == MYSQL_NO_DATA) break;
    // A status of 1 is an error; truncation is not looked for, as buffers were sized from
    // max_length.
    if (status == 1) fail(stmt, sql);
    std::vector<Value> values;
    values.reserve(count);
    // Each fetch overwrites the bound buffers, so values are copied out before the next.
    for (unsigned i = 0; i < count; ++i) values.push_back(fetched(r, i, (*table.columns)[i].type));
    table.rows.emplace_back(table.columns, std::move(values));
  }
  // Frees the stored rows before the next result is asked for.
  mysql_stmt_free_result(stmt);
  return table;
}

// After a fetch that reported truncation: the values longer than their buffer are read again
// into buffers of their size, which later rows keep.
void fetchTruncated(MYSQL_STMT* stmt, ResultBuffers& r, std::string_view sql) {
  bool grown = false;
  for (std::size_t i = 0; i < r.binds.size(); ++i) {
    MYSQL_BIND& b = r.binds[i];
    // Skipped: NULLs, non-text columns, and values that fit. lengths holds the full length, so
    // with 257 bytes a 300-byte value grows its buffer to 301 and is read again from offset 0.
    if (r.nulls[i] || b.buffer_type != MYSQL_TYPE_STRING || r.lengths[i] < r.storage[i].size()) continue;
    r.storage[i].resize(r.lengths[i] + 1);
    b.buffer = r.storage[i].data();
    b.buffer_length = r.storage[i].size();
    if (mysql_stmt_fetch_column(stmt, &b, static_cast<unsigned>(i), 0)) fail(stmt, sql);
    grown = true;
  }
  // Rebound so later fetches write into the grown buffers.
  if (grown && mysql_stmt_bind_result(stmt, r.binds.data())) fail(stmt, sql);
}

// Frees the unread rest of a streamed result, whatever ended the walk.
struct StreamedResult {
  MYSQL_STMT* stmt;
  // Runs on every exit, including a throw from onRow or fail.
  ~StreamedResult() { mysql_stmt_free_result(stmt); }
};

constexpr std::size_t kStreamedTextBytes = 256;

}  // namespace

void streamPrepared(Prepared& prepared, std::string_view sql, const std::vector<Value>& values,
                    const std::function<void(const Row&)>& onRow) {
  MYSQL_STMT* stmt = prepared.stmt;
  ParamBuffers params;
  bindParams(params, values);
  if (!values.empty() && mysql_stmt_bind_param(stmt, params.binds.data())) fail(stmt, sql);
  if (mysql_stmt_execute(stmt)) fail(stmt, sql);
  // Made only after execute succeeds; from here the result is freed however the function ends.
  StreamedResult result{stmt};
  unsigned count = mysql_stmt_field_count(stmt);
  // A statement without a result set has no rows to hand over.
  if (count == 0) return;
  MYSQL_FIELD* fields = stmt->fields;
  auto columns = columnsFor(prepared, fields, count);
  ResultBuffers r;
  bindResult(r, *columns, fields, kStreamedTextBytes);
  if (mysql_stmt_bind_result(stmt, r.binds.data())) fail(stmt, sql);
  // One value vector is reused; each Row gets a copy of it, since Row takes its values by value.
  std::vector<Value> row(count);
  for (;;) {
    int status = mysql_stmt_fetch(stmt);
    if (status == MYSQL_NO_DATA) break;
    if (status == 1) fail(stmt, sql);
    // Long values are read in full before the row is built.
    if (status == MYSQL_DATA_TRUNCATED) fetchTruncated(stmt, r, sql);
    for (unsigned i = 0; i < count; ++i) row[i] = fetched(r, i, (*columns)[i].type);
    onRow(Row(columns, row));
  }
}

// Executes, then walks every result: the first result set is kept and later ones are read and
// dropped; affected takes the status seen before any set.
Table runPrepared(Prepared& prepared, std::string_view sql, const std::vector<Value>& values,
                  std::uint64_t* affected) {
  MYSQL_STMT* stmt = prepared.stmt;
  ParamBuffers params;
  bindParams(params, values);
  if (!values.empty() && mysql_stmt_bind_param(stmt, params.binds.data())) fail(stmt, sql);
  if (mysql_stmt_execute(stmt)) fail(stmt, sql);
  Table first;
  bool haveFirst = false;
  // A CALL answers with its result sets and then a status; the first set is the answer.
  for (;;) {
    if (mysql_stmt_field_count(stmt) > 0) {
      Table table = fetchAll(prepared, sql);
      if (!haveFirst) first = std::move(table), haveFirst = true;
    } else if (affected && !haveFirst) {
      *affected = mysql_stmt_affected_rows(stmt);
    }
    int next = mysql_stmt_next_result(stmt);
    // next_result gives 0 for another result, -1 for none and more than 0 for an error.
    if (next > 0) fail(stmt, sql);
    if (next < 0) break;
  }
  // A statement with no result set still returns a non-null, empty column list.
  if (!first.columns) first.columns = std::make_shared<Columns>(std::vector<Column>{});
  return first;
}

}  // namespace db
