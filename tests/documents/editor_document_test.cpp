/*
 * Tests the document editor of sales invoices, purchase invoices and quotations by driving its
 * form through clicks, keys and typed text, then reading the outcome from the database through the
 * fixture's stock, lines, header and count helpers. A session from clerk() answers the editor's
 * confirmation questions with answer() and collects error messages, which tests clear between
 * steps. The figures show product P1 starting with 10 units and two of them totalling 400. The
 * tests cover reversing lines, saving and leaving, refused saves, voiding, withholding rates,
 * quotation conversion, a user without the edit permission, and the quick search and its company
 * and branch scope.
 */
#include "common/permissions.h"
#include "common/search_targets.h"
#include "editor_fixture.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

TEST_F(EditorTest, TheButtonTheDeleteKeyAndThePeriodKeyReverseTheLine) {
  auto& s = clerk();
  auto f = createInvoice(s);
  line(f, "P1", "1");
  line(f, "K1", "1");
  line(f, "P3", "2");
  ASSERT_DOUBLE_EQ(stock("P1"), 7);
  auto grid = f.grid("gDetalle");

  // The button and the Delete key each ask for confirmation before reversing, while the grid's
  // period key reverses at once.
  grid.select(0);
  f.click("botonEliminar");
  EXPECT_EQ(s.question(), "CONFIRMACIÓN: Desea eliminar el producto Arroz Diana?");
  s.answer(true);
  grid.select(0);
  f.press(ui::Key::Delete);
  EXPECT_EQ(s.question(), "CONFIRMACIÓN: Desea eliminar el producto Ancheta?");
  s.answer(true);
  grid.select(0);
  grid.press(ui::Key::Period);  // at once, without a question
  EXPECT_FALSE(s.question());

  // With all three lines reversed, the stock of both products is back to its starting level and
  // the header total is 0.
  EXPECT_EQ(lines("FV", 1), 0);
  EXPECT_DOUBLE_EQ(stock("P1"), 10);
  EXPECT_DOUBLE_EQ(stock("P3"), 8);
  EXPECT_DOUBLE_EQ(header("FV", 1).number("Total"), 0);
  EXPECT_EQ(f.text("labelItems"), "Items: 0");
}

TEST_F(EditorTest, SavingPaysASaleInCashAndLeavingAnEmptyDocumentGivesItsNumberBack) {
  auto& s = clerk();
  auto f = createInvoice(s);
  line(f, "P1", "2");
  // F6 saves and, for this sale, puts the whole total in cash: two units of P1 give 400.
  f.press(ui::Key::F6);
  EXPECT_THAT(s.messages(), IsEmpty());
  auto h = header("FV", 1);
  EXPECT_DOUBLE_EQ(h.number("Efectivo"), 400);
  // The amount in words keeps its double space.
  EXPECT_EQ(h.text("Letras"), "CUATROCIENTOS  PESOS");
  f.press(ui::Key::Esc);
  EXPECT_FALSE(f.visible());
  EXPECT_EQ(common::context(s.session()).vEditorDocumentosAbierto, "No");

  // Leaving an invoice with no lines keeps it as "Iniciada", and the next invoice reuses number 2
  // and registers it.
  auto vacia = createInvoice(s);
  EXPECT_EQ(vacia.text("labelNumero"), "2");
  vacia.press(ui::Key::Esc);
  EXPECT_EQ(header("FV", 2).text("Estado"), "Iniciada");
  auto otra = createInvoice(s);
  EXPECT_EQ(otra.text("labelNumero"), "2");
  EXPECT_EQ(header("FV", 2).text("Estado"), "Registrada");
}

