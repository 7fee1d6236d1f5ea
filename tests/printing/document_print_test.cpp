/*
 * Drives a logged-in clerk's document screens through PrintingTest to check printing. The format
 * chosen in the selector goes into the session context and a 365-day cookie that the next login
 * reads. The first page's size follows that format and the number of lines. Printing saves the
 * document first unless the editor is read-only, and the PDF is served only to its own session.
 * PrintingMailTest prints an invoice to a customer with an address and mails it through a local
 * SMTP sink, where a deleted file or an unreachable server must end in an error message.
 */
#include <fstream>

#include "common/permissions.h"
#include "common/session_context.h"
#include "printing_fixture.h"
#include "server/smtp_sink.h"

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::MatchesRegex;
using testing::Not;
using testing::StartsWith;

namespace {

// Page sizes in PDF points of 1/72 inch; a letter sheet is 612 by 792, and half letter keeps the
// 612 width at 396 high.
constexpr double kLetterHeight = 792, kHalfLetterHeight = 396, kReceiptWidth = 226.8;

TEST_F(PrintingTest, TheChosenFormatIsKeptAYearAndReadByTheNextSession) {
  auto& s = clerk();
  auto f = createInvoice(s);
  f.click("botonOpciones");
  // The selector is a separate form of the same session, reached by its name once botonOpciones
  // has opened it.
  auto selector = s.form("TFormatoImpresionForm");
  ASSERT_TRUE(selector.visible());
  EXPECT_EQ(selector.caption(), "Seleccionar formato de impresión de documentos");
  // Choosing Pos closes the selector and must write the choice both into the session context and
  // into a cookie named vFormato kept for 365 days.
  selector.click("botonPos");
  EXPECT_FALSE(selector.visible());
  EXPECT_EQ(common::context(s.session()).vFormato, "Pos");
  ASSERT_FALSE(s.cookieWrites().empty());
  const auto& cookie = s.cookieWrites().back();
  EXPECT_EQ(cookie.value("name", ""), "vFormato");
  EXPECT_EQ(cookie.value("value", ""), "Pos");
  EXPECT_EQ(cookie.value("days", 0), 365);

  // Reopening the selector and leaving with Esc must keep the format chosen before.
  f.click("botonOpciones");
  selector.press(ui::Key::Esc);
  EXPECT_FALSE(selector.visible());
  EXPECT_EQ(common::context(s.session()).vFormato, "Pos");

  // A new login that presents the first session's cookies must start with Pos, so the cookie
  // carries the choice from one session to the next.
  auto& next = login(correo("7"), "Clave-1", s.cookies());
  EXPECT_EQ(common::context(next.session()).vFormato, "Pos");
}

// Nine lines print on half a sheet under "Automatico"; ten keep the template's letter page.
TEST_F(PrintingTest, PapelFollowsTheFormatAndTheNumberOfLines) {
  struct Case {
    std::string formato;
    int lineas;
    double width, height;  // points of the first page; 0: not checked
  };
  // Each case logs in a fresh clerk, c1 to c4, so a format set in one case's context cannot reach
  // the next.
  int clerks = 0;
  for (const Case& c : {Case{"Automatico", 9, 612, kHalfLetterHeight}, Case{"Automatico", 10, 612, kLetterHeight},
                        Case{"Carta", 3, 612, kLetterHeight}, Case{"Pos", 2, kReceiptWidth, 0}}) {
    auto& s = clerk({}, "c" + std::to_string(++clerks));
    // The format is written straight into the context, bypassing the selector checked in the test
    // above.
    common::context(s.session()).vFormato = c.formato;
    auto f = invoice(s, c.lineas);
    f.press(ui::Key::F7);
    ASSERT_THAT(s.messages(), IsEmpty()) << c.formato;
    auto pages = report::test::PdfProbe(pdf(s)).pages();
    ASSERT_FALSE(pages.empty()) << c.formato;
    EXPECT_NEAR(pages[0].width, c.width, 1) << c.formato << " " << c.lineas;
    // The Pos case carries height 0, so only its width is checked.
    if (c.height > 0) {
      EXPECT_NEAR(pages[0].height, c.height, 1) << c.formato << " " << c.lineas;
    }
    EXPECT_THAT(text(s), HasSubstr("Comercial Andina")) << c.formato;
  }
}

TEST_F(PrintingTest, PrintingSavesFirstAndShowsThePdfOnlyToItsOwnSession) {
  auto& s = clerk();
  auto f = invoice(s, 2);
  // Letras is empty before printing and filled after it, which shows that printing saved the
  // invoice before producing the PDF.
  ASSERT_EQ(header("FV", 1).text("Letras"), "");
  f.click("botonImprimir");
  ASSERT_THAT(s.messages(), IsEmpty());
  EXPECT_NE(header("FV", 1).text("Letras"), "");

  auto v = s.form("TReportForm");
  EXPECT_TRUE(v.visible());
  EXPECT_EQ(v.caption(), "Factura de Venta No.1");
  // The offered name is the document's title and number followed by six two-digit date and time
  // fields.
  EXPECT_THAT(viewer(s).entrada().nombreArchivo,
              MatchesRegex("Factura de Venta No\\.1 [0-9]{2}-[0-9]{2}-[0-9]{2} [0-9]{2}-[0-9]{2}-[0-9]{2}\\.pdf"));
  // The file tells nothing of the document, and lies in the account's own folder.
  EXPECT_THAT(pdf(s).filename().string(), MatchesRegex("[0-9a-f]{32}\\.pdf"));
  // Stored PDFs go in one folder per company name under startFolder/Exports.
  EXPECT_EQ(pdf(s).parent_path(), site->startFolder / "Exports" / company.name());
  EXPECT_THAT(text(s), HasSubstr("FACTURA DE VENTA"));

  // The printing session gets the PDF bytes, while a second clerk asking for the same URL gets a
  // std::logic_error.
  EXPECT_THAT(s.fetch(url(s)), StartsWith("%PDF"));
  auto& other = clerk({}, "8");
  EXPECT_THROW(other.fetch(url(s)), std::logic_error);
}

TEST_F(PrintingTest, ARefusedSavePrintsNothing) {
  auto& s = clerk();
  // A purchase invoice with no provider invoice number cannot be saved, so printing must stop at
  // the save's error and open no TReportForm.
  auto f = create(s, "kCompras", "Cargar factura de compra");
  f.pick("comboBodega", "Norte");
  line(f, "P1", "1");
  f.click("botonImprimir");
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: El número de factura de proveedor es obligatoria"));
  EXPECT_EQ(s.session().find<TReportForm>(), nullptr);
}

// A clerk who may only look at the invoice still prints it, and nothing is saved for it.
TEST_F(PrintingTest, TheReadOnlyEditorPrintsWithoutSaving) {
  {
    auto& s = clerk();
    auto f = invoice(s, 1);
    f.press(ui::Key::Esc);
  }
  // Letras is overwritten directly in the database, so a save during the coming print would show
  // up as a changed value.
  db().runScript("UPDATE documentos_maestro SET Letras = 'como estaba' WHERE Documento = 'FV' AND Numero = 1");
  // This clerk lacks only EditarFacturasVenta and so opens invoice 1 read-only.
  auto& s = clerk({perm::EditarFacturasVenta}, "8");
  openInvoice(s, "1").click("botonImprimir");
  EXPECT_THAT(s.messages(), IsEmpty());
  EXPECT_TRUE(s.form("TReportForm").visible());
  EXPECT_EQ(header("FV", 1).text("Letras"), "como estaba");
}

TEST_F(PrintingTest, TheMailButtonShowsOnlyForACounterpartWithAnAddress) {
  // Customer 800 gets an address; customer 801 holds the text Sin definir, which must count as no
  // address.
  db().runScript("UPDATE terceros SET CorreoElectronico = 'compras@la14.co' WHERE NumeroIdentificacion = '800';"
                 "INSERT INTO terceros (Categoria, NumeroIdentificacion, Nombre, CorreoElectronico) "
                 "VALUES ('Cliente', '801', 'Sin correo', 'Sin definir')");
  auto& s = clerk();
  // Of "*", 801 and 800, only 800, the one with a real address, may show the mail button.
  for (const auto& [tercero, visible] : {std::pair{"*", false}, {"801", false}, {"800", true}}) {
    auto f = invoice(s, 1);
    f.type("editTercero", tercero);
    f.leave("editTercero");
    f.click("botonImprimir");
    ASSERT_THAT(s.messages(), IsEmpty()) << tercero;
    auto v = s.form("TReportForm");
    EXPECT_EQ(v.visible("botonMail"), visible) << tercero;
    v.press(ui::Key::Esc);
    EXPECT_FALSE(v.visible());
    // Closing the viewer without mailing leaves its destinatario empty.
    EXPECT_EQ(viewer(s).entrada().destinatario, "");
    // Each round leaves the invoice with Esc before the next round opens a new one.
    f.press(ui::Key::Esc);
  }
}

// printed() sets the SMTP server, gives customer 800 an address, prints invoice 1 to it and
// returns the session with the viewer open. send() clicks the mail button and confirms the
// question.
class PrintingMailTest : public PrintingTest {
 protected:
  // An invoice to Tienda La 14, printed and shown with "Enviar por mail".
  ui::test::TestSession& printed(const std::string& smtpServer, const std::string& clerkSuffix = "7") {
    // The SMTP server is a site setting given as host:port.
    site->settings["vSmtpServer"] = smtpServer;
    db().runScript("UPDATE terceros SET CorreoElectronico = 'compras@la14.co' WHERE NumeroIdentificacion = '800'");
    auto& s = clerk({}, clerkSuffix);
    auto f = invoice(s, 1);
    f.type("editTercero", "800");
    f.leave("editTercero");
    f.click("botonImprimir");
    return s;
  }
  void send(ui::test::TestSession& s) {
    s.form("TReportForm").click("botonMail");
    // Sending must first ask this confirmation, and answering yes starts the send.
    EXPECT_EQ(s.question(), "CONFIRMACIÓN: Desea enviar por correo electrónico este documento adjunto?");
    s.answer(true);
  }
};

TEST_F(PrintingMailTest, TheCustomerReceivesThePdfUnderItsDocumentName) {
  SmtpSink sink;
  // The sink listens on a local port, so the mail goes through a real SMTP exchange.
  auto& s = printed("127.0.0.1:" + std::to_string(sink.port()));
  send(s);
  EXPECT_THAT(s.messages(), ElementsAre("EXITO: Documento enviado exitosamente"));
  // The message is decoded from quoted-printable so the plain phrases below can be matched.
  std::string mail = quotedPrintableDecode(sink.received("END MESSAGE"));
  EXPECT_THAT(mail, HasSubstr("Subject: Factura de Venta Comercial Andina"));
  EXPECT_THAT(mail, HasSubstr("compras@la14.co"));
  // The attachment carries the same name the viewer offers for download.
  EXPECT_THAT(mail, HasSubstr("filename=\"" + viewer(s).entrada().nombreArchivo + "\""));
  EXPECT_THAT(mail, HasSubstr("adjunto estamos enviando la Factura de Venta No. 1."));
  EXPECT_THAT(mail, HasSubstr("JVBERi0"));  // "%PDF" in base64
}

TEST_F(PrintingMailTest, AMissingAttachmentOrAFailedSendIsAnErrorNeverASuccess) {
  SmtpSink sink;
  auto& s = printed("127.0.0.1:" + std::to_string(sink.port()));
  // The PDF is deleted after printing, so the send has no attachment to read.
  std::filesystem::remove(pdf(s));
  send(s);
  ASSERT_EQ(s.messages().size(), 1u);
  EXPECT_THAT(s.messages()[0], StartsWith("ERROR: "));
  // An empty reception shows that no message reached the sink.
  EXPECT_EQ(sink.received("END MESSAGE"), "");

  // freePort gives a port where nothing listens, and suffix 8 logs in a second clerk for this
  // half.
  auto& down = printed("127.0.0.1:" + std::to_string(freePort()), "8");
  send(down);
  ASSERT_EQ(down.messages().size(), 1u);
  EXPECT_THAT(down.messages()[0], StartsWith("ERROR: "));
  // The error must not also carry the success text.
  EXPECT_THAT(down.messages()[0], Not(HasSubstr("EXITO")));
}

}  // namespace
