/*
 * Tests for the document list form: which stored headers it shows for a user's company and branch
 * binding, how its grid sorts, and how it opens the document editor with or without edit rights.
 * They also cover why deletion is refused, what a deletion removes and audits, and how the search
 * narrows the list. The fixture writes headers and lines straight into the tables before a test
 * opens the list. Each test then drives the forms through a session from clerk() or login().
 * Editors open on a timer, so tests call runDueTimers() before reading them.
 */
#include "common/permissions.h"
#include "editor_fixture.h"
#include "ui/list_box.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Expected refusal for a sale when the user has no default warehouse. The warehouse test expects
// it twice: once from Insert and once from the double-click.
constexpr const char* kSinBodega =
    "ERROR: Para transacciones de venta, debe configurar una bodega por defecto. Solicite ayuda para saber como "
    "hacerlo";

class DocumentListTest : public EditorTest {
 protected:
  // A stored header; `extra` sets further columns ("Efectivo = 100, Estado = 'Anulada'").
  void document(const std::string& empresa, const std::string& sucursal, const std::string& codigo, int numero,
                const std::string& extra = "") {
    // Every seeded header gets the same date and customer '800'. Only the four key columns vary,
    // and the later UPDATE finds the row again by those same four columns.
    db().query("INSERT INTO documentos_maestro (Empresa, Sucursal, Documento, Numero, Fecha, Tercero) VALUES "
               "(:E, :S, :D, :N, '2026-03-01', '800')")
        .bind("E", empresa)
        .bind("S", sucursal)
        .bind("D", codigo)
        .bind("N", numero)
        .execute();
    // `extra` is pasted into the SET clause as raw SQL text, so it must be a valid list of column
    // assignments. An empty string skips the second statement entirely.
    if (!extra.empty())
      db().query("UPDATE documentos_maestro SET " + extra + " WHERE Empresa = :E AND Sucursal = :S AND "
                 "Documento = :D AND Numero = :N")
          .bind("E", empresa)
          .bind("S", sucursal)
          .bind("D", codigo)
          .bind("N", numero)
          .execute();
  }
  void line(const std::string& codigo, int numero, double cantidad = 1) {
    // Every seeded line belongs to the first company's 'Principal' branch, product P1, price 200,
    // VAT '19' and warehouse 'Norte'. Only the document code, number and quantity change.
    db().query("INSERT INTO documentos_detalle (Empresa, Sucursal, Documento, Numero, Codigo, Plu, Nombre, Cantidad, "
               "PrecioConDescuento, Iva, Bodega) VALUES ('Comercial Andina', 'Principal', :D, :N, 'P1', 'P1', "
               "'Arroz Diana', :C, 200, '19', 'Norte')")
        .bind("D", codigo)
        .bind("N", numero)
        .bind("C", cantidad)
        .execute();
  }
  using EditorTest::line;

  ui::test::FormDriver list(ui::test::TestSession& s, const char* module, const std::string& caption) {
    // Opens the menu entry with this caption in the given module and expects a list form of this
    // class. invoices() is the sales-invoice entry.
    return choose(s, module, caption, "TListadoDocumentosForm");
  }
  ui::test::FormDriver invoices(ui::test::TestSession& s) { return list(s, "kVentas", "Facturas de venta"); }

  // "Empresa/Sucursal/Numero" of every row, in the grid's order.
  static std::vector<std::string> rows(ui::test::FormDriver& f) {
    // Empresa, Sucursal and Numero are read as the grid displays them, so the result shows both
    // filtering and sort order.
    auto grid = f.grid("gDocumentos");
    std::vector<std::string> out;
    for (std::size_t i = 0; i < grid.rowCount(); ++i)
      out.push_back(grid.text(i, "Empresa") + "/" + grid.text(i, "Sucursal") + "/" + grid.text(i, "Numero"));
    return out;
  }
  std::int64_t audits(const std::string& accion) {
    // Counts audit rows whose action text equals `accion` exactly.
    return db().query("SELECT COUNT(*) AS n FROM seguridad_auditoria WHERE Accion = :A").bind("A", accion).one().integer("n");
  }
  bool exists(const std::string& codigo, int numero) {
    // Company and branch are not in the WHERE clause, so the result is true only when exactly one
    // header in the whole table has this code and number.
    return count("SELECT COUNT(*) FROM documentos_maestro WHERE Documento = '" + codigo +
                 "' AND Numero = " + std::to_string(numero)) == 1;
  }
};

