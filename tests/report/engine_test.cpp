// The print entry point: errors for the screen, warnings for the rest, parameters bound from
// variables, bar codes that scan.
#include <gtest/gtest.h>

#include "pdf_probe.h"
#include "report/barcode.h"
#include "report/error.h"
#include "report/model.h"

namespace report {
namespace {

using test::PdfProbe;
using test::Scratch;

// The query's SQL mixes real parameters with ':NoEsParametro', which sits inside quotes. The memo
// reads the dataset by its UserName, Maestro, not by the component name qMaestro, and it reads
// both Tercero and Tercero_1.
const std::string kQueryTemplate =
    "<TfrxReport><TfrxDataPage Name=\"Data\">"
    "<TfrxZEOSQuery Name=\"qMaestro\" UserName=\"Maestro\" SQL.Text=\"SELECT * FROM documentos_maestro WHERE "
    "Empresa = :Empresa AND Numero = :Numero AND Fecha &#62;= :Desde AND Nota = ':NoEsParametro' AND Vendedor = :Vendedor\" "
    "PropData=\"%PARAMS%\"/></TfrxDataPage>"
    "<TfrxReportPage Name=\"Page1\"><TfrxMasterData Name=\"MasterData1\" Top=\"20\" Height=\"20\" Width=\"700\" "
    "DataSetName=\"Maestro\"><TfrxMemoView Name=\"Memo1\" Width=\"700\" Height=\"20\" "
    "Text=\"Cliente [Maestro.&#34;Tercero&#34;] [Maestro.&#34;Tercero_1&#34;]\"/></TfrxMasterData></TfrxReportPage></TfrxReport>";

// A list of items as FR4 stores it in PropData (query parameters, report variables).
std::string propDataList(const std::string& list, const std::vector<std::string>& items) {
  // Builds the list as bytes, then returns it as hex text. The bytes are a one-byte length of the
  // list name, the name, and a fixed byte. Each item adds two fixed bytes, a four-byte
  // little-endian length, the text and a NUL, and one NUL closes the list. For example,
  // "Parameters" has 10 characters, so the output starts "0A". A name over 255 characters would
  // wrap its length byte.
  std::string bytes = static_cast<char>(list.size()) + list + "\x01";
  for (const std::string& text : items) {
    bytes += "\x01\x0C";
    // Writes the length low byte first. A 300-byte item, for instance, gives 2C 01 00 00.
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>((text.size() >> (8 * i)) & 0xFF);
    bytes += text + '\0';
  }
  bytes += '\0';
  std::string hex;
  // Each byte becomes two uppercase hex digits, high nibble first, so 0x0C gives "0C" and the hex
  // text is twice the byte count.
  for (unsigned char c : bytes) hex += "0123456789ABCDEF"[c >> 4], hex += "0123456789ABCDEF"[c & 15];
  return hex;
}

std::string queryTemplate() {
  // Each expression is the entity form of <Name>, the variable syntax the memos use. Vendedor is
  // one of the four but is never answered in the test below.
  const char* items[][3] = {{"Empresa", "ftString", "&#60;Empresa&#62;"},
                            {"Numero", "ftInteger", "&#60;Numero&#62;"},
                            {"Desde", "ftDate", "&#60;Desde&#62;"},
                            {"Vendedor", "ftInteger", "&#60;Vendedor&#62;"}};
  std::vector<std::string> parameters;
  for (auto& item : items)
    parameters.push_back(std::string(" Name=\"") + item[0] + "\" DataType=\"" + item[1] + "\" Expression=\"" + item[2] + "\"");
  std::string xml = kQueryTemplate;
  // Swaps the 8-character placeholder in kQueryTemplate for the hex-encoded parameter list. find
  // must succeed, because replace at npos throws std::out_of_range.
  xml.replace(xml.find("%PARAMS%"), 8, propDataList("Parameters", parameters));
  return xml;
}

// Three of the four parameters are answered. The test checks that each value is converted to its
// declared DataType or left NULL, and that the SQL reaches runQuery unchanged.
TEST(Print, BindsQueryParametersFromTheAnsweredVariables) {
  Scratch scratch;
  std::string seenSql;
  std::vector<BoundParameter> seen;
  PrintRequest request;
  request.variables = {{"Empresa", "Panadería Sol"}, {"Numero", "12"}, {"Desde", "2024-03-01"}};
  request.runQuery = [&](const std::string& sql, const std::vector<BoundParameter>& parameters) {
    seenSql = sql;
    seen = parameters;
    Dataset d;
    // Both columns are named Tercero on purpose. The memo's Tercero_1 must reach the second one,
    // which the final line checks by finding "Cliente 900123 Juan".
    d.fields = {{"Tercero", FieldType::Text}, {"Tercero", FieldType::Text}};
    d.rows = {{"900123", "Juan"}};
    return d;
  };
  const PrintResult result = test::printXml(scratch, queryTemplate(), request);
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_NE(seenSql.find(":Empresa"), std::string::npos) << "the SQL text is passed as written";
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].name, "Empresa");
  EXPECT_EQ(seen[0].value, Value("Panadería Sol"));
  // Numero is declared ftInteger, yet the answered text "12" still binds as the string
  // Value("12").
  EXPECT_EQ(seen[1].value, Value("12"));
  // The text "2024-03-01" is expected to bind as a DateTime for the ftDate parameter Desde.
  EXPECT_EQ(seen[2].value, Value(DateTime::fromDate(2024, 3, 1)));
  EXPECT_TRUE(seen[3].value.isNull()) << "an unanswered number binds NULL";
  EXPECT_NE(PdfProbe(scratch.path("out.pdf")).text().find("Cliente 900123 Juan"), std::string::npos);
}

