// inventory/kardex_sources.h — the movement history as the stock rule made it: every line
// table of a stock-moving document, read set-based into a work table. The kardex, the cost
// report and the reconstruction read the history through these statements only, so the three
// agree with each other and with the stock the rule wrote.
//
//   inventory::kardex::Scope scope{.desde = "2024-01-01", .hasta = "2024-12-31", .seleccion = sel};
//   for (const auto& source : inventory::kardex::sources())
//     inventory::kardex::insertTotals(c, source, scope, inicial, Phase::Opening);
//
// A composite product's lines count as movements of its children (quantity x Cantidad), one
// level deep, as the rule moved them. Only "Registrada" documents count.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "db/connection.h"
#include "db/identifier.h"

namespace inventory::kardex {

// Settings of the inventory reports and the reconstruction.
struct ReportOptions {
  // "yyyy-mm-dd": documents dated on or before it are left out of the history; "" for none.
  std::string fechaCorte;
  // Memory one statement reading the history may take for its groupings before it spills
  // them to disk.
  std::uint64_t memoriaTemporalBytes = 64ull << 20;
};
ReportOptions& reportOptions();
// Whether text is a usable cut-off: "" or a real date as "yyyy-mm-dd".
bool isCutOffDate(std::string_view text);

// One line table read in one direction; the fields are SQL fragments of this module.
struct Source {
  std::string_view nombre;  // what the progress shows while it is read
  std::string_view lineas, cabecera;
  std::string_view mismoDocumento;  // the header join's extra column, for the shared document table
  std::string_view cantidad;        // the line's signed quantity as the rule moved it
  std::string_view bodega;
  bool entra;
  std::string_view etiqueta;
  std::string_view condicion;
  bool explota;      // composites move their children
  bool unSegundo;    // placed one second after the document's own time
  std::string_view documento;  // the columns that tell one document from another
};
const std::vector<Source>& sources();

struct Scope {
  std::string desde, hasta;  // "yyyy-mm-dd"; the period of Phase::Period, the end of Phase::Opening
  std::string empresa;       // documents of this company only; "" for every company
  std::string sucursal;      // documents of this branch only; "" for every branch
  std::string bodega;        // movements in this warehouse only; "" for every warehouse
  db::Identifier seleccion;  // the products moved, as selectProducts made the table
};

enum class Phase {
  Opening,  // dated before desde
  Period,   // dated from desde to hasta
  All,      // every date
};

// Adds the source's movements of the phase to a table (Plu, Bodega, Entradas, Salidas), one
// row per product and warehouse. The cut-off of reportOptions() applies.
void insertTotals(db::Connection& c, const Source& source, const Scope& scope, const db::Identifier& into,
                  Phase phase);

// Adds the source's movements of the period to the kardex table (Plu, Fecha, Hora, Documento,
// Entradas, CostoEntradas, Salidas, CostoSalidas, Saldo, Bodega), one row per product,
// warehouse and document; the incoming half of a transfer one second after its outgoing half.
void insertPeriod(db::Connection& c, const Source& source, const Scope& scope, const db::Identifier& into);

// The product filter of every report: the code as a part of the Plu ("Todos" or "" for any)
// and the group ("Todos" or "" for any).
struct ProductFilter {
  std::string codigo;
  std::string grupo;
};

// (Re)creates the selection table and fills it with the products the filter takes; returns
// how many. With `lock`, the selected rows of productos stay locked until the caller's
// transaction ends.
std::uint64_t selectProducts(db::Connection& c, const db::Identifier& seleccion, const ProductFilter& filter,
                             bool temporary, bool lock);

// "Todos", "Todas" and "" mean no filter.
bool isAll(std::string_view choice);

}  // namespace inventory::kardex
