// Where the document editor's controls go, and which of them each type shows.
#include "documents/TFormularioDocumentosForm.h"
#include "masterdata/third_parties.h"

// Places every control in absolute pixels on a 1180 by 720 window.
void TFormularioDocumentosForm::layout() {
  setBounds(-1, -1, 1180, 720);
  labelTitulo.setBounds(8, 6, 600, 24);
  labelTitulo.setBold(true);
  int x = 8;
  for (ui::Button* b : {&botonContabilizar, &botonTerceros, &botonVendedores, &botonProductos, &botonFormaPago,
                        &botonGuardar, &botonOpciones, &botonImprimir, &botonSalir}) {
    // Toolbar buttons are 124 wide and step 128, so the ninth, botonSalir, starts at 8 + 8 × 128 =
    // 1032.
    b->setBounds(x, 34, 124, 44);
    x += 128;
  }
  botonGuardar.setBusyText("Guardando...");
  pcEncabezado.setBounds(8, 84, 1164, 190);
  labelTercero.setBounds(12, 12, 260, 22);
  editTercero.setBounds(12, 36, 200, 28);
  editTercero.setUpperCase(true);
  labelNombreTercero.setBounds(222, 36, 420, 22);
  labelDireccionTercero.setBounds(222, 60, 420, 22);
  labelFecha.setBounds(12, 76, 100, 22);
  dateFecha.setBounds(12, 98, 140, 28);
  labelVencimiento.setBounds(162, 76, 120, 22);
  dateVencimiento.setBounds(162, 98, 140, 28);
  labelTarifa.setBounds(660, 12, 200, 22);
  comboTarifa.setBounds(660, 36, 200, 28);
  // The tariff box lists documents::kTarifas in their order.
  comboTarifa.setItems(std::vector<std::string>(std::begin(documents::kTarifas), std::end(documents::kTarifas)));
  labelBodega.setBounds(660, 76, 200, 22);
  comboBodega.setBounds(660, 98, 200, 28);
  labelNumeroTitulo.setBounds(880, 12, 120, 22);
  labelNumero.setBounds(880, 36, 200, 28);
  labelNumero.setFontColor("#c00000");
  labelNumero.setBold(true);
  comboEstado.setBounds(880, 98, 200, 28);
  comboEstado.setItems(std::vector<std::string>{"Registrada", "Anulada"});
  int y = 12;
  for (auto [box, label] : {std::pair{&editReteFuente, &labelReteFuente}, {&editReteIca, &labelReteIca},
                            {&editReteIva, &labelReteIva}, {&editReteCree, &labelReteCree}}) {
    // The four withholding boxes stack 34 apart from y 12 (12, 46, 80, 114), each with its label
    // to the right.
    box->setBounds(12, y, 100, 28);
    label->setBounds(120, y, 300, 28);
    y += 34;
  }
  editReteFuente.setPlaceholder("Rete Fuente %");
  editReteIca.setPlaceholder("Rete ICA ‰");
  editReteIva.setPlaceholder("Rete IVA %");
  editReteCree.setPlaceholder("Rete CREE %");
  labelIva.setBounds(460, 12, 300, 28);
  labelIpoConsumo.setBounds(460, 46, 300, 28);
  labelSubTotal.setBounds(460, 80, 300, 28);
  y = 12;
  for (ui::Label* l : {&labelCotizacion, &labelPedido, &labelRemision, &labelFactura, &labelOrdenCompra, &labelCompra}) {
    // The link labels stack 24 apart from y 12.
    l->setBounds(12, y, 260, 22);
    y += 24;
  }
  x = 300;
  for (ui::Button* b : {&botonHacerPedido, &botonRemisionar, &botonFacturar, &botonFacturarCompra}) {
    // The conversion buttons step 146 from x 300.
    b->setBounds(x, 12, 140, 36);
    x += 146;
  }
  memoObservaciones.setBounds(12, 12, 1130, 130);
  memoObservaciones.setMaxLength(255);

  // The strip's labels sit 20 above its boxes. The action buttons go at strip + 54, the grid at
  // strip + 90, and the totals row at strip + 368, that is 650.
  const int strip = 282;
  labelCodigo.setBounds(8, strip, 250, 20);
  editCodigo.setBounds(8, strip + 20, 180, 28);
  editCodigo.setUpperCase(true);
  editNombre.setBounds(194, strip + 20, 260, 28);
  editNombre.setReadOnly(true);
  x = 460;
  // Captions such as "Precio con descuento:" take two lines above their box.
  for (auto [label, box] : {std::pair{&labelPrecio, &editPrecio}, {&labelDescuento, &editDescuento},
                            {&labelIvaLinea, &editIva}, {&labelPrecioConDescuento, &editPrecioConDescuento},
                            {&labelCantidad, &editCantidad}}) {
    // Columns step 132 from x 460 (460, 592, 724, 856, 988). The quantity box ends at 1114, just
    // left of the observations button at 1122.
    label->setBounds(x, strip - 14, 126, 34);
    box->setBounds(x, strip + 20, 126, 28);
    x += 132;
  }
  // VAT and net price are computed by the lookup and discount handlers, never typed.
  editIva.setReadOnly(true);
  editPrecioConDescuento.setReadOnly(true);
  botonObservaciones.setBounds(1122, strip + 20, 40, 28);
  botonObservaciones.setHint("Anotaciones adicionales a este producto/servicio. Estas anotaciones aparecerán "
                             "impresas en el documento");
  botonFoto.setBounds(8, strip + 54, 240, 30);
  botonImportar.setBounds(254, strip + 54, 240, 30);
  botonEliminar.setBounds(500, strip + 54, 240, 30);
  gDetalle.setBounds(8, strip + 90, 1164, 270);
  // pedirEliminar reads the Id key from the selected row.
  gDetalle.setKeyField("Id");
  gDetalle.setColumns({{.field = "Codigo", .title = "Código", .width = 140},
                       {.field = "Nombre", .title = "Nombre", .width = 330},
                       {.field = "Precio", .title = "Precio", .width = 110, .align = ui::Align::Right,
                        .format = "$#,##0.00"},
                       {.field = "Descuento", .title = "Descuento", .width = 90, .align = ui::Align::Right},
                       {.field = "Iva", .title = "Iva", .width = 70},
                       {.field = "PrecioConDescuento", .title = "Precio Con Descuento", .width = 140,
                        .align = ui::Align::Right, .format = "$#,##0.00"},
                       {.field = "Cantidad", .title = "Cantidad", .width = 90, .align = ui::Align::Right},
                       {.field = "SubTotal", .title = "SubTotal", .width = 140, .align = ui::Align::Right,
                        .format = "$#,##0.00"}});
  const int totals = strip + 368;
  labelTotal.setBounds(8, totals, 360, 30);
  labelTotal.setFontColor("#c00000");
  labelTotal.setBold(true);
  labelTotal.setFontSize(14);
  labelItems.setBounds(380, totals, 160, 30);
  labelFacturaProveedor.setBounds(760, totals, 170, 30);
  editFacturaProveedor.setBounds(934, totals, 200, 28);
  editFacturaProveedor.setMaxLength(20);
}