TEST_F(DocumentListTest, RowsAreTheOpenedTypeOfTheCompanyAndBranchTheUserIsBoundTo) {
  // Five headers: two companies, two branches of the first company, and one quotation ('CT'). The
  // CT row never appears because the list opened is sales invoices.
  document("Comercial Andina", "Principal", "FV", 1);
  document("Comercial Andina", "Principal", "FV", 2);
  document("Comercial Andina", "Sur", "FV", 1);
  document("Otra Empresa SAS", "Principal", "FV", 5);
  document("Comercial Andina", "Principal", "CT", 3);
  struct Case {
    const char* empresa;
    const char* sucursal;
    // Expected rows, ordered by company, then branch, then number descending. For example,
    // Principal/2 comes before Principal/1, then Sur/1, then the second company.
    std::vector<std::string> rows;
  } cases[] = {
      {"Todas", "Todas",
       {"Comercial Andina/Principal/2", "Comercial Andina/Principal/1", "Comercial Andina/Sur/1",
        "Otra Empresa SAS/Principal/5"}},
      {"Comercial Andina", "Todas",
       {"Comercial Andina/Principal/2", "Comercial Andina/Principal/1", "Comercial Andina/Sur/1"}},
      {"Comercial Andina", "Principal", {"Comercial Andina/Principal/2", "Comercial Andina/Principal/1"}},
  };
  // Each case creates a new user, so the suffix starts at 10 and increases. This keeps every id
  // and email distinct.
  int n = 10;
  for (const Case& c : cases) {
    std::string suffix = std::to_string(n++);
    // The binding decides what the list shows. 'Todas' for the company shows every company, and
    // 'Todas' for the branch shows every branch of the bound company.
    addUser({.numero = id(suffix), .correo = correo(suffix), .empresa = c.empresa, .sucursal = c.sucursal});
    auto& s = login(correo(suffix), "Clave-1");
    auto f = invoices(s);
    EXPECT_EQ(f.caption(), "Administración de Facturas de Venta");
    EXPECT_EQ(f.text("labelInforme"), "Informe de Facturas de Venta");
    EXPECT_EQ(rows(f), c.rows) << c.empresa << " " << c.sucursal;
  }
}

TEST_F(DocumentListTest, EveryColumnSortsBothWaysAndTiesKeepTheListOrder) {
  // Totals 300, 100 and 200 make each sort direction give a different order. Only Principal/1 is
  // marked as posted.
  document("Comercial Andina", "Principal", "FV", 1, "Total = 300, Contabilizado = 1");
  document("Comercial Andina", "Principal", "FV", 2, "Total = 100");
  document("Comercial Andina", "Sur", "FV", 2, "Total = 200");
  auto& s = clerk();
  auto f = invoices(s);
  auto grid = f.grid("gDocumentos");
  // Before any sort the order is Principal/2, Principal/1, Sur/2. Row 1 is therefore Principal/1,
  // the only row with Contabilizado = 1.
  EXPECT_EQ(grid.text(1, "Contabilizado"), "1");
  // Ascending by Total: 100 (Principal/2), 200 (Sur/2), 300 (Principal/1).
  grid.sort("Total");
  EXPECT_THAT(rows(f), ElementsAre("Comercial Andina/Principal/2", "Comercial Andina/Sur/2",
                                   "Comercial Andina/Principal/1"));
  grid.sort("Total", true);
  EXPECT_EQ(rows(f).front(), "Comercial Andina/Principal/1");
  // Equal numbers in two branches: the branch decides, whichever way the number runs.
  grid.sort("Numero");
  EXPECT_THAT(rows(f), ElementsAre("Comercial Andina/Principal/1", "Comercial Andina/Principal/2",
                                   "Comercial Andina/Sur/2"));
  // Sorting every visible column descending must never drop or duplicate a row.
  for (const ui::Column& column : grid.widget().columns()) {
    grid.sort(column.field, true);
    EXPECT_EQ(grid.rowCount(), 3u) << column.field;
  }
}

