// Chart objects: printed to PDF and read back as text and as pixels, laid out without
// overlapping texts, kept whole through a load/save round trip, and drawn (perhaps empty)
// with a warning whatever the template or the data hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

#include "pdf_probe.h"
#include "report/chart_layout.h"
#include "report/fr3_reader.h"
#include "report/fr3_writer.h"
#include "report/model.h"

namespace report {
namespace {

using test::PdfProbe;
using test::Scratch;

// Two bar series and one line series, each tied by ValueField to a field of the dataset consulta
// builds; Color is read as BGR, as the checks on pixels show.
const std::string kSeries =
    "<TfrxChartSeries Name=\"SerieCosto\" Kind=\"Bar\" ValueField=\"ValorCosto\" Legend=\"Costo\" Color=\"12566463\"/>"
    "<TfrxChartSeries Name=\"SerieVenta\" Kind=\"Bar\" ValueField=\"ValorVenta\" Legend=\"Ventas\" Color=\"7949855\"/>"
    "<TfrxChartSeries Name=\"SerieUtilidad\" Kind=\"Line\" ValueField=\"ValorUtilidad\" Legend=\"Utilidad\" "
    "Color=\"3381555\"/>";

// The pinned chart; each `changes` entry replaces (or, when new, adds) one attribute.
std::string chartXml(const std::vector<std::pair<std::string, std::string>>& changes = {},
                     const std::string& series = kSeries) {
  // DataSetName matches the row set printChart opens and CategoryField matches consulta's first
  // field, so the default chart prints with no warning.
  std::vector<std::pair<std::string, std::string>> attributes = {
      {"Name", "Grafica"},   {"Left", "0"},          {"Top", "0"},
      {"Width", "740"},      {"Height", "320"},      {"DataSetName", "Consulta"},
      {"CategoryField", "Fecha"}, {"Title", "Costo, ventas y utilidad"}, {"Font.Name", "Arial"},
      {"Font.Height", "-9"}, {"Font.Color", "0"}};
  // Changing an existing entry in place keeps the attribute order and each name once; unknown
  // names go at the end.
  for (const auto& [name, value] : changes) {
    auto found = std::find_if(attributes.begin(), attributes.end(), [&](const auto& a) { return a.first == name; });
    if (found == attributes.end()) attributes.emplace_back(name, value);
    else found->second = value;
  }
  std::string xml = "<TfrxChartView";
  for (const auto& [name, value] : attributes) xml += " " + name + "=\"" + value + "\"";
  return xml + ">" + series + "</TfrxChartView>";
}

// A landscape A4 page whose summary holds `chart`.
std::string pageWith(const std::string& chart) {
  // A 297 × 210 page; the 330-high summary band holds the 320-high chart drawn at Top 0.
  return "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?>\n<TfrxReport>"
         "<TfrxReportPage Name=\"Page1\" PaperWidth=\"297\" PaperHeight=\"210\">"
         "<TfrxReportSummary Name=\"ReportSummary1\" Top=\"20\" Height=\"330\" Width=\"1046\">" + chart +
         "</TfrxReportSummary></TfrxReportPage></TfrxReport>";
}

struct Day {
  int day;
  Value cost, sale, profit;
};

// Fecha is a date in a fixed month with day.day as its day, followed by the three amounts in the
// order the series read them.
Dataset consulta(const std::vector<Day>& days) {
  Dataset d;
  d.fields = {{"Fecha", FieldType::Date}, {"ValorCosto", FieldType::Float}, {"ValorVenta", FieldType::Float},
              {"ValorUtilidad", FieldType::Float}};
  for (const Day& day : days) d.rows.push_back({DateTime::fromDate(2024, 3, day.day), day.cost, day.sale, day.profit});
  return d;
}

// Sales of 1000, 2000 and 500 give the 1 : 2 : 0.5 proportions BarsStandAsTallAsTheirValues
// measures.
const std::vector<Day> kThreeDays = {{1, 600.0, 1000.0, 400.0}, {2, 1200.0, 2000.0, 800.0}, {3, 300.0, 500.0, 200.0}};

// Only Consulta is open, so a chart naming any other dataset finds none; the tests read the output
// from out.pdf in the scratch folder.
PrintResult printChart(const Scratch& scratch, const std::string& chart, Dataset rows) {
  PrintRequest request;
  request.rowSets = {{"Consulta", std::move(rows)}};
  return test::printXml(scratch, pageWith(chart), request);
}

// One warning per line, both for failure messages and for the substring searches on warnings.
std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

TEST(Chart, PrintsTitleLegendCategoriesAndRoundedTicksWithoutWarnings) {
  Scratch scratch;
  const PrintResult result = printChart(scratch, chartXml(), consulta(kThreeDays));
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_TRUE(result.warnings.empty()) << joined(result.warnings);
  const std::string text = PdfProbe(scratch.path("out.pdf")).text();
  // Tick labels group thousands with a dot: 2000 prints as "2.000".
  for (const char* expected : {"Costo, ventas y utilidad", "Costo", "Ventas", "Utilidad", "01/03/2024", "02/03/2024",
                               "03/03/2024", "2.000", "1.000", "0"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
}

// The page rendered at 50 dpi as rows of RGB pixels.
struct Raster {
  // Pixels are packed 3 bytes each, RGB, row by row.
  int width = 0, height = 0;
  std::string pixels;
  std::uint32_t at(int x, int y) const {
    // The byte offset is 3 × (y × width + x); the size_t cast makes the product in size_t rather
    // than int.
    const auto* p = reinterpret_cast<const unsigned char*>(pixels.data()) + 3 * (static_cast<std::size_t>(y) * width + x);
    // Packed as 0xRRGGBB so pixels compare directly with the hex colours the tests pass.
    return (p[0] << 16) | (p[1] << 8) | p[2];
  }
};

Raster rasterize(const Scratch& scratch) {
  // Only the first page at 50 dpi; -singlefile writes page.ppm with no page number in its name.
  test::run("pdftoppm -r 50 -f 1 -l 1 -singlefile " + scratch.path("out.pdf").string() + " " +
            scratch.path("page").string());
  std::ifstream in(scratch.path("page.ppm"), std::ios::binary);
  std::string magic;
  int maximum = 0;
  Raster r;
  in >> magic >> r.width >> r.height >> maximum;
  in.get();
  r.pixels.assign(std::istreambuf_iterator<char>(in), {});
  EXPECT_EQ(magic, "P6");
  // Catches a short read or a header that does not match the pixel data.
  EXPECT_EQ(r.pixels.size(), static_cast<std::size_t>(3 * r.width * r.height));
  return r;
}

// Each channel may differ by up to 6, so colours slightly shifted in rendering still match.
bool near(std::uint32_t a, std::uint32_t b) {
  for (int shift : {0, 8, 16})
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 6) return false;
  return true;
}

// Heights in pixels of the bars of one colour, left to right: runs of columns that hold it.
std::vector<int> barHeights(const Raster& r, std::uint32_t color) {
  std::vector<int> bars;
  bool inBar = false;
  for (int x = 0; x < r.width; ++x) {
    int count = 0;
    for (int y = 0; y < r.height; ++y) count += near(r.at(x, y), color);
    // A legend swatch is a few pixels tall; every bar here is much taller.
    const bool bar = count > 8;
    // A run begins where a column with the colour follows one without; its height is that of its
    // tallest column, so thinner edge columns do not lower it.
    if (bar && !inBar) bars.push_back(0);
    if (bar) bars.back() = std::max(bars.back(), count);
    inBar = bar;
  }
  return bars;
}

TEST(Chart, BarsStandAsTallAsTheirValues) {
  Scratch scratch;
  const PrintResult result = printChart(scratch, chartXml(), consulta(kThreeDays));
  ASSERT_TRUE(result.ok) << result.error;
  const std::vector<int> sales = barHeights(rasterize(scratch), 0x1F4E79);  // 7949855 as BGR
  ASSERT_EQ(sales.size(), 3u);
  // Order of the sales values: day 2 (2000) above day 1 (1000) above day 3 (500).
  EXPECT_GT(sales[1], sales[0]);
  EXPECT_GT(sales[0], sales[2]);
  // Bars start at zero, so their heights keep the values' proportions (1000 : 2000 : 500).
  EXPECT_NEAR(static_cast<double>(sales[0]) / sales[1], 0.5, 0.05);
  EXPECT_NEAR(static_cast<double>(sales[2]) / sales[1], 0.25, 0.05);
  EXPECT_EQ(barHeights(rasterize(scratch), 0xBFBFBF).size(), 3u);  // the cost bars beside them
}

TEST(Chart, NegativeValuesHangBelowAZeroLineAndTickLabelsShowTheSign) {
  Scratch scratch;
  const PrintResult result =
      printChart(scratch, chartXml(), consulta({{1, 100.0, 300.0, -200.0}, {2, 900.0, 400.0, -500.0}}));
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_TRUE(result.warnings.empty()) << joined(result.warnings);
  // The scale reaches the lowest value (-500) on a rounded tick.
  EXPECT_NE(PdfProbe(scratch.path("out.pdf")).text().find("-600"), std::string::npos);
}

struct Case {
  const char* name;
  std::string chart;
  Dataset rows;
  const char* warning;  // part of the expected warning; empty when a well-formed chart gives none
};

Dataset textAmounts() {
  Dataset d = consulta(kThreeDays);
  // Column 2 is ValorVenta: "mucho" is not a number, while "12,5" is read as one, so the warning
  // counts 1 value.
  d.rows[1][2] = std::string("mucho");
  d.rows[2][2] = std::string("12,5");  // a number written as text still counts
  return d;
}

Dataset manyDays(int count) {
  Dataset d = consulta({});
  for (int i = 0; i < count; ++i)
    d.rows.push_back({DateTime{DateTime::fromDate(2000, 1, 1).days + i, DateTime::Kind::Date}, i * 1.0, i * 2.0,
                      static_cast<double>(i % 7)});
  return d;
}

// Categories as text, one amount each.
Dataset categories(const std::vector<std::string>& names) {
  // A text category field, so labels come straight from the strings given.
  Dataset d;
  d.fields = {{"Fecha", FieldType::Text}, {"ValorCosto", FieldType::Float}, {"ValorVenta", FieldType::Float},
              {"ValorUtilidad", FieldType::Float}};
  for (const std::string& name : names) d.rows.push_back({name, 1.0, 2.0, 1.0});
  return d;
}

TEST(Chart, EveryFaultEndsInAPrintedChartAndAWarning) {
  const double inf = INFINITY;
  // Each case has its name, the chart, the rows and part of the warning expected; cases with an
  // empty warning must print with no warning at all, including the hidden chart that names a
  // missing dataset.
  const std::vector<Case> cases = {
      {"missing dataset", chartXml({{"DataSetName", "Otra"}}), consulta(kThreeDays), "dataset Otra is not open"},
      {"no dataset named", chartXml({{"DataSetName", ""}}), consulta(kThreeDays), "no dataset is named"},
      {"missing value field", chartXml({}, "<TfrxChartSeries Name=\"S\" ValueField=\"Nada\"/>"), consulta(kThreeDays),
       "has no field Nada"},
      {"missing category field", chartXml({{"CategoryField", "Dia"}}), consulta(kThreeDays), "has no field Dia"},
      {"text values", chartXml(), textAmounts(), "1 value(s) of ValorVenta in Consulta are not numbers"},
      {"NaN and infinity", chartXml(), consulta({{1, NAN, inf, -inf}, {2, 1.0, 2.0, 3.0}}), "are not finite amounts"},
      {"beyond any amount", chartXml(), consulta({{1, 1e300, -1e300, 1.0}}), "are not finite amounts"},
      {"zero width", chartXml({{"Width", "0"}}), consulta(kThreeDays), "width and a height above zero"},
      {"negative height", chartXml({{"Height", "-40"}}), consulta(kThreeDays), "width and a height above zero"},
      {"NaN width", chartXml({{"Width", "nan"}}), consulta(kThreeDays), "width and a height above zero"},
      {"too small for a plot", chartXml({{"Width", "30"}, {"Height", "12"}}), consulta(kThreeDays), "too small for its plot"},
      {"no rows", chartXml(), consulta({}), "has no rows"},
      {"no series", chartXml({}, ""), consulta(kThreeDays), "has no series"},
      {"unknown series kind", chartXml({}, "<TfrxChartSeries Name=\"S\" Kind=\"Pie\" ValueField=\"ValorVenta\"/>"),
       consulta(kThreeDays), "series kind Pie is not Bar or Line"},
      {"more categories than fit", chartXml(), manyDays(100'000), "100000 categories do not fit"},
      {"taller than a page", chartXml({{"Height", "100000"}}), consulta(kThreeDays), "printed outside its page"},
      {"wider than a page", chartXml({{"Width", "1e12"}}), consulta(kThreeDays), "printed outside its page"},
      // Stray bytes used to stop the whole PDF with a drawing error.
      {"stray bytes in a category", chartXml(), categories({"Caf\xE9", "\xE2\x80"}), ""},
      {"one row", chartXml(), consulta({{5, 10.0, 20.0, 10.0}}), ""},
      {"all values equal", chartXml(), consulta({{1, 7.0, 7.0, 7.0}, {2, 7.0, 7.0, 7.0}}), ""},
      {"all values zero", chartXml(), consulta({{1, 0.0, 0.0, 0.0}, {2, 0.0, 0.0, 0.0}}), ""},
      {"NULL amounts", chartXml(), consulta({{1, Value(), Value(), Value()}}), ""},
      {"fractions under one peso", chartXml(), consulta({{1, 0.2, 0.4, 0.1}}), ""},
      {"hidden", chartXml({{"Visible", "False"}, {"DataSetName", "Otra"}}), consulta(kThreeDays), ""},
  };
  // A fresh scratch folder per case, so each case's output stands alone.
  for (const Case& c : cases) {
    Scratch scratch;
    const PrintResult result = printChart(scratch, c.chart, c.rows);
    // Every case must still print: a fault in the chart shows up as a warning, not as a failed
    // print.
    ASSERT_TRUE(result.ok) << c.name << ": " << result.error;
    const std::string warnings = joined(result.warnings);
    // *c.warning is false for the empty string, selecting the check that no warning was given.
    if (*c.warning) EXPECT_NE(warnings.find(c.warning), std::string::npos) << c.name << ":\n" << warnings;
    else EXPECT_EQ(warnings, "") << c.name;
  }
}

TEST(Chart, SaysOnThePageHowManyCategoriesItShows) {
  Scratch scratch;
  // 5000 categories are more than the chart shows, so a note on the page gives the count, grouped
  // as 5.000.
  const PrintResult result = printChart(scratch, chartXml(), manyDays(5000));
  ASSERT_TRUE(result.ok) << result.error;
  const std::string text = PdfProbe(scratch.path("out.pdf")).rawText();
  EXPECT_NE(text.find("Se muestran las primeras"), std::string::npos) << text;
  EXPECT_NE(text.find("de 5.000 categorías"), std::string::npos) << text;
}

// The 0.01 margin keeps boxes that only touch edge to edge from counting as overlapping.
bool overlap(const TextBox& a, const TextBox& b) {
  return a.x < b.x + b.width - 0.01 && b.x < a.x + a.width - 0.01 && a.y < b.y + b.height - 0.01 &&
         b.y < a.y + a.height - 0.01;
}

Dataset labelled(int count, const std::string& prefix, double scale = 100) {
  Dataset d;
  d.fields = {{"Fecha", FieldType::Text}, {"ValorVenta", FieldType::Float}};
  // Values run (i % 5 - 1) × scale, from -1 to 3 times scale, so each shape has negative amounts
  // too; with scale 1e14 the tick labels grow long.
  for (int i = 0; i < count; ++i) d.rows.push_back({prefix + std::to_string(i), (i % 5 - 1) * scale});
  return d;
}

// Whatever the number and length of the labels, no two texts share a spot and every text
// stays inside the chart.
TEST(Chart, TextsNeverOverlapAndStayInsideTheChart) {
  struct Shape {
    const char* name;
    double width, height;
    Dataset rows;
  };
  const std::vector<Shape> shapes = {
      {"few short labels", 740, 320, labelled(4, "Día ")},
      {"few very long labels", 740, 320, labelled(3, std::string(300, 'x') + " categoría ")},
      {"many labels", 740, 320, labelled(60, "septiembre de ")},
      {"as many labels as fit", 740, 320, labelled(400, "")},
      {"narrow and tall", 120, 600, labelled(12, "Mes número ")},
      {"wide and low", 1000, 90, labelled(30, "enero ")},
      {"wide scale in a small box", 200, 200, labelled(6, "Día ", 1e14)},
      {"wide scale in a low box", 2000, 80, labelled(6, "Día ", 1e14)},
  };
  // One engine measures the texts of every shape.
  TextEngine engine;
  for (const Shape& shape : shapes) {
    View chart;
    chart.kind = ViewKind::Chart;
    chart.name = "Grafica";
    chart.width = shape.width;
    chart.height = shape.height;
    chart.dataSet = "Consulta";
    chart.categoryField = "Fecha";
    chart.title = "Ventas por categoría con un título bastante largo para el ancho";
    chart.font.height = -9;
    // Two series on the same field, a bar and a line, each with its own legend text.
    chart.series = {{"SerieVenta", "ValorVenta", "Ventas del periodo", SeriesKind::Bar, 0x1F4E79},
                    {"SerieLinea", "ValorVenta", "Tendencia", SeriesKind::Line, 0x339933}};
    Log log;
    // layoutChart is called directly, with no PDF, to get the positions and sizes of every text.
    const ChartDrawing drawing = layoutChart(chart, &shape.rows, engine, Locale::colombia(), log);
    // More than three texts, so the checks below compare labels and not only a title and legend.
    ASSERT_GT(drawing.texts.size(), 3u) << shape.name;
    for (std::size_t i = 0; i < drawing.texts.size(); ++i) {
      const TextBox& a = drawing.texts[i].box;
      EXPECT_TRUE(a.x >= -0.01 && a.y >= -0.01 && a.x + a.width <= shape.width + 0.01 &&
                  a.y + a.height <= shape.height + 0.01)
          << shape.name << ": " << drawing.texts[i].text << " leaves the chart";
      // Starting j at i + 1 checks each pair once.
      for (std::size_t j = i + 1; j < drawing.texts.size(); ++j)
        EXPECT_FALSE(overlap(a, drawing.texts[j].box))
            << shape.name << ": " << drawing.texts[i].text << " overlaps " << drawing.texts[j].text;
    }
  }
}

TEST(Chart, RoundTripKeepsEveryAttributeAndSeries) {
  // Visible, Frame.Typ and the unknown Extra attribute must all survive a write and a second
  // parse.
  const std::string xml = pageWith(chartXml({{"Visible", "True"}, {"Frame.Typ", "15"}, {"Extra", "kept"}}));
  const Node root = parseTemplate(xml);
  const Node again = parseTemplate(writeTemplate(root));
  // Node equality requires that writeTemplate's output parse back to the same tree.
  EXPECT_EQ(again, root);
  Log log;
  const Report model = buildModel(again, log);
  EXPECT_TRUE(log.warnings().empty()) << joined(log.warnings());
  // The first view of the first band of the first page: the summary's chart.
  const View& chart = model.pages.at(0).bands.at(0).views.at(0);
  EXPECT_EQ(chart.kind, ViewKind::Chart);
  EXPECT_EQ(chart.dataSet, "Consulta");
  EXPECT_EQ(chart.categoryField, "Fecha");
  EXPECT_EQ(chart.title, "Costo, ventas y utilidad");
  EXPECT_EQ(chart.font.height, -9);  // its own Font.*, though the file names no ParentFont
  ASSERT_EQ(chart.series.size(), 3u);
  EXPECT_EQ(chart.series[1].name, "SerieVenta");
  EXPECT_EQ(chart.series[1].valueField, "ValorVenta");
  EXPECT_EQ(chart.series[1].legend, "Ventas");
  // The file's 7949855 read as BGR gives 0x1F4E79.
  EXPECT_EQ(chart.series[1].color, Color(0x1F4E79));
  EXPECT_EQ(chart.series[2].kind, SeriesKind::Line);
}

}  // namespace
}  // namespace report
