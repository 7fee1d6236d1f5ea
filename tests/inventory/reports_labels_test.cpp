// Product labels: the price code, the counts the screen keeps, one row per label, and the
// printed sheet read back (positions on the label sheet, bar codes scanned).
#include <algorithm>

#include "common/session_context.h"
#include "inventory/TEtiquetasForm.h"
#include "inventory/labels.h"
#include "masterdata/ean13.h"
#include "printing/printing_fixture.h"

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

// Digits 1 to 9 and 0 map in order to the letters of MURCIELAGO, so 12500 gives M U I O O. A whole
// amount drops its decimals, while a fraction keeps two digits after a comma (12500.5 gives
// "MUIOO,IO"). A minus sign passes through unchanged (-35 gives "-RI").
TEST(PriceCode, EveryDigitTakesItsLetterAndTheRestStays) {
  const std::pair<double, std::string> cases[] = {
      {12500, "MUIOO"}, {1234567890, "MURCIELAGO"}, {0, "O"}, {12500.5, "MUIOO,IO"}, {99.99, "GG,GG"}, {-35, "-RI"}};
  for (const auto& [amount, code] : cases) EXPECT_EQ(inventory::codigoPrecio(amount), code) << amount;
}

// Surrounding spaces are trimmed. A sign, a decimal separator, an exponent, letters, an empty text
// or a value above 999 yields std::nullopt instead of a count.
TEST(LabelCount, OnlyWholeNumbersUpTo999) {
  for (const auto& [text, count] : {std::pair<const char*, int>{"0", 0}, {"3", 3}, {" 12 ", 12}, {"999", 999}})
    EXPECT_EQ(inventory::cantidadEtiquetas(text), count) << text;
  for (const char* text : {"", "1000", "-1", "3.5", "3,5", "abc", "1e2", "+3"})
    EXPECT_EQ(inventory::cantidadEtiquetas(text), std::nullopt) << text;
}

class LabelsTest : public PrintingTest {
 protected:
  // Reads the count as the database holds it, so a saved value can be told apart from what the
  // grid shows.
  int stored(const std::string& plu) {
    return static_cast<int>(db().query("SELECT CantidadEtiquetas FROM productos WHERE Plu = :Plu")
                                .bind("Plu", plu).one().integer("CantidadEtiquetas"));
  }
  // On a missing PLU the failure is recorded but index 0 is returned, so the caller goes on
  // against the first row instead of stopping.
  std::size_t rowOf(ui::test::FormDriver& f, const std::string& plu) {
    auto grid = f.grid("gProductos");
    for (std::size_t i = 0; i < grid.rowCount(); ++i)
      if (grid.text(i, "Plu") == plu) return i;
    ADD_FAILURE() << plu << " is not listed";
    return 0;
  }
};

TEST_F(LabelsTest, EditedCountsAreCheckedKeptThroughASearchAndStored) {
  // P2 starts with 2 stored, so editing it to 0 proves that a zero is written and not skipped.
  db().runScript("UPDATE productos SET CantidadEtiquetas = 2 WHERE Plu = 'P2'");
  auto& s = clerk();
  auto f = s.open<TEtiquetasForm>();
  s.runDueTimers();
  EXPECT_EQ(f.grid("gProductos").rowCount(), 4u);
  EXPECT_TRUE(f.grid("gProductos").edit(rowOf(f, "P1"), "CantidadEtiquetas", "3"));
  EXPECT_TRUE(f.grid("gProductos").edit(rowOf(f, "P2"), "CantidadEtiquetas", "0"));
  // A decimal is refused: edit returns false and exactly one error message is raised.
  EXPECT_FALSE(f.grid("gProductos").edit(rowOf(f, "P3"), "CantidadEtiquetas", "2.5"));
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: La cantidad de etiquetas debe ser un número entero entre 0 y 999"));
  EXPECT_EQ(stored("P1"), 0) << "stored only by Guardar";

  // The search narrows the grid to P1 alone, and its cell still reads 3, so pending edits survive
  // a reload of the grid.
  f.type("editBuscar", "Arroz");
  f.click("botonBuscar");
  ASSERT_EQ(f.grid("gProductos").rowCount(), 1u);
  EXPECT_EQ(f.grid("gProductos").text(0, "CantidadEtiquetas"), "3");
  // F6 writes every edited count, including rows the search hides: P2 goes from 2 to 0, and P3,
  // never edited, stays at 0.
  f.press(ui::Key::F6);
  EXPECT_EQ(stored("P1"), 3);
  EXPECT_EQ(stored("P2"), 0);
  EXPECT_EQ(stored("P3"), 0);

  // Three labels of P1 and none of the others, each with its prices in letters and the
  // product's newest QR picture (two stored rows do not double the labels).
  db().runScript("INSERT INTO fotografias (Modulo, Enlace, Imagen, Tipo) VALUES "
                 "('Productos', 'P1', 'viejo', 'QR'), ('Productos', 'P1', 'nuevo', 'QR'), ('Productos', 'P1', 'x', 'Foto')");
  // There is one dataset row per label to print: P1's count of 3 gives three rows, and products at
  // 0 give none.
  const report::Dataset filas = inventory::filasEtiquetas(common::context(s.session()));
  ASSERT_EQ(filas.rows.size(), 3u);
  for (const auto& fila : filas.rows) {
    EXPECT_EQ(*fila[0].get<std::string>(), "P1");
    // Column 7 holds the price code of PrecioPublico: 200 maps 2, 0, 0 to U, O, O.
    EXPECT_EQ(*fila[7].get<std::string>(), "UOO") << "PrecioPublico 200";
    // Only the last inserted QR picture of P1 reaches column 14 and the 'Foto' row is ignored, so
    // the row count stays at 3.
    ASSERT_NE(fila[14].get<report::Bytes>(), nullptr);
    EXPECT_EQ(*fila[14].get<report::Bytes>()->data, "nuevo");
  }
}

