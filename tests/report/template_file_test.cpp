// Reading and writing .fr3 files: encodings, escaping, compression, PropData, round trips.
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>

#include "report/error.h"
#include "report/fr3_reader.h"
#include "report/fr3_writer.h"
#include "report/prop_data.h"

using namespace std::string_literals;

namespace {

// An FR4 file from a non-Unicode build: memo text in UTF-8, other strings in Windows-1252.
const std::string kOldFormat =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
    "<TfrxReport Version=\"4.11.4\" ScriptText.Text=\"begin&#13;&#10;end.\" Unknown.Thing=\"x&#38;y\">\r\n"
    "  <TfrxDataPage Name=\"Data\" Height=\"1000\">\r\n"
    "    <TfrxZEOSQuery Name=\"q\" SQL.Text=\"SELECT 'ACCI\xD3N' &#62; 1\"/>\r\n"
    "  </TfrxDataPage>\r\n"
    "  <TfrxReportPage Name=\"Page1\" PaperWidth=\"215,9\" FutureProp=\"kept\">\r\n"
    "    <TfrxMemoView Name=\"Memo1\" Left=\"18,89765\" Text=\"ACCI\xC3\x93N &#34;1&#34;\" Printer=\"Padr\xE3o\"/>\r\n"
    "    <TfrxMapView Name=\"Map1\"><FrxCustomData>opaque &amp; kept</FrxCustomData></TfrxMapView>\r\n"
    "  </TfrxReportPage>\r\n"
    "</TfrxReport>\r\n";

std::string gzip(const std::string& bytes) {
  z_stream stream{};
  deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  std::string out(compressBound(bytes.size()) + 32, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

// Each attribute is decoded from its own bytes: SQL.Text and Printer hold single-byte text while
// the memo's Text holds multibyte UTF-8, and all three must come out as the same UTF-8 letters.
// The decimal comma in Left stays text, and numeric references such as &#62; and &#13;&#10; become
// characters.
TEST(TemplateReader, DecodesEachAttributeByItsOwnBytes) {
  const report::Node root = report::parseTemplate(kOldFormat);
  // root.children[0] is the TfrxDataPage holding the query, and root.children[1] is the report
  // page whose first child is the memo.
  const report::Node& query = root.children[0].children[0];
  const report::Node& memo = root.children[1].children[0];
  EXPECT_EQ(query.get("SQL.Text"), "SELECT 'ACCIÓN' > 1");
  EXPECT_EQ(memo.get("Text"), "ACCIÓN \"1\"");
  EXPECT_EQ(memo.get("Printer"), "Padrão");
  EXPECT_EQ(root.get("ScriptText.Text"), "begin\r\nend.");
  EXPECT_EQ(memo.get("Left"), "18,89765");
  // The map view's FrxCustomData child keeps its text content, with &amp; unescaped to a single
  // ampersand.
  EXPECT_EQ(root.children[1].children[1].children[0].text, "opaque & kept");
}

// With standalone="no" in the declaration, decimal (&#233;) and hex (&#xF1;) references and &apos;
// are read as Unicode code points and written out as UTF-8.
TEST(TemplateReader, ReadsReferencesAsCodePointsInNewFormat) {
  const report::Node root = report::parseTemplate(
      "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?>"
      "<TfrxReport A=\"&#233;&#xF1;&apos;\" B=\"\xC3\xB1\"/>");
  EXPECT_EQ(root.get("A"), "éñ'");
  EXPECT_EQ(root.get("B"), "ñ");
}

// Compressed and plain input must give equal trees, so the reader detects compression from the
// bytes themselves.
TEST(TemplateReader, InflatesCompressedFiles) {
  EXPECT_EQ(report::parseTemplate(gzip(kOldFormat)), report::parseTemplate(kOldFormat));
}

// A few kilobytes of gzip can inflate to gigabytes.
TEST(TemplateReader, StopsInflatingAtTheSizeLimit) {
  // One MiB of spaces packs to under 10,000 bytes (asserted below), so only a limit on the
  // inflated size can stop a small file from growing huge.
  const std::string padded = "<TfrxReport Note=\"" + std::string(1 << 20, ' ') + "\"/>";
  const std::string packed = gzip(padded);
  ASSERT_LT(packed.size(), 10000u);
  // A limit of 2 << 20 (2 MiB) leaves room for the 1 MiB document, so parsing succeeds.
  EXPECT_NO_THROW(report::parseTemplate(packed, 2 << 20));
  try {
    // A limit of 100000 bytes is reported in whole KB: 100000 / 1024 = 97.6, shown as 97.
    report::parseTemplate(packed, 100000);
    FAIL();
  } catch (const report::BudgetExceeded& e) {
    // rfind with position 0 checks that the message starts with this text.
    EXPECT_EQ(std::string(e.what()).rfind("La plantilla supera el límite de 97 KB", 0), 0u) << e.what();
  }
}

TEST(TemplateReader, RefusesWhatIsNotATemplateWithWhereItFailed) {
  // Empty input, unclosed tags, an unterminated quote and non-XML bytes must each raise
  // report::Error rather than yield a partial tree.
  for (const char* bad : {"", "<TfrxReport", "<TfrxReport><TfrxReportPage Name=\"P\">\n</TfrxReport",
                          "<TfrxReport A=\"unterminated/>", "\x1F\x8B garbage"}) {
    EXPECT_THROW(report::parseTemplate(bad), report::Error) << bad;
  }
  try {
    report::parseTemplate("<TfrxReport>\n<X A=1/>\n</TfrxReport>");
    FAIL();
  } catch (const report::Error& e) {
    EXPECT_STREQ(e.what(), "template XML unreadable at line 2: expected a quoted value for A");
  }
  EXPECT_THROW(report::loadTemplate("/nonexistent/Factura.fr3"), report::Error);
}

// The writer escapes CR LF as &#13;&#10; and & as &#38;, writes Printer as UTF-8, and always emits
// the standalone="no" declaration. Parsing its output gives the same tree, and writing that tree
// again gives identical bytes.
TEST(TemplateWriter, RoundTripKeepsEveryValueAndUnknownAttribute) {
  const report::Node first = report::parseTemplate(kOldFormat);
  const std::string written = report::writeTemplate(first);
  EXPECT_TRUE(written.starts_with("<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?>"));
  EXPECT_NE(written.find("ScriptText.Text=\"begin&#13;&#10;end.\""), std::string::npos);
  EXPECT_NE(written.find("Unknown.Thing=\"x&#38;y\""), std::string::npos);
  EXPECT_NE(written.find("Printer=\"Padrão\""), std::string::npos);
  const report::Node second = report::parseTemplate(written);
  EXPECT_EQ(second, first);
  EXPECT_EQ(report::writeTemplate(second), written);
}

TEST(TemplateWriter, RoundTripsTheShippedTemplates) {
  // The folder is found through the VQ_SOURCE_DIR environment variable; only files with the .fr3
  // extension are checked.
  const auto folder = std::filesystem::path(std::getenv("VQ_SOURCE_DIR")) / "reports" / "Originales";
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".fr3") continue;
    const report::Node original = report::loadTemplate(entry.path());
    EXPECT_EQ(report::parseTemplate(report::writeTemplate(original)), original) << entry.path();
    ++count;
  }
  // A nonzero count keeps the test from passing when the folder holds no templates.
  EXPECT_GT(count, 0);
}

TEST(PropData, DecodesFrParameterLists) {
  const std::string item = " Name=\"stage\" DataType=\"ftString\" Expression=\"[paramstage1]\"";
  std::string bytes = "\x0AParameters\x01\x01\x0C";
  bytes += static_cast<char>(item.size());
  // The item length is stored as one byte followed by three zero bytes. std::string("\0\0\0", 3)
  // is needed because a plain literal would stop at the first NUL.
  bytes += std::string("\0\0\0", 3) + item + std::string("\0\0", 2);
  std::string hex;
  // Each byte becomes two upper-case hex digits, high nibble first, so 0x0A becomes "0A".
  for (unsigned char c : bytes) hex += "0123456789ABCDEF"[c >> 4], hex += "0123456789ABCDEF"[c & 15];
  const auto items = report::propDataItems(hex, "Parameters");
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0], (std::vector<report::Attribute>{
                          {"Name", "stage"}, {"DataType", "ftString"}, {"Expression", "[paramstage1]"}}));
}