// Every failure here must set ok to false and leave a message for the screen. It must also leave
// no out.pdf and nothing in the scratch directory except .fr3 files.
TEST(Print, FailuresTheScreenMustShowLeaveNoPdf) {
  Scratch scratch;
  PrintRequest failing;
  failing.runQuery = [](const std::string&, const std::vector<BoundParameter>&) -> Dataset {
    throw std::runtime_error("Table 'documentos_maestro' doesn't exist");
  };
  // The cases, in order: an unclosed XML document, a root element that is not TfrxReport, a query
  // whose runQuery throws, and the same query with no runQuery at all.
  const std::pair<std::string, PrintRequest> cases[] = {
      {"<TfrxReport><TfrxReportPage Name=\"P\">", {}},
      {"<Otro/>", {}},
      {queryTemplate(), failing},
      {queryTemplate(), {}},
  };
  for (const auto& [xml, request] : cases) {
    const PrintResult result = test::printXml(scratch, xml, request);
    EXPECT_FALSE(result.ok) << xml;
    EXPECT_FALSE(result.error.empty());
    EXPECT_FALSE(std::filesystem::exists(scratch.path("out.pdf"))) << result.error;
    // The scratch directory must hold only .fr3 files, so anything else written during a failed
    // print counts as left behind.
    for (const auto& entry : std::filesystem::directory_iterator(scratch.path("")))
      EXPECT_EQ(entry.path().extension(), ".fr3") << "left behind: " << entry.path();
  }
  // The message names the dataset by its UserName, Maestro, and appends the exception text
  // unchanged.
  EXPECT_EQ(test::printXml(scratch, queryTemplate(), failing).error,
            "query Maestro failed: Table 'documentos_maestro' doesn't exist");
  // This request calls print directly with a path that does not exist, instead of going through
  // printXml.
  PrintRequest missing;
  missing.templatePath = scratch.path("No existe.fr3");
  missing.outputPath = scratch.path("out.pdf");
  EXPECT_EQ(print(missing).error, "template not found: " + scratch.path("No existe.fr3").string());
}