TEST_F(LabelsTest, ClearingResetsEveryProductNotOnlyThoseShown) {
  db().runScript("UPDATE productos SET CantidadEtiquetas = 4");
  auto& s = clerk();
  auto f = s.open<TEtiquetasForm>();
  s.runDueTimers();
  f.type("editBuscar", "Aceite");
  f.click("botonBuscar");
  ASSERT_EQ(f.grid("gProductos").rowCount(), 1u);
  // Delete zeroes CantidadEtiquetas in the database for all products, even those the "Aceite"
  // search hides, and the visible row is refreshed to 0.
  f.press(ui::Key::Delete);
  EXPECT_EQ(count("SELECT COUNT(*) FROM productos WHERE CantidadEtiquetas <> 0"), 0);
  EXPECT_EQ(f.grid("gProductos").text(0, "CantidadEtiquetas"), "0");
  // With every count at 0, printing stops with an error message instead of opening an empty sheet.
  f.click("botonImprimir");
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: No hay productos con etiquetas por imprimir"));
}

// 3 across and 10 down on a letter sheet: 2 5/8 x 1 in labels, 3/16 in side margins, 1/8 in
// between columns, 1/2 in top margin (in points: 13.5 + 198 per column, 36 + 72 per row).
TEST_F(LabelsTest, LabelsFallOnTheSheetAndTheirBarCodesScan) {
  const std::string ean = masterdata::ean13ForPlu("1");
  // P1 gets an EAN-13 bound as a parameter, and three labels.
  db().query("UPDATE productos SET CodigoBarras = :Ean, CantidadEtiquetas = 3 WHERE Plu = 'P1'").bind("Ean", ean).execute();
  // P2 and P3 have no bar code, so their labels carry their PLU as Code 128.
  db().runScript("UPDATE productos SET CodigoBarras = NULL, CantidadEtiquetas = 1 WHERE Plu IN ('P2', 'P3')");
  auto& s = clerk();
  auto f = s.open<TEtiquetasForm>();
  s.runDueTimers();
  f.click("botonImprimir");
  ASSERT_THAT(s.messages(), IsEmpty());
  EXPECT_EQ(s.form("TReportForm").caption(), "Etiquetas EAN");
  const report::test::PdfProbe probe(pdf(s));
  ASSERT_EQ(probe.pages().size(), 1u);
  // 612 x 792 points is 8.5 x 11 in, the letter page.
  EXPECT_NEAR(probe.pages()[0].width, 612, 1);
  EXPECT_NEAR(probe.pages()[0].height, 792, 1);
  // By name: Aceite, then Arroz Diana three times, then Celular.
  std::vector<const report::test::Word*> nombres;
  for (const report::test::Word& w : probe.words())
    if (w.text == "Aceite" || w.text == "Arroz" || w.text == "Celular") nombres.push_back(&w);
  // There are five labels in all: one of Aceite, three of Arroz Diana (one "Arroz" word each) and
  // one of Celular.
  ASSERT_EQ(nombres.size(), 5u);
  // Sorting by y and then x puts the names in reading order, so the i-th name must sit in the i-th
  // label slot.
  std::sort(nombres.begin(), nombres.end(), [](auto* a, auto* b) { return std::tie(a->y, a->x) < std::tie(b->y, b->x); });
  // Five labels fill the three columns of row 0 and then columns 0 and 1 of row 1.
  const std::pair<int, int> places[] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}};  // column, row
  for (std::size_t i = 0; i < nombres.size(); ++i) {
    SCOPED_TRACE(nombres[i]->text + " " + std::to_string(i));
    // For i = 4, column 1 and row 1 give left = 13.5 + 198 = 211.5 and top = 36 + 72 = 108. The
    // name must start within 12 pt to the right of that corner and within 16 pt below it.
    const double left = 13.5 + places[i].first * 198, top = 36 + places[i].second * 72;
    EXPECT_GT(nombres[i]->x, left);
    EXPECT_LT(nombres[i]->x, left + 12);
    EXPECT_GT(nombres[i]->y, top);
    EXPECT_LT(nombres[i]->y, top + 16);
  }
  EXPECT_EQ(nombres[0]->text, "Aceite");
  EXPECT_EQ(nombres[4]->text, "Celular");
  EXPECT_THAT(probe.text(), HasSubstr("UOO")) << "the price 200 in letters";
  report::test::Scratch scratch;
  const std::string png = scratch.path("labels").string();
  // pdftoppm renders each page at 300 dpi to the given prefix plus a page suffix, "-1.png" for the
  // single page read next.
  report::test::run("pdftoppm -r 300 -png '" + pdf(s).string() + "' '" + png + "'");
  // zbarimg -q prints one "TYPE:data" line per bar code it finds. "|| true" keeps a nonzero exit
  // status from reaching run, so the checks below report which codes are missing.
  const std::string scanned = report::test::run("zbarimg -q '" + png + "-1.png' 2>/dev/null || true");
  EXPECT_THAT(scanned, HasSubstr("EAN-13:" + ean));
  EXPECT_THAT(scanned, HasSubstr("CODE-128:P2"));
  EXPECT_THAT(scanned, HasSubstr("CODE-128:P3"));
}

}  // namespace
