/*
 * Exports a listing's rows to a spreadsheet that the session then offers for download. exportar
 * picks the columns (the grid's shown ones, or the given list without Clave), builds a SELECT over
 * the listing's statement with the sort and a row cap, and writes each row to the sheet as it
 * arrives. Only after that does it write the audit row and hand the file to the session. The file
 * is held by a shared ArchivoDeUnEnvio that deletes it when its last holder lets go, so the file
 * is removed both after a failed write and once the session drops it. Disk and writer failures are
 * shown to the user; any other exception passes through.
 */
#include "printing/listing_export.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <stdexcept>

#include "common/audit.h"
#include "common/session_context.h"
#include "db/identifier.h"
#include "printing/TExportarForm.h"
#include "printing/export_files.h"
#include "printing/export_sheet.h"
#include "ui/message.h"
#include "xls/error.h"

namespace printing {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kFilasXls = 65535;     // a cell's row is 16 bits, row 0 the header
constexpr std::size_t kFilasXlsx = 1048575;  // the sheet's last row

// A file that exists only to be sent: it goes when the last holder lets go of this.
struct ArchivoDeUnEnvio {
  fs::path path;
  // Removal errors are swallowed through the error_code overload, so the destructor does not
  // throw, even when the path is already gone.
  ~ArchivoDeUnEnvio() {
    std::error_code error;
    fs::remove(path, error);
  }
};

// The match ignores case, so "CLAVE" and "clave" are both left out.
bool esClave(const ui::Column& column) {
  std::string field = column.field;
  std::transform(field.begin(), field.end(), field.begin(), [](unsigned char c) { return std::tolower(c); });
  return field == "clave";
}

std::vector<ui::Column> columnas(const Exportacion& e) {
  // When a grid is given, its shown columns win and e.columnas is ignored.
  if (e.grilla) return columnasExportables(*e.grilla);
  std::vector<ui::Column> out;
  std::copy_if(e.columnas.begin(), e.columnas.end(), std::back_inserter(out),
               [](const ui::Column& c) { return !esClave(c); });
  return out;
}

std::string consulta(const Exportacion& e, const std::vector<ui::Column>& cols, FormatoHoja formato) {
  std::string select;
  // Each field name passes through db::Identifier::checked and is quoted before it enters the SQL
  // text, and the names are joined with ", ".
  for (const ui::Column& c : cols) select += (select.empty() ? "" : ", ") + db::Identifier::checked(c.field).quoted();
  std::string orden;
  // The user's sort in the grid comes first and the listing's own order follows as a tiebreak. For
  // example, a grid sorted by Nombre descending with orden "Id" gives ORDER BY the quoted Nombre
  // DESC, Id.
  if (e.grilla && !e.grilla->sortOrder().field.empty()) {
    const ui::SortOrder& sort = e.grilla->sortOrder();
    orden = db::Identifier::checked(sort.field).quoted() + (sort.descending ? " DESC" : "");
  }
  if (!e.orden.empty()) orden += (orden.empty() ? "" : ", ") + e.orden;
  const ExportLimits& limits = exportLimits();
  // The cap is the configured limit, but never more than the format holds: a limit of 100,000 for
  // .xls still gives LIMIT 65535.
  std::size_t filas = formato == FormatoHoja::Xls ? std::min(limits.filasXls, kFilasXls)
                                                  : std::min(limits.filasXlsx, kFilasXlsx);
  // The listing's statement is wrapped as subquery q, so its result's columns can be selected and
  // ordered by name.
  return "SELECT " + select + " FROM (" + e.sql + ") AS q" + (orden.empty() ? "" : " ORDER BY " + orden) +
         " LIMIT " + std::to_string(filas);
}

const char* tipoContenido(FormatoHoja formato) {
  return formato == FormatoHoja::Xls ? "application/vnd.ms-excel"
                                     : "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";
}

void escribir(db::Connection& c, const Exportacion& e, const std::vector<ui::Column>& cols, FormatoHoja formato,
              const fs::path& archivo) {
  // The sheet, with its header, is opened before the query runs, so a file that cannot be created
  // fails before any row is read.
  auto hoja = abrirHoja(formato, archivo, cols);
  db::Query query = c.query(consulta(e, cols, formato));
  for (const auto& [name, value] : e.params) query.bind(name, value);
  std::uint32_t numero = 0;
  // Rows are numbered from 1 because the header takes row 0. Each row goes to the file as it
  // arrives, and none is kept.
  query.each([&](const db::Row& row) { hoja->fila(++numero, row); });
  // This line is not reached when the query throws; the partial file then goes away with its
  // holder.
  hoja->cerrar();
}

// The disk refused the file (full, folder gone): the user is told, the partial file goes with
// its holder, and no audit row says it was exported.
bool noEscrito(ui::Form& pantalla, const common::SessionContext& ctx, const std::exception& error) {
  // The failure is only logged and shown; returning false tells the caller that nothing was
  // offered.
  std::cerr << "velquor: export of " << ctx.vBaseDeDatos << " failed: " << error.what() << '\n';
  ui::error(pantalla, "No se pudo escribir el archivo de Excel en el servidor; no se exportó nada. Intente de "
                      "nuevo y, si se repite, avise al administrador.");
  return false;
}

}  // namespace

