// xls/xls_writer.h — the old single-sheet worksheet file: a sequence of little-endian records
// (type, length, data), cells written straight to the file as they come.
//
//   xls::TXLSWriter w("lista.xls");          // creates or truncates; throws xls::Error
//   w.beginOfFile();  w.codePage();  w.dimensions(campos);
//   w.textCell(0, 0, "Nombre");
//   w.wholeNumberCell(1, 0, 70000);          // beyond 16 bits: a number cell
//   w.endOfFile();  w.close();               // throws xls::Error when the disk refused
//
// Text arrives as UTF-8 and is written in Windows-1252, the code page the file declares.
#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string_view>

namespace xls {

class TXLSWriter {
 public:
  // The column limit every file declares, unless it has more fields than this.
  static constexpr std::uint16_t kColumnLimit = 100;
  // Rows the dimensions record declares.
  static constexpr std::uint16_t kRowLimit = 65535;
  // A text cell stores its length in one byte.
  static constexpr std::size_t kMaxText = 255;

  explicit TXLSWriter(const std::filesystem::path& file);
  ~TXLSWriter();
  TXLSWriter(const TXLSWriter&) = delete;
  TXLSWriter& operator=(const TXLSWriter&) = delete;

  void beginOfFile();
  void codePage(std::uint16_t page = 1252);
  // Rows 0 to kRowLimit, columns 0 to kColumnLimit, or to fieldCount + 1 when wider.
  void dimensions(std::size_t fieldCount);
  // Cut to its first kMaxText bytes once converted.
  void textCell(std::uint16_t row, std::uint16_t column, std::string_view utf8);
  void integerCell(std::uint16_t row, std::uint16_t column, std::uint16_t value);
  void numberCell(std::uint16_t row, std::uint16_t column, double value);
  // An integer cell when the value fits 0..65535, otherwise a number cell.
  void wholeNumberCell(std::uint16_t row, std::uint16_t column, std::int64_t value);
  void endOfFile();
  // Flushes and closes; throws xls::Error when something was not written.
  void close();

 private:
  void record(std::uint16_t type, std::string_view data);
  void fail() const;

  std::filesystem::path path_;
  std::FILE* file_ = nullptr;
  std::unique_ptr<char[]> buffer_;
};

}  // namespace xls