TEST_F(DocumentListTest, WithoutTheEditPermissionTheDocumentOpensOnlyToBeLookedAt) {
  document("Comercial Andina", "Principal", "RV", 4);
  // The refusal below shows that this clerk lacks the remission edit permission.
  auto& s = clerk({perm::EditarRemisionesVenta});
  auto f = list(s, "kVentas", "Remisiones");
  // The double-click still opens the document after the refusal. The editor only appears once its
  // timer runs.
  f.grid("gDocumentos").doubleClick(0);
  EXPECT_THAT(s.messages(), ElementsAre(std::string(perm::kRefusal)));
  s.runDueTimers();
  auto editor = s.form("TFormularioDocumentosForm");
  ASSERT_TRUE(editor.visible());
  EXPECT_EQ(editor.caption(), "Editar Remision de Venta");
  EXPECT_EQ(editor.text("labelNumero"), "4");
  // Looking without the right leaves every entry box, the state combo and the product button
  // disabled.
  for (const char* w : {"editTercero", "editCodigo", "editCantidad", "comboEstado", "botonProductos"})
    EXPECT_FALSE(editor.enabled(w)) << w;
}

TEST_F(DocumentListTest, SalesNeedADefaultWarehouseToBeCreatedOrChangedButNotToBeLookedAt) {
  document("Comercial Andina", "Principal", "FV", 4);
  // This user is added without a company, branch or permission string, and no default warehouse.
  addUser({.numero = id("8"), .correo = correo("8")});
  auto& s = login(correo("8"), "Clave-1");
  auto f = invoices(s);
  // Both creating (Insert) and opening an existing invoice are refused with the warehouse message.
  // No editor form is shown.
  f.press(ui::Key::Insert);
  f.grid("gDocumentos").doubleClick(0);
  EXPECT_THAT(s.messages(), ElementsAre(kSinBodega, kSinBodega));
  // findForm may return null when the editor was never built, so the pointer is checked before
  // visible().
  auto* editor = s.session().findForm("TFormularioDocumentosForm");
  EXPECT_FALSE(editor && editor->visible());

  // The permission string is one character per permission, with permission n at index n-1. Here
  // every permission is granted except editing sales invoices.
  std::string permisos(100, '1');
  permisos[perm::EditarFacturasVenta - 1] = '0';
  addUser({.numero = id("9"), .correo = correo("9"), .permisos = permisos});
  auto& lector = login(correo("9"), "Clave-1");
  // Without the edit right the user gets the refusal but still sees the invoice. This shows the
  // warehouse rule only blocks creating and changing.
  invoices(lector).grid("gDocumentos").doubleClick(0);
  lector.runDueTimers();
  EXPECT_THAT(lector.messages(), ElementsAre(std::string(perm::kRefusal)));
  EXPECT_TRUE(lector.form("TFormularioDocumentosForm").visible());
}

TEST_F(DocumentListTest, NewAndEditOpenTheEditorAndLeavingItRefreshesTheList) {
  auto& s = clerk();
  auto f = list(s, "kVentas", "Cotizaciones");
  EXPECT_EQ(f.grid("gDocumentos").rowCount(), 0u);
  // Insert opens the editor in create mode on a timer.
  f.press(ui::Key::Insert);
  s.runDueTimers();
  auto editor = s.form("TFormularioDocumentosForm");
  EXPECT_EQ(editor.caption(), "Crear nueva Cotizacion");
  // Quantity 2 of P1; the list later shows its total as $400,00, with a comma for decimals.
  line(editor, "P1", "2");
  editor.press(ui::Key::Esc);
  // Esc leaves the editor. The list already holds the new row without being reopened, which shows
  // it was refreshed.
  ASSERT_EQ(f.grid("gDocumentos").rowCount(), 1u);
  EXPECT_EQ(f.grid("gDocumentos").text(0, "Total"), "$400,00");

  // The edit button reuses the same editor form, now captioned for editing. Fields are enabled
  // because this clerk holds the edit right.
  f.click("botonEditar");
  s.runDueTimers();
  EXPECT_EQ(editor.caption(), "Editar Cotizacion");
  EXPECT_TRUE(editor.enabled("editCodigo"));
}

TEST_F(DocumentListTest, OpeningTheDocumentAConversionMadeClosesTheList) {
  document("Comercial Andina", "Principal", "CT", 3);
  line("CT", 3);
  auto& s = clerk();
  auto f = list(s, "kVentas", "Cotizaciones");
  f.grid("gDocumentos").doubleClick(0);
  s.runDueTimers();
  auto editor = s.form("TFormularioDocumentosForm");
  // The order-conversion button is on page 2 of the header tabs.
  editor.activate("pcEncabezado", 2);
  editor.click("botonHacerPedido");
  // Two confirmations must both be answered yes before the conversion runs.
  s.answer(true);
  s.answer(true);
  s.runDueTimers();
  EXPECT_THAT(s.messages(), IsEmpty());
  // After the conversion the list is closed and the same editor shows the resulting order.
  EXPECT_FALSE(f.visible());
  EXPECT_EQ(editor.caption(), "Editar Orden de Pedido");
}

