// The shipped sales-invoice template filled from a real MariaDB document and read back.
#include <gtest/gtest.h>

#include "invoice_fixture.h"
#include "pdf_probe.h"
#include "support/test_database.h"

namespace report {
namespace {

using test::PdfProbe;
using test::Scratch;

// Each test gets a fresh company database holding invoices 12 and 13, prints invoice 12 into a
// scratch directory and reads the PDF back.
class InvoiceTemplate : public ::testing::Test {
protected:
  vq::test::CompanyDatabase company;
  // Declared after company, so the database exists before the connection is built from its
  // settings.
  db::Connection connection{company.settings()};
  Scratch scratch;

  void SetUp() override {
    // The database name is the user-key suffix for both seeders, so the header's user and seller
    // keys match the users created here.
    test::seedCompany(connection, company.name());
    // 2 × 11.900 at 19 %, 3 × 2.100 at 5 %, 5.000 excluded: bases 20.000 and 6.000.
    test::seedInvoice(connection, 12,
                      {{"P1", "Torta de chocolate", 2, 11900, "19", "Sin azúcar"},
                       {"P2", "Pan tajado", 3, 2100, "5", ""},
                       {"P3", "Leche entera", 1, 5000, "Excluido", ""}},
                      company.name(), 2.5);
    // A second invoice in the same tables, so tests can check that only invoice 12's lines reach
    // the print.
    test::seedInvoice(connection, 13, {{"P9", "Otra factura", 1, 1, "19", ""}}, company.name());
  }

  void run(const std::string& sql) { connection.query(sql).execute(); }

  // Every call writes the same file, so a later print replaces the earlier one and pdf() always
  // reads the latest.
  PrintResult printInvoice(const std::string& papel) {
    return print(test::invoiceRequest(connection, 12, papel, scratch.path("Factura de Venta No.12.pdf")));
  }

  PdfProbe pdf() const { return PdfProbe(scratch.path("Factura de Venta No.12.pdf")); }

