/*
 * Writes a sheet through a buffered file as a stream of records. Each record is a 16-bit type and
 * a 16-bit data length, low byte first, followed by the data. Cell records share a seven-byte
 * start of row, column and attributes, and text is turned into Windows-1252 first. Any failed
 * write or close, and any record after close(), throws Error.
 */
#include "xls/xls_writer.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "xls/error.h"
#include "xls/text_1252.h"

namespace xls {

namespace {

constexpr std::size_t kBufferBytes = 1 << 16;

void put16(std::string& out, std::uint16_t v) {
  out += static_cast<char>(v & 0xFF);
  // Low byte first: 0x0809 goes out as 09 08.
  out += static_cast<char>(v >> 8);
}

// Row, column and the three attribute bytes every cell record starts with.
std::string cellStart(std::uint16_t row, std::uint16_t column) {
  std::string out;
  put16(out, row);
  put16(out, column);
  out.append(3, '\0');
  return out;
}

}  // namespace

TXLSWriter::TXLSWriter(const std::filesystem::path& file)
    : path_(file), file_(std::fopen(file.c_str(), "wb")), buffer_(new char[kBufferBytes]) {
  if (!file_) fail();
  // The buffer belongs to buffer_. Members are destroyed after the destructor body, so the buffer
  // outlives the fclose there.
  std::setvbuf(file_, buffer_.get(), _IOFBF, kBufferBytes);
}

TXLSWriter::~TXLSWriter() {
  if (file_) std::fclose(file_);
}

void TXLSWriter::beginOfFile() {
  std::string data;
  put16(data, 0x0000);
  put16(data, 0x0010);
  put16(data, 0x0000);
  record(0x0809, data);
}

void TXLSWriter::codePage(std::uint16_t page) {
  std::string data;
  put16(data, page);
  record(0x0042, data);
}

void TXLSWriter::dimensions(std::size_t fieldCount) {
  // More fields than kColumnLimit give fieldCount + 1 as the column bound; otherwise kColumnLimit
  // is written.
  std::size_t columns = fieldCount > kColumnLimit ? fieldCount + 1 : kColumnLimit;
  std::string data;
  put16(data, 0);
  put16(data, kRowLimit);
  put16(data, 0);
  put16(data, static_cast<std::uint16_t>(columns));
  record(0x0000, data);
}

void TXLSWriter::textCell(std::uint16_t row, std::uint16_t column, std::string_view utf8) {
  std::string text = toWindows1252(utf8);
  // Truncates after conversion, so the limit counts Windows-1252 bytes, one per character.
  if (text.size() > kMaxText) text.resize(kMaxText);
  std::string data = cellStart(row, column);
  data += static_cast<char>(text.size());
  data += text;
  record(0x0004, data);
}

void TXLSWriter::integerCell(std::uint16_t row, std::uint16_t column, std::uint16_t value) {
  std::string data = cellStart(row, column);
  put16(data, value);
  record(0x0002, data);
}

void TXLSWriter::numberCell(std::uint16_t row, std::uint16_t column, double value) {
  std::string data = cellStart(row, column);
  char bytes[sizeof value];
  std::memcpy(bytes, &value, sizeof value);  // the machine is little-endian, as the file
  data.append(bytes, sizeof bytes);
  record(0x0003, data);
}

void TXLSWriter::wholeNumberCell(std::uint16_t row, std::uint16_t column, std::int64_t value) {
  // Example: 500 goes out as an integer cell, while 70000 and -1 do not fit 16 unsigned bits and
  // go out as doubles.
  if (value >= 0 && value <= 0xFFFF) integerCell(row, column, static_cast<std::uint16_t>(value));
  else numberCell(row, column, static_cast<double>(value));
}

void TXLSWriter::endOfFile() { record(0x000A, {}); }

void TXLSWriter::close() {
  if (!file_) return;
  std::FILE* file = file_;
  // Cleared before any throw, so the destructor never closes the file a second time.
  file_ = nullptr;
  // Read before fclose, since the stream cannot be queried once closed.
  bool failed = std::ferror(file) != 0;
  if (std::fclose(file) != 0 || failed) fail();
}

void TXLSWriter::record(std::uint16_t type, std::string_view data) {
  if (!file_) throw Error("La hoja " + path_.string() + " ya se cerró.");
  std::string head;
  put16(head, type);
  put16(head, static_cast<std::uint16_t>(data.size()));
  if (std::fwrite(head.data(), 1, head.size(), file_) != head.size() ||
      std::fwrite(data.data(), 1, data.size(), file_) != data.size())
    fail();
}

void TXLSWriter::fail() const {
  // Reads errno from the call that failed, and names only the file, not its folder.
  throw Error("No se pudo escribir el archivo " + path_.filename().string() + ": " + std::strerror(errno));
}

}  // namespace xls