// An unsupported object is skipped, and an unknown function or variable inside a memo prints as
// empty. Each adds one warning, in the order the objects appear, and the rest of the report still
// prints.
TEST(Print, UnknownObjectsAndFunctionsAreWarningsAndTheRestPrints) {
  Scratch scratch;
  const std::string xml =
      "<TfrxReport><TfrxReportPage Name=\"P\"><TfrxReportTitle Name=\"T\" Height=\"60\" Width=\"700\">"
      "<TfrxGaugeView Name=\"Indicador\" Width=\"100\" Height=\"40\"/>"
      "<TfrxMemoView Name=\"M1\" Width=\"300\" Height=\"20\" Text=\"Antes [Inventada(1)] despues\"/>"
      "<TfrxMemoView Name=\"M2\" Top=\"20\" Width=\"300\" Height=\"20\" Text=\"Sigue [&#60;SinRespuesta&#62;]fin\"/>"
      "</TfrxReportTitle></TfrxReportPage></TfrxReport>";
  const PrintResult result = test::printXml(scratch, xml);
  ASSERT_TRUE(result.ok) << result.error;
  const std::string text = PdfProbe(scratch.path("out.pdf")).text();
  EXPECT_NE(text.find("Antes"), std::string::npos) << text;
  EXPECT_NE(text.find("despues"), std::string::npos) << text;
  // "Sigue [<SinRespuesta>]fin" becomes "Sigue fin", because the unknown variable expands to an
  // empty string.
  EXPECT_NE(text.find("Sigue fin"), std::string::npos) << text;
  EXPECT_EQ(result.warnings, (std::vector<std::string>{
                                 "TfrxGaugeView Indicador is not supported; skipped",
                                 "M1: [Inventada(1)]: unknown function Inventada",
                                 "unknown variable SinRespuesta reads as ''"}));
}

// Of the three rows, the two with unreadable bytes each add one warning. The NULL row draws no
// picture and adds none, yet its name still prints.
TEST(Print, UndecodablePictureDrawsNothingAndWarns) {
  Scratch scratch;
  const std::string xml =
      "<TfrxReport><TfrxReportPage Name=\"P\"><TfrxMasterData Name=\"M\" Height=\"60\" Width=\"700\" DataSetName=\"Fotos\">"
      "<TfrxPictureView Name=\"Foto\" Width=\"60\" Height=\"60\" DataSetName=\"Fotos\" DataField=\"Imagen\"/>"
      "<TfrxMemoView Name=\"Nombre\" Left=\"70\" Width=\"200\" Height=\"20\" Text=\"[Fotos.&#34;Nombre&#34;]\"/>"
      "</TfrxMasterData></TfrxReportPage></TfrxReport>";
  Dataset fotos;
  fotos.fields = {{"Nombre", FieldType::Text}, {"Imagen", FieldType::Blob}};
  // The first blob starts with a header that the decoder takes as JPEG and then stops. The second
  // is plain text.
  fotos.rows = {{"Cortada", Bytes{std::make_shared<const std::string>("\xFF\xD8\xFF\xE0 cut short")}},
                {"Ajena", Bytes{std::make_shared<const std::string>("not a picture")}},
                {"Nula", Value()}};
  PrintRequest request;
  request.rowSets = {{"Fotos", fotos}};
  const PrintResult result = test::printXml(scratch, xml, request);
  ASSERT_TRUE(result.ok) << result.error;
  const std::string text = PdfProbe(scratch.path("out.pdf")).text();
  EXPECT_NE(text.find("Nula"), std::string::npos);
  ASSERT_EQ(result.warnings.size(), 2u);
  // rfind with position 0 only tests for a prefix, because the JPEG warning carries decoder detail
  // after it.
  EXPECT_EQ(result.warnings[0].rfind("Foto: JPEG picture unreadable", 0), 0u) << result.warnings[0];
  EXPECT_EQ(result.warnings[1], "Foto: picture format not recognised");
}

