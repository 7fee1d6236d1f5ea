/*
 * Checks the old-format worksheet writer in two ways: byte for byte against an expected file, and
 * by reading the file back with an outside reader. Each test gets its own temporary folder, which
 * is removed afterwards. Records are written in file order (start of file, code page, dimensions,
 * cells, end of file), and close comes before any reading.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "ui/random.h"
#include "xls/error.h"
#include "xls/sheet_reader.h"
#include "xls/xls_writer.h"

namespace {

namespace fs = std::filesystem;

class XlsWriterTest : public ::testing::Test {
 protected:
  XlsWriterTest() { fs::create_directories(folder); }
  ~XlsWriterTest() override { fs::remove_all(folder); }
  // The random token keeps runs apart. folder is declared before file, so file's initializer sees
  // it, and the constructor body creates the folder after both are set.
  fs::path folder = fs::temp_directory_path() / ("vq-xls-" + ui::randomToken());
  fs::path file = folder / "hoja.xls";
};

TEST_F(XlsWriterTest, RecordsAreLittleEndianTypeLengthAndData) {
  xls::TXLSWriter w(file);
  w.beginOfFile();
  w.codePage();
  w.dimensions(2);
  w.textCell(0, 1, "Ab");
  w.integerCell(1, 0, 0x1234);
  w.numberCell(1, 1, 1.5);
  w.endOfFile();
  w.close();
  using namespace std::string_literals;
  // Every record is a two-byte type and a two-byte length, low byte first, then its data. The
  // whole file must match, so any extra, missing or reordered byte fails.
  std::string expected = "\x09\x08\x06\x00" "\x00\x00\x10\x00\x00\x00"s  // beginning of file
                         "\x42\x00\x02\x00" "\xE4\x04"s                   // code page 1252
                         "\x00\x00\x08\x00" "\x00\x00\xFF\xFF\x00\x00\x64\x00"s
                         "\x04\x00\x0A\x00" "\x00\x00\x01\x00\x00\x00\x00\x02" "Ab"s
                         "\x02\x00\x09\x00" "\x01\x00\x00\x00\x00\x00\x00\x34\x12"s
                         "\x03\x00\x0F\x00" "\x01\x00\x01\x00\x00\x00\x00" "\x00\x00\x00\x00\x00\x00\xF8\x3F"s
                         "\x0A\x00\x00\x00"s;
  EXPECT_EQ(vq::test::fileBytes(file), expected);
}

TEST_F(XlsWriterTest, TheColumnLimitGrowsPastAHundredFields) {
  // Up to 100 fields the limit is 100; past that it is fields plus one, so 101 gives 102 and 120
  // gives 121.
  for (auto [fields, limit] : {std::pair{1, 100}, {100, 100}, {101, 102}, {120, 121}}) {
    xls::TXLSWriter w(file);
    w.dimensions(fields);
    w.close();
    std::string bytes = vq::test::fileBytes(file);
    // Twelve bytes each time shows that every new writer rewrites the file rather than appending
    // to it.
    ASSERT_EQ(bytes.size(), 12u);
    // Bytes 10 and 11 hold the limit, low byte first.
    EXPECT_EQ(static_cast<unsigned char>(bytes[10]) | static_cast<unsigned char>(bytes[11]) << 8, limit) << fields;
  }
}

TEST_F(XlsWriterTest, AnotherProgramReadsTextInItsCodePageAndNumbersOfAnySize) {
  xls::TXLSWriter w(file);
  w.beginOfFile();
  w.codePage();
  w.dimensions(3);
  w.textCell(0, 0, "Nombre");
  w.textCell(0, 1, "Valor");
  w.textCell(1, 0, "Ñandú año €");
  w.wholeNumberCell(1, 1, 70000);
  w.textCell(2, 0, std::string(300, 'x'));
  w.wholeNumberCell(2, 1, -5);
  w.textCell(3, 0, "中文 ok");
  w.wholeNumberCell(3, 1, 65535);
  w.textCell(4, 0, "bad \xC3 byte");
  w.numberCell(4, 1, 1234.56);
  w.endOfFile();
  w.close();
  auto sheet = vq::test::readXls(file);
  EXPECT_EQ(sheet["codepage"], 1252);
  auto& rows = sheet["rows"];
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0][0], "Nombre");
  EXPECT_EQ(rows[1][0], "Ñandú año €");
  EXPECT_EQ(rows[1][1], 70000.0);
  // Text is cut to 255 characters. Each letter outside code page 1252 becomes one ?, and so does
  // the lone byte \xC3, while € and the Spanish letters survive. Whole numbers, including 70000,
  // -5 and 65535, read back as floats.
  EXPECT_EQ(rows[2][0], std::string(255, 'x'));
  EXPECT_EQ(rows[2][1], -5.0);
  EXPECT_EQ(rows[3][0], "?? ok");
  EXPECT_EQ(rows[3][1], 65535.0);
  EXPECT_EQ(rows[4][0], "bad ? byte");
  EXPECT_EQ(rows[4][1], 1234.56);
}

TEST_F(XlsWriterTest, AFileThatCannotBeCreatedIsAnError) {
  // The error comes from the constructor itself, before any record is written.
  EXPECT_THROW(xls::TXLSWriter(folder / "no-such-folder" / "hoja.xls"), xls::Error);
}

}  // namespace
