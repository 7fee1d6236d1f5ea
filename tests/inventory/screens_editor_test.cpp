/*
 * Drives the four movement editors (entries, exits, adjustments and transfers) the way a clerk
 * does, opening each from its listing under the Inventario menu. Every line typed in the code and
 * quantity boxes moves stock at once. The tests check the resulting quantities, the Items and
 * Total labels, the messages and questions raised, and what the listing shows after leaving. They
 * also cover a concept hidden after use, the exit restriction, serial units, kit lines, line
 * deletion, voiding and restoring, reuse of an unused number, and the offer to create an unknown
 * product.
 */
#include "common/permissions.h"
#include "screens_fixture.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

TEST_F(MovementScreensTest, AnEntryTypedByKeyboardMovesStockShowsTotalsAndIsListedAfterLeaving) {
  auto& s = clerk();
  auto lista = listing(s, "Entrada de productos", "TListadoEntradasForm");
  EXPECT_EQ(lista.caption(), "Administración de entradas de productos");
  auto f = nuevo(s, lista, "TFormularioEntradasForm");
  EXPECT_EQ(f.caption(), "Nueva entrada de productos");
  // The first document of the branch is numbered 1.
  EXPECT_EQ(f.text("labelNumero"), "1");
  EXPECT_EQ(f.text("labelSucursal"), "Principal");
  EXPECT_EQ(f.text("comboConcepto"), "Seleccione");

  f.pick("comboConcepto", "Entrada general");
  f.pick("comboBodega", "Norte");
  linea(f, "P1", "3");
  linea(f, "K1", "2");  // the kit brings two of rice and one of oil per unit
  EXPECT_THAT(s.messages(), IsEmpty());
  // P1 gains 3 directly and 2 x 2 through the kit, so 10 + 3 + 4 = 17. P3 gains 2 x 1, and the kit
  // itself holds no stock.
  EXPECT_DOUBLE_EQ(stock("P1"), 10 + 3 + 4);
  EXPECT_DOUBLE_EQ(stock("P3"), 8 + 2);
  EXPECT_DOUBLE_EQ(stock("K1"), 0);
  EXPECT_EQ(f.text("labelItems"), "Items: 2");
  // Items counts lines, not units. The total equals the first line's subtotal for three units of
  // P1.
  EXPECT_EQ(f.text("labelTotal"), "Total: $150,00");
  EXPECT_EQ(f.grid("gDetalle").text(0, "SubTotal"), "$150,00");
  EXPECT_EQ(f.grid("gDetalle").text(0, "Bodega"), "Norte");
  // Once a line is accepted, the code box empties and focus returns to it for the next code.
  EXPECT_EQ(f.text("editCodigo"), "");
  EXPECT_EQ(s.focused(), "TFormularioEntradasForm.editCodigo");

  // The concept chosen is kept by leaving, without a save.
  f.press(ui::Key::Esc);
  EXPECT_FALSE(f.visible());
  auto g = lista.grid("gMaestro");
  ASSERT_EQ(g.rowCount(), 1u);
  EXPECT_EQ(g.text(0, "Concepto"), "Entrada general");
  EXPECT_EQ(g.text(0, "Estado"), "Registrada");
  EXPECT_EQ(g.text(0, "ProcesadoPor"), "Ana Gómez");
  // The count of 2 matches the two lines typed.
  EXPECT_EQ(count("SELECT COUNT(*) FROM seguridad_auditoria WHERE Accion = 'CREA ENTRADA DE PRODUCTOS'"), 2);
}

// Every save sent the whole header, so a concept hidden since it was chosen refused them all.
TEST_F(MovementScreensTest, ADocumentWhoseConceptWasHiddenStillSavesAndLeaves) {
  auto& s = clerk();
  auto [lista, f] = entradaDeArroz(s, "1");
  f.press(ui::Key::Esc);
  // The concept is hidden only after the document was saved with it.
  db().runScript("UPDATE conceptos SET Mostrar = 0 WHERE Nombre = 'Entrada general';");

  lista.grid("gMaestro").doubleClick(0);
  s.runDueTimers();
  // Reopening still shows a concept that the list no longer offers.
  EXPECT_EQ(f.text("comboConcepto"), "Entrada general");
  f.type("memoObservaciones", "Factura del proveedor 88");
  // The date is typed as dd/mm/yyyy and stored as 2026-12-01.
  f.type("dateFecha", "01/12/2026");
  f.press(ui::Key::F6);
  f.press(ui::Key::Esc);
  EXPECT_THAT(s.messages(), IsEmpty());
  EXPECT_FALSE(f.visible());
  auto h = db().query("SELECT Concepto, Fecha, Observaciones FROM entradas_maestro").one();
  EXPECT_EQ(h.text("Concepto"), "Entrada general");
  EXPECT_EQ(h.text("Fecha"), "2026-12-01");
  EXPECT_EQ(h.text("Observaciones"), "Factura del proveedor 88");
}

