/*
 * Drives the returns screens the way a clerk would and checks the messages, focus, stock, grid
 * text, printing, export and audit rows that result. The fixture stores invoice FV-10, which sold
 * 5 units of P1 at 200 each. The helpers are used in a fixed order: lista opens the list, nueva
 * opens a new return from it with Insert, cruzar ties the return to a sale, and only then can
 * linea add lines. estado reads a stored return's state straight from devoluciones_maestro, so
 * tests can check what was saved as well as what is shown.
 */
#include "common/permissions.h"
#include "documents/TListadoDevolucionesForm.h"
#include "printing/printing_fixture.h"

using testing::HasSubstr;
using testing::IsEmpty;

namespace {

class ReturnScreensTest : public PrintingTest {
 protected:
  // Total 1000 is 5 × 200, and the 5 units sold set the most a return may bring back, which is why
  // 6 is refused later.
  ReturnScreensTest() {
    // FV-10 sold 5 of rice to the customer on credit (the stock it took is not part of the fixture).
    db().runScript(
        "INSERT INTO documentos_maestro (Empresa, Sucursal, Documento, Numero, Estado, Fecha, Tercero, Total, "
        "Credito) VALUES ('Comercial Andina', 'Principal', 'FV', 10, 'Registrada', CURDATE(), '800', 1000, 1000);"
        "INSERT INTO documentos_detalle (Empresa, Sucursal, Documento, Numero, Codigo, Plu, Nombre, Cantidad, "
        "Precio, PrecioConDescuento, Iva, Tipo, Bodega) VALUES ('Comercial Andina', 'Principal', 'FV', 10, 'P1', "
        "'P1', 'Arroz Diana', 5, 200, 200, '19', 'Producto terminado', 'Norte');");
  }