TEST(PropData, EncodesWhatItDecodes) {
  // The second variable has a non-ASCII name and a value with quotes and angle brackets, so the
  // test checks that encoding survives escaping.
  const std::vector<std::vector<report::Attribute>> variables = {
      {{"Name", "Papel"}, {"Value", "'Carta'"}}, {{"Name", "Año"}, {"Value", "<Maestro.\"Fecha\">"}}};
  report::Prop left{"Left", {}};
  left.value.kind = report::PropValue::Kind::Integer;
  left.value.integer = 88;
  // An Integer property placed before the item list shows that decodePropData returns both
  // properties in order.
  const std::string hex = report::encodePropData({left, report::itemsProp("Variables", variables)});
  EXPECT_EQ(report::propDataItems(hex, "Variables"), variables);
  const auto props = report::decodePropData(hex);
  ASSERT_EQ(props.size(), 2u);
  EXPECT_EQ(props[0].value.integer, 88);
  // This short hex string must be refused with report::Error.
  EXPECT_THROW(report::decodePropData("0A5061"), report::Error);
}

TEST(PropData, FindsTheImageBehindDelphiClassAndSize) {
  const std::string png = "\x89PNG\r\n\x1A\nrest";
  // The "s suffix keeps the embedded zero bytes. pictureBytes must skip the class name and the
  // four bytes after it and return only the trailing image bytes.
  std::string data = std::string("\x0ATJPEGImage") + "\x08\0\0\0"s + png;
  report::Prop picture{"Data", {}};
  picture.value.kind = report::PropValue::Kind::Binary;
  picture.value.text = data;
  EXPECT_EQ(report::pictureBytes(report::encodePropData({picture})), png);
}

}  // namespace
