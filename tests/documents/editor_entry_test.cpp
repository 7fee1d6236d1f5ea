/*
 * Drives the document editor screen as a clerk would, typing into its boxes and leaving them, then
 * checks the boxes, session messages, focus, the rows written to documents_detalle and the Norte
 * stock column. Each test starts from the fixture's account. Any companySetting call comes before
 * the clerk logs in, so the setting is already in the company row when the editor opens. Lines are
 * entered through the fixture's line helper or box by box. A line is stored only when the quantity
 * box is left with a value the editor accepts.
 */
#include <map>

#include "common/permissions.h"
#include "documents/TFormularioDocumentosForm.h"
#include "editor_fixture.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

TEST_F(EditorTest, AnInvoiceTypedByKeyboardStoresItsLinesAndMovesStock) {
  auto& s = clerk();
  auto f = createInvoice(s);
  EXPECT_EQ(f.caption(), "Crear nueva Factura de Venta");
  EXPECT_EQ(f.text("labelNumero"), "1");
  EXPECT_EQ(f.text("editTercero"), "*");
  // Opening the editor marks it as open in the session context, which other screens can read.
  EXPECT_EQ(common::context(s.session()).vEditorDocumentosAbierto, "Si");

  line(f, "P1", "1.5");  // the "." of the quantity is a decimal comma
  line(f, "K1", "1");
  EXPECT_THAT(s.messages(), IsEmpty());
  EXPECT_EQ(f.text("labelItems"), "Items: 2");
  EXPECT_EQ(f.text("editCodigo"), "");
  // After each stored line the code box is emptied and takes the focus, ready for the next code.
  EXPECT_EQ(s.focused(), "TFormularioDocumentosForm.editCodigo");

  auto rows = db().query("SELECT Plu, Cantidad, Precio, PrecioConDescuento, Bodega FROM documentos_detalle ORDER BY Id")
                  .all();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_DOUBLE_EQ(rows[0].number("Cantidad"), 1.5);
  EXPECT_DOUBLE_EQ(rows[0].number("Precio"), 200);
  EXPECT_EQ(rows[0].text("Bodega"), "Norte");
  EXPECT_EQ(rows[1].text("Plu"), "K1");
  // The kit moved its components, two of rice and one of oil.
  EXPECT_DOUBLE_EQ(stock("P1"), 10 - 1.5 - 2);
  EXPECT_DOUBLE_EQ(stock("P3"), 8 - 1);
  // The kit's own Norte stock stays at 0, so only its components are moved.
  EXPECT_DOUBLE_EQ(stock("K1"), 0);
  // The anonymous customer "*" takes the public tariff: 1.5 × 200 for P1 plus 300 for K1 gives
  // 600, written with a comma for decimals.
  EXPECT_EQ(f.text("labelTotal"), "Total: $600,00");
}

TEST_F(EditorTest, TheStripPricesByTariffVatModeAndDiscount) {
  // Set before login so the editor prices with "Mas IVA", adding the product's VAT rate to the
  // tariff price.
  companySetting("Iva", "Mas IVA");
  auto& s = clerk();
  auto f = createInvoice(s);
  // A customer on credit brings the credit tariff.
  f.type("editTercero", "800");
  f.leave("editTercero");
  EXPECT_EQ(f.text("comboTarifa"), "Precio crédito");
  EXPECT_EQ(f.text("labelNombreTercero"), "Tienda La 14");
  f.type("editCodigo", "P1");
  f.leave("editCodigo");
  // Customer 800's credit tariff gives P1's credit price 100, and "Mas IVA" with its rate 19 gives
  // 100 × 1.19 = 119.
  EXPECT_EQ(f.text("editPrecio"), "$119");
  EXPECT_EQ(f.text("editIva"), "19");
  EXPECT_EQ(f.text("editDescuento"), "0%");
  f.type("editCantidad", "1");
  f.leave("editCantidad");
  // An excluded product gets no VAT; its own discount of 10 applies.
  f.type("editCodigo", "P3");
  f.leave("editCodigo");
  EXPECT_EQ(f.text("editPrecio"), "$60");
  EXPECT_EQ(f.text("editDescuento"), "10%");
  // 60 less its own 10% gives 54.
  EXPECT_EQ(f.text("editPrecioConDescuento"), "$54");
  f.type("editPrecio", "200");
  f.type("editDescuento", "0,5");
  f.leave("editDescuento");
  // A discount typed with a decimal comma: 200 less 0.5% is 199.
  EXPECT_EQ(f.text("editPrecioConDescuento"), "$199");
  f.type("editDescuento", "0");
  f.leave("editDescuento");
  // A zero discount is shown back as 0% and leaves the price whole.
  EXPECT_EQ(f.text("editDescuento"), "0%");
  EXPECT_EQ(f.text("editPrecioConDescuento"), "$200");

  // A delivery note does not apply the VAT mode.
  f.press(ui::Key::Esc);
  // Esc closes the invoice editor so the menu can open a delivery note for the same customer.
  auto rv = create(s, "kVentas", "Crear remisión");
  rv.type("editTercero", "800");
  rv.leave("editTercero");
  rv.type("editCodigo", "P1");
  rv.leave("editCodigo");
  // The credit price 100 stays as it is: the 19% is not added on a delivery note.
  EXPECT_EQ(rv.text("editPrecio"), "$100");
}

