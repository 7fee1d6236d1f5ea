// inventory/kardex.h — the kardex of products between two dates: an opening row ("VIENE") per
// product and warehouse, then one row per document that moved it, built in a work table by a
// list of set-based steps the screen runs one at a time (so it can show progress and stop).
//
//   inventory::kardex::Build build(tables, filters, binding);
//   for (const auto& step : build.steps()) step.run(*c);        // or one per timer tick
//   report::Dataset stock = build.rows(*c);                     // rowSet "stock" of "Kardex"
//   build.drop(*c);
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "common/session_context.h"
#include "db/connection.h"
#include "db/identifier.h"
#include "inventory/kardex_sources.h"
#include "report/dataset.h"

namespace inventory::kardex {

enum class Saldos { PorProducto, PorTransaccion };

struct Filters {
  ProductFilter producto;
  std::string bodega = "Todas";  // or a warehouse's name
  std::string desde, hasta;      // "yyyy-mm-dd"
  Saldos saldos = Saldos::PorProducto;
};

// The company and branch the user is bound to ("" where not bound): a bound user's reports
// read only that company's (branch's) documents.
struct Binding {
  std::string empresa, sucursal;
};
Binding bindingOf(const common::SessionContext& ctx);

// The session's work tables.
struct Tables {
  db::Identifier seleccion, inicial, stock;
};
Tables tablesOf(const common::SessionContext& ctx);

struct Step {
  std::string nombre;  // what the progress shows while it runs
  std::function<void(db::Connection&)> run;
};

class Build {
 public:
  Build(Tables tables, Filters filters, const Binding& binding);
  // The steps refer to the build: it stays where it was made.
  Build(const Build&) = delete;
  Build& operator=(const Build&) = delete;
  // Create the tables, then the opening movements source by source, the opening rows and the
  // period source by source.
  const std::vector<Step>& steps() const { return steps_; }
  // The built rows as the "Kardex" template reads them, ordered Plu, Fecha, Hora, Id; Saldo is
  // the running balance per product in Saldos::PorTransaccion, else 0.
  report::Dataset rows(db::Connection& c) const;
  std::size_t count(db::Connection& c) const;
  void drop(db::Connection& c) const;
  const Tables& tables() const { return tables_; }

 private:
  void create(db::Connection& c) const;
  void openingRows(db::Connection& c) const;

  Tables tables_;
  Filters filters_;
  Scope scope_;
  std::vector<Step> steps_;
};

// Fields and values of rows read by name: the row sets screens hand to a print.
report::Dataset dataset(const std::vector<db::Row>& rows, const std::vector<report::Field>& fields);

}  // namespace inventory::kardex