TEST_F(MovementScreensTest, AnExitTakesStockAndTheRestrictionKeepsTheLineAsTyped) {
  // With RestringirExistencias at "1", an exit may not take more than the warehouse holds.
  companySetting("RestringirExistencias", "1");
  auto& s = clerk();
  auto lista = listing(s, "Salida de productos", "TListadoSalidasForm");
  auto f = nuevo(s, lista, "TFormularioSalidasForm");
  f.pick("comboConcepto", "Consumo interno");
  f.pick("comboBodega", "Norte");
  linea(f, "P1", "4");
  // 10 - 4 leaves 6.
  EXPECT_DOUBLE_EQ(stock("P1"), 6);
  // 6,01 exceeds the 6 left by 0.01, so the line is refused. The comma is the decimal separator.
  linea(f, "P1", "6,01");
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: No hay suficiente stock de este producto en la bodega actual"));
  // The refused quantity stays in the box for correction, and no line or stock change is made.
  EXPECT_EQ(f.text("editCantidad"), "6,01");
  EXPECT_EQ(f.text("labelItems"), "Items: 1");
  EXPECT_DOUBLE_EQ(stock("P1"), 6);
  s.clearMessages();

  // A serial unit leaves one at a time and is marked with the exit.
  f.type("editCodigo", "IMEI-2");
  f.leave("editCodigo");
  // Leaving the code of a serial unit fills in a quantity of 1 on its own.
  EXPECT_EQ(f.text("editCantidad"), "1");
  f.leave("editCantidad");
  // The serial code's row records the exit as "SP-1": the code SP of exits followed by the
  // document number.
  EXPECT_EQ(db().query("SELECT Salida FROM productos_codigos WHERE Codigo = 'IMEI-2'").one().text("Salida"), "SP-1");
  f.type("editCodigo", "NO-EXISTE");
  f.leave("editCodigo");
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: No se encontró productos con este código"));
  // For an unknown code, an exit only reports the error and opens no question.
  EXPECT_FALSE(s.question());
}

TEST_F(MovementScreensTest, AnAdjustmentStoresTheCountedDifferenceAndRefusesKits) {
  auto& s = clerk();
  auto lista = listing(s, "Ajustes de inventario", "TListadoAjustesForm");
  auto f = nuevo(s, lista, "TFormularioAjustesForm");
  EXPECT_EQ(f.caption(), "Nuevo ajuste de inventario");

  // The warehouse must be known before the code: its quantity is what is counted against.
  f.type("editCodigo", "P1");
  f.leave("editCodigo");
  // Both missing choices are reported, concept first, and the code is not looked up.
  EXPECT_THAT(s.messages(),
              ElementsAre("ERROR: Seleccione el concepto", "ERROR: Seleccione la bodega a procesar"));
  s.clearMessages();

  f.pick("comboConcepto", "Conteo físico");
  f.pick("comboBodega", "Norte");
  f.type("editCodigo", "P1");
  f.leave("editCodigo");
  // editSistema shows P1's system quantity, 10, as the base the count is measured against.
  EXPECT_EQ(f.text("editSistema"), "10,00");
  f.type("editCantidad", "7");
  f.leave("editCantidad");
  auto fila = db().query("SELECT CantidadSistema, CantidadFisica, CantidadAjustada FROM ajustes_detalle").one();
  // The adjustment stores counted minus system, 7 - 10 = -3, and stock is set to the counted 7.
  EXPECT_DOUBLE_EQ(fila.number("CantidadAjustada"), -3);
  EXPECT_DOUBLE_EQ(stock("P1"), 7);
  EXPECT_EQ(f.grid("gDetalle").text(0, "CantidadAjustada"), "-3,00");
  // The total follows the adjusted quantity: -3 units give -$150,00.
  EXPECT_EQ(f.text("labelTotal"), "Total: -$150,00");

  f.type("editCodigo", "K1");
  f.leave("editCodigo");
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: Este es un producto compuesto por otros productos por lo que no "
                                        "procesa inventario propio y no se puede ajustar"));
  // The refused kit code is cleared from the box.
  EXPECT_EQ(f.text("editCodigo"), "");
  s.clearMessages();

  // Another session drops the warehouse after the box was filled: the line is refused, told.
  f.pick("comboBodega", "Sur");
  // Sur's row and column disappear after the box was set, so the movement has no column to write.
  db().runScript("DELETE FROM bodegas WHERE Nombre = 'Sur'; ALTER TABLE productos DROP COLUMN Sur;");
  linea(f, "P1", "3");
  // Only the error prefix is checked. Items stays at 1, the earlier line.
  EXPECT_THAT(s.messages(), ElementsAre(testing::StartsWith("ERROR: ")));
  EXPECT_EQ(f.text("labelItems"), "Items: 1");
}

