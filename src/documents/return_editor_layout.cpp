// Where the return editor's controls go.
#include <tuple>

#include "documents/TFormularioDevolucionesForm.h"

void TFormularioDevolucionesForm::layout() {
  setBounds(-1, -1, 1180, 700);
  labelTitulo.setBounds(8, 6, 600, 24);
  labelTitulo.setBold(true);
  int x = 8;
  // Six buttons, 140 wide on a 146 step: they start at x = 8, 154, 300, 446, 592 and 738, and the
  // last ends at 878.
  for (ui::Button* b : {&botonProductos, &botonGuardar, &botonOpciones, &botonImprimir, &botonContabilizar,
                        &botonSalir}) {
    b->setBounds(x, 34, 140, 44);
    x += 146;
  }
  botonGuardar.setBusyText("Guardando...");
  botonImprimir.setHint("Imprimir (F11)");
  comboEstado.setBusyText("Reconfigurando documento...");

  // Each header field has its label 20 high with its 28-high box right below.
  const int header = 88;
  x = 8;
  // Widths 90, 140, 140, 160 and 140 plus 8 between them put the fields at x = 8, 106, 254, 402
  // and 570, ending at 710.
  for (auto [label, box, width] :
       {std::tuple<ui::Label*, ui::Widget*, int>{&labelNumeroTitulo, &labelNumero, 90},
        {&labelFecha, &dateFecha, 140}, {&labelEstado, &comboEstado, 140}, {&labelTipo, &comboTipo, 160},
        {&labelNumeroCruce, &editNumeroCruce, 140}}) {
    label->setBounds(x, header, width, 20);
    box->setBounds(x, header + 20, width, 28);
    x += width + 8;
  }
  labelNumero.setFontColor("#c00000");
  labelNumero.setBold(true);

  // In the line strip, the code box spans 8 to 208, the quantity 216 to 316, and the unlabelled
  // name 324 to 644.
  const int strip = 150;
  labelCodigo.setBounds(8, strip, 250, 20);
  editCodigo.setBounds(8, strip + 20, 200, 28);
  editCodigo.setUpperCase(true);
  labelCantidad.setBounds(216, strip, 100, 20);
  editCantidad.setBounds(216, strip + 20, 100, 28);
  editNombre.setBounds(324, strip + 20, 320, 28);
  x = 652;
  // Price, VAT and warehouse sit on a 128 step at x = 652, 780 and 908.
  for (auto [label, box] : {std::pair{&labelPrecio, &editPrecio}, {&labelIvaLinea, &editIva},
                            {&labelBodega, &editBodega}}) {
    label->setBounds(x, strip, 120, 20);
    box->setBounds(x, strip + 20, 120, 28);
    x += 128;
  }
  // These boxes are filled by the code lookup and are only shown, never typed into.
  for (ui::Edit* shown : {&editNombre, &editPrecio, &editIva, &editBodega}) shown->setReadOnly(true);

  botonEliminar.setBounds(8, strip + 56, 240, 30);
  // The grid spans y = 242 to 562, just above the totals row at 570.
  gDetalle.setBounds(8, strip + 92, 1164, 320);

  const int totals = strip + 420;
  labelSubTotal.setBounds(8, totals, 260, 26);
  labelIva.setBounds(276, totals, 260, 26);
  labelTotal.setBounds(544, totals, 320, 26);
  labelTotal.setFontColor("#c00000");
  labelTotal.setBold(true);
  labelItems.setBounds(880, totals, 200, 26);
  labelObservaciones.setBounds(8, totals + 32, 200, 20);
  // The memo ends at y = 678, inside the form's 700 height.
  memoObservaciones.setBounds(8, totals + 52, 1164, 56);
  // Matches the 255-character check made when the header is stored.
  memoObservaciones.setMaxLength(255);
}

void TFormularioDevolucionesForm::columnas() {
  constexpr const char* kMoneda = "$#,##0.00";
  // Id is the key and is hidden, yet pedirEliminar reads it to pick the line to delete.
  gDetalle.setKeyField("Id");
  gDetalle.setColumns({{.field = "Id", .title = "Id", .visible = false},
                       {.field = "Codigo", .title = "Código", .width = 130},
                       {.field = "Nombre", .title = "Nombre", .width = 320},
                       {.field = "Bodega", .title = "Bodega", .width = 130},
                       {.field = "PrecioConDescuento", .title = "Precio", .width = 120, .align = ui::Align::Right,
                        .format = kMoneda},
                       {.field = "Iva", .title = "Iva", .width = 80},
                       {.field = "Cantidad", .title = "Cantidad", .width = 100, .align = ui::Align::Right,
                        .format = "#,##0.00"},
                       {.field = "SubTotal", .title = "SubTotal", .width = 130, .align = ui::Align::Right,
                        .format = kMoneda}});
}