// The editor stays open on a save that did not go through.
TEST_F(EditorTest, ARefusedSaveIsShownAndKeepsTheEditorOpen) {
  auto& s = clerk();
  auto f = create(s, "kCompras", "Cargar factura de compra");
  f.pick("comboBodega", "Norte");
  line(f, "P1", "1");
  // Without the supplier's invoice number the save is refused with this message.
  f.press(ui::Key::F6);
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: El número de factura de proveedor es obligatoria"));
  s.clearMessages();
  // Esc tries to save again, shows the same error and keeps the editor open.
  f.press(ui::Key::Esc);
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: El número de factura de proveedor es obligatoria"));
  EXPECT_TRUE(f.visible());
  s.clearMessages();
  f.type("editFacturaProveedor", "A-77");
  f.press(ui::Key::Esc);
  EXPECT_THAT(s.messages(), IsEmpty());
  EXPECT_FALSE(f.visible());
  auto h = header("FC", 1);
  EXPECT_EQ(h.text("FacturaProveedor"), "A-77");
  // This purchase ends on credit for its whole total.
  EXPECT_DOUBLE_EQ(h.number("Credito"), h.number("Total"));
}

TEST_F(EditorTest, VoidingReversesStockAndAVoidedDocumentTakesNoLinesNorRates) {
  auto& s = clerk();
  auto f = createInvoice(s);
  line(f, "P1", "3");
  // Voiding puts the three units of P1 back into stock.
  f.pick("comboEstado", "Anulada");
  EXPECT_EQ(header("FV", 1).text("Estado"), "Anulada");
  EXPECT_DOUBLE_EQ(stock("P1"), 10);

  // A voided document refuses new lines, so the line count stays at 1.
  line(f, "P3", "1");
  ASSERT_EQ(s.messages().size(), 1u);
  EXPECT_THAT(s.messages()[0], testing::StartsWith("ERROR: El documento FV-1 está anulado"));
  EXPECT_EQ(lines("FV", 1), 1);
  s.clearMessages();

  // The rate the store refused does not stay in its box.
  f.activate("pcEncabezado", 1);
  f.type("editReteFuente", "2,5");
  f.leave("editReteFuente");
  ASSERT_EQ(s.messages().size(), 1u);
  EXPECT_THAT(s.messages()[0], testing::StartsWith("ERROR: El documento FV-1 está anulado"));
  EXPECT_EQ(f.text("editReteFuente"), "");
  EXPECT_DOUBLE_EQ(header("FV", 1).number("ReteFuente"), 0);

  f.activate("pcEncabezado", 0);
  f.pick("comboEstado", "Registrada");
  // Registering the document again takes the three units of P1 out again, 10 → 7.
  EXPECT_DOUBLE_EQ(stock("P1"), 7);
}

TEST_F(EditorTest, AWithholdingRateRecomputesAndClickingTheTotalShowsNoImportMessage) {
  auto& s = clerk();
  auto f = createInvoice(s);
  line(f, "P1", "1");
  f.activate("pcEncabezado", 1);
  // Non-numeric text is refused with the 0–100 range message and the box is emptied.
  f.type("editReteFuente", "diez");
  f.leave("editReteFuente");
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: Digite una tarifa de retención entre 0 y 100."));
  EXPECT_EQ(f.text("editReteFuente"), "");
  s.clearMessages();
  // A comma decimal is accepted and shown again as typed.
  f.type("editReteFuente", "2,5");
  f.leave("editReteFuente");
  EXPECT_DOUBLE_EQ(header("FV", 1).number("ReteFuente"), 2.5);
  EXPECT_EQ(f.text("editReteFuente"), "2,5");
  f.click("labelTotal");
  EXPECT_THAT(s.messages(), IsEmpty());
}

