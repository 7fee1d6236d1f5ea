/*
 * Writes a small .xlsx file and checks it through openpyxl. Header cells land bold in row 0, with
 * the panes frozen below them at A2, and each cell keeps its type and number format. A missing
 * target folder only fails at close.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "ui/random.h"
#include "xls/error.h"
#include "xls/sheet_reader.h"
#include "xls/xlsx_writer.h"

namespace {

namespace fs = std::filesystem;

class XlsxWriterTest : public ::testing::Test {
 protected:
  XlsxWriterTest() { fs::create_directories(folder); }
  ~XlsxWriterTest() override { fs::remove_all(folder); }
  fs::path folder = fs::temp_directory_path() / ("vq-xlsx-" + ui::randomToken());
  fs::path file = folder / "hoja.xlsx";
};

TEST_F(XlsxWriterTest, AnotherProgramReadsTypedCellsUnderABoldFrozenHeader) {
  xls::XlsxWriter w(file, folder);
  w.headerCell(0, "Descripción");
  w.headerCell(1, "Valor");
  w.headerCell(2, "Fecha");
  w.headerCell(3, "Hora");
  w.text(1, 0, "Ñandú año 中文");
  w.number(1, 1, 1234.5, "$#,##0.00");
  // A date alone gets the dd/mm/yyyy format and reads back as a datetime at midnight.
  w.date(1, 2, 2026, 12, 15);
  w.time(1, 3, 10, 30, 5);
  // A 300-character text stays whole, unlike the 255-character cut in the old format, while the
  // control byte \x01 comes back as ?.
  w.text(2, 0, std::string(300, 'x') + "\x01");
  w.number(2, 1, 70000);
  w.dateTime(2, 2, 2026, 1, 2, 3, 4, 5);
  w.number(3, 1, -5);
  w.close();
  auto book = vq::test::readXlsx(file);
  EXPECT_EQ(book["freeze"], "A2");
  auto& rows = book["rows"];
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0][0]["v"], "Descripción");
  EXPECT_TRUE(rows[0][0]["b"]);
  EXPECT_FALSE(rows[1][0]["b"]);
  EXPECT_EQ(rows[1][0]["v"], "Ñandú año 中文");
  EXPECT_EQ(rows[1][1]["v"], 1234.5);
  EXPECT_EQ(rows[1][1]["f"], "$#,##0.00");
  EXPECT_EQ(rows[1][2]["k"], "datetime");
  EXPECT_EQ(rows[1][2]["v"], "2026-12-15T00:00:00");
  EXPECT_EQ(rows[1][2]["f"], "dd/mm/yyyy");
  EXPECT_EQ(rows[1][3]["k"], "time");
  EXPECT_EQ(rows[1][3]["v"], "10:30:05");
  EXPECT_EQ(rows[2][0]["v"], std::string(300, 'x') + "?");
  EXPECT_EQ(rows[2][1]["v"], 70000);
  EXPECT_EQ(rows[2][2]["v"], "2026-01-02T03:04:05");
  EXPECT_EQ(rows[3][1]["v"], -5);
}

TEST_F(XlsxWriterTest, AFolderThatIsGoneIsAnErrorWhenClosing) {
  xls::XlsxWriter w(folder / "gone" / "hoja.xlsx", folder);
  w.headerCell(0, "A");
  EXPECT_THROW(w.close(), xls::Error);
}

}  // namespace