TEST_F(MovementScreensTest, ATransferMovesBetweenWarehousesAndLeavesTheTotalStock) {
  auto& s = clerk();
  auto lista = listing(s, "Traslados entre almacenes y bodegas", "TListadoTrasladosForm");
  auto f = nuevo(s, lista, "TFormularioTrasladosForm");
  // For transfers, the warehouse box is labelled as the origin.
  EXPECT_EQ(f.text("labelBodega"), "Origen:");
  f.type("editCodigo", "P1");
  f.leave("editCodigo");
  f.type("editCantidad", "4");
  f.leave("editCantidad");
  // One error is raised for each missing choice, and no line is added.
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: Seleccione el concepto", "ERROR: Seleccione el origen del traslado",
                                        "ERROR: Seleccione el destino del traslado"));
  s.clearMessages();
  f.pick("comboConcepto", "Traslado");
  f.pick("comboBodega", "Norte");
  f.pick("comboDestino", "Sur");
  linea(f, "P1", "4");
  EXPECT_THAT(s.messages(), IsEmpty());
  EXPECT_DOUBLE_EQ(en("P1", "Norte"), 6);
  EXPECT_DOUBLE_EQ(en("P1", "Sur"), 4);
  // Norte goes 10 - 4 = 6 and Sur 0 + 4 = 4, while the total Stock stays 10.
  EXPECT_DOUBLE_EQ(en("P1", "Stock"), 10);
  // After the first line, the warehouses in use are shown in their own boxes.
  EXPECT_EQ(f.text("editBodegaActual"), "Norte");
  EXPECT_EQ(f.text("editDestinoActual"), "Sur");
  EXPECT_EQ(f.grid("gDetalle").text(0, "BodegaDestino"), "Sur");

  // Opened again, the boxes take the first line's warehouses.
  f.press(ui::Key::Esc);
  lista.grid("gMaestro").doubleClick(0);
  s.runDueTimers();
  EXPECT_EQ(f.caption(), "Editar traslado de productos");
  EXPECT_EQ(f.text("comboBodega"), "Norte");
  EXPECT_EQ(f.text("comboDestino"), "Sur");
}

// The "." key of the grid used to drop the line without reversing its stock.
TEST_F(MovementScreensTest, DeletingALineByAnyKeyAsksThenReversesItsStock) {
  auto& s = clerk();
  // Two lines, P1 3 and P3 2, raise P1 to 13 and P3 to 10.
  auto [lista, f] = entradaDeArroz(s, "3");
  linea(f, "P3", "2");
  // The first pass removes row 0 with the grid's Period key. The second removes the new row 0 with
  // the form's Delete key.
  for (bool punto : {true, false}) {
    auto g = f.grid("gDetalle");
    g.select(0);
    if (punto)
      g.press(ui::Key::Period);
    else
      f.press(ui::Key::Delete);
    ASSERT_TRUE(s.question());
    std::string nombre = punto ? "Arroz Diana" : "Aceite";
    // Row 0 holds Arroz Diana first; once it is gone, Aceite moves up to row 0.
    EXPECT_EQ(*s.question(), "CONFIRMACIÓN: Desea eliminar el producto " + nombre + "?");
    s.answer(true);
  }
  // Both lines are reversed, bringing stock back to 10 and 8.
  EXPECT_DOUBLE_EQ(stock("P1"), 10);
  EXPECT_DOUBLE_EQ(stock("P3"), 8);
  EXPECT_EQ(f.text("labelItems"), "Items: 0");
  EXPECT_EQ(f.text("labelTotal"), "Total: $0,00");
  // There is one deletion audit row per line removed.
  EXPECT_EQ(count("SELECT COUNT(*) FROM seguridad_auditoria WHERE Accion = 'ELIMINA ENTRADA DE PRODUCTOS'"), 2);
}