TEST_F(EditorTest, AQuotationConvertedIntoAnInvoiceOpensTheInvoiceLater) {
  auto& s = clerk();
  auto f = create(s, "kVentas", "Crear cotización");
  EXPECT_EQ(f.text("labelVencimiento"), "Válida hasta:");
  EXPECT_FALSE(f.visible("botonFormaPago"));
  line(f, "P1", "2");
  // A quotation's lines leave stock unchanged; only the invoice made from it takes the two units,
  // 10 → 8.
  EXPECT_DOUBLE_EQ(stock("P1"), 10);  // quotations move nothing
  f.activate("pcEncabezado", 2);
  // Conversion asks twice: whether to convert, then whether to open the new invoice.
  f.click("botonFacturar");
  EXPECT_EQ(s.question(), "CONFIRMACIÓN: Desea convertir esta cotización en factura de venta?");
  s.answer(true);
  EXPECT_EQ(s.question(),
            "CONFIRMACIÓN: Se convirtio la CT-1 en la FV-1. Desea abrir el documento al que se convirtió?");
  EXPECT_FALSE(f.enabled("botonFacturar"));
  s.answer(true);
  EXPECT_FALSE(f.visible());
  // The invoice form only appears after the pending timers run, once the quotation editor has
  // closed.
  s.runDueTimers();
  auto fv = s.form("TFormularioDocumentosForm");
  EXPECT_TRUE(fv.visible());
  EXPECT_EQ(fv.caption(), "Editar Factura de Venta");
  EXPECT_EQ(fv.text("labelNumero"), "1");
  EXPECT_EQ(fv.grid("gDetalle").rowCount(), 1u);
  EXPECT_EQ(header("FV", 1).text("Cotizacion"), "1");
  EXPECT_DOUBLE_EQ(stock("P1"), 8);
}