  ui::test::FormDriver lista(ui::test::TestSession& s) {
    s.perform([&] { documents::abrirDevoluciones(s.session(), "Administración de Devoluciones"); });
    // Timers that came due while the list opened are run before the form is looked up.
    s.runDueTimers();
    return s.form("TListadoDevolucionesForm");
  }
  ui::test::FormDriver nueva(ui::test::TestSession& s, ui::test::FormDriver& l) {
    // Insert on the list opens the new-return form, with due timers run before it is fetched.
    l.press(ui::Key::Insert);
    s.runDueTimers();
    return s.form("TFormularioDevolucionesForm");
  }
  // The type chosen asks for its number first.
  static void cruzar(ui::test::TestSession& s, ui::test::FormDriver& f, const std::string& numero) {
    // Picking FV makes the form ask for the number, with focus on editNumeroCruce; the messages
    // are cleared so later checks see only what follows.
    f.pick("comboTipo", "FV");
    EXPECT_THAT(s.messages(), testing::ElementsAre("ERROR: Digite el numero de documento a devolver"));
    EXPECT_EQ(s.focused(), "TFormularioDevolucionesForm.editNumeroCruce");
    s.clearMessages();
    f.type("editNumeroCruce", numero);
    // Leaving the field, not typing in it, is what makes the form look up the document number.
    f.leave("editNumeroCruce");
  }
  static void linea(ui::test::FormDriver& f, const std::string& codigo, const std::string& cantidad) {
    f.type("editCodigo", codigo);
    // Each field is left right after typing, so the code is checked before the quantity is
    // entered.
    f.leave("editCodigo");
    f.type("editCantidad", cantidad);
    f.leave("editCantidad");
  }
  std::string estado(int numero) {
    // Filters by Numero only, and one() expects exactly one matching row.
    return db().query("SELECT Estado FROM devoluciones_maestro WHERE Numero = :N").bind("N", numero).one().text("Estado");
  }
};

TEST_F(ReturnScreensTest, AReturnTypedByKeyboardMovesStockPrintsAndIsListed) {
  auto& s = clerk();
  auto l = lista(s);
  EXPECT_EQ(l.caption(), "Administración de Devoluciones");
  auto f = nueva(s, l);
  EXPECT_EQ(f.caption(), "Nueva devolución");
  // The first return in an empty table is numbered 1.
  EXPECT_EQ(f.text("labelNumero"), "1");
  // Lines cannot be typed until a sale has been crossed.
  EXPECT_FALSE(f.enabled("editCodigo"));
  cruzar(s, f, "10");
  // Lowercase "p1" is accepted as P1. A stock of 12 means the 2 returned units are added to the 10
  // that the later tests show before any return.
  linea(f, "p1", "2");
  ASSERT_THAT(s.messages(), IsEmpty());
  EXPECT_DOUBLE_EQ(stock("P1"), 12);
  EXPECT_EQ(f.text("labelItems"), "Items: 1");
  // 2 units × 200 = 400, shown with a comma as the decimal separator.
  EXPECT_EQ(f.text("labelTotal"), "Total: $400,00");
  EXPECT_EQ(f.grid("gDetalle").text(0, "SubTotal"), "$400,00");
  EXPECT_EQ(s.focused(), "TFormularioDevolucionesForm.editCodigo");

  // The void is stored with its stock at once; leaving after it keeps it.
  f.pick("comboEstado", "Anulada");
  // Voiding takes the 2 units back out (12 → 10) and is stored at once; restoring brings the stock
  // back to 12.
  EXPECT_DOUBLE_EQ(stock("P1"), 10);
  EXPECT_EQ(estado(1), "Anulada");
  f.pick("comboEstado", "Registrada");
  EXPECT_DOUBLE_EQ(stock("P1"), 12);

  // Posting builds no entry yet.
  f.click("botonContabilizar");
  EXPECT_THAT(s.messages(), testing::ElementsAre("INFORMACIÓN: Esta opción estará disponible en una próxima versión."));
  s.clearMessages();

  // F7 prints the open return into a report titled with its number.
  f.press(ui::Key::F7);
  ASSERT_THAT(s.messages(), IsEmpty());
  EXPECT_EQ(s.form("TReportForm").caption(), "Devolución No.1");
  const std::string pdf = text(s);
  for (const char* shown : {"DEVOLUCIÓN", "No. 1", "Documento devuelto: FV-10", "Tienda La 14", "Arroz Diana",
                            "Devolución de cliente", "(DOC)DV"})
    EXPECT_THAT(pdf, HasSubstr(shown));
  s.form("TReportForm").press(ui::Key::Esc);

  // Esc closes the form, and the list then shows the return with its crossed sale and the clerk
  // who processed it.
  f.press(ui::Key::Esc);
  EXPECT_FALSE(f.visible());
  auto g = l.grid("gDevoluciones");
  ASSERT_EQ(g.rowCount(), 1u);
  EXPECT_EQ(g.text(0, "Documento"), "FV-10");
  EXPECT_EQ(g.text(0, "ProcesadoPor"), "Ana Gómez");
  // Exporting to Excel gives a download and writes a single audit row, marked VARIOS because it
  // covers many records.
  l.click("bExportar");
  s.form("TExportarForm").click("bXls");
  ASSERT_THAT(s.messages(), IsEmpty());
  ASSERT_FALSE(s.downloads().empty());
  EXPECT_THAT(s.downloads().back().name, testing::EndsWith("-Devoluciones.xls"));
  EXPECT_EQ(count("SELECT COUNT(*) FROM seguridad_auditoria WHERE Accion = 'EXPORTA DEVOLUCIONES A EXCEL' AND "
                  "ModuloAfectado = 'DEVOLUCIONES' AND RegistroAfectado = 'VARIOS'"),
            1);
  l.click("bImprimir");
  ASSERT_THAT(s.messages(), IsEmpty());
  EXPECT_EQ(s.form("TReportForm").caption(), "Informe de devoluciones");
  EXPECT_THAT(text(s), HasSubstr("Total registradas:"));
}

// A quantity that was no number ended on the error page.
TEST_F(ReturnScreensTest, BadQuantitiesAndCodesAreRefusedWithTheFocusWhereTheFixIs) {
  auto& s = clerk();
  auto l = lista(s);
  auto f = nueva(s, l);
  cruzar(s, f, "10");
  // The first case is not a number. The second asks for 6 when FV-10 sold only 5. Both put the
  // focus back on editCantidad.
  struct Case {
    const char* codigo;
    const char* cantidad;
    const char* message;
    const char* focus;
  } cases[] = {
      {"P1", "dos", "ERROR: Digite una cantidad válida.", "editCantidad"},
      {"P1", "6", "ERROR: La cantidad a devolver no puede ser mayor a la cantidad del documento", "editCantidad"},
  };
  for (const Case& c : cases) {
    s.clearMessages();
    linea(f, c.codigo, c.cantidad);
    EXPECT_THAT(s.messages(), testing::ElementsAre(c.message)) << c.codigo << " " << c.cantidad;
    EXPECT_EQ(s.focused(), std::string("TFormularioDevolucionesForm.") + c.focus) << c.cantidad;
  }
  s.clearMessages();
  // P3 is not on FV-10, so the focus goes back to the code field. Nothing reaches
  // devoluciones_detalle and stock stays at 10.
  f.type("editCodigo", "P3");
  f.leave("editCodigo");
  EXPECT_THAT(s.messages(),
              testing::ElementsAre("ERROR: No se encontró productos con este código en el documento a devolver"));
  EXPECT_EQ(s.focused(), "TFormularioDevolucionesForm.editCodigo");
  EXPECT_EQ(count("SELECT COUNT(*) FROM devoluciones_detalle"), 0);
  EXPECT_DOUBLE_EQ(stock("P1"), 10);
}

// The "." key dropped the line without giving its stock back.
TEST_F(ReturnScreensTest, DeletingALineByAnyKeyAsksThenReversesItsStock) {
  auto& s = clerk();
  auto l = lista(s);
  auto f = nueva(s, l);
  cruzar(s, f, "10");
  linea(f, "P1", "2");
  linea(f, "P1", "1");
  // Both passes delete row 0: the first with "." on the grid, the second with Delete on the form.
  // Each asks for confirmation, and the 3 returned units go back out (13 → 10), leaving two audit
  // rows.
  for (bool punto : {true, false}) {
    auto g = f.grid("gDetalle");
    g.select(0);
    if (punto) g.press(ui::Key::Period);
    else f.press(ui::Key::Delete);
    ASSERT_TRUE(s.question());
    EXPECT_EQ(*s.question(), "CONFIRMACIÓN: Desea eliminar el producto Arroz Diana?");
    s.answer(true);
  }
  EXPECT_DOUBLE_EQ(stock("P1"), 10);
  EXPECT_EQ(f.text("labelItems"), "Items: 0");
  EXPECT_EQ(count("SELECT COUNT(*) FROM seguridad_auditoria WHERE Accion = 'ELIMINA PRODUCTO DE DEVOLUCIÓN'"), 2);
}

// A second return of FV-10 is refused and its number field is emptied. The abandoned return 2
// stays stored as Iniciada, and the next new form reuses number 2 with its type reset to
// "Seleccione".
TEST_F(ReturnScreensTest, ASecondReturnOfTheDocumentEmptiesItsNumberAndAnEmptyOneIsReused) {
  auto& s = clerk();
  auto l = lista(s);
  auto f = nueva(s, l);
  cruzar(s, f, "10");
  linea(f, "P1", "1");
  f.press(ui::Key::Esc);
  f = nueva(s, l);
  EXPECT_EQ(f.text("labelNumero"), "2");
  cruzar(s, f, "10");
  EXPECT_THAT(s.messages(), testing::ElementsAre("ERROR: El documento digitado ya esta asociado a la Devolución No.1"));
  EXPECT_EQ(f.text("editNumeroCruce"), "");
  s.clearMessages();
  f.press(ui::Key::Esc);
  EXPECT_EQ(estado(2), "Iniciada");
  f = nueva(s, l);
  EXPECT_EQ(f.text("labelNumero"), "2");
  EXPECT_EQ(f.text("comboTipo"), "Seleccione");
}

// Deleting needed no permission and left the returned stock behind.
TEST_F(ReturnScreensTest, TheListEditsAndDeletesOnlyWithThePermissionAndNeverAReturnThatMovedStock) {
  auto& s = clerk();
  auto l = lista(s);
  auto f = nueva(s, l);
  cruzar(s, f, "10");
  linea(f, "P1", "2");
  f.press(ui::Key::Esc);
  ASSERT_THAT(s.messages(), IsEmpty());

  auto g = l.grid("gDevoluciones");
  g.select(0);
  // A registered return that moved stock cannot be deleted, even after the confirmation is
  // answered yes.
  l.click("botonEliminar");
  s.answer(true);
  EXPECT_THAT(s.messages(), testing::ElementsAre(
                                "ERROR: La devolución 1 tiene movimientos de inventario; anúlela primero para poder "
                                "eliminarla."));
  s.clearMessages();
  // Double-click reopens the return for editing; voiding it first is what lets the delete go
  // ahead, with stock back at 10 and one audit row.
  g.doubleClick(0);
  s.runDueTimers();
  f.pick("comboEstado", "Anulada");
  f.press(ui::Key::Esc);
  l.grid("gDevoluciones").select(0);
  l.click("botonEliminar");
  EXPECT_EQ(*s.question(),
            "CONFIRMACIÓN: Desea eliminar la devolución 1?, esto eliminará de forma definitiva los datos de esta "
            "devolución y será irreversible.");
  s.answer(true);
  EXPECT_THAT(s.messages(), IsEmpty());
  EXPECT_EQ(l.grid("gDevoluciones").rowCount(), 0u);
  EXPECT_DOUBLE_EQ(stock("P1"), 10);
  EXPECT_EQ(count("SELECT COUNT(*) FROM seguridad_auditoria WHERE Accion = 'ELIMINA DEVOLUCIÓN'"), 1);

  // A second clerk, built with perm::EditarDevoluciones and "8", can still create a return but is
  // expected to be refused when editing or deleting it.
  auto& sin = clerk({perm::EditarDevoluciones}, "8");
  auto l2 = lista(sin);
  auto f2 = nueva(sin, l2);
  cruzar(sin, f2, "10");
  f2.press(ui::Key::Esc);
  ASSERT_EQ(l2.grid("gDevoluciones").rowCount(), 1u);
  // Editing is tried by double-click and deleting by button. Each must show the refusal without
  // asking a question, and the form must stay hidden.
  for (const char* accion : {"editar", "eliminar"}) {
    sin.clearMessages();
    l2.grid("gDevoluciones").select(0);
    if (std::string(accion) == "editar") l2.grid("gDevoluciones").doubleClick(0);
    else l2.click("botonEliminar");
    sin.runDueTimers();
    EXPECT_THAT(sin.messages(), testing::ElementsAre(std::string(perm::kRefusal))) << accion;
    EXPECT_FALSE(sin.question()) << accion;
    EXPECT_FALSE(sin.form("TFormularioDevolucionesForm").visible()) << accion;
  }
}

}  // namespace
