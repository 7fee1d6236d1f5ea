// xls/xlsx_writer.h — an .xlsx workbook of one sheet, written row by row: each row goes to a
// temporary file once the next one starts, so memory stays flat however long the sheet.
//
//   xls::XlsxWriter w("lista.xlsx", carpeta);   // carpeta: where the temporary files go
//   w.headerCell(0, "Nombre");                  // bold; the header row stays in view
//   w.text(1, 0, "Ñandú");
//   w.number(1, 1, 1500.5, "$#,##0.00");
//   w.date(1, 2, 2026, 12, 15);                 // a date cell shown dd/mm/yyyy
//   w.close();                                  // throws xls::Error when the file was not written
//
// Rows must come in order (row 0 first). A cell out of the sheet's bounds throws xls::Error.
#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace xls {

class XlsxWriter {
 public:
  // The sheet's last row: one header row and 1,048,575 rows of data.
  static constexpr std::uint32_t kLastRow = 1048575;
  // A cell holds at most this many characters; longer text is cut.
  static constexpr std::size_t kMaxText = 32767;

  XlsxWriter(const std::filesystem::path& file, const std::filesystem::path& temporaryFolder);
  ~XlsxWriter();
  XlsxWriter(const XlsxWriter&) = delete;
  XlsxWriter& operator=(const XlsxWriter&) = delete;

  void headerCell(std::uint16_t column, std::string_view utf8);
  void text(std::uint32_t row, std::uint16_t column, std::string_view utf8);
  // format: a number format such as "$#,##0.00"; "" for the general one.
  void number(std::uint32_t row, std::uint16_t column, double value, std::string_view format = {});
  void date(std::uint32_t row, std::uint16_t column, int year, int month, int day);
  // Hours beyond a day are kept ("30:00:00").
  void time(std::uint32_t row, std::uint16_t column, int hours, int minutes, int seconds);
  void dateTime(std::uint32_t row, std::uint16_t column, int year, int month, int day, int hours, int minutes,
                int seconds);
  void close();

 private:
  lxw_format* format(std::string_view numberFormat);
  void check(int error, std::string_view what) const;

  std::filesystem::path path_;
  std::string temporaryFolder_;
  lxw_workbook* workbook_ = nullptr;
  lxw_worksheet* sheet_ = nullptr;
  lxw_format* bold_ = nullptr;
  std::map<std::string, lxw_format*, std::less<>> formats_;
};

}  // namespace xls