TEST_F(EditorTest, WithoutTheEditPermissionTheEditorChangesNothing) {
  {
    auto& s = clerk();
    auto f = createInvoice(s);
    line(f, "P1", "2");
    f.press(ui::Key::Esc);
  }
  // This clerk lacks the edit permission, so every editing control must be disabled and only
  // printing stays enabled.
  auto& s = clerk({perm::EditarFacturasVenta}, "8");
  auto f = openInvoice(s, "1");
  ASSERT_TRUE(f.visible());
  for (const char* control : {"editTercero", "editCodigo", "editCantidad", "comboEstado", "botonEliminar",
                              "botonGuardar", "botonTerceros", "botonProductos", "botonFormaPago", "editReteFuente",
                              "botonFacturar", "memoObservaciones"})
    EXPECT_FALSE(f.enabled(control)) << control;
  EXPECT_TRUE(f.enabled("botonImprimir"));
  const auto audits = count("SELECT COUNT(*) FROM seguridad_auditoria");

  // What the browser could still send: keys of the window and of the grid, clicks.
  f.grid("gDetalle").select(0);
  f.grid("gDetalle").press(ui::Key::Period);
  // The period key plus these five keys give the six refusal messages counted below, while clicks
  // on disabled controls throw instead of producing a message.
  for (ui::Key key : {ui::Key::Delete, ui::Key::F6, ui::Key::F2, ui::Key::F3, ui::Key::F4}) f.press(key);
  // Disabled controls are out of the user's reach: the server refuses their events.
  for (const char* control : {"botonEliminar", "botonGuardar", "botonFacturar", "botonObservaciones"})
    EXPECT_THROW(f.click(control), std::exception) << control;
  EXPECT_FALSE(s.question());
  for (const std::string& m : s.messages()) EXPECT_EQ(m, perm::kRefusal);
  EXPECT_EQ(s.messages().size(), 6u);
  f.press(ui::Key::Esc);
  EXPECT_FALSE(f.visible());

  // The line, the stock, the amount in words, the document count and the audit count all show
  // nothing changed.
  EXPECT_EQ(lines("FV", 1), 1);
  EXPECT_DOUBLE_EQ(stock("P1"), 8);
  EXPECT_EQ(header("FV", 1).text("Letras"), "CUATROCIENTOS  PESOS");
  EXPECT_EQ(count("SELECT COUNT(*) FROM documentos_maestro"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM seguridad_auditoria"), audits);
}

TEST_F(EditorTest, TheQuickSearchOpensADocumentOfTheBranchUnderItsPermission) {
  {
    auto& s = clerk();
    auto f = createInvoice(s);
    line(f, "P1", "1");
    f.press(ui::Key::Esc);
  }
  auto& s = clerk({}, "8");
  auto m = s.form("TMainMenuForm");
  m.click("imagenBuscar");
  // Lowercase text is expected to find document FV-1.
  m.type("editBuscar", "fv-1");
  m.click("botonDocumento");
  s.runDueTimers();
  auto f = s.form("TFormularioDocumentosForm");
  EXPECT_TRUE(f.visible());
  EXPECT_EQ(f.caption(), "Editar Factura de Venta");
  EXPECT_EQ(f.grid("gDetalle").rowCount(), 1u);
  f.press(ui::Key::Esc);

  // A clerk without the edit permission gets the refusal message rather than the editor.
  auto& sin = clerk({perm::EditarFacturasVenta}, "9");
  auto m2 = sin.form("TMainMenuForm");
  m2.click("imagenBuscar");
  m2.type("editBuscar", "FV-1");
  m2.click("botonDocumento");
  EXPECT_THAT(sin.messages(), ElementsAre(std::string(perm::kRefusal)));
  sin.clearMessages();
  // Without the hyphen the search finds nothing and shows no message.
  m2.type("editBuscar", "FV1");  // no hyphen: nothing
  m2.click("botonDocumento");
  EXPECT_THAT(sin.messages(), IsEmpty());
}

TEST_F(EditorTest, TheDocumentSearchKeepsABoundUserInItsCompanyAndBranch) {
  // Five rows dated today: two Principal invoices, one of them Iniciada, a Centro invoice, an RV
  // and another company's invoice, so each filter leaves a different set.
  db().runScript(
      "INSERT INTO documentos_maestro (Estado, Empresa, Sucursal, Documento, Numero, Fecha, Tercero) VALUES "
      "('Registrada', 'Comercial Andina', 'Principal', 'FV', 1, CURDATE(), '800'),"
      "('Registrada', 'Comercial Andina', 'Centro', 'FV', 2, CURDATE(), '800'),"
      "('Iniciada', 'Comercial Andina', 'Principal', 'FV', 3, CURDATE(), '800'),"
      "('Registrada', 'Comercial Andina', 'Principal', 'RV', 4, CURDATE(), '800'),"
      "('Registrada', 'Otra SAS', 'Principal', 'FV', 5, CURDATE(), '800');");
  auto hoy = std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()));
  // A window two days either side of today holds every CURDATE() row.
  common::DateRange dias{std::chrono::sys_days(hoy) - std::chrono::days(2), std::chrono::sys_days(hoy) + std::chrono::days(2)};
  auto numeros = [&](const common::SearchScope& scope, const std::string& texto) {
    std::vector<std::int64_t> out;
    for (const db::Row& r : common::searchRows(db(), common::searchFilter("Documentos", texto, dias, scope)).rows)
      out.push_back(r.integer("Numero"));
    std::sort(out.begin(), out.end());
    return out;
  };
  using V = std::vector<std::int64_t>;
  // Adds a user bound to the given company and branch, logs in, and builds that session's search
  // scope for FV.
  auto scope = [&](const std::string& suffix, const std::string& empresa, const std::string& sucursal) {
    addUser({.numero = id(suffix), .correo = correo(suffix), .empresa = empresa, .sucursal = sucursal});
    return common::userScope(common::context(login(correo(suffix), "Clave-1").session()), "FV");
  };
  // Unbound, the search finds registered FV rows of every company (1, 2, 5) and never the Iniciada
  // 3 or the RV 4; a company binding drops 5, a branch binding leaves only 1, and an empty scope
  // finds FV-2 by its code.
  EXPECT_EQ(numeros(scope("7", "Todas", "Todas"), "Tienda"), (V{1, 2, 5}));
  EXPECT_EQ(numeros(scope("8", "Comercial Andina", "Todas"), "Tienda"), (V{1, 2}));
  EXPECT_EQ(numeros(scope("9", "Comercial Andina", "Principal"), ""), (V{1}));
  EXPECT_EQ(numeros({"FV", "", ""}, "FV-2"), (V{2}));
  // A bound user's company is no longer searched text.
  EXPECT_EQ(numeros({"FV", "Comercial Andina", ""}, "Andina"), V{});
}

}  // namespace
