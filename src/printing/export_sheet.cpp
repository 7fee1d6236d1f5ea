/*
 * Writes one sheet of a listing export, either as old binary .xls or as .xlsx, behind the Hoja
 * interface. abrirHoja picks the writer, the writer's constructor writes the header row, each fila
 * call writes one row's values cell by cell, and cerrar finishes the file, so cerrar must come
 * last. Rows are numbered from 1 because the header takes row 0 in .xls. The .xls sheet writes
 * every value as a number or as text, while the .xlsx sheet gives dates, times and amounts their
 * own cell kinds and formats.
 */
#include "printing/export_sheet.h"

#include <fmt/format.h>

#include "xls/xls_writer.h"
#include "xls/xlsx_writer.h"

namespace printing {

namespace {

constexpr const char* kPeso = "$#,##0.00";

// A zero year stands for no date and gives an empty string; otherwise day and month are padded to
// two digits and the year to four, separated by slashes.
std::string shownDate(const db::Date& d) {
  if (d.year == 0) return {};
  return fmt::format("{:02}/{:02}/{:04}", d.day, d.month, d.year);
}

// A negative time gets a leading minus: 1 h 2 min 3 s negative gives "-01:02:03". The padding is a
// minimum width, so 125 hours shows as "125:...".
std::string shownTime(const db::Time& t) {
  return fmt::format("{}{:02}:{:02}:{:02}", t.negative ? "-" : "", t.hours, t.minutes, t.seconds);
}

// Excel's format for a grid column's: amounts in pesos, plain quantities as they are shown.
std::string numberFormat(const ui::Column& column) {
  // Any '$' anywhere in the grid's format gives the peso format. Only an exact match of the three
  // plain formats is kept, and anything else returns an empty string as the cell's format.
  if (column.format.find('$') != std::string::npos) return kPeso;
  for (const char* plain : {"#,##0.00", "#,##0", "0.00"})
    if (column.format == plain) return plain;
  return {};
}

// Dates before 1900 and zero dates have no date cell in .xlsx.
bool inCalendar(const db::Date& d) { return d.year >= 1900 && d.month >= 1 && d.day >= 1; }

// In the .xls sheet, dates, times and date-times all go in as text, and the header row holds the
// fields' names, not their titles.
class HojaXls : public Hoja {
 public:
  // The preamble records (begin of file, code page, dimensions) are written before any cell, and
  // the header goes in row 0.
  HojaXls(const std::filesystem::path& archivo, const std::vector<ui::Column>& columnas) : w_(archivo) {
    w_.beginOfFile();
    w_.codePage();
    w_.dimensions(columnas.size());
    for (std::size_t c = 0; c < columnas.size(); ++c) w_.textCell(0, columna(c), columnas[c].field);
  }

  void fila(std::uint32_t numero, const db::Row& row) override {
    // The row number is cut to 16 bits; the export's query is capped at 65,535 rows for this
    // format, which keeps it in range.
    auto r = static_cast<std::uint16_t>(numero);
    for (std::size_t c = 0; c < row.size(); ++c) {
      const db::Value& v = row[c];
      // A date-time is shown as its date text plus a time built with negative set to false, so
      // that part never carries a minus.
      if (auto* n = v.get<std::int64_t>()) w_.wholeNumberCell(r, columna(c), *n);
      else if (auto* d = v.get<double>()) w_.numberCell(r, columna(c), *d);
      else if (auto* s = v.get<std::string>()) w_.textCell(r, columna(c), *s);
      else if (auto* f = v.get<db::Date>()) w_.textCell(r, columna(c), shownDate(*f));
      else if (auto* t = v.get<db::Time>()) w_.textCell(r, columna(c), shownTime(*t));
      else if (auto* m = v.get<db::DateTime>())
        w_.textCell(r, columna(c), shownDate(m->date) + " " + shownTime({false, m->hour, m->minute, m->second}));
      else w_.textCell(r, columna(c), {});  // no value, or bytes: an empty cell keeps the columns in place
    }
  }

  void cerrar() override {
    w_.endOfFile();
    w_.close();
  }

 private:
  // The column index is cut to 16 bits.
  static std::uint16_t columna(std::size_t c) { return static_cast<std::uint16_t>(c); }
  xls::TXLSWriter w_;
};

// In the .xlsx sheet, the header uses the column's title, or its field name when the title is
// empty. A null or bytes value matches no branch, so its cell is left out rather than written as
// empty text.
class HojaXlsx : public Hoja {
 public:
  HojaXlsx(const std::filesystem::path& archivo, const std::vector<ui::Column>& columnas)
      : w_(archivo, archivo.parent_path()) {
    // One format per column the sheet was opened with, in the same order. fila indexes formatos_
    // by value position, so a row must not carry more values than there are columns.
    for (const ui::Column& column : columnas) formatos_.push_back(numberFormat(column));
    for (std::size_t c = 0; c < columnas.size(); ++c)
      w_.headerCell(columna(c), columnas[c].title.empty() ? columnas[c].field : columnas[c].title);
  }

  void fila(std::uint32_t r, const db::Row& row) override {
    for (std::size_t c = 0; c < row.size(); ++c) {
      const db::Value& v = row[c];
      if (auto* n = v.get<std::int64_t>()) w_.number(r, columna(c), static_cast<double>(*n), formatos_[c]);
      else if (auto* d = v.get<double>()) w_.number(r, columna(c), *d, formatos_[c]);
      else if (auto* s = v.get<std::string>()) w_.text(r, columna(c), *s);
      else if (auto* f = v.get<db::Date>()) fecha(r, c, *f);
      else if (auto* t = v.get<db::Time>()) hora(r, c, *t);
      else if (auto* m = v.get<db::DateTime>()) momento(r, c, *m);
    }
  }

  void cerrar() override { w_.close(); }

 private:
  static std::uint16_t columna(std::size_t c) { return static_cast<std::uint16_t>(c); }
  // A date before 1900 or a zero date leaves the cell empty.
  void fecha(std::uint32_t r, std::size_t c, const db::Date& d) {
    if (inCalendar(d)) w_.date(r, columna(c), d.year, d.month, d.day);
  }
  // A negative time cannot be a time cell, so it goes in as text such as "-01:02:03".
  void hora(std::uint32_t r, std::size_t c, const db::Time& t) {
    if (t.negative) w_.text(r, columna(c), shownTime(t));
    else w_.time(r, columna(c), t.hours, t.minutes, t.seconds);
  }
  // Only the date part is checked; a date outside the calendar leaves the whole cell empty.
  void momento(std::uint32_t r, std::size_t c, const db::DateTime& m) {
    if (inCalendar(m.date))
      w_.dateTime(r, columna(c), m.date.year, m.date.month, m.date.day, m.hour, m.minute, m.second);
  }

  xls::XlsxWriter w_;
  std::vector<std::string> formatos_;
};

}  // namespace

std::unique_ptr<Hoja> abrirHoja(FormatoHoja formato, const std::filesystem::path& archivo,
                                const std::vector<ui::Column>& columnas) {
  // Any format other than Xls gets the .xlsx sheet.
  if (formato == FormatoHoja::Xls) return std::make_unique<HojaXls>(archivo, columnas);
  return std::make_unique<HojaXlsx>(archivo, columnas);
}

}  // namespace printing
