// Statements run as text: the project's scripts, and statements the server will not prepare.
#include <cstdio>
#include <cstdlib>

#include "db/connection_impl.h"
#include "db/error.h"

namespace db {

// Maps a result column's wire type to a column kind. Integer-like types, including YEAR and BIT,
// read as Integer, and any type not listed falls back to Text.
ColumnType columnType(const MYSQL_FIELD& field) {
  switch (field.type) {
    case MYSQL_TYPE_TINY: case MYSQL_TYPE_SHORT: case MYSQL_TYPE_INT24: case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_LONGLONG: case MYSQL_TYPE_YEAR: case MYSQL_TYPE_BIT:
      return ColumnType::Integer;
    case MYSQL_TYPE_FLOAT: case MYSQL_TYPE_DOUBLE:
      return ColumnType::Double;
    case MYSQL_TYPE_DECIMAL: case MYSQL_TYPE_NEWDECIMAL:
      return ColumnType::Decimal;
    case MYSQL_TYPE_DATE: case MYSQL_TYPE_NEWDATE:
      return ColumnType::Date;
    case MYSQL_TYPE_TIME:
      return ColumnType::Time;
    case MYSQL_TYPE_DATETIME: case MYSQL_TYPE_TIMESTAMP:
      return ColumnType::DateTime;
    case MYSQL_TYPE_NULL:
      return ColumnType::Null;
    case MYSQL_TYPE_TINY_BLOB: case MYSQL_TYPE_MEDIUM_BLOB: case MYSQL_TYPE_LONG_BLOB:
    case MYSQL_TYPE_BLOB: case MYSQL_TYPE_STRING: case MYSQL_TYPE_VAR_STRING:
    case MYSQL_TYPE_VARCHAR:
      // String and blob wire types become Blob only when the field has character set number 63 and
      // BINARY_FLAG both; anything else reads as Text.
      return field.charsetnr == 63 && (field.flags & BINARY_FLAG) ? ColumnType::Blob
                                                                   : ColumnType::Text;
    default:
      return ColumnType::Text;
  }
}

// Every row built from one result shares the returned column list, so each row holds a pointer and
// not its own copy.
std::shared_ptr<const Columns> columnsOf(MYSQL_FIELD* fields, unsigned count) {
  std::vector<Column> columns;
  columns.reserve(count);
  for (unsigned i = 0; i < count; ++i) columns.push_back({fields[i].name, columnType(fields[i])});
  return std::make_shared<Columns>(std::move(columns));
}

// Parses one text-protocol cell by its column kind. A null data pointer is SQL NULL and gives the
// empty Value. The cell is copied by length rather than up to a terminator, so embedded zero bytes
// survive.
Value fromText(const char* data, unsigned long length, const MYSQL_FIELD& field) {
  if (!data) return {};
  std::string text(data, length);
  int a = 0, b = 0, c = 0, h = 0, m = 0, s = 0;
  switch (columnType(field)) {
    // strtoll stops at the first non-digit, and unparsable text reads as 0.
    case ColumnType::Integer: return static_cast<std::int64_t>(std::strtoll(text.c_str(), nullptr, 10));
    case ColumnType::Double:
    // DECIMAL is read into a double, so digits beyond double precision are lost.
    case ColumnType::Decimal: return std::strtod(text.c_str(), nullptr);
    case ColumnType::Blob: return Blob{std::move(text)};
    case ColumnType::Null: return {};
    case ColumnType::Date:
      std::sscanf(text.c_str(), "%d-%d-%d", &a, &b, &c);
      return Date{a, b, c};
    case ColumnType::DateTime:
      std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &a, &b, &c, &h, &m, &s);
      return DateTime{{a, b, c}, h, m, s, 0};
    case ColumnType::Time:
      // A leading minus is skipped before parsing and kept as the negative flag, so "-30:05:00"
      // gives Time{true, 30, 5, 0}. Fields that sscanf cannot read stay 0.
      std::sscanf(text.c_str() + (text[0] == '-'), "%d:%d:%d", &h, &m, &s);
      return Time{text[0] == '-', h, m, s};
    default: return text;
  }
}