  // The first page rendered at `dpi` and read by the bar code reader.
  std::string scanFirstPage(int dpi) const {
    const std::string png = scratch.path("pagina").string();
    // -f 1 -l 1 limits pdftoppm to page 1. It appends the page number to the prefix, hence the
    // -1.png read below.
    test::run("pdftoppm -r " + std::to_string(dpi) + " -f 1 -l 1 -png '" +
              scratch.path("Factura de Venta No.12.pdf").string() + "' '" + png + "'");
    // The || true keeps a page with no readable code from failing the command; the result is then
    // just empty.
    return test::run("zbarimg -q '" + png + "-1.png' 2>/dev/null || true");
  }
};

bool has(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

TEST_F(InvoiceTemplate, PrintsCustomerLinesTaxesWordsAndResolution) {
  const PrintResult result = printInvoice("Carta");
  ASSERT_TRUE(result.ok) << result.error;
  // The message calls warnings.front() only when the check fails, that is, only when warnings has
  // an element.
  EXPECT_TRUE(result.warnings.empty()) << result.warnings.front();
  const std::string text = pdf().text();
  // Worked totals: at 19 %, a gross 23.800 gives base 20.000 and VAT 3.800. At 5 %, the base is
  // 6.000 and the VAT 300, and 5.000 is excluded. The withholding is 2,5 % of 31.000 = 775, and
  // the total is 35.100.
  for (const char* piece : {"Panadería Sol", "FACTURA DE VENTA", "No. 12", "Distribuidora El Trigal", "79123456",
                            "Vendedor: Carlos Pérez", "Torta de chocolate", "Sin azúcar", "Pan tajado", "Leche entera",
                            "$ 23.800,00", "IVA 19 %", "$ 20.000,00", "$ 3.800,00", "IVA 5 %", "$ 6.000,00", "$ 300,00",
                            "Excluidos de IVA", "$ 5.000,00", "Retención en la fuente 2,5 %", "$ 775,00",
                            "$ 35.100,00", "Son: TREINTA Y CINCO MIL CIEN PESOS", "No. 18764000012345",
                            "del FV1001 al FV5000", "Página 1 de 1", "Documento impreso en: Velquor NET"})
    EXPECT_TRUE(has(text, piece)) << piece << "\n" << text;
  EXPECT_FALSE(has(text, "Otra factura"));
  // The header's Estado is Registrada, and that word must not appear as a stamp anywhere in the
  // raw page text.
  EXPECT_FALSE(has(pdf().rawText(), "Registrada")) << "no stamp on a live invoice";
  const auto pages = pdf().pages();
  ASSERT_EQ(pages.size(), 1u);
  // Letter height in points: 279.4 × 72 / 25.4 = 792.
  EXPECT_NEAR(pages[0].height, 279.4 * 72 / 25.4, 0.5);
}

// A receipt printer has 203 dots per inch; the mark of a company with a long name is some
// seventy characters, more than a bar code across the sheet can carry. Readers misread
// accented letters, so the code carries them without accents.
TEST_F(InvoiceTemplate, QrCodeOfALongCompanyNameScansAtReceiptPrinterResolution) {
  const std::string longName = "(EMP)Comercializadora Andina del Valle S.A.S.(SUC)Principal(NUM)12(DOC)FV";
  // Each case gives the paper, the mark put into the code, and the text the reader must return.
  // The last case expects the accent to be dropped.
  const std::tuple<std::string, std::string, std::string> cases[] = {
      {"Pos", longName, longName},
      {"Carta", longName, longName},
      {"Pos", "(EMP)Panadería Sol(SUC)Principal(NUM)12(DOC)FV", "(EMP)Panaderia Sol(SUC)Principal(NUM)12(DOC)FV"}};
  for (const auto& [papel, mark, read] : cases) {
    SCOPED_TRACE(papel + " " + mark);
    PrintRequest request = test::invoiceRequest(connection, 12, papel, scratch.path("Factura de Venta No.12.pdf"));
    // Only the Barcode variable changes; the rest of the request for invoice 12 is kept.
    for (auto& [name, value] : request.variables)
      if (name == "Barcode") value = mark;
    const PrintResult result = print(request);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_TRUE(result.warnings.empty()) << result.warnings.front();
    const std::string scanned = scanFirstPage(203);
    // The trailing newline makes the scanned text match the whole mark, not just a prefix of it.
    EXPECT_TRUE(has(scanned, "QR-Code:" + read + "\n")) << scanned;
    // substr counts bytes, not letters, so 15 bytes of a mark with accented letters hold fewer
    // than 15 characters.
    EXPECT_TRUE(has(pdf().text(), mark.substr(0, 15))) << "the mark is printed under the code too";
  }
}

// Nine lines, three VAT rates, excluded and exempt lines and all four withholdings: the
// totals, the amount in words and the bar code still fit the one half sheet.
TEST_F(InvoiceTemplate, HalfLetterHoldsNineLinesWithEveryTaxRow) {
  // Both rows of invoice 12 go first, because the header's key (company, branch, document, number)
  // would refuse a second header for 12.
  run("DELETE FROM documentos_detalle WHERE Numero = 12");
  run("DELETE FROM documentos_maestro WHERE Numero = 12");
  std::vector<test::InvoiceLine> lines;
  // i % 5 cycles the classes, so the nine lines get 19, 5, 0, Excluido, Excento, 19, 5, 0,
  // Excluido, each with quantity i + 1 and price 1000 × (i + 1).
  const char* classes[] = {"19", "5", "0", "Excluido", "Excento"};
  for (int i = 0; i < 9; ++i)
    lines.push_back({"P" + std::to_string(i), "Producto de prueba " + std::to_string(i), 1.0 + i, 1000.0 * (i + 1),
                     classes[i % 5], ""});
  test::seedInvoice(connection, 12, lines, company.name(), 2.5);
  // seedInvoice fills only ReteFuente, so the other three withholdings and the note are set here.
  run("UPDATE documentos_maestro SET ReteIca = 9.66, ReteIva = 15, ReteCree = 0.4, "
      "Observaciones = 'Entregar en la portería' WHERE Numero = 12");
  const PrintResult result = printInvoice("Media Carta");
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_TRUE(result.warnings.empty()) << result.warnings.front();
  EXPECT_EQ(result.pages, 1);
  const std::string text = pdf().text();
  for (const char* piece : {"Producto de prueba 8", "IVA 0 %", "IVA 5 %", "IVA 19 %", "Excluidos de IVA",
                            "Exentos de IVA", "Retención en la fuente 2,5 %", "Retención de ICA 9,66 por mil",
                            "Retención de IVA 15 %", "Retención CREE 0,4 %", "TOTAL", "Son: ",
                            "Entregar en la portería", "Página 1 de 1"})
    EXPECT_TRUE(has(text, piece)) << piece << "\n" << text;
  // The bar code must still scan from the half sheet at 300 dpi.
  EXPECT_TRUE(has(scanFirstPage(300), "(NUM)12(DOC)FV"));
}

// A note of sixty short lines is taller than a half sheet's body: it goes on over two more.
TEST_F(InvoiceTemplate, LineNoteLongerThanThePageGoesOnOverTheNextSheets) {
  std::string note;
  // Zero padding keeps any label from being the start of another (L1 would also match the start of
  // L10). There is no newline after the last label.
  for (int i = 1; i <= 60; ++i) note += (i < 10 ? "L0" : "L") + std::to_string(i) + (i < 60 ? "\n" : "");
  connection.query("UPDATE documentos_detalle SET Observaciones = :Nota WHERE Numero = 12 AND Plu = 'P2'")
      .bind("Nota", note)
      .execute();
  const PrintResult result = printInvoice("Media Carta");
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_TRUE(result.warnings.empty()) << result.warnings.front();
  EXPECT_EQ(result.pages, 3);
  const PdfProbe probe = pdf();
  // Page height less 6 mm, in points; each label's top plus 8 points must stay above it.
  const double bottom = probe.pages()[0].height - 6 * 72 / 25.4;
  for (int i = 1; i <= 60; ++i) {
    const std::string word = (i < 10 ? "L0" : "L") + std::to_string(i);
    const test::Word* found = probe.find(word);
    ASSERT_NE(found, nullptr) << word;
    EXPECT_LT(found->y + 8, bottom) << word << " runs off page " << found->page;
  }
  // Page 3 must carry the amount in words, after the end of the note.
  EXPECT_TRUE(has(probe.text(3), "Son: ")) << "the totals follow the rest of the note";
}

TEST_F(InvoiceTemplate, VoidedInvoiceCarriesTheStamp) {
  // Only Estado changes on the existing header, so the same invoice prints in its void state.
  run("UPDATE documentos_maestro SET Estado = 'Anulada' WHERE Numero = 12");
  ASSERT_TRUE(printInvoice("Carta").ok);
  EXPECT_TRUE(has(pdf().rawText(), "Anulada"));
}

TEST_F(InvoiceTemplate, PaperChoosesThePage) {
  // An empty papel sends no Papel variable and must fall back to letter size.
  const std::tuple<std::string, double, double> cases[] = {
      {"Media Carta", 215.9, 139.7}, {"Carta", 215.9, 279.4}, {"", 215.9, 279.4}};
  for (const auto& [papel, width, height] : cases) {
    const PrintResult result = printInvoice(papel);
    ASSERT_TRUE(result.ok) << papel << ": " << result.error;
    const auto pages = pdf().pages();
    ASSERT_FALSE(pages.empty());
    EXPECT_NEAR(pages[0].width, width * 72 / 25.4, 0.5) << papel;
    EXPECT_NEAR(pages[0].height, height * 72 / 25.4, 0.5) << papel;
  }
  // The receipt: 80 mm wide, as tall as the invoice.
  ASSERT_TRUE(printInvoice("Pos").ok);
  const auto pages = pdf().pages();
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_NEAR(pages[0].width, 80 * 72 / 25.4, 0.5);
  // The receipt page grows with its content, so only an upper bound of 330 mm is checked.
  EXPECT_LT(pages[0].height, 330 * 72 / 25.4);
  const std::string text = pdf().text();
  EXPECT_TRUE(has(text, "TOTAL: $ 35.100,00")) << text;
  EXPECT_TRUE(has(text, "Distribuidora El Trigal")) << text;
}

}  // namespace
}  // namespace report