// What the template check fails on: a variable the screen left unanswered, an object past
// the paper's edge.
TEST(Print, ReportsUnansweredVariablesAndWhatFallsOffThePage) {
  // The report declares three variables in PropData. Papel and Empresa have empty values, and
  // Titulo has the quoted expression 'Factura'.
  Scratch scratch;
  const std::string xml =
      "<TfrxReport PropData=\"" + propDataList("Variables", {" Name=\"Papel\" Value=\"\"", " Name=\"Empresa\" Value=\"\"",
                                              " Name=\"Titulo\" Value=\"&#39;Factura&#39;\""}) +
      "\"><TfrxReportPage Name=\"P\"><TfrxReportTitle Name=\"T\" Height=\"60\" Width=\"700\">"
      "<TfrxMemoView Name=\"Dentro\" Width=\"300\" Height=\"20\" Text=\"[Titulo] [Empresa] [Papel]\"/>"
      "<TfrxMemoView Name=\"Fuera\" Left=\"700\" Top=\"20\" Width=\"200\" Height=\"20\" Text=\"Fuera\"/>"
      "</TfrxReportTitle></TfrxReportPage></TfrxReport>";
  PrintRequest request;
  // Only Empresa is answered, so Papel is the only variable left in unanswered.
  request.variables = {{"Empresa", "Panadería Sol"}};
  const PrintResult result = test::printXml(scratch, xml, request);
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.unanswered, std::vector<std::string>{"Papel"}) << "Titulo has a value of its own";
  // Fuera starts at Left 700, which is the full 700 width of its band. That produces the only
  // warning.
  EXPECT_EQ(result.warnings, std::vector<std::string>{"Fuera is printed outside its page P"});
}

// 0.25 mm is two dots of a 203-dpi receipt printer: a box too short for that grows along
// the bar code, and a turned one pushes what is under it down.
TEST(Barcode, GrowsToAModuleTheReceiptPrinterCanPrint) {
  // The level case draws a 120×40 box. The turned case draws a 40×120 box rotated 90 degrees, so
  // the bar code runs down the page.
  for (const bool turned : {false, true}) {
    SCOPED_TRACE(turned ? "turned" : "level");
    Scratch scratch;
    // AutoSize is False and the box is only 120 units long, which is too short for two-dot
    // modules. The engine must stretch the box itself.
    const std::string box = turned ? "Left=\"10\" Top=\"10\" Width=\"40\" Height=\"120\" Rotation=\"90\""
                                   : "Left=\"10\" Top=\"10\" Width=\"120\" Height=\"40\"";
    const std::string xml =
        "<TfrxReport><TfrxReportPage Name=\"P\" PaperWidth=\"80\" PaperHeight=\"330\" LeftMargin=\"4\" "
        "RightMargin=\"4\" EndlessHeight=\"True\"><TfrxReportTitle Name=\"T\" Height=\"160\" Width=\"272\" "
        "Stretched=\"True\"><TfrxBarCodeView Name=\"Codigo\" " + box + " BarType=\"bcCode128\" AutoSize=\"False\" "
        "ShowText=\"False\" Expression=\"&#60;Barcode&#62;\"/>"
        "<TfrxMemoView Name=\"Debajo\" Left=\"0\" Top=\"140\" Width=\"200\" Height=\"16\" Text=\"Debajo\"/>"
        "</TfrxReportTitle></TfrxReportPage></TfrxReport>";
    PrintRequest request;
    request.variables = {{"Barcode", "(NUM)12(DOC)FV"}};
    const PrintResult result = test::printXml(scratch, xml, request);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_TRUE(result.warnings.empty()) << result.warnings.front();
    const std::string png = scratch.path("page").string();
    // Rasterises the PDF at the printer's own 203 dpi, so each module must come out as whole dots
    // for zbarimg to read it.
    test::run("pdftoppm -r 203 -png '" + scratch.path("out.pdf").string() + "' '" + png + "'");
    // The "|| true" keeps a failed scan from aborting run. The EXPECT below then reports what was
    // read.
    const std::string scanned = test::run("zbarimg -q '" + png + "-1.png' 2>/dev/null || true");
    EXPECT_NE(scanned.find("CODE-128:(NUM)12(DOC)FV"), std::string::npos) << scanned;
    const BarcodeSymbol symbol = encodeBarcode("bcCode128", "(NUM)12(DOC)FV", false);
    // modules × 2 dots gives the length in dots. Dividing by 203 dpi gives inches, and multiplying
    // by 72 gives points. The two 25.4 factors cancel.
    const double length = symbol.modules * 2 * 25.4 / 203 * 72 / 25.4;  // in points
    if (turned) {
      // The turned code starts at Top 10 (7.5 points at 0.75 points per unit) and extends down by
      // its full length. Debajo, designed at Top 140, must end up below that.
      EXPECT_GT(PdfProbe(scratch.path("out.pdf")).find("Debajo")->y, 10 * 0.75 + length);
    }
  }
}

