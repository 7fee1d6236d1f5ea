// Layout read back from real PDFs: page flow, groups, stretching, endless and halved pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "pdf_probe.h"

namespace report {
namespace {

using test::PdfProbe;
using test::Scratch;

// A 100 x 100 mm page with 10 mm margins: 302 px of printable height.
std::string smallPage(const std::string& bands, const std::string& pageAttributes = "",
                      const std::string& rootAttributes = "") {
  // Wraps bands in a single page, with pageAttributes placed on TfrxReportPage and rootAttributes
  // on TfrxReport. The 302 px body is 100 − 10 − 10 = 80 mm at 96 px per inch.
  return "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?>\n<TfrxReport " + rootAttributes +
         "><TfrxReportPage Name=\"Page1\" PaperWidth=\"100\" PaperHeight=\"100\" LeftMargin=\"10\" "
         "RightMargin=\"10\" TopMargin=\"10\" BottomMargin=\"10\" " +
         pageAttributes + ">" + bands + "</TfrxReportPage></TfrxReport>";
}

std::string memo(const std::string& name, const std::string& text, double left, double top, double width,
                 double height, const std::string& extra = "") {
  // std::to_string prints each double with six decimals. The text goes into the attribute as
  // given, so callers escape quotes and angle brackets as &#34;, &#60; and &#62;.
  return "<TfrxMemoView Name=\"" + name + "\" Left=\"" + std::to_string(left) + "\" Top=\"" + std::to_string(top) +
         "\" Width=\"" + std::to_string(width) + "\" Height=\"" + std::to_string(height) + "\" Text=\"" + text +
         "\" " + extra + "/>";
}

Dataset rows(int count) {
  Dataset d;
  d.fields = {{"Nombre", FieldType::Text}, {"Grupo", FieldType::Text}, {"Valor", FieldType::Float}};
  // Rows 1 and 2 belong to group A and the rest to B, with Valor = 1.5 × row number. rows(5) gives
  // 1.5, 3, 4.5, 6 and 7.5, so A sums to 4.5, B to 18 and all rows to 22.5.
  for (int i = 1; i <= count; ++i) d.rows.push_back({"Fila" + std::to_string(i), i <= 2 ? "A" : "B", i * 1.5});
  return d;
}

PrintRequest withRows(const Dataset& d) {
  PrintRequest r;
  // The set is named Filas, the DataSetName the test templates bind their master bands to.
  r.rowSets = {{"Filas", d}};
  return r;
}

TEST(Layout, ListFlowsAcrossPagesWithPageNumbers) {
  Scratch scratch;
  // Header and footer take 20 px each, leaving 302 − 40 = 262 px, room for 13 rows of 20 px.
  // Thirty rows then fill 13, 13 and 4 rows over three pages.
  const std::string xml = smallPage(
      "<TfrxPageHeader Name=\"PageHeader1\" Top=\"0\" Height=\"20\" Width=\"302\">" +
      memo("Titulo", "Listado", 0, 0, 300, 20) + "</TfrxPageHeader>"
      "<TfrxMasterData Name=\"MasterData1\" Top=\"40\" Height=\"20\" Width=\"302\" DataSetName=\"Filas\">" +
      memo("Nombre", "[Filas.&#34;Nombre&#34;]", 0, 0, 300, 20) + "</TfrxMasterData>"
      "<TfrxPageFooter Name=\"PageFooter1\" Top=\"100\" Height=\"20\" Width=\"302\">" +
      memo("Pagina", "Página [Page#] de [TotalPages#]", 0, 0, 300, 20) + "</TfrxPageFooter>");
  const PrintResult result = test::printXml(scratch, xml, withRows(rows(30)));
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_TRUE(result.warnings.empty()) << result.warnings.front();
  PdfProbe pdf(scratch.path("out.pdf"));
  ASSERT_EQ(pdf.pages().size(), 3u);
  EXPECT_NE(pdf.text(1).find("Página 1 de 3"), std::string::npos);
  EXPECT_NE(pdf.text(3).find("Página 3 de 3"), std::string::npos);
  EXPECT_NE(pdf.text(3).find("Fila30"), std::string::npos);
  // 13 rows fit between the header and the footer: row 14 opens page 2 under the header.
  const test::Word* row14 = pdf.find("Fila14");
  ASSERT_NE(row14, nullptr);
  EXPECT_EQ(row14->page, 2);
  // The page header repeats on page 2.
  EXPECT_EQ(pdf.find("Listado", 2)->page, 2);
}

TEST(Layout, GroupFootersShowTheLastRowOfTheirGroup) {
  Scratch scratch;
  const std::string xml = smallPage(
      "<TfrxGroupHeader Name=\"GroupHeader1\" Top=\"20\" Height=\"20\" Width=\"302\" Condition=\"Filas.&#34;Grupo&#34;\">" +
      memo("G", "Grupo [Filas.&#34;Grupo&#34;]", 0, 0, 300, 20) + "</TfrxGroupHeader>"
      "<TfrxMasterData Name=\"MasterData1\" Top=\"40\" Height=\"16\" Width=\"302\" DataSetName=\"Filas\">" +
      memo("N", "[Line]. [Filas.&#34;Nombre&#34;]", 0, 0, 300, 16) + "</TfrxMasterData>"
      "<TfrxGroupFooter Name=\"GroupFooter1\" Top=\"60\" Height=\"20\" Width=\"302\">" +
      memo("T", "Cierra [Filas.&#34;Nombre&#34;] suma [SUM(&#60;Filas.&#34;Valor&#34;&#62;,MasterData1)] filas "
                "[COUNT(MasterData1)]", 0, 0, 300, 20) +
      "</TfrxGroupFooter>"
      "<TfrxReportSummary Name=\"ReportSummary1\" Top=\"120\" Height=\"20\" Width=\"302\">" +
      memo("S", "Total [SUM(&#60;Filas.&#34;Valor&#34;&#62;) #n%2,2f]", 0, 0, 300, 20) + "</TfrxReportSummary>");
  const PrintResult result = test::printXml(scratch, xml, withRows(rows(5)));
  ASSERT_TRUE(result.ok) << result.error;
  const std::string text = PdfProbe(scratch.path("out.pdf")).text();
  // Group A closes after Fila2 with 1.5 + 3 = 4.5 over 2 rows, and group B after Fila5 with 4.5 +
  // 6 + 7.5 = 18 over 3 rows. The footer sees the last row of its own group, not the first row of
  // the next.
  EXPECT_NE(text.find("Cierra Fila2 suma 4,5 filas 2"), std::string::npos) << text;
  EXPECT_NE(text.find("Cierra Fila5 suma 18 filas 3"), std::string::npos) << text;
  EXPECT_NE(text.find("3. Fila5"), std::string::npos) << text;  // Line restarts per group
  // The #n%2,2f format prints two decimals with a decimal comma, so 22.5 becomes 22,50.
  EXPECT_NE(text.find("Total 22,50"), std::string::npos) << text;
  // Each group header must come before its rows, and the first group's footer before the second
  // group's header.
  EXPECT_LT(text.find("Grupo A"), text.find("Fila1"));
  EXPECT_LT(text.find("Cierra Fila2"), text.find("Grupo B"));
}

TEST(Layout, HeadersAndFootersOnlyWhenTheBandHasRows) {
  Scratch scratch;
  const std::string xml = smallPage(
      "<TfrxHeader Name=\"Header1\" Top=\"20\" Height=\"20\" Width=\"302\">" + memo("H", "Encabezado", 0, 0, 300, 20) +
      "</TfrxHeader><TfrxMasterData Name=\"MasterData1\" Top=\"40\" Height=\"16\" Width=\"302\" DataSetName=\"Filas\">" +
      memo("N", "[Filas.&#34;Nombre&#34;]", 0, 0, 300, 16) + "</TfrxMasterData>"
      "<TfrxFooter Name=\"Footer1\" Top=\"60\" Height=\"20\" Width=\"302\">" + memo("F", "Pie", 0, 0, 300, 20) +
      "</TfrxFooter><TfrxPageFooter Name=\"PageFooter1\" Top=\"200\" Height=\"20\" Width=\"302\" PrintOnFirstPage=\"False\">" +
      memo("P", "NoEnLaPrimera", 0, 0, 300, 20) + "</TfrxPageFooter>" +
      "<TfrxMasterData Name=\"MasterData2\" Top=\"80\" Height=\"16\" Width=\"302\" DataSetName=\"Vacias\">" +
      memo("V", "Vacia", 0, 0, 300, 16) + "</TfrxMasterData>");
  PrintRequest request = withRows(rows(2));
  // Vacias has no rows, so MasterData2 and its text must not print.
  request.rowSets.push_back({"Vacias", rows(0)});
  const PrintResult result = test::printXml(scratch, xml, request);
  ASSERT_TRUE(result.ok) << result.error;
  const std::string text = PdfProbe(scratch.path("out.pdf")).text();
  EXPECT_NE(text.find("Encabezado"), std::string::npos);
  EXPECT_NE(text.find("Pie"), std::string::npos);
  EXPECT_EQ(text.find("Vacia"), std::string::npos);
  // The report fits on one page and this page footer is set not to print on the first page, so its
  // text must be absent.
  EXPECT_EQ(text.find("NoEnLaPrimera"), std::string::npos);
}

TEST(Layout, StretchedMemoGrowsItsBandAndMovesItToTheNextPage) {
  Scratch scratch;
  std::string longText;
  // Sixteen words do not fit on one 20 px line of a 150 px memo, so the memo stretches to the
  // height of its text.
  for (int i = 0; i < 16; ++i) longText += "palabra ";
  const std::string xml = smallPage(
      "<TfrxMasterData Name=\"MasterData1\" Top=\"20\" Height=\"20\" Width=\"302\" DataSetName=\"Filas\" Stretched=\"True\">" +
      memo("Largo", "[Filas.&#34;Nombre&#34;] " + longText, 0, 0, 150, 20, "StretchMode=\"smActualHeight\"") +
      memo("Debajo", "Debajo[Line]", 0, 20, 150, 16) + "</TfrxMasterData>");
  const PrintResult result = test::printXml(scratch, xml, withRows(rows(3)));
  ASSERT_TRUE(result.ok) << result.error;
  PdfProbe pdf(scratch.path("out.pdf"));
  ASSERT_EQ(pdf.pages().size(), 2u);
  const test::Word* first = pdf.find("Fila1");
  const test::Word* below = pdf.find("Debajo1");
  ASSERT_TRUE(first && below);
  // Debajo sits 20 px into the band, right under the memo; once the memo grows, it must be pushed
  // more than 60 points down.
  EXPECT_GT(below->y - first->y, 60) << "the object under the memo moves down with it";
  // The third row's grown band no longer fits on page 1, so it moves whole to page 2 together with
  // the object below it.
  EXPECT_EQ(pdf.find("Fila3")->page, 2);
  EXPECT_EQ(pdf.find("Debajo3")->page, 2);
}

TEST(Layout, EndlessPageIsAsTallAsItsContent) {
  Scratch scratch;
  const std::string xml =
      "<TfrxReport><TfrxReportPage Name=\"Pos\" PaperWidth=\"80\" PaperHeight=\"330\" LeftMargin=\"5\" "
      "RightMargin=\"5\" TopMargin=\"5\" BottomMargin=\"5\" EndlessHeight=\"True\">"
      "<TfrxMasterData Name=\"MasterData1\" Top=\"20\" Height=\"20\" Width=\"264\" DataSetName=\"Filas\">" +
      memo("N", "[Filas.&#34;Nombre&#34;]", 0, 0, 260, 20) +
      "</TfrxMasterData><TfrxPageFooter Name=\"PageFooter1\" Top=\"100\" Height=\"20\" Width=\"264\">" +
      memo("P", "Gracias", 0, 0, 260, 20) + "</TfrxPageFooter></TfrxReportPage></TfrxReport>";
  const PrintResult result = test::printXml(scratch, xml, withRows(rows(60)));
  ASSERT_TRUE(result.ok) << result.error;
  PdfProbe pdf(scratch.path("out.pdf"));
  const auto pages = pdf.pages();
  ASSERT_EQ(pages.size(), 1u);
  // The height checked next uses 0.75 points per px (72 / 96): 61 × 20 × 0.75 = 915 points, plus 5
  // + 5 mm of margins.
  EXPECT_NEAR(pages[0].width, 80 * 72 / 25.4, 0.5);
  // 60 rows and the footer, 20 px each, plus 10 mm of margins.
  EXPECT_NEAR(pages[0].height, 61 * 20 * 0.75 + 10 * 72 / 25.4, 1);
  EXPECT_EQ(pdf.find("Gracias")->page, 1);
}

TEST(Layout, ScriptHalvesTheLetterPageAndHidesTheOther) {
  Scratch scratch;
  // Script lines are joined by the escaped CR LF &#13;&#10;, with quotes written as &#39;, because
  // the script travels inside an XML attribute. OnStartReport hides Carta for Pos, and
  // OnBeforePrint halves Carta's height for Media Carta.
  const std::string script =
      "procedure ReporteOnStartReport(Sender: TfrxComponent);&#13;&#10;begin&#13;&#10;"
      "  if &#60;Papel&#62; = &#39;Pos&#39; then Carta.Visible := False;&#13;&#10;end;&#13;&#10;"
      "procedure CartaOnBeforePrint(Sender: TfrxComponent);&#13;&#10;begin&#13;&#10;"
      "  if &#60;Papel&#62; = &#39;Media Carta&#39; then Carta.PaperHeight := Carta.PaperHeight / 2;&#13;&#10;end;"
      "&#13;&#10;begin&#13;&#10;end.";
  // PaperWidth and PaperHeight are written with a decimal comma, as 215,9 and 279,4 mm.
  const std::string xml =
      "<TfrxReport ScriptText.Text=\"" + script + "\" OnStartReport=\"ReporteOnStartReport\">"
      "<TfrxReportPage Name=\"Carta\" PaperWidth=\"215,9\" PaperHeight=\"279,4\" OnBeforePrint=\"CartaOnBeforePrint\">"
      "<TfrxReportTitle Name=\"ReportTitle1\" Top=\"0\" Height=\"20\" Width=\"740\">" + memo("T", "Hoja carta", 0, 0, 300, 20) +
      "</TfrxReportTitle></TfrxReportPage>"
      "<TfrxReportPage Name=\"Recibo\" PaperWidth=\"80\" PaperHeight=\"330\" EndlessHeight=\"True\">"
      "<TfrxReportTitle Name=\"ReportTitle2\" Top=\"0\" Height=\"20\" Width=\"200\">" + memo("R", "Recibo", 0, 0, 200, 20) +
      "</TfrxReportTitle></TfrxReportPage></TfrxReport>";
  // Letter and half letter print both template pages, while Pos prints only the receipt. A
  // letterHeight of 0 marks the case where the 80 mm receipt width is checked instead.
  const std::tuple<const char*, std::size_t, double> cases[] = {
      {"Carta", 2, 279.4}, {"Media Carta", 2, 139.7}, {"Pos", 1, 0}};
  for (const auto& [papel, pageCount, letterHeight] : cases) {
    PrintRequest request;
    request.variables = {{"Papel", papel}};
    const PrintResult result = test::printXml(scratch, xml, request);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_TRUE(result.warnings.empty()) << papel << ": " << result.warnings.front();
    const auto pages = PdfProbe(scratch.path("out.pdf")).pages();
    ASSERT_EQ(pages.size(), pageCount) << papel;
    if (letterHeight > 0) EXPECT_NEAR(pages[0].height, letterHeight * 72 / 25.4, 0.5) << papel;
    else EXPECT_NEAR(pages[0].width, 80 * 72 / 25.4, 0.5) << papel;
  }
}

TEST(Layout, LabelsFillColumnsLeftToRight) {
  Scratch scratch;
  // Three 100 px columns with no gap: rows 1 to 3 share a line, and row 4 starts the next line in
  // the first column.
  const std::string xml = smallPage(
      "<TfrxMasterData Name=\"MasterData1\" Top=\"20\" Height=\"30\" Width=\"100\" DataSetName=\"Filas\" "
      "Columns=\"3\" ColumnWidth=\"100\" ColumnGap=\"0\">" + memo("N", "[Filas.&#34;Nombre&#34;]", 0, 0, 95, 30) +
      "</TfrxMasterData>");
  const PrintResult result = test::printXml(scratch, xml, withRows(rows(4)));
  ASSERT_TRUE(result.ok) << result.error;
  PdfProbe pdf(scratch.path("out.pdf"));
  const test::Word *a = pdf.find("Fila1"), *b = pdf.find("Fila2"), *d = pdf.find("Fila4");
  ASSERT_TRUE(a && b && d);
  EXPECT_NEAR(a->y, b->y, 0.5);
  // 100 px × 0.75 = 75 points between neighbouring columns.
  EXPECT_NEAR(b->x - a->x, 75, 0.5);  // 100 px
  EXPECT_NEAR(d->x, a->x, 0.5);
  // The next line of columns is one band lower: 30 px × 0.75 = 22.5 points.
  EXPECT_NEAR(d->y - a->y, 22.5, 0.5);  // 30 px
}

// A 100 mm page holds 302 px of body: a note of 40 lines (about 600 px) does not fit one.
TEST(Layout, AllowSplitCarriesALongNoteOverToTheNextPages) {
  Scratch scratch;
  std::string note;
  // Forty lines joined by escaped CR LF, with none after the last.
  for (int i = 1; i <= 40; ++i) note += "Renglon" + std::to_string(i) + (i < 40 ? "&#13;&#10;" : "");
  // The same template runs once with AllowSplit on the master band and once without it.
  for (const bool split : {true, false}) {
    SCOPED_TRACE(split ? "AllowSplit" : "no AllowSplit");
    const std::string xml = smallPage(
        "<TfrxMasterData Name=\"MasterData1\" Top=\"20\" Height=\"20\" Width=\"302\" DataSetName=\"Filas\" "
        "Stretched=\"True\" AllowSplit=\"" + std::string(split ? "True" : "False") + "\">" +
        memo("Nombre", "[Filas.&#34;Nombre&#34;]", 0, 0, 300, 16) +
        memo("Nota", note, 0, 16, 300, 14, "StretchMode=\"smActualHeight\"") + "</TfrxMasterData>");
    const PrintResult result = test::printXml(scratch, xml, withRows(rows(2)));
    ASSERT_TRUE(result.ok) << result.error;
    PdfProbe pdf(scratch.path("out.pdf"));
    if (!split) {
      // True when any warning contains piece.
      const auto says = [&](const std::string& piece) {
        return std::any_of(result.warnings.begin(), result.warnings.end(),
                           [&](const std::string& w) { return w.find(piece) != std::string::npos; });
      };
      // Without AllowSplit the band fits no page. The print still succeeds but warns about the
      // band and about the memo that runs outside its page; the page count is not checked in this
      // case.
      EXPECT_TRUE(says("MasterData1 is taller than its page"));
      EXPECT_TRUE(says("Nota is printed outside its page"));
      continue;
    }
    EXPECT_TRUE(result.warnings.empty()) << result.warnings.front();
    // Two rows, each with a note of about 600 px, need five pages of 302 px once the notes may
    // split.
    EXPECT_EQ(pdf.pages().size(), 5u);
    // The 100 mm page less its 10 mm bottom margin, in points; each line's top plus 8 points must
    // stay above it.
    const double bottom = 90 * 72 / 25.4;  // the bottom margin's edge, in points
    for (int i = 1; i <= 40; ++i) {
      const test::Word* line = pdf.find("Renglon" + std::to_string(i));
      ASSERT_NE(line, nullptr) << i;
      EXPECT_LT(line->y + 8, bottom) << "line " << i << " runs off page " << line->page;
    }
    EXPECT_EQ(pdf.find("Fila2")->page, 3) << "the next row follows the rest of the note";
  }
}

TEST(Layout, StretchedPageFooterKeepsTheBodyAboveIt) {
  Scratch scratch;
  // The footer memo's four lines stretch the footer past its 20 px design height.
  const std::string xml = smallPage(
      "<TfrxMasterData Name=\"MasterData1\" Top=\"20\" Height=\"20\" Width=\"302\" DataSetName=\"Filas\">" +
      memo("N", "[Filas.&#34;Nombre&#34;]", 0, 0, 300, 20) + "</TfrxMasterData>"
      "<TfrxPageFooter Name=\"PageFooter1\" Top=\"100\" Height=\"20\" Width=\"302\" Stretched=\"True\">" +
      memo("P", "Pie uno&#13;&#10;Pie dos&#13;&#10;Pie tres&#13;&#10;Pie cuatro", 0, 0, 300, 20,
           "StretchMode=\"smActualHeight\"") + "</TfrxPageFooter>");
  const PrintResult result = test::printXml(scratch, xml, withRows(rows(30)));
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_TRUE(result.warnings.empty()) << result.warnings.front();
  PdfProbe pdf(scratch.path("out.pdf"));
  for (const test::Word& word : pdf.words()) {
    // rfind(…, 0) == 0 is a prefix test, so only words starting with Fila count as rows.
    if (word.text.rfind("Fila", 0) != 0) continue;
    const test::Word* footer = pdf.find("uno", word.page);
    ASSERT_NE(footer, nullptr);
    // A row ends 15 points (20 px) below its top, and that must not pass the top of the footer's
    // first line on the same page; the 0.5 absorbs rounding.
    EXPECT_LT(word.y + 15, footer->y + 0.5) << word.text << " on page " << word.page << " runs into the footer";
  }
}

// The first pass adds the rows up in a script variable; the second prints the sum above them.
TEST(Layout, DoublePassKeepsWhatTheScriptAddedUp) {
  Scratch scratch;
  // Engine.FinalPass is false on the first pass, so that pass adds each row once and the final
  // pass prints the total without adding again.
  const std::string script =
      "var Total: Extended;&#13;&#10;"
      "procedure MasterData1OnAfterPrint(Sender: TfrxComponent);&#13;&#10;begin&#13;&#10;"
      "  if not Engine.FinalPass then Total := Total + &#60;Filas.&#34;Valor&#34;&#62;;&#13;&#10;end;&#13;&#10;"
      "begin&#13;&#10;  Total := 0;&#13;&#10;end.";
  // DoublePass on the report root runs a first pass for the script to add up before the pass that
  // prints.
  const std::string xml = smallPage(
      "<TfrxReportTitle Name=\"ReportTitle1\" Top=\"0\" Height=\"20\" Width=\"302\">" +
      memo("T", "Suma [FormatFloat(&#39;0.00&#39;, Total)]", 0, 0, 300, 20) + "</TfrxReportTitle>"
      "<TfrxMasterData Name=\"MasterData1\" Top=\"40\" Height=\"20\" Width=\"302\" DataSetName=\"Filas\" "
      "OnAfterPrint=\"MasterData1OnAfterPrint\">" + memo("N", "[Filas.&#34;Nombre&#34;]", 0, 0, 300, 20) +
      "</TfrxMasterData>", "", "EngineOptions.DoublePass=\"True\" ScriptText.Text=\"" + script + "\"");
  const PrintResult result = test::printXml(scratch, xml, withRows(rows(4)));
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_TRUE(result.warnings.empty()) << result.warnings.front();
  const std::string text = PdfProbe(scratch.path("out.pdf")).text();
  EXPECT_NE(text.find("Suma 15,00"), std::string::npos) << text;  // 1,5 + 3 + 4,5 + 6
}

// Underlines rule the memo like lined paper, text or not: count the dark rows down its middle.
TEST(Layout, UnderlinesRuleTheWholeMemo) {
  Scratch scratch;
  const std::string xml = smallPage("<TfrxReportTitle Name=\"ReportTitle1\" Top=\"0\" Height=\"120\" Width=\"302\">" +
                                    memo("Rayado", "", 0, 0, 200, 120, "Underlines=\"True\" Frame.Width=\"1\"") +
                                    "</TfrxReportTitle>");
  const PrintResult result = test::printXml(scratch, xml);
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_TRUE(result.warnings.empty()) << result.warnings.front();
  const std::string image = scratch.path("page").string();
  // -gray makes pdftoppm write a PGM with one byte per pixel, named with the page suffix -1.
  test::run("pdftoppm -r 96 -gray '" + scratch.path("out.pdf").string() + "' '" + image + "'");
  std::ifstream pgm(image + "-1.pgm", std::ios::binary);
  std::string magic;
  int width = 0, height = 0, depth = 0;
  // Reads the text header of a binary PGM: magic, width, height and maximum value.
  pgm >> magic >> width >> height >> depth;
  // Skips the single whitespace byte between the header and the pixels.
  pgm.get();
  std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height);
  pgm.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
  // 10 mm at 96 dpi is 37.8, about 38 px; the memo is 200 px wide, so its middle lies 100 px
  // further.
  const int column = 38 + 100;  // 10 mm of margin, then the memo's middle
  int rules = 0;
  bool dark = false;
  for (int y = 0; y < height; ++y) {
    const bool now = pixels[static_cast<std::size_t>(y) * width + column] < 128;
    // Only a change from light to dark is counted, so a rule several pixels thick counts once.
    if (now && !dark) ++rules;
    dark = now;
  }
  // The 120 px memo must show between 6 and 9 dark runs down that column.
  EXPECT_GE(rules, 6) << "a rule every text line of 120 px";
  EXPECT_LE(rules, 9);
}

TEST(Layout, ReportThatPrintsOnlyWithRowsRefusesAnEmptyOne) {
  Scratch scratch;
  const std::string bands = "<TfrxMasterData Name=\"MasterData1\" Top=\"20\" Height=\"20\" Width=\"302\" DataSetName=\"Filas\">" +
                            memo("N", "[Filas.&#34;Nombre&#34;]", 0, 0, 300, 20) + "</TfrxMasterData>";
  // With PrintIfEmpty set to False on the root, a report with no rows fails with an error, while a
  // single row is enough for it to print.
  const PrintResult empty = test::printXml(scratch, smallPage(bands, "", "EngineOptions.PrintIfEmpty=\"False\""),
                                           withRows(rows(0)));
  EXPECT_FALSE(empty.ok);
  EXPECT_NE(empty.error.find("printed no page"), std::string::npos) << empty.error;
  EXPECT_TRUE(test::printXml(scratch, smallPage(bands, "", "EngineOptions.PrintIfEmpty=\"False\""), withRows(rows(1))).ok);
}

// A second template page that prints on the previous one starts under its last row, above
// its footer, and goes on to sheets with its own header when the room runs out.
TEST(Layout, PrintOnPreviousPageUsesTheRoomTheFirstPageLeft) {
  Scratch scratch;
  // Same geometry as smallPage, but with a chosen name and attributes, so that two template pages
  // can share one report.
  const auto page = [](const std::string& name, const std::string& attributes, const std::string& bands) {
    return "<TfrxReportPage Name=\"" + name + "\" PaperWidth=\"100\" PaperHeight=\"100\" LeftMargin=\"10\" "
           "RightMargin=\"10\" TopMargin=\"10\" BottomMargin=\"10\" " + attributes + ">" + bands + "</TfrxReportPage>";
  };
  // Three rows fit under the first page's title, but 20 do not: 302 − 20 (title) − 20 (footer) =
  // 262 px holds 13 rows of 20 px, and the other 7 go to a second sheet.
  for (const int rowsAfter : {3, 20}) {
    SCOPED_TRACE(rowsAfter);
    const std::string xml =
        "<TfrxReport>" +
        page("Primera", "", "<TfrxReportTitle Name=\"Titulo1\" Top=\"0\" Height=\"20\" Width=\"302\">" +
                                memo("A", "Primera", 0, 0, 300, 20) + "</TfrxReportTitle>"
                                "<TfrxPageFooter Name=\"Pie1\" Top=\"100\" Height=\"20\" Width=\"302\">" +
                                memo("PieA", "PieUno", 0, 0, 300, 20) + "</TfrxPageFooter>") +
        page("Segunda", "PrintOnPreviousPage=\"True\"",
             "<TfrxPageHeader Name=\"Cabeza2\" Top=\"0\" Height=\"20\" Width=\"302\">" +
                 memo("C", "CabezaDos", 0, 0, 300, 20) + "</TfrxPageHeader>"
                 "<TfrxMasterData Name=\"Filas2\" Top=\"40\" Height=\"20\" Width=\"302\" DataSetName=\"Filas\">" +
                 memo("N", "[Filas.&#34;Nombre&#34;]", 0, 0, 300, 20) + "</TfrxMasterData>") +
        "</TfrxReport>";
    const PrintResult result = test::printXml(scratch, xml, withRows(rows(rowsAfter)));
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_TRUE(result.warnings.empty()) << result.warnings.front();
    PdfProbe pdf(scratch.path("out.pdf"));
    const test::Word *title = pdf.find("Primera"), *first = pdf.find("Fila1"), *footer = pdf.find("PieUno");
    ASSERT_TRUE(title && first && footer);
    EXPECT_EQ(first->page, 1);
    // 15 points is the 20 px title height, so row 1 starts where the title ends.
    EXPECT_NEAR(first->y - title->y, 15, 0.5) << "right under the first page's title";
    // Rows on sheet 1 must end above the first page's footer.
    for (const test::Word& word : pdf.words())
      if (word.page == 1 && word.text.rfind("Fila", 0) == 0) EXPECT_LT(word.y + 15, footer->y + 0.5) << word.text;
    EXPECT_EQ(pdf.find("CabezaDos", 1), nullptr) << "the sheet keeps the first page's head";
    // Only the overflow sheet shows the second page's own header.
    EXPECT_EQ(pdf.pages().size(), rowsAfter == 3 ? 1u : 2u);
    if (rowsAfter == 20) EXPECT_NE(pdf.find("CabezaDos", 2), nullptr);
  }
}

}  // namespace
}  // namespace report
