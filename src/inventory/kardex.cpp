/*
 * Builds the kardex in three session work tables. The selected products, per-source opening totals
 * (inicial) and the movement rows (stock) are filled by a list of steps that the caller runs in
 * order. A Build keeps its tables, its filters and a Scope derived from them. With the nine
 * sources listed there are 20 steps: creation, nine opening totals, the VIENE rows and nine period
 * inserts. rows reads the result joined to productos, and dataset turns database rows into typed
 * report values.
 */
#include "inventory/kardex.h"

#include "common/user_binding.h"
#include "common/work_tables.h"

namespace inventory::kardex {

namespace {

report::Value fieldValue(const db::Value& v, report::FieldType type) {
  // A NULL becomes an empty value of any type. A Date or Time field whose database value is of
  // another kind is also empty.
  if (v.isNull()) return {};
  switch (type) {
    case report::FieldType::Integer: return v.integer();
    case report::FieldType::Float: return v.number();
    case report::FieldType::Date:
      if (const db::Date* d = v.get<db::Date>()) return report::DateTime::fromDate(d->year, d->month, d->day);
      return {};
    case report::FieldType::Time:
      if (const db::Time* t = v.get<db::Time>()) return report::DateTime::fromTime(t->hours, t->minutes, t->seconds);
      return {};
    default: return v.text();
  }
}

using report::FieldType;
// The names must be column aliases of the SELECT in Build::rows, because each value is looked up
// by name.
const std::vector<report::Field> kStockFields = {
    {"Id", FieldType::Integer},      {"Plu", FieldType::Text},          {"Nombre", FieldType::Text},
    {"Grupo", FieldType::Text},      {"Fecha", FieldType::Date},        {"Hora", FieldType::Time},
    {"Documento", FieldType::Text},  {"Entradas", FieldType::Float},    {"CostoEntradas", FieldType::Float},
    {"Salidas", FieldType::Float},   {"CostoSalidas", FieldType::Float}, {"Saldo", FieldType::Float},
    {"Bodega", FieldType::Text},     {"CostoActual", FieldType::Float}};

}  // namespace

Binding bindingOf(const common::SessionContext& ctx) {
  // Empty strings mean not bound, and the source filters then add no company or branch condition.
  return {common::isBoundToCompany(ctx) ? ctx.empresa() : "", common::isBoundToBranch(ctx) ? ctx.sucursal() : ""};
}

Tables tablesOf(const common::SessionContext& ctx) {
  return {common::workTable(ctx, "stock_seleccion"), common::workTable(ctx, "stock_inicial"),
          common::workTable(ctx, "stock")};
}

Build::Build(Tables tables, Filters filters, const Binding& binding)
    : tables_(std::move(tables)),
      filters_(std::move(filters)),
      scope_{.desde = filters_.desde,
             .hasta = filters_.hasta,
             .empresa = binding.empresa,
             .sucursal = binding.sucursal,
             .bodega = isAll(filters_.bodega) ? "" : filters_.bodega,
             .seleccion = tables_.seleccion} {
  steps_.push_back({"productos", [this](db::Connection& c) { create(c); }});
  for (const Source& s : sources())
    steps_.push_back({"saldo inicial de " + std::string(s.nombre), [this, &s](db::Connection& c) {
                        insertTotals(c, s, scope_, tables_.inicial, Phase::Opening);
                      }});
  steps_.push_back({"saldo inicial", [this](db::Connection& c) { openingRows(c); }});
  for (const Source& s : sources())
    steps_.push_back({std::string(s.nombre),
                      [this, &s](db::Connection& c) { insertPeriod(c, s, scope_, tables_.stock); }});
}

// Work tables are private to the session and rebuilt at every run: they need no transactions.
void Build::create(db::Connection& c) const {
  // Dropping first keeps a table left by an earlier run from making CREATE TABLE fail.
  drop(c);
  // The selection is a regular table (not temporary) and its rows are not locked.
  selectProducts(c, tables_.seleccion, filters_.producto, false, false);
  c.query("CREATE TABLE " + tables_.inicial.quoted() +
          " (Plu VARCHAR(20), Bodega VARCHAR(20), Entradas DOUBLE(100,2), Salidas DOUBLE(100,2)) ENGINE=MyISAM")
      .execute();
  c.query("CREATE TABLE " + tables_.stock.quoted() +
          " (Id INTEGER NOT NULL AUTO_INCREMENT, Plu VARCHAR(20), Fecha DATE, Hora TIME, Documento VARCHAR(20), "
          "Entradas DOUBLE(100,2), CostoEntradas DOUBLE(100,2), Salidas DOUBLE(100,2), CostoSalidas DOUBLE(100,2), "
          "Saldo DOUBLE(100,2), Bodega VARCHAR(20), PRIMARY KEY (Id)) ENGINE=MyISAM")
      .execute();
}

// Ins and outs stay apart (not netted), dated the day before the period.
void Build::openingRows(db::Connection& c) const {
  // This writes one VIENE row per Plu and Bodega, dated the day before Desde, summing that pair's
  // opening ins and outs over all sources. Costs and Saldo are 0.
  c.query("INSERT INTO " + tables_.stock.quoted() +
          " (Plu, Fecha, Hora, Documento, Entradas, CostoEntradas, Salidas, CostoSalidas, Saldo, Bodega) "
          "SELECT Plu, DATE_SUB(:Desde, INTERVAL 1 DAY), CURTIME(), 'VIENE', SUM(Entradas), 0, SUM(Salidas), 0, 0, "
          "Bodega FROM " +
          tables_.inicial.quoted() + " GROUP BY Plu, Bodega ORDER BY Plu, Bodega")
      .bind("Desde", filters_.desde)
      .execute();
}

// The running balance is computed as the rows are read, in the order they are shown.
report::Dataset Build::rows(db::Connection& c) const {
  // With PorTransaccion, the balance is a running sum per Plu in display order. For example, VIENE
  // with 10 in and 2 out, then an out of 3, shows 8 and then 5. Otherwise the stored Saldo is
  // shown, which every insert sets to 0.
  const std::string saldo = filters_.saldos == Saldos::PorTransaccion
                                ? "ROUND(SUM(s.Entradas - s.Salidas) OVER (PARTITION BY s.Plu ORDER BY s.Fecha, "
                                  "s.Hora, s.Id), 2)"
                                : "s.Saldo";
  return dataset(c.query("SELECT s.Id, s.Plu, p.Nombre, p.Grupo, s.Fecha, s.Hora, s.Documento, s.Entradas, "
                         "s.CostoEntradas, s.Salidas, s.CostoSalidas, " + saldo + " AS Saldo, s.Bodega, "
                         "p.Costo AS CostoActual FROM " + tables_.stock.quoted() +
                         " s JOIN productos p ON p.Plu = s.Plu ORDER BY s.Plu, s.Fecha, s.Hora, s.Id")
                     .all(),
                 kStockFields);
}

std::size_t Build::count(db::Connection& c) const {
  return static_cast<std::size_t>(
      c.query("SELECT COUNT(*) AS n FROM " + tables_.stock.quoted()).one().integer("n"));
}

void Build::drop(db::Connection& c) const {
  // IF EXISTS lets drop run before creation or twice, as create and KardexProgress::cancel may do.
  for (const db::Identifier* t : {&tables_.seleccion, &tables_.inicial, &tables_.stock})
    c.query("DROP TABLE IF EXISTS " + t->quoted()).execute();
}

report::Dataset dataset(const std::vector<db::Row>& rows, const std::vector<report::Field>& fields) {
  report::Dataset out;
  out.fields = fields;
  out.rows.reserve(rows.size());
  for (const db::Row& row : rows) {
    std::vector<report::Value> values;
    values.reserve(fields.size());
    // Every output row has exactly one value per field, in field order.
    for (const report::Field& f : fields) values.push_back(fieldValue(row[f.name], f.type));
    out.rows.push_back(std::move(values));
  }
  return out;
}

}  // namespace inventory::kardex