TEST(Barcode, Code128OfTheDocumentMarkScansBack) {
  Scratch scratch;
  const std::string xml =
      "<TfrxReport><TfrxReportPage Name=\"P\" PaperWidth=\"280\" PaperHeight=\"80\">"
      "<TfrxReportTitle Name=\"T\" Height=\"200\" Width=\"900\">"
      "<TfrxBarCodeView Name=\"Codigo\" Left=\"10\" Top=\"10\" Width=\"600\" Height=\"60\" BarType=\"bcCode128\" "
      "Expression=\"&#60;Barcode&#62;\"/>"
      "<TfrxBarCodeView Name=\"Ean\" Left=\"10\" Top=\"100\" Width=\"200\" Height=\"60\" BarType=\"bcCodeEAN13\" "
      "Text=\"779123456789\"/></TfrxReportTitle></TfrxReportPage></TfrxReport>";
  PrintRequest request;
  // The accented data tests how Code 128 handles a character outside its set.
  request.variables = {{"Barcode", "(EMP)Panadería Sol(SUC)Principal(NUM)12(DOC)FV"}};
  const PrintResult result = test::printXml(scratch, xml, request);
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_TRUE(result.warnings.empty());
  const std::string png = scratch.path("page").string();
  test::run("pdftoppm -r 200 -png '" + scratch.path("out.pdf").string() + "' '" + png + "'");
  // There is no "|| true" here, unlike the other scans.
  const std::string scanned = test::run("zbarimg -q '" + png + "-1.png' 2>/dev/null");
  // The scan reads "Panaderia" without the accent, so the encoder has replaced the accented letter
  // with a plain one.
  EXPECT_NE(scanned.find("CODE-128:(EMP)Panaderia Sol(SUC)Principal(NUM)12(DOC)FV"), std::string::npos) << scanned;
  // Twelve digits go in, and the thirteenth, 8, is the EAN-13 check digit the encoder computed.
  EXPECT_NE(scanned.find("EAN-13:7791234567898"), std::string::npos) << scanned;
  // The printed line keeps the accent.
  EXPECT_NE(PdfProbe(scratch.path("out.pdf")).text().find("Panadería Sol"), std::string::npos);
}

