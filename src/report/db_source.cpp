/*
 * Turns a company database connection into the QueryRunner that report templates call for their
 * data. Each call refuses any statement whose first word is not SELECT or WITH, and opens a
 * read-only transaction of its own with the server time limit set. It binds every named parameter
 * after toDb converts it and reads the whole table, then ends the transaction before fromDb and
 * fieldType turn the columns and cells into a Dataset. The returned function keeps a reference to
 * the connection and a copy of the options.
 */
#include "report/db_source.h"

#include <cmath>

#include "db/connection.h"
#include "db/error.h"
#include "db/transaction.h"

namespace report {
namespace {

// Double and Decimal both become Float; every column type not listed here is read as Text.
FieldType fieldType(db::ColumnType type) {
  switch (type) {
    case db::ColumnType::Integer: return FieldType::Integer;
    case db::ColumnType::Double:
    case db::ColumnType::Decimal: return FieldType::Float;
    case db::ColumnType::Blob: return FieldType::Blob;
    case db::ColumnType::Date: return FieldType::Date;
    case db::ColumnType::Time: return FieldType::Time;
    case db::ColumnType::DateTime: return FieldType::DateTime;
    default: return FieldType::Text;
  }
}

// Dispatches on the active alternative of the db value; SQL NULL becomes an empty Value, and a
// blob's bytes go into a shared const string held by Bytes.
Value fromDb(const db::Value& value) {
  struct Visitor {
    Value operator()(const db::Null&) const { return {}; }
    Value operator()(std::int64_t v) const { return v; }
    Value operator()(double v) const { return v; }
    Value operator()(const std::string& v) const { return v; }
    Value operator()(const db::Blob& v) const { return Bytes{std::make_shared<const std::string>(v.bytes)}; }
    Value operator()(const db::Date& d) const { return DateTime::fromDate(d.year, d.month, d.day); }
    Value operator()(const db::Time& t) const {
      DateTime time = DateTime::fromTime(t.hours, t.minutes, t.seconds);
      // A negative db time keeps its sign by negating the days value that fromTime produced.
      if (t.negative) time.days = -time.days;
      return time;
    }
    Value operator()(const db::DateTime& dt) const {
      // Microseconds fold into fractional seconds: 12 s with 250000 µs gives 12.25.
      return DateTime::fromParts(dt.date.year, dt.date.month, dt.date.day, dt.hour, dt.minute,
                                 dt.second + dt.microsecond / 1e6);
    }
  };
  return std::visit(Visitor{}, value.variant());
}

// A DateTime's kind picks the db shape: a Date drops the time, a Time drops the date and is sent
// as not negative, and any other kind keeps both, with 250 ms sent as 250000 µs.
db::Value toDb(const Value& value) {
  if (const DateTime* d = value.get<DateTime>()) {
    int year, month, day, hour, minute, second, millisecond;
    d->toDate(year, month, day);
    d->toTime(hour, minute, second, millisecond);
    switch (d->kind) {
      case DateTime::Kind::Date: return db::Date{year, month, day};
      case DateTime::Kind::Time: return db::Time{false, hour, minute, second};
      default: return db::DateTime{{year, month, day}, hour, minute, second, millisecond * 1000};
    }
  }
  // Bytes without data bind as an empty blob rather than as NULL.
  if (const Bytes* b = value.get<Bytes>()) return db::Blob{b->data ? *b->data : std::string()};
  if (const bool* b = value.get<bool>()) return *b;
  if (const std::int64_t* n = value.get<std::int64_t>()) return *n;
  if (const double* x = value.get<double>()) return *x;
  if (const std::string* s = value.get<std::string>()) return *s;
  // A value of no kind tested above, null included, binds as SQL NULL.
  return nullptr;
}

// A statement of another kind could change data or the connection's session (SET autocommit,
// SET max_statement_time), which outlives the print in the pool.
void refuseUnlessSelect(const std::string& sql) {
  const std::string word = db::firstWord(sql);
  if (word != "SELECT" && word != "WITH")
    throw db::Error("A template query may only read data with one SELECT; refused: " + db::statementHead(sql));
}

}  // namespace

QueryRunner queryRunner(db::Connection& connection, TemplateQueryOptions options) {
  return [&connection, options](const std::string& sql, const std::vector<BoundParameter>& parameters) {
    refuseUnlessSelect(sql);
    // One transaction per call, so a query's read view never spans another call's.
    db::Transaction tx(connection, db::Access::ReadOnly);
    db::Query query = tx.query(sql);
    query.timeLimit(options.statementTimeLimit);
    for (const BoundParameter& p : parameters) query.bind(p.name, toDb(p.value));
    const db::Table table = query.table();
    tx.rollback();  // nothing to keep; ends the read view at once
    Dataset dataset;
    // Fields follow the column order, and each row is converted cell by cell in the same order, so
    // values[i] belongs to fields[i].
    for (const db::Column& column : *table.columns) dataset.fields.push_back({column.name, fieldType(column.type)});
    dataset.rows.reserve(table.rows.size());
    for (const db::Row& row : table.rows) {
      std::vector<Value> values;
      values.reserve(row.size());
      for (std::size_t i = 0; i < row.size(); ++i) values.push_back(fromDb(row[i]));
      dataset.rows.push_back(std::move(values));
    }
    return dataset;
  };
}

}  // namespace report
