/*
 * Tests the line-detail dialog that a double-click on a row of the editor's grid opens. Each cell
 * edited in its grid is checked on its own. Saving stores the quantities and discounted prices
 * with the header total, and the editor refreshes from them. LineDetailTest builds on the editor
 * fixture: quotation types two lines into a new quotation and opens the dialog, and detail reads
 * the quotation's stored rows by position in Id order.
 */
#include "common/permissions.h"
#include "documents/line_detail.h"
#include "editor_fixture.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class LineDetailTest : public EditorTest {
 protected:
  // A quotation with two lines of P1 (200 each) and P3 (60, 10% off: 54), its dialog open.
  ui::test::FormDriver quotation(ui::test::TestSession& s) {
    auto f = create(s, "kVentas", "Crear cotización");
    line(f, "P1", "1");
    line(f, "P3", "2");
    // The double-click opens the dialog only for a quotation; a row on an invoice does not.
    f.grid("gDetalle").doubleClick(0);
    return s.form("TDetalleDocumentoForm");
  }
  db::Row detail(int index) {
    return db().query("SELECT Cantidad, Precio, Descuento, PrecioConDescuento FROM documentos_detalle WHERE "
                      "Documento = 'CT' ORDER BY Id LIMIT 1 OFFSET :I")
        .bind("I", index)
        .one();
  }
};

TEST_F(LineDetailTest, PricesAndQuantitiesAreStoredWithTheTotalsAndTheEditorShowsThem) {
  auto& s = clerk();
  auto d = quotation(s);
  ASSERT_TRUE(d.visible());
  EXPECT_EQ(d.caption(), "Editar detalle de cotizacion");
  auto grid = d.grid("gDetalle");
  // An accepted edit returns true. Nothing is stored until botonGuardar is clicked.
  EXPECT_TRUE(grid.edit(0, "PrecioConDescuento", "150"));
  EXPECT_TRUE(grid.edit(1, "Cantidad", "3"));
  d.click("botonGuardar");
  EXPECT_THAT(s.messages(), IsEmpty());
  EXPECT_DOUBLE_EQ(detail(0).number("PrecioConDescuento"), 150);
  // Editing the discounted price leaves the price before discount as it was.
  EXPECT_DOUBLE_EQ(detail(0).number("Precio"), 200);  // the price before discount stays
  EXPECT_DOUBLE_EQ(detail(1).number("Cantidad"), 3);
  // 150 for P1 plus 3 × 54 for P3 gives 312, the total the editor also shows.
  EXPECT_DOUBLE_EQ(header("CT", 1).number("Total"), 150 + 3 * 54);
  auto editor = s.form("TFormularioDocumentosForm");
  EXPECT_EQ(editor.text("labelItems"), "Items: 2");
  EXPECT_EQ(editor.text("labelTotal"), "Total: $312,00");
  EXPECT_EQ(editor.grid("gDetalle").text(1, "Cantidad"), "3");
  d.click("botonSalir");
  EXPECT_FALSE(d.visible());
}

TEST_F(LineDetailTest, WithoutThePricePermissionOnlyQuantitiesAreTaken) {
  auto& s = clerk({perm::CambiarPreciosVenta});
  auto d = quotation(s);
  auto grid = d.grid("gDetalle");
  EXPECT_ANY_THROW(grid.edit(0, "PrecioConDescuento", "1"));  // the server does not take it
  EXPECT_TRUE(grid.edit(0, "Cantidad", "4"));
  d.click("botonGuardar");
  EXPECT_DOUBLE_EQ(detail(0).number("PrecioConDescuento"), 200);
  EXPECT_DOUBLE_EQ(detail(0).number("Cantidad"), 4);
  // 4 × 200 + 2 × 54 = 908: the quantity was taken, the price was not.
  EXPECT_DOUBLE_EQ(header("CT", 1).number("Total"), 4 * 200 + 2 * 54);

  // Nor does the store behind the dialog take a price from this user.
  auto id = db().query("SELECT MIN(Id) AS Id FROM documentos_detalle WHERE Documento = 'CT'").one().integer("Id");
  documents::Outcome r;
  s.perform([&] {
    // Calls the store inside the session for quotation CT-1 of Comercial Andina, Principal, with a
    // changed price for the first row.
    r = documents::storeLineDetail(common::context(s.session()), {"Comercial Andina", "Principal", "CT", 1},
                                   {{.id = id, .cantidad = 4, .precioConDescuento = 1}});
  });
  // The whole call is refused with Permiso and the row keeps its price 200.
  EXPECT_EQ(r.refusal, documents::Refusal::Permiso);
  EXPECT_DOUBLE_EQ(detail(0).number("PrecioConDescuento"), 200);
}

TEST_F(LineDetailTest, AValueThatIsNoQuantityOrPriceIsToldAndNotTaken) {
  auto& s = clerk();
  auto d = quotation(s);
  auto grid = d.grid("gDetalle");
  struct Case {
    const char* field;
    const char* text;
    const char* message;
  } cases[] = {
      {"Cantidad", "0", "ERROR: Digite una cantidad mayor que cero."},
      {"Cantidad", "-2", "ERROR: Digite una cantidad mayor que cero."},
      {"Cantidad", "dos", "ERROR: Digite una cantidad mayor que cero."},
      {"PrecioConDescuento", "-5", "ERROR: Digite un precio válido."},
      {"PrecioConDescuento", "9e99", "ERROR: Digite un precio válido."},
  };
  for (const Case& c : cases) {
    s.clearMessages();
    // A rejected cell makes edit return false and posts its message, so each case starts with the
    // messages cleared.
    EXPECT_FALSE(grid.edit(0, c.field, c.text)) << c.text;
    EXPECT_THAT(s.messages(), ElementsAre(c.message)) << c.text;
  }
  d.click("botonGuardar");
  // After the rejections, saving leaves the first row as it was stored.
  EXPECT_DOUBLE_EQ(detail(0).number("Cantidad"), 1);
  EXPECT_DOUBLE_EQ(detail(0).number("PrecioConDescuento"), 200);
}

TEST_F(LineDetailTest, LeavingWithUnsavedChangesAsksAndAVoidedQuotationTakesNone) {
  auto& s = clerk();
  auto d = quotation(s);
  d.grid("gDetalle").edit(0, "Cantidad", "5");
  d.press(ui::Key::Esc);
  EXPECT_EQ(s.question(), "CONFIRMACIÓN: Desea guardar los cambios del detalle antes de salir?");
  // The quotation is voided between the question and the answer, so the save that follows finds it
  // voided.
  db().runScript("UPDATE documentos_maestro SET Estado = 'Anulada' WHERE Documento = 'CT';");
  s.answer(true);
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: El documento CT-1 está anulado, no se puede modificar"));
  // The refused save keeps the dialog open, and the stored quantity stays 1.
  EXPECT_TRUE(d.visible());
  EXPECT_DOUBLE_EQ(detail(0).number("Cantidad"), 1);
}

TEST_F(LineDetailTest, OnlyQuotationsAndOrdersOpenIt) {
  auto& s = clerk();
  auto f = createInvoice(s);
  line(f, "P1", "1");
  f.grid("gDetalle").doubleClick(0);
  auto* dialog = s.session().findForm("TDetalleDocumentoForm");
  // The dialog may never have been created, so a null form also counts as not opened.
  EXPECT_FALSE(dialog && dialog->visible());
}

}  // namespace
