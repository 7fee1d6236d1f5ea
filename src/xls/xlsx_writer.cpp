/*
 * Writes a one-sheet .xlsx workbook through libxlsxwriter in constant-memory mode, keeping its
 * temporary files in the folder given to the constructor. The constructor makes the workbook, the
 * sheet, a bold format and a frozen first row. Each cell method converts its text or picks a
 * cached number format, then hands the library's return code to check, which throws Error naming
 * the file. Number formats are kept in formats_ for the workbook's life, one per distinct format
 * string. close writes the file once, and the destructor frees only a workbook that close never
 * took.
 */
#include "xls/xlsx_writer.h"

#include <xlsxwriter.h>

#include "xls/error.h"
#include "xls/text_1252.h"

namespace xls {

namespace {

constexpr const char* kDateFormat = "dd/mm/yyyy";
constexpr const char* kDateTimeFormat = "dd/mm/yyyy hh:mm:ss";
constexpr double kSecondsPerDay = 86400.0;

// Truncation counts bytes. When the text passes kMaxText bytes, end steps back over UTF-8
// continuation bytes (10xxxxxx) so no character is split: a two-byte character at bytes 32766 and
// 32767 gives end 32766, and the result keeps 32766 bytes.
std::string cellText(std::string_view utf8) {
  std::string text = cleanUtf8(utf8);
  if (text.size() <= XlsxWriter::kMaxText) return text;
  // Cut at a character boundary.
  std::size_t end = XlsxWriter::kMaxText;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.resize(end);
  return text;
}

}  // namespace

XlsxWriter::XlsxWriter(const std::filesystem::path& file, const std::filesystem::path& temporaryFolder)
    : path_(file), temporaryFolder_(temporaryFolder.string()) {
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  // tmpdir points into the member string, so its storage lives as long as this writer does.
  options.tmpdir = temporaryFolder_.data();
  workbook_ = workbook_new_opt(path_.c_str(), &options);
  if (!workbook_) throw Error("No se pudo crear el archivo " + path_.filename().string());
  sheet_ = workbook_add_worksheet(workbook_, nullptr);
  bold_ = workbook_add_format(workbook_);
  if (!sheet_ || !bold_) throw Error("No se pudo crear la hoja de " + path_.filename().string());
  format_set_bold(bold_);
  // One row frozen and no columns: the header row stays in view while the sheet scrolls.
  worksheet_freeze_panes(sheet_, 1, 0);
}

XlsxWriter::~XlsxWriter() {
  // An abandoned workbook is freed without writing it; the caller removes what is left.
  if (workbook_) lxw_workbook_free(workbook_);
}

void XlsxWriter::headerCell(std::uint16_t column, std::string_view utf8) {
  check(worksheet_write_string(sheet_, 0, column, cellText(utf8).c_str(), bold_), "el encabezado");
}

void XlsxWriter::text(std::uint32_t row, std::uint16_t column, std::string_view utf8) {
  check(worksheet_write_string(sheet_, row, column, cellText(utf8).c_str(), nullptr), "un texto");
}

void XlsxWriter::number(std::uint32_t row, std::uint16_t column, double value, std::string_view numberFormat) {
  // An empty format passes no format at all, which the library shows as the general one.
  check(worksheet_write_number(sheet_, row, column, value, numberFormat.empty() ? nullptr : format(numberFormat)),
        "un número");
}

void XlsxWriter::date(std::uint32_t row, std::uint16_t column, int year, int month, int day) {
  lxw_datetime when{year, month, day, 0, 0, 0};
  check(worksheet_write_datetime(sheet_, row, column, &when, format(kDateFormat)), "una fecha");
}

void XlsxWriter::time(std::uint32_t row, std::uint16_t column, int hours, int minutes, int seconds) {
  // 30:00:00 gives 108000 / 86400 = 1.25 days; the [h] format then shows 30 hours instead of
  // wrapping at 24.
  double fraction = (hours * 3600.0 + minutes * 60.0 + seconds) / kSecondsPerDay;
  number(row, column, fraction, hours >= 24 ? "[h]:mm:ss" : "hh:mm:ss");
}

void XlsxWriter::dateTime(std::uint32_t row, std::uint16_t column, int year, int month, int day, int hours,
                          int minutes, int seconds) {
  lxw_datetime when{year, month, day, hours, minutes, static_cast<double>(seconds)};
  check(worksheet_write_datetime(sheet_, row, column, &when, format(kDateTimeFormat)), "una fecha");
}

void XlsxWriter::close() {
  // workbook_ is cleared before workbook_close, so a close that throws leaves nothing for the
  // destructor to free again, and a second close returns at once.
  if (!workbook_) return;
  lxw_workbook* workbook = workbook_;
  workbook_ = nullptr;
  lxw_error error = workbook_close(workbook);
  if (error != LXW_NO_ERROR)
    throw Error("No se pudo escribir el archivo " + path_.filename().string() + ": " + lxw_strerror(error));
}

lxw_format* XlsxWriter::format(std::string_view numberFormat) {
  // The map's transparent comparator finds the string_view without building a string first.
  if (auto it = formats_.find(numberFormat); it != formats_.end()) return it->second;
  lxw_format* made = workbook_add_format(workbook_);
  if (!made) throw Error("No se pudo crear el formato de " + path_.filename().string());
  std::string text(numberFormat);
  format_set_num_format(made, text.c_str());
  formats_.emplace(std::move(text), made);
  return made;
}

void XlsxWriter::check(int error, std::string_view what) const {
  if (error != LXW_NO_ERROR)
    throw Error("No se pudo escribir " + std::string(what) + " en " + path_.filename().string() + ": " +
                lxw_strerror(static_cast<lxw_error>(error)));
}

}  // namespace xls