ExportLimits& exportLimits() {
  // There is one instance for the whole process, created on the first call.
  static ExportLimits limits;
  return limits;
}

std::vector<ui::Column> columnasExportables(const ui::Grid& grilla) {
  // Hidden columns and Clave are left out, and the grid's order is kept.
  std::vector<ui::Column> out;
  for (const ui::Column& c : grilla.columns())
    if (c.visible && !esClave(c)) out.push_back(c);
  return out;
}

// Characters outside the kept set are dropped. For example, NIT "12 34/5" with sufijo
// "-Productos.xls" gives "12345-Productos.xls", or "12345-Productos.xlsx" for .xlsx. An empty NIT
// leaves just the suffix.
std::string nombreDescarga(std::string_view nit, std::string_view sufijo, FormatoHoja formato) {
  std::string nombre;
  for (char c : nit)
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-') nombre += c;
  nombre += sufijo;
  // Only a name ending in ".xls" gets the extra 'x'; one already ending in ".xlsx" is left
  // untouched.
  if (formato == FormatoHoja::Xlsx && nombre.ends_with(".xls")) nombre += 'x';
  return nombre;
}

void ofrecerExportacion(ui::Form& pantalla, Exportacion exportacion) {
  // The export is moved into the callback, but pantalla is captured by reference, so the form must
  // outlive the format dialog.
  pantalla.session().form<TExportarForm>().abrir(
      [&pantalla, exportacion = std::move(exportacion)](FormatoHoja formato) {
        exportar(pantalla, exportacion, formato);
      });
}

bool exportar(ui::Form& pantalla, const Exportacion& exportacion, FormatoHoja formato) {
  // A company connection is borrowed for the length of the export.
  db::Lease c = common::context(pantalla.session()).company();
  return exportar(pantalla, *c, exportacion, formato);
}

bool exportar(ui::Form& pantalla, db::Connection& c, const Exportacion& e, FormatoHoja formato) {
  auto& ctx = common::context(pantalla.session());
  std::vector<ui::Column> cols = columnas(e);
  // With no columns the SELECT list would be empty; this is treated as a programming error, not a
  // user one.
  if (cols.empty()) throw std::logic_error("an export needs at least one column");
  // archivo is declared outside the try so that after a write failure it still holds the file
  // until the return, and then deletes it.
  std::shared_ptr<ArchivoDeUnEnvio> archivo;
  try {
    archivo = std::make_shared<ArchivoDeUnEnvio>(
        newDownloadFile(ctx.site->startFolder, ctx.vBaseDeDatos, formato == FormatoHoja::Xls ? ".xls" : ".xlsx"));
    escribir(c, e, cols, formato, archivo->path);
  } catch (const xls::Error& error) {
    return noEscrito(pantalla, ctx, error);
  } catch (const fs::filesystem_error& error) {
    return noEscrito(pantalla, ctx, error);
  }
  // The audit row is written only once the whole file is on disk.
  common::audit(ctx, e.accion, e.modulo, "VARIOS");
  // Without a company record the download name is just the suffix.
  std::string nit = ctx.qEmpresa ? ctx.qEmpresa->text("NumeroIdentificacion") : std::string();
  pantalla.session().download({.contentType = tipoContenido(formato),
                               .path = archivo->path.string(),
                               .downloadName = nombreDescarga(nit, e.sufijo, formato),
                               .lease = archivo});
  return true;
}

}  // namespace printing
