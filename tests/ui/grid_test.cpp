// Grids keep their rows on the server: windows, sorting with a stable current row,
// in-place edits the server may refuse, keys on the current row.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "gallery_form.h"
#include "ui/test/driver.h"

using gallery::TGalleryForm;

namespace {

class GridTest : public testing::Test {
 protected:
  // The one-shot timer fires here, so g holds all 100000 rows from the start.
  void SetUp() override { s.runDueTimers(); }
  ui::test::Driver driver{gallery::start};
  ui::test::TestSession& s = driver.open();
  ui::test::FormDriver f = s.form("TGalleryForm");
  ui::test::GridDriver g = f.grid("gDatos");
};

TEST_F(GridTest, TheListLoadsFromItsTimer) {
  // A second, separate session shows that the grid is empty until its timer runs.
  ui::test::Driver other{gallery::start};
  auto& t = other.open();
  EXPECT_EQ(t.form("TGalleryForm").grid("gDatos").rowCount(), 0u);
  t.runDueTimers();
  EXPECT_EQ(t.form("TGalleryForm").grid("gDatos").rowCount(), 100000u);
}

TEST_F(GridTest, TheBrowserGetsOnlyTheWindowItAsksFor) {
  ASSERT_EQ(g.rowCount(), 100000u);
  // A window starting at 99998 has only 2 rows left, and the response still reports a total of
  // 100000. The last row's price, 14944.5, is formatted with the column's format.
  auto rows = g.window(99998, 50);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].at("Codigo"), "99999");
  EXPECT_EQ(rows[1].at("Precio"), "$14.944,50");
  EXPECT_EQ(s.lastResponse()["rows"]["total"], 100000);
}

TEST_F(GridTest, HiddenColumnsAreNotSent) {
  // A hidden column is left out of the rows sent, and asking to sort on it is refused.
  s.perform([&] { g.widget().setColumnVisible("Precio", false); });
  auto rows = g.window(0, 1);
  EXPECT_FALSE(rows[0].contains("Precio"));
  EXPECT_THROW(g.sort("Precio"), ui::ProtocolError);
}

TEST_F(GridTest, SortingKeepsTheCurrentRow) {
  // Index 41 holds Codigo 42. A descending sort puts 100000 first and Codigo 42 at index
  // 100000-42, which stays current.
  g.click(41);
  EXPECT_EQ(f.text("kFila"), "Fila: 42");
  g.sort("Codigo", true);
  EXPECT_EQ(g.text(0, "Codigo"), "100000");
  EXPECT_EQ(g.row(), 100000 - 42);
  EXPECT_EQ(g.widget().text("Codigo"), "42");
  // The generator gives i 0 the name "Producto 000000", the lowest, so an ascending name sort puts
  // it first.
  g.sort("Nombre");
  EXPECT_EQ(g.text(0, "Nombre"), "Producto 000000");
  EXPECT_EQ(g.widget().text("Codigo"), "42");
}

// The browser chose the direction from the order it last heard of, so a second quick click
// sorted ascending again.
TEST_F(GridTest, EachHeaderClickTurnsTheOrderOverInTheOrderTheyArrive) {
  // Header clicks are handled in the order they arrive: the first sorts ascending and the second
  // reverses it.
  g.clickHeader("Codigo");
  EXPECT_EQ(g.text(0, "Codigo"), "1");
  g.clickHeader("Codigo");
  EXPECT_EQ(g.text(0, "Codigo"), "100000");
  EXPECT_EQ(g.widget().text("Codigo"), "1") << "the current row stays current";
  g.clickHeader("Nombre");
  EXPECT_EQ(g.text(0, "Nombre"), "Producto 000000");
}

TEST_F(GridTest, DoubleClickActsOnTheClickedRow) {
  g.doubleClick(2);
  EXPECT_EQ(f.text("kEco"), "Abrir: " + g.text(2, "Nombre"));
}

TEST_F(GridTest, ARefusedEditLeavesTheRowAsItWas) {
  const std::string before = g.text(5, "Nombre");
  // A refused edit returns false, posts the handler's error, keeps the old value and reports the
  // refused text back.
  EXPECT_FALSE(g.edit(5, "Nombre", ""));
  EXPECT_THAT(s.messages(), testing::ElementsAre("ERROR: El nombre no puede quedar vacío."));
  EXPECT_EQ(g.text(5, "Nombre"), before);
  EXPECT_EQ(s.lastResponse()["refused"]["text"], "");
  EXPECT_TRUE(g.edit(5, "Nombre", "Tornillo"));
  EXPECT_EQ(g.text(5, "Nombre"), "Tornillo");
  // Activo accepts "1" and reads back as "1" from the integer it is stored as.
  EXPECT_TRUE(g.edit(5, "Activo", "1"));
  EXPECT_EQ(g.text(5, "Activo"), "1");
}

TEST_F(GridTest, ReadOnlyGridsAndColumnsTakeNoEdits) {
  // Codigo has no editor, so its cells take no edits, and a read-only grid refuses every column.
  EXPECT_THROW(g.edit(1, "Codigo", "7"), ui::ProtocolError);
  s.perform([&] { g.widget().setReadOnly(true); });
  EXPECT_THROW(g.edit(1, "Nombre", "x"), ui::ProtocolError);
}

TEST_F(GridTest, DeleteKeyRemovesTheCurrentRowAndTheNextBecomesCurrent) {
  // Index 10 holds Codigo 11. After the delete, the next row, Codigo 12, is current at the same
  // index.
  g.click(10);
  g.press(ui::Key::Delete);
  EXPECT_EQ(g.rowCount(), 99999u);
  EXPECT_EQ(g.row(), 10);
  EXPECT_EQ(g.widget().text("Codigo"), "12");
}

TEST_F(GridTest, ADisabledGridStillShowsItsRows) {
  // A disabled grid still serves windows of rows but refuses row events such as a double-click.
  s.perform([&] { g.widget().setEnabled(false); });
  EXPECT_EQ(g.window(0, 3).size(), 3u);
  EXPECT_THROW(g.doubleClick(1), ui::ProtocolError);
}

TEST(Table, SortIsStableAndFindsByKey) {
  ui::Table t({"Id", "Grupo"}, {{std::int64_t{1}, std::string("b")},
                                {std::int64_t{2}, std::string("a")},
                                {std::int64_t{3}, std::string("b")},
                                {std::int64_t{4}, ui::Cell{}}});
  // Ascending on Grupo puts the empty cell first (4), then "a" (2). The two "b" rows keep their
  // original order, 1 before 3. find then returns the post-sort index, and an unknown column
  // throws out_of_range.
  t.sort({"Grupo", false});
  std::vector<std::int64_t> ids;
  for (std::size_t i = 0; i < t.size(); ++i) ids.push_back(std::get<std::int64_t>(t.row(i)[0]));
  EXPECT_THAT(ids, testing::ElementsAre(4, 2, 1, 3));
  EXPECT_EQ(t.find("Id", std::int64_t{3}), 3u);
  EXPECT_THROW(t.sort({"Nada", false}), std::out_of_range);
}

}  // namespace