TEST(Barcode, RefusesDataItsSymbologyCannotCarry) {
  // A 12-digit input gains its check digit. The same number given with its correct 13th digit
  // passes through unchanged.
  EXPECT_EQ(encodeBarcode("bcCodeEAN13", "779123456789", false).text, "7791234567898");
  EXPECT_EQ(encodeBarcode("bcCodeEAN13", "7791234567898", false).text, "7791234567898");
  // These must all throw report::Error: an EAN-13 whose check digit is wrong, non-digits, an EAN-8
  // that is too short, the listed MSI data, and empty Code 128 data.
  for (const auto& [type, data] : {std::pair{"bcCodeEAN13", "7791234567891"}, {"bcCodeEAN13", "12AB"},
                                   {"bcCodeEAN8", "123"}, {"bcCodeMSI", "1234"}, {"bcCode128", ""}})
    EXPECT_THROW(encodeBarcode(type, data, false), Error) << type << " " << data;
  const BarcodeSymbol code = encodeBarcode("bcCode128", "FV-12", false);
  // Start, the five characters and the check are seven symbols of 11 modules each, which makes 77.
  // The 13-module stop brings the total to 90.
  EXPECT_EQ(code.modules, 11 * 7 + 13) << "start, five characters, check, stop";
}

// The document mark of the demonstration company: about seventy characters.
const char* const kLongMark = "(EMP)Comercializadora Andina del Valle S.A.S.(SUC)Principal(NUM)12(DOC)FV";

TEST(Barcode2D, QrMatrixTakesTheVersionItsDataNeedsAndRefusesWhatCannotFit) {
  // QR side length is 17 + 4 × version. So 21 is version 1, 37 is version 5 and 177 is version 40,
  // the largest.
  const std::pair<std::string, int> sizes[] = {
      {"FV-12", 21}, {kLongMark, 37}, {std::string(2331, 'x'), 177}};  // 2331 bytes: the most at level M
  for (const auto& [data, size] : sizes) {
    const MatrixSymbol symbol = encodeBarcode2D("bcCodeQR", data);
    EXPECT_EQ(symbol.size, size) << data.size() << " bytes";
    ASSERT_EQ(symbol.dark.size(), static_cast<std::size_t>(size * size));
    // The finder pattern's top edge: seven dark modules, then its light separator.
    for (int column = 0; column < 7; ++column) EXPECT_TRUE(symbol.at(0, column)) << column;
    EXPECT_FALSE(symbol.at(0, 7));
    // Position (1,1) lies on the light ring inside the finder pattern.
    EXPECT_FALSE(symbol.at(1, 1));
  }
  // The rejected cases are empty data, one byte over version 40's capacity, and PDF417, which
  // encodeBarcode2D does not encode.
  for (const auto& [type, data] : {std::pair<std::string, std::string>{"bcCodeQR", ""},
                                   {"bcCodeQR", std::string(2332, 'x')}, {"bcCodePDF417", "FV-12"}})
    EXPECT_THROW(encodeBarcode2D(type, data), Error) << type << " " << data.size();
}

std::string qrTemplate(const std::string& box, const std::string& barType = "bcCodeQR") {
  // The page is an 80 mm receipt with endless height and a stretched title band. Debajo, at Top
  // 140, is the marker whose printed y shows how far the code pushed it down.
  return "<TfrxReport><TfrxReportPage Name=\"P\" PaperWidth=\"80\" PaperHeight=\"330\" LeftMargin=\"4\" "
         "RightMargin=\"4\" EndlessHeight=\"True\"><TfrxReportTitle Name=\"T\" Height=\"160\" Width=\"272\" "
         "Stretched=\"True\"><TfrxBarcode2DView Name=\"Codigo\" " + box + " BarType=\"" + barType + "\" "
         "ShowText=\"False\" Expression=\"&#60;Barcode&#62;\"/>"
         "<TfrxMemoView Name=\"Debajo\" Left=\"0\" Top=\"140\" Width=\"200\" Height=\"16\" Text=\"Debajo\"/>"
         "</TfrxReportTitle></TfrxReportPage></TfrxReport>";
}

std::string scan(const Scratch& scratch, int dpi) {
  const std::string png = scratch.path("page").string();
  // Rasterises the PDF at the given dpi. pdftoppm names the first page's image "page-1.png", and
  // zbarimg scans that file.
  test::run("pdftoppm -r " + std::to_string(dpi) + " -png '" + scratch.path("out.pdf").string() + "' '" + png + "'");
  return test::run("zbarimg -q '" + png + "-1.png' 2>/dev/null || true");
}

