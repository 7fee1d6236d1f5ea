// The typed model over the node tree: declared defaults, inheritance, data objects.
#include <gtest/gtest.h>

#include "report/error.h"
#include "report/fr3_reader.h"
#include "report/model.h"
#include "report/prop_data.h"

namespace {

// Parses the XML text into the node tree and builds the typed model from it, with the given log
// collecting warnings; the refusal test relies on this path throwing report::Error.
report::Report build(const std::string& xml, report::Log& log) {
  return report::buildModel(report::parseTemplate(xml), log);
}

TEST(TemplateModel, MissingAttributesTakeTheDeclaredDefaults) {
  report::Log log;
  const report::Report r = build(
      "<TfrxReport><TfrxReportPage Name=\"Page1\" PaperWidth=\"215,9\" PaperHeight=\"279.4\">"
      "<TfrxMasterData Name=\"MasterData1\" Top=\"100\" Height=\"18,89765\" DataSetName=\"Detalle\">"
      "<TfrxMemoView Name=\"Memo1\" Width=\"50\" Text=\"a&#13;&#10;b\"/></TfrxMasterData>"
      "</TfrxReportPage></TfrxReport>",
      log);
  ASSERT_EQ(r.pages.size(), 1u);
  const report::Page& page = r.pages[0];
  // The width is written with a decimal comma ("215,9") and the height with a dot ("279.4"), so
  // both separators must read as a decimal point.
  EXPECT_DOUBLE_EQ(page.paperWidth, 215.9);
  // None of these attributes appear in the XML, so each value checked from here on is a declared
  // default rather than a parsed one.
  EXPECT_DOUBLE_EQ(page.leftMargin, 10);
  EXPECT_TRUE(page.visible);
  const report::Band& band = page.bands.at(0);
  EXPECT_EQ(band.kind, report::BandKind::MasterData);
  EXPECT_DOUBLE_EQ(band.height, 18.89765);
  EXPECT_EQ(band.dataSet, "Detalle");
  EXPECT_FALSE(band.printIfDetailEmpty);
  const report::View& memo = band.views.at(0);
  // The attribute holds CR LF (&#13;&#10;) between the letters, and the model keeps a single "\n"
  // in its place.
  EXPECT_EQ(memo.text, "a\nb");
  EXPECT_TRUE(memo.wordWrap);
  EXPECT_DOUBLE_EQ(memo.gapX, 2);
  EXPECT_DOUBLE_EQ(memo.lineSpacing, 2);
  EXPECT_EQ(memo.font.name, "Arial");
  EXPECT_DOUBLE_EQ(memo.font.height, -13);
  EXPECT_EQ(memo.shiftMode, report::ShiftMode::Always);
  EXPECT_FALSE(memo.fill.has_value());
  // Filling in defaults is silent: only the attributes that were written were read, and no warning
  // results.
  EXPECT_TRUE(log.warnings().empty());
}

// The page sets Tahoma -11. The header turns ParentFont off and names Courier New, style 1. Memo A
// keeps the default ParentFont, so it takes the header's font. Memo B turns it off, so its unnamed
// font falls back to Arial. Memo C sits directly on the page and gets Tahoma.
TEST(TemplateModel, FontsComeFromTheParentUnlessParentFontIsFalse) {
  report::Log log;
  const report::Report r = build(
      "<TfrxReport><TfrxReportPage Name=\"P\" Font.Name=\"Tahoma\" Font.Height=\"-11\">"
      "<TfrxPageHeader Name=\"H\" ParentFont=\"False\" Font.Name=\"Courier New\" Font.Style=\"1\">"
      "<TfrxMemoView Name=\"A\"/>"
      "<TfrxMemoView Name=\"B\" ParentFont=\"False\" Font.Color=\"255\" Font.Style=\"[fsItalic,fsUnderline]\"/>"
      "</TfrxPageHeader><TfrxMemoView Name=\"C\"/></TfrxReportPage></TfrxReport>",
      log);
  const report::Page& page = r.pages[0];
  const report::View& a = page.bands[0].views[0];
  const report::View& b = page.bands[0].views[1];
  EXPECT_EQ(a.font.name, "Courier New");
  EXPECT_EQ(a.font.style, 1);
  EXPECT_EQ(b.font.name, "Arial");
  // A TColor keeps red in its low byte, so 255 must land in the high byte of the model's 0xRRGGBB
  // value.
  EXPECT_EQ(b.font.color, 0xFF0000u);  // TColor 255 is red
  // The set [fsItalic,fsUnderline] becomes the bit mask 2 | 4 = 6, while the header's plain "1" is
  // kept as the number it is.
  EXPECT_EQ(b.font.style, 6);
  EXPECT_EQ(page.views.at(0).font.name, "Tahoma");
}

// The report's PropData links the query component qMaestro to the alias "Maestro" and lists two
// variable entries. The query's own PropData carries its parameters. The database object yields no
// query and no warning, even though it has a Password attribute.
TEST(TemplateModel, ReadsQueriesVariablesAndDatasetsFromPropData) {
  const std::string root = report::encodePropData(
      {report::itemsProp("Datasets", {{{"DataSet", "qMaestro"}, {"DataSetName", "Maestro"}}}),
       report::itemsProp("Variables", {{{"Name", " Categoria"}, {"Value", ""}},
                                       {{"Name", "Papel"}, {"Value", "'Carta'"}}})});
  const std::string query = report::encodePropData({report::itemsProp(
      "Parameters", {{{"Name", "Empresa"}, {"DataType", "ftString"}, {"Expression", "<Empresa>"}}})});
  report::Log log;
  const report::Report r = build(
      "<TfrxReport PropData=\"" + root + "\"><TfrxDataPage Name=\"Data\">"
      "<TfrxZEOSDatabase Name=\"Db\" Password=\"x\"/>"
      "<TfrxZEOSQuery Name=\"qMaestro\" UserName=\"Maestro\" SQL.Text=\"SELECT 1\" PropData=\"" + query + "\"/>"
      "<TfrxZEOSTable Name=\"t\" TableName=\"x\"/>"
      "</TfrxDataPage></TfrxReport>",
      log);
  ASSERT_EQ(r.queries.size(), 1u);
  EXPECT_EQ(r.queries[0].alias, "Maestro");
  ASSERT_EQ(r.queries[0].parameters.size(), 1u);
  EXPECT_EQ(r.queries[0].parameters[0].expression, "<Empresa>");
  ASSERT_EQ(r.variables.size(), 1u);  // the category heading is not a variable
  EXPECT_EQ(r.variables[0].value, "'Carta'");
  EXPECT_EQ(r.datasetList.at(0).second, "Maestro");
  EXPECT_EQ(log.warnings().size(), 1u);  // the table object
}

TEST(TemplateModel, KeepsUnknownObjectsOutOfTheRunWithAWarning) {
  report::Log log;
  const report::Report r = build(
      "<TfrxReport><TfrxReportPage Name=\"P\"><TfrxMasterData Name=\"M\">"
      "<TfrxGaugeView Name=\"Gauge1\"/><TfrxWidget Name=\"W\"/></TfrxMasterData></TfrxReportPage></TfrxReport>",
      log);
  ASSERT_EQ(r.pages[0].bands[0].views.size(), 1u);
  EXPECT_EQ(r.pages[0].bands[0].views[0].kind, report::ViewKind::Unsupported);
  EXPECT_EQ(log.warnings().size(), 1u);
}

TEST(TemplateModel, RefusesPasswordsAndForeignRoots) {
  report::Log log;
  // Only ReportOptions.Password is refused. A Password on a database object, as in the previous
  // test, is accepted.
  EXPECT_THROW(build("<TfrxReport ReportOptions.Password=\"x\"/>", log), report::Error);
  EXPECT_THROW(build("<Other/>", log), report::Error);
}

}  // namespace