TEST_F(EditorTest, TheSimplifiedRegimeShowsVatZeroButCostsUseTheProductsRate) {
  companySetting("RegimenTributario", "Regimen simplificado");
  auto& s = clerk();
  auto f = createInvoice(s);
  line(f, "P1", "1");
  auto row = db().query("SELECT Iva, CostoGravado FROM documentos_detalle").one();
  EXPECT_EQ(row.text("Iva"), "0");
  // The stored cost has the product's 19% taken out, 50 / 1.19 ≈ 42.02, although the VAT column
  // holds 0.
  EXPECT_NEAR(row.number("CostoGravado"), 50 / 1.19, 0.01);
}

TEST_F(EditorTest, RefusalsStopTheLineWithTheirTexts) {
  // With this setting the editor checks each quantity against the product's stock in the clerk's
  // warehouse.
  companySetting("RestringirExistencias", "1");
  auto& s = clerk();
  auto f = createInvoice(s);

  f.type("editCodigo", "NO-EXISTE");
  f.leave("editCodigo");
  EXPECT_EQ(s.question(), "ERROR: No se encontró productos con este código. Desea crearlo?");
  // Declining to create the product clears the code box and no product form opens.
  s.answer(false);
  EXPECT_EQ(f.text("editCodigo"), "");

  // IMEI-1 is a serial unit of P2 whose Salida already records FV-99, so the code is refused.
  f.type("editCodigo", "IMEI-1");
  f.leave("editCodigo");
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: Este producto ya fué procesado con FV-99"));
  EXPECT_EQ(f.text("editCodigo"), "");
  s.clearMessages();

  f.type("editCodigo", "P1");
  f.leave("editCodigo");
  f.type("editPrecio", "0");
  f.leave("editPrecio");
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: No se puede agregar productos sin precio de venta"));
  s.clearMessages();

  // A figure the amount columns cannot hold is refused before it reaches the database.
  f.type("editPrecio", "1e300");
  f.leave("editPrecio");
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: Digite un precio válido."));
  s.clearMessages();
  f.type("editPrecio", "200");
  f.type("editCantidad", "1e300");
  f.leave("editCantidad");
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: Digite una cantidad válida."));
  s.clearMessages();

  f.type("editCantidad", "11");
  f.leave("editCantidad");
  // 11 is more than the 10 of P1 on hand in Norte.
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: No hay suficiente stock de este producto en la bodega actual"));
  s.clearMessages();
  f.type("editCantidad", "abc");  // no digit 1 to 9: nothing, silently
  f.leave("editCantidad");
  EXPECT_THAT(s.messages(), IsEmpty());
  // None of the refusals above stored a line on invoice FV-1.
  EXPECT_EQ(lines("FV", 1), 0);
  f.type("editCantidad", "10");  // all that is on hand
  f.leave("editCantidad");
  EXPECT_THAT(s.messages(), IsEmpty());
  EXPECT_EQ(lines("FV", 1), 1);
  // Taking all 10 on hand is allowed and leaves 0.
  EXPECT_DOUBLE_EQ(stock("P1"), 0);
}