namespace {

// Renders a value as an SQL literal for this connection: NULL, bare numbers, a hex literal for
// blobs, and quoted escaped text for everything else, dates and times included through
// Value::text.
std::string literal(MYSQL* mysql, const Value& v) {
  if (v.isNull()) return "NULL";
  if (v.get<std::int64_t>()) return v.text();
  if (auto* d = v.get<double>()) {
    char buffer[32];
    // %.17g keeps enough digits for the literal to read back as the same double.
    std::snprintf(buffer, sizeof buffer, "%.17g", *d);
    return buffer;
  }
  if (auto* blob = v.get<Blob>()) {
    std::string hex = "X'";
    static const char digits[] = "0123456789ABCDEF";
    // Each byte becomes two uppercase hex digits, high nibble first, so a byte of 0x3A is written
    // as 3A and needs no escaping.
    for (unsigned char ch : blob->bytes) hex += digits[ch >> 4], hex += digits[ch & 15];
    return hex + "'";
  }
  std::string text = v.text();
  // Escaping at most doubles the length, plus one byte for the terminator the library writes. The
  // string is then cut to the length the call returns.
  std::string escaped(text.size() * 2 + 1, '\0');
  escaped.resize(mysql_real_escape_string(mysql, escaped.data(), text.data(), text.size()));
  return "'" + escaped + "'";
}

}  // namespace

// Replaces each placeholder with a literal. It needs marks to hold ascending offsets of
// one-character placeholders in sql, and values to have an entry for every mark.
std::string withLiterals(MYSQL* mysql, const PositionalSql& sql, const std::vector<Value>& values) {
  std::string out;
  std::size_t from = 0;
  for (std::size_t i = 0; i < sql.marks.size(); ++i) {
    // Copies the text between the previous placeholder and this one; from then moves past the
    // single placeholder character.
    out.append(sql.sql, from, sql.marks[i] - from);
    out += literal(mysql, values[i]);
    from = sql.marks[i] + 1;
  }
  out.append(sql.sql, from);
  return out;
}

// Runs one or more statements and returns only the first result set. affected receives the count
// of the last statement without a result set that ran before the first result set. Errors throw
// db::Error with the server message and the head of shown, not of sql.
Table executeText(MYSQL* mysql, const std::string& sql, std::string_view shown, std::uint64_t* affected) {
  auto failure = [&] {
    return Error(std::string(mysql_error(mysql)) + " (in: " + statementHead(shown) + ")",
                 mysql_errno(mysql));
  };
  if (mysql_real_query(mysql, sql.data(), sql.size())) throw failure();
  Table first;
  bool haveFirst = false;
  for (;;) {
    // Every result must be read before mysql_next_result can advance, so later results are stored
    // too. The guard frees each one on every path, throws included.
    if (MYSQL_RES* result = mysql_store_result(mysql)) {
      std::unique_ptr<MYSQL_RES, decltype(&mysql_free_result)> guard(result, mysql_free_result);
      if (!haveFirst) {
        unsigned count = mysql_num_fields(result);
        MYSQL_FIELD* fields = mysql_fetch_fields(result);
        first.columns = columnsOf(fields, count);
        while (MYSQL_ROW row = mysql_fetch_row(result)) {
          unsigned long* lengths = mysql_fetch_lengths(result);
          std::vector<Value> values;
          for (unsigned i = 0; i < count; ++i) values.push_back(fromText(row[i], lengths[i], fields[i]));
          first.rows.emplace_back(first.columns, std::move(values));
        }
        haveFirst = true;
      }
    } else if (mysql_field_count(mysql) != 0) {
      throw failure();
    } else if (affected && !haveFirst) {
      *affected = mysql_affected_rows(mysql);
    }
    // Positive means the next statement failed, negative means no more results, and zero loops to
    // the next one.
    int next = mysql_next_result(mysql);
    if (next > 0) throw failure();
    if (next < 0) break;
  }
  // A run with no result set still returns an empty column list, never a null pointer.
  if (!first.columns) first.columns = std::make_shared<Columns>(std::vector<Column>{});
  return first;
}

}  // namespace db