// Deleting used to need no permission and to leave the stock, payments and posting of the
// document behind, its number then issued again.
TEST_F(DocumentListTest, DeletingIsRefusedForWhatADocumentStillCarries) {
  // Each invoice carries one thing that blocks deletion. Number 7 has paid cash and a stock line.
  // Number 8 is posted. Number 9 is matched by a cheque row. Number 10 is matched by a return.
  // Numbers 8 to 10 are voided, so their refusal comes from what they carry, not from their state.
  document("Comercial Andina", "Principal", "FV", 7, "Efectivo = 200");
  line("FV", 7);
  document("Comercial Andina", "Principal", "FV", 8, "Estado = 'Anulada', Contabilizado = 1");
  document("Comercial Andina", "Principal", "FV", 9, "Estado = 'Anulada', Cheque = 50");
  db().runScript("INSERT INTO cheques (Empresa, Sucursal, NumeroCheque, ValorCheque, TipoDocumentoCruce, "
                 "NumeroDocumentoCruce) VALUES ('Comercial Andina', 'Principal', 'CH-1', 50, 'FV', 9);");
  document("Comercial Andina", "Principal", "FV", 10, "Estado = 'Anulada'");
  db().runScript("INSERT INTO devoluciones_maestro (Empresa, Sucursal, Numero, TipoDocumentoCruce, "
                 "NumeroDocumentoCruce) VALUES ('Comercial Andina', 'Principal', 1, 'FV', 10);");
  struct Case {
    int numero;
    std::string message;
  } cases[] = {
      {7, "ERROR: La Factura de Venta 7 tiene movimientos de inventario y pagos registrados; anúlela en lugar de "
          "eliminarla."},
      {8, "ERROR: La Factura de Venta 8 tiene asiento contable; no se puede eliminar."},
      {9, "ERROR: La Factura de Venta 9 tiene cheques o consignaciones; no se puede eliminar."},
      {10, "ERROR: La Factura de Venta 10 tiene devoluciones; no se puede eliminar."},
  };
  auto& s = clerk();
  auto f = invoices(s);
  auto grid = f.grid("gDocumentos");
  // Each case selects its row by number, confirms the deletion, and expects exactly its own
  // refusal. The header must still exist afterwards.
  for (const Case& c : cases) {
    s.clearMessages();
    for (std::size_t i = 0; i < grid.rowCount(); ++i)
      if (grid.text(i, "Numero") == std::to_string(c.numero)) grid.select(i);
    f.click("botonEliminar");
    s.answer(true);
    EXPECT_THAT(s.messages(), ElementsAre(c.message)) << c.numero;
    EXPECT_TRUE(exists("FV", c.numero)) << c.numero;
  }
  // No deletion was audited, and invoice 7's single line is still there.
  EXPECT_EQ(audits("ELIMINA FACTURA DE VENTA"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM documentos_detalle"), 1);
}

TEST_F(DocumentListTest, DeletingNeedsTheEditPermission) {
  document("Comercial Andina", "Principal", "CT", 3);
  auto& s = clerk({perm::EditarCotizaciones});
  auto f = list(s, "kVentas", "Cotizaciones");
  f.grid("gDocumentos").select(0);
  f.click("botonEliminar");
  // Without the edit right the refusal comes before any confirmation question is asked.
  EXPECT_FALSE(s.question());
  EXPECT_THAT(s.messages(), ElementsAre(std::string(perm::kRefusal)));
  EXPECT_TRUE(exists("CT", 3));
}

TEST_F(DocumentListTest, AVoidedInvoiceIsDeletedWholeWithItsAuditRowAndTheStockItsVoidingLeft) {
  auto& s = clerk();
  auto editor = createInvoice(s);
  line(editor, "P1", "3");
  line(editor, "IMEI-2", "1");
  editor.press(ui::Key::Esc);
  // Product P1 ends at 7 after selling 3, so its stock was 10 before.
  ASSERT_DOUBLE_EQ(stock("P1"), 7);
  auto f = invoices(s);
  f.grid("gDocumentos").select(0);
  f.click("botonEliminar");
  EXPECT_EQ(s.question(), "CONFIRMACIÓN: Desea eliminar la Factura de Venta 1?, esto eliminará de forma definitiva "
                          "los datos de esta Factura de Venta y será irreversible.");
  s.answer(true);
  // An active invoice with stock movements is refused even after the user confirms.
  EXPECT_THAT(s.messages(), ElementsAre(testing::StartsWith("ERROR: La Factura de Venta 1 tiene movimientos")));
  s.clearMessages();

  f.grid("gDocumentos").doubleClick(0);
  s.runDueTimers();
  // Voiding the invoice returns the 3 units, bringing P1 back to 10.
  editor.pick("comboEstado", "Anulada");
  editor.press(ui::Key::Esc);
  ASSERT_DOUBLE_EQ(stock("P1"), 10);
  f.grid("gDocumentos").select(0);
  f.click("botonEliminar");
  s.answer(true);
  // A voided invoice is deleted together with its lines and totals.
  EXPECT_THAT(s.messages(), IsEmpty());
  EXPECT_EQ(f.grid("gDocumentos").rowCount(), 0u);
  EXPECT_FALSE(exists("FV", 1));
  EXPECT_EQ(lines("FV", 1), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM documentos_totales WHERE Documento = 'FV' AND Numero = 1"), 0);
  // Deletion must not return stock a second time, and the serial code IMEI-2 is left with an empty
  // Salida.
  EXPECT_DOUBLE_EQ(stock("P1"), 10);
  EXPECT_EQ(count("SELECT COUNT(*) FROM productos_codigos WHERE Codigo = 'IMEI-2' AND Salida = ''"), 1);
  auto audit = db().query("SELECT Moduloafectado, RegistroAfectado FROM seguridad_auditoria WHERE Accion = "
                          "'ELIMINA FACTURA DE VENTA'")
                   .one();
  EXPECT_EQ(audit.text("Moduloafectado"), "FACTURAS DE VENTA");
  // The audit row names the deleted document as company-branch-code-number.
  EXPECT_EQ(audit.text("RegistroAfectado"), "Comercial Andina-Principal-FV-1");
}

// A quotation is deleted with its lines even though it has some. One audit row is written for it.
TEST_F(DocumentListTest, AQuotationWithLinesIsDeletedWithThem) {
  document("Comercial Andina", "Principal", "CT", 3);
  line("CT", 3);
  auto& s = clerk();
  auto f = list(s, "kVentas", "Cotizaciones");
  f.grid("gDocumentos").select(0);
  f.click("botonEliminar");
  s.answer(true);
  EXPECT_THAT(s.messages(), IsEmpty());
  EXPECT_FALSE(exists("CT", 3));
  EXPECT_EQ(lines("CT", 3), 0);
  EXPECT_EQ(audits("ELIMINA COTIZACION"), 1);
}

TEST_F(DocumentListTest, TheSearchFiltersTheListWithinTheUsersBranchAndClearingItShowsEveryRowAgain) {
  // Only number 1 can match the search. Number 2 has the anonymous customer '*', number 3 is in
  // another branch, and number 4 is a quotation.
  document("Comercial Andina", "Principal", "FV", 1);
  document("Comercial Andina", "Principal", "FV", 2, "Tercero = '*'");
  document("Comercial Andina", "Sur", "FV", 3);
  document("Comercial Andina", "Principal", "CT", 4);
  addUser({.numero = id("8"), .correo = correo("8"), .empresa = "Comercial Andina", .sucursal = "Principal"});
  auto& s = login(correo("8"), "Clave-1");
  auto f = invoices(s);
  // Home opens the search window for the document type shown.
  f.press(ui::Key::Home);
  auto buscar = s.form("TSearchForm");
  EXPECT_EQ(buscar.caption(), "Buscar una Factura de Venta");
  buscar.type("eBuscar", "Tienda La 14");
  buscar.click("bBuscar");
  EXPECT_THAT(s.messages(), IsEmpty());
  EXPECT_THAT(rows(f), ElementsAre("Comercial Andina/Principal/1"));
  // Clearing the search shows both invoices of the user's branch again, numbers descending.
  buscar.click("bEliminar");
  EXPECT_THAT(rows(f), ElementsAre("Comercial Andina/Principal/2", "Comercial Andina/Principal/1"));
}

}  // namespace