TEST_F(EditorTest, APurchaseAsksForItsWarehouseAndTakesTheSuppliersDiscount) {
  db().runScript("INSERT INTO terceros (Categoria, NumeroIdentificacion, Nombre, Descuento) VALUES "
                 "('Proveedor', '900', 'Molinos SAS', 5)");
  auto& s = clerk();
  auto f = create(s, "kCompras", "Cargar factura de compra");
  // A purchase starts with no warehouse chosen, even though the clerk's default is Norte, and
  // hides the tariff combo.
  EXPECT_EQ(f.text("comboBodega"), "Seleccione");
  EXPECT_FALSE(f.visible("comboTarifa"));
  f.type("editTercero", "900");
  f.leave("editTercero");
  f.type("editCodigo", "P1");
  f.leave("editCodigo");
  EXPECT_EQ(f.text("editPrecio"), "$50");
  // A purchase prices P1 at its cost 50, and supplier 900's own discount of 5 fills the discount
  // box.
  EXPECT_EQ(f.text("editDescuento"), "5%");
  f.type("editCantidad", "2");
  f.leave("editCantidad");
  // The quantity is refused until a warehouse is picked, and focus moves to the warehouse combo.
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: Seleccione la bodega a procesar"));
  EXPECT_EQ(s.focused(), "TFormularioDocumentosForm.comboBodega");
  f.pick("comboBodega", "Norte");
  f.type("editCantidad", "2");
  f.leave("editCantidad");
  // A purchase adds to stock: 10 + 2 = 12.
  EXPECT_DOUBLE_EQ(stock("P1"), 12);
  // The cost 50 less the supplier's 5% gives 47.5.
  EXPECT_DOUBLE_EQ(db().query("SELECT PrecioConDescuento FROM documentos_detalle").one().number("PrecioConDescuento"),
                   47.5);
}

TEST_F(EditorTest, TheNoteDialogRefusesAnEmptyNoteAndGoesIntoTheNextLineOnly) {
  auto& s = clerk();
  auto f = createInvoice(s);
  f.click("botonObservaciones");
  auto nota = s.form("TObservacionesDetalleForm");
  nota.click("botonGuardar");
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: Digite una anotación u observación para el producto/servicio. De lo "
                                        "contrario cierre esta ventana!"));
  // An empty note is refused and the dialog stays open.
  EXPECT_TRUE(nota.visible());
  nota.type("memoObservaciones", "Empaque de regalo");
  nota.click("botonGuardar");
  EXPECT_FALSE(nota.visible());
  line(f, "P1", "1");
  line(f, "P3", "1");
  auto rows = db().query("SELECT Observaciones FROM documentos_detalle ORDER BY Id").all();
  EXPECT_EQ(rows[0].text("Observaciones"), "Empaque de regalo");
  // The saved note goes only into the first line stored after it; the next line has none.
  EXPECT_EQ(rows[1].text("Observaciones"), "");
}

TEST_F(EditorTest, WithoutThePricePermissionTheStripSkipsToTheBoxesTheUserMayChange) {
  // clerk sets this permission's position in the permission string to '0', so the price box is
  // disabled.
  auto& s = clerk({perm::CambiarPreciosVenta});
  auto f = createInvoice(s);
  EXPECT_FALSE(f.enabled("editPrecio"));
  f.type("editCodigo", "P1");
  f.leave("editCodigo");
  // Leaving the code skips the disabled price box and goes straight to the discount.
  EXPECT_EQ(s.focused(), "TFormularioDocumentosForm.editDescuento");
  f.type("editDescuento", "10");
  f.leave("editDescuento");
  EXPECT_EQ(s.focused(), "TFormularioDocumentosForm.editCantidad");
  // The public price 200 less 10% gives 180.
  EXPECT_EQ(f.text("editPrecioConDescuento"), "$180");
}

TEST_F(EditorTest, AnEditedNameGoesIntoTheLineAndNotIntoTheCatalogue) {
  auto& s = clerk();
  auto f = createInvoice(s);
  f.type("editCodigo", "P1");
  f.leave("editCodigo");
  // A double-click lets the clerk edit the name for this line. After the line is stored the box is
  // read-only again.
  f.doubleClick("editNombre");
  f.type("editNombre", "Arroz Diana x 5 kg");
  f.type("editCantidad", "1");
  f.leave("editCantidad");
  EXPECT_EQ(db().query("SELECT Nombre FROM documentos_detalle").one().text("Nombre"), "Arroz Diana x 5 kg");
  // The catalogue keeps the product's own name.
  EXPECT_EQ(db().query("SELECT Nombre FROM productos WHERE Plu = 'P1'").one().text("Nombre"), "Arroz Diana");
  EXPECT_TRUE(f.widget<ui::Edit>("editNombre").readOnly());
}

