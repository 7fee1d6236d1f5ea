// printing/listing_export.h — a listing's rows as a spreadsheet the browser downloads: the
// listing's own query read again and written straight to the file, row by row, never held.
//
//   bExportar.onClick([this] {
//     printing::ofrecerExportacion(*this, {.sufijo = "-Productos.xls",
//                                          .accion = "EXPORTA PRODUCTOS A EXCEL", .modulo = "PRODUCTOS",
//                                          .sql = "SELECT * FROM productos WHERE Id > 0", .orden = "Id",
//                                          .grilla = &gProductos});
//   });
//
// Only the columns the grid shows are written, in its order and in the order the user sorted
// it; a column named Clave never is. The old format (.xls) takes 65,535 rows under a row of
// field names; .xlsx takes the sheet's 1,048,575 under a bold, frozen row of the grid's titles,
// with dates, times and amounts as such. The file lives under DownloadFolder/<account>/ with a
// random name only while the session offers it; the browser gets it as
// "<company NIT><sufijo>". The audit row is written once the file is.
#pragma once
#include <string>
#include <vector>

#include "common/query_source.h"
#include "db/connection.h"
#include "ui/form.h"
#include "ui/grid.h"

namespace printing {

enum class FormatoHoja { Xls, Xlsx };

struct Exportacion {
  std::string sufijo;  // "-Productos.xls"; the .xlsx file ends in ".xlsx" instead
  std::string accion;  // the audit row's Accion ("EXPORTA PRODUCTOS A EXCEL") and Moduloafectado
  std::string modulo;
  // The listing's statement without ORDER BY or LIMIT, its bound values, and its order: a list
  // of its result's fields ("Nombre, Id"), written by the program, never by the user.
  std::string sql;
  common::QuerySource::Params params;
  std::string orden;
  // Where the columns come from: the grid's shown columns and its sort; else `columnas`.
  const ui::Grid* grilla = nullptr;
  std::vector<ui::Column> columnas;
};

struct ExportLimits {
  std::size_t filasXls = 65535;
  std::size_t filasXlsx = 1048575;
};
// What every export of the process takes; set once at start.
ExportLimits& exportLimits();

// Asks for the format ("Excel 97-2003 (.xls)" or "Excel (.xlsx)") and exports in it.
void ofrecerExportacion(ui::Form& pantalla, Exportacion exportacion);

// Writes the file and offers it. A file the disk refused is removed and said in an "ERROR: "
// message; a failing query throws db::Error, with the file removed too. Returns whether the
// download was offered.
bool exportar(ui::Form& pantalla, const Exportacion& exportacion, FormatoHoja formato);
// The same on a connection the caller holds (one that sees its work tables).
bool exportar(ui::Form& pantalla, db::Connection& c, const Exportacion& exportacion, FormatoHoja formato);

// The grid's shown columns in its order, without Clave.
std::vector<ui::Column> columnasExportables(const ui::Grid& grilla);

// "<nit><sufijo>" with only letters, digits, "." and "-" of the NIT kept; for .xlsx the
// suffix's ".xls" becomes ".xlsx".
std::string nombreDescarga(std::string_view nit, std::string_view sufijo, FormatoHoja formato);

}  // namespace printing