// A box too small for 0.25 mm modules grows to them and moves what is under it down; a
// roomy box is filled, square, on its shorter side; a size no page holds takes the minimum.
TEST(Barcode2D, QrFillsItsBoxWithModulesTheReceiptPrinterCanPrint) {
  // 37 modules plus a 4-module quiet zone on each side gives 45. At two dots each that is 90 dots,
  // or about 11.26 mm at 203 dpi, converted to px.
  const double minimum = 45 * 2 * 25.4 / 203 * kPxPerMm;  // 37 modules and the quiet zone, in px
  // The third value is how far Debajo should move down, in px. The auto-size case uses Zoom 2 for
  // 2 px per module, so 45 × 2 = 90 px against a 30 px box, a growth of 60. The zoom of 1e308 and
  // the NaN width both fall back to the printable minimum.
  const std::tuple<std::string, std::string, double> cases[] = {
      {"small box", "Width=\"30\" Height=\"30\" AutoSize=\"False\"", minimum - 30},
      {"wide box", "Width=\"260\" Height=\"120\" AutoSize=\"False\"", 0},
      {"auto size", "Width=\"30\" Height=\"30\" Zoom=\"2\"", 45 * 2 - 30},
      {"zoom out of range", "Width=\"30\" Height=\"30\" Zoom=\"1e308\"", minimum - 30},
      {"box not a number", "Width=\"nan\" Height=\"30\" AutoSize=\"False\"", minimum - 30}};
  for (const auto& [label, box, growth] : cases) {
    SCOPED_TRACE(label);
    Scratch scratch;
    PrintRequest request;
    request.variables = {{"Barcode", kLongMark}};
    const PrintResult result = test::printXml(scratch, qrTemplate("Left=\"10\" Top=\"10\" " + box), request);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_TRUE(result.warnings.empty()) << result.warnings.front();
    const std::string scanned = scan(scratch, 203);
    EXPECT_NE(scanned.find(std::string("QR-Code:") + kLongMark), std::string::npos) << scanned;
    // Adds 10 mm, converted at 72/25.4 points per mm, to Debajo's Top of 140 px at 0.75 points
    // each. The check allows 3 points of slack.
    const double designTop = 10 * 72 / 25.4 + 140 * 0.75;  // points
    EXPECT_NEAR(PdfProbe(scratch.path("out.pdf")).find("Debajo")->y, designTop + growth * 0.75, 3);
  }
}

// A template may ask for a 2D type the engine does not draw, or data no symbol holds: the
// print goes on with a warning and the data as text.
TEST(Barcode2D, UndrawableCodeWarnsAndPrintsItsText) {
  // PDF417 is not drawn, and 3000 bytes exceeds the QR maximum of 2331. Each case must give
  // exactly one warning and print the data as text.
  const std::pair<std::string, std::string> cases[] = {{"bcCodePDF417", "FV-12"}, {"bcCodeQR", std::string(3000, 'x')}};
  for (const auto& [type, data] : cases) {
    SCOPED_TRACE(type);
    Scratch scratch;
    PrintRequest request;
    request.variables = {{"Barcode", data}};
    const PrintResult result = test::printXml(
        scratch, qrTemplate("Left=\"10\" Top=\"10\" Width=\"200\" Height=\"100\"", type), request);
    ASSERT_TRUE(result.ok) << result.error;
    ASSERT_EQ(result.warnings.size(), 1u);
    EXPECT_NE(result.warnings[0].find("Codigo: "), std::string::npos) << result.warnings[0];
    // Only the first five characters are looked for, since the long data cannot fit as one line of
    // text in the box.
    EXPECT_NE(PdfProbe(scratch.path("out.pdf")).text().find(data.substr(0, 5)), std::string::npos);
  }
}

}  // namespace
}  // namespace report