TEST_F(EditorTest, AMissingCustomerOrProductIsCreatedOnTheSpotAndTakenByTheEditor) {
  auto& s = clerk();
  auto f = createInvoice(s);
  f.type("editTercero", "555");
  f.leave("editTercero");
  // An unknown identification number offers quick creation. Yes opens the third-party form with
  // 555 already filled in.
  EXPECT_EQ(s.question(), "ERROR: No se encontró clientes con este número de identificación. Desea crear este "
                          "cliente rápidamente?");
  s.answer(true);
  auto tercero = s.form("TFormularioTercerosForm");
  EXPECT_EQ(tercero.text("editNumeroIdentificacion"), "555");
  tercero.type("editNombre", "Pedro Pérez");
  tercero.click("botonGuardar");
  tercero.press(ui::Key::Esc);
  // After saving and closing that form, invoice FV-1's header holds the new customer and the
  // editor shows its name.
  EXPECT_EQ(header("FV", 1).text("Tercero"), "555");
  EXPECT_EQ(f.text("labelNombreTercero"), "Pedro Pérez");

  f.type("editCodigo", "NUEVO1");
  f.leave("editCodigo");
  EXPECT_EQ(s.question(), "ERROR: No se encontró productos con este código. Desea crearlo?");
  s.answer(true);
  // The product form opens on a timer, so due timers must run before it can be found.
  s.runDueTimers();
  auto producto = s.form("TFormularioProductosForm");
  EXPECT_EQ(producto.text("ePlu"), "NUEVO1");
  producto.type("eNombre", "Panela");
  producto.type("eCosto", "1000");
  producto.leave("eCosto");
  producto.type("ePrecioPublico", "1500");
  producto.leave("ePrecioPublico");
  producto.click("bGuardar");
  EXPECT_FALSE(producto.visible());
  EXPECT_EQ(f.text("editNombre"), "Panela");
  // Saving the product sends its name and public price 1500 back to the editor strip, with a dot
  // between thousands.
  EXPECT_EQ(f.text("editPrecio"), "$1.500");
}

TEST_F(EditorTest, ABulkSelectionFillsAQuotationWithTheStockOfEveryProductFound) {
  auto& s = clerk();
  auto f = create(s, "kVentas", "Crear cotización");
  auto& opciones = s.session().form<TFormularioDocumentosForm>().opciones;
  // The limit is set on the live form. With 3, the four products the search returns are over the
  // limit.
  opciones.maxSeleccionMasiva = 3;
  f.press(ui::Key::F3);
  s.runDueTimers();
  auto consulta = s.form("TConsultaProductosForm");
  consulta.click("bSeleccionMasiva");
  // The tariff is checked first, then the percentage, then the product count.
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: Seleccione la tarifa a aplicar"));
  s.clearMessages();
  consulta.pick("cTarifaMasiva", "Porcentaje sobre el costo");
  consulta.click("bSeleccionMasiva");
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: Digite el porcentaje"));
  s.clearMessages();
  consulta.type("ePorcentaje", "20");
  consulta.click("bSeleccionMasiva");
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: La selección masiva admite hasta 3 productos. Filtre la búsqueda e "
                                        "intente de nuevo."));
  s.clearMessages();
  // Esc closes the search. The next F3 reopens it, and the same driver is used again.
  consulta.press(ui::Key::Esc);

  opciones.maxSeleccionMasiva = 4;
  f.press(ui::Key::F3);
  s.runDueTimers();
  consulta.pick("cTarifaMasiva", "Porcentaje sobre el costo");
  consulta.type("ePorcentaje", "20");
  consulta.click("bSeleccionMasiva");
  EXPECT_FALSE(consulta.visible());
  // K1 has no stock in Norte, so it is left out and counted in this message.
  EXPECT_THAT(s.messages(), ElementsAre("INFORMACIÓN: 1 productos sin existencias no se agregaron al documento."));

  std::map<std::string, std::pair<double, double>> lineas;  // plu -> price, quantity
  for (const auto& r : db().query("SELECT Plu, PrecioConDescuento, Cantidad FROM documentos_detalle WHERE Documento "
                                  "= 'CT'").all())
    lineas[r.text("Plu")] = {r.number("PrecioConDescuento"), r.number("Cantidad")};
  // Each price is the cost plus 20% (50 → 60, 500 → 600, 30 → 36), and each quantity is that
  // product's whole Norte stock.
  EXPECT_EQ(lineas, (std::map<std::string, std::pair<double, double>>{
                        {"P1", {60, 10}}, {"P2", {600, 5}}, {"P3", {36, 8}}}));
  EXPECT_EQ(f.text("labelItems"), "Items: 3");
  EXPECT_DOUBLE_EQ(stock("P1"), 10);  // a quotation moves nothing
}

}  // namespace