// A void was stored only at the next save, so leaving kept a reversed document "Registrada".
TEST_F(MovementScreensTest, VoidingIsStoredAtOnceAndAVoidedDocumentTakesNoLines) {
  auto& s = clerk();
  auto [lista, f] = entradaDeArroz(s, "3");
  f.pick("comboEstado", "Anulada");
  // Picking Anulada writes the state at once and takes back the 3 units, 13 to 10.
  EXPECT_EQ(estado("entradas_maestro", 1), "Anulada");
  EXPECT_DOUBLE_EQ(stock("P1"), 10);
  // Picking Anulada again does not reverse the stock a second time.
  f.pick("comboEstado", "Anulada");
  EXPECT_DOUBLE_EQ(stock("P1"), 10);

  linea(f, "P3", "1");
  // A voided document refuses new lines without touching stock.
  EXPECT_THAT(s.messages(),
              ElementsAre("ERROR: El documento está anulado. Restáurelo para modificar sus productos."));
  EXPECT_DOUBLE_EQ(stock("P3"), 8);
  s.clearMessages();
  f.grid("gDetalle").select(0);
  f.press(ui::Key::Delete);
  s.answer(true);
  // Even after the deletion is confirmed, the void blocks it and P1's units are not reversed
  // again.
  EXPECT_THAT(s.messages(), ElementsAre(testing::StartsWith("ERROR: El documento está anulado")));
  EXPECT_DOUBLE_EQ(stock("P1"), 10);

  f.press(ui::Key::Esc);
  EXPECT_EQ(estado("entradas_maestro", 1), "Anulada");
  lista.grid("gMaestro").doubleClick(0);
  s.runDueTimers();
  EXPECT_EQ(f.text("comboEstado"), "Anulada");
  // Restoring reapplies the line: 10 + 3 = 13.
  f.pick("comboEstado", "Registrada");
  EXPECT_DOUBLE_EQ(stock("P1"), 13);
}

TEST_F(MovementScreensTest, AnEntryLeftEmptyGivesItsNumberToTheNextOne) {
  auto& s = clerk();
  auto lista = listing(s, "Entrada de productos", "TListadoEntradasForm");
  auto f = nuevo(s, lista, "TFormularioEntradasForm");
  EXPECT_EQ(f.text("labelNumero"), "1");
  f.press(ui::Key::Esc);
  // Leaving with no lines keeps the header row stored as Iniciada.
  EXPECT_EQ(estado("entradas_maestro", 1), "Iniciada");
  // The listing leaves nothing behind that a clerk could open as a document.
  f = nuevo(s, lista, "TFormularioEntradasForm");
  EXPECT_EQ(f.text("labelNumero"), "1");
  // The next new document takes over that row and its number 1, now Registrada, so a single header
  // row exists.
  EXPECT_EQ(estado("entradas_maestro", 1), "Registrada");
  EXPECT_EQ(count("SELECT COUNT(*) FROM entradas_maestro"), 1);
}

TEST_F(MovementScreensTest, AnUnknownCodeOnAnEntryOffersTheProductFormToWhoMayCreateProducts) {
  // This clerk lacks VerCrearProductos. It is still asked, but answering yes only raises the
  // permission refusal.
  auto& s = clerk({perm::VerCrearProductos});
  auto lista = listing(s, "Entrada de productos", "TListadoEntradasForm");
  auto f = nuevo(s, lista, "TFormularioEntradasForm");
  f.type("editCodigo", "NUEVO-1");
  f.leave("editCodigo");
  EXPECT_EQ(s.question(), "ERROR: No se encontró productos con este código. Desea crearlo?");
  s.answer(true);
  EXPECT_THAT(s.messages(), ElementsAre(std::string(perm::kRefusal)));
  s.clearMessages();

  // Clerk "8" keeps every permission, so the same answer opens the product form, once its timers
  // run, with the typed code as its PLU.
  auto& jefe = clerk({}, "8");
  auto otra = listing(jefe, "Entrada de productos", "TListadoEntradasForm");
  auto g = nuevo(jefe, otra, "TFormularioEntradasForm");
  g.type("editCodigo", "NUEVO-1");
  g.leave("editCodigo");
  jefe.answer(true);
  jefe.runDueTimers();
  auto producto = jefe.form("TFormularioProductosForm");
  EXPECT_TRUE(producto.visible());
  EXPECT_EQ(producto.text("ePlu"), "NUEVO-1");
}

}  // namespace