// Shows, hides and enables controls by the document code in key_.documento; compra is any type
// whose venta flag is false.
void TFormularioDocumentosForm::layoutPorTipo() {
  const auto& tipo = documents::documentType(key_.documento);
  const std::string& c = key_.documento;
  const bool compra = !tipo.venta;
  std::string rol = masterdata::roleInText(tipo.tercero);
  labelTercero.setCaption("Documento identificación " + rol);
  botonTerceros.setHint("Asignar " + rol);
  labelVencimiento.setCaption(c == "CT" ? "Válida hasta:" : "Vencimiento:");
  // The payment button is hidden on CT, PD, OC, RC and FC; the accounting button on the same set
  // except FC.
  botonFormaPago.setVisible(c != "CT" && c != "PD" && c != "OC" && c != "RC" && c != "FC");
  botonContabilizar.setVisible(c != "CT" && c != "PD" && c != "OC" && c != "RC");
  botonVendedores.setVisible(!compra);
  labelBodega.setVisible(c != "CT" && c != "PD");
  labelTarifa.setVisible(!compra);
  comboTarifa.setVisible(!compra);
  // RC and FC start with the first warehouse item selected.
  if (c == "RC" || c == "FC") comboBodega.setItemIndex(0);
  labelFacturaProveedor.setVisible(c == "RC" || c == "FC");
  editFacturaProveedor.setVisible(c == "RC" || c == "FC");
  botonImportar.setVisible(c == "RC" || c == "FC");
  // Sales links on sales documents, purchase links on purchase documents.
  for (ui::Widget* w : std::initializer_list<ui::Widget*>{&labelCotizacion, &labelPedido, &labelFactura,
                                                           &botonHacerPedido, &botonFacturar})
    w->setVisible(!compra);
  for (ui::Widget* w : std::initializer_list<ui::Widget*>{&labelOrdenCompra, &labelCompra, &botonFacturarCompra})
    w->setVisible(compra);
  // enlacesDeshabilitados can only switch these buttons off again, so it takes effect only when it
  // runs after this.
  botonHacerPedido.setEnabled(c == "CT");
  botonRemisionar.setEnabled(c == "CT" || c == "PD" || c == "OC");
  botonFacturar.setEnabled(c == "CT" || c == "PD" || c == "RV");
  botonFacturarCompra.setEnabled(c == "OC");
}

// A registered document already converted into a type cannot be converted into it again.
void TFormularioDocumentosForm::enlacesDeshabilitados() {
  // Dereferences encabezado_, so a header must be loaded.
  const db::Row& h = *encabezado_;
  // A link column counts as set when atof reads it above 0. Empty or non-numeric text reads as 0
  // and leaves the button as it was.
  auto enlazado = [&](const char* columna) { return std::atof(h.text(columna).c_str()) > 0; };
  if (enlazado("Pedido")) botonHacerPedido.setEnabled(false);
  if (enlazado("Remision")) botonRemisionar.setEnabled(false);
  if (enlazado("Factura")) botonFacturar.setEnabled(false);
  if (enlazado("Compra")) botonFacturarCompra.setEnabled(false);
}

void TFormularioDocumentosForm::soloLectura() {
  // botonImprimir, botonOpciones, botonSalir and botonFoto are not in this list and stay as they
  // were, so a read-only document can still be printed and closed.
  for (ui::Widget* w : std::initializer_list<ui::Widget*>{
           &botonContabilizar, &botonTerceros, &botonVendedores, &botonProductos, &botonFormaPago, &botonGuardar,
           &editTercero, &dateFecha, &dateVencimiento, &comboTarifa, &comboBodega, &comboEstado, &editReteFuente,
           &editReteIca, &editReteIva, &editReteCree, &botonHacerPedido, &botonRemisionar, &botonFacturar,
           &botonFacturarCompra, &memoObservaciones, &editCodigo, &editNombre, &editPrecio, &editDescuento,
           &editCantidad, &botonObservaciones, &botonImportar, &botonEliminar, &editFacturaProveedor})
    w->setEnabled(false);
  gDetalle.setReadOnly(true);
}
