// Where the movement editor's controls go, and which of them each kind shows.
#include "inventory/movement_screen_editor.h"
#include "inventory/movement_screen_lines.h"

namespace inventory {

// Places every control at fixed coordinates in a 1180x700 form. Each row runs left to right, with
// x advancing by the width plus a gap. Example: in the header, Número starts at 8, Sucursal at
// 8+90+8=106, and Fecha at 106+180+8=294.
void MovementEditorScreen::layout() {
  const bool traslado = clase_.forma == LineShape::Traslado;
  const bool conteo = clase_.forma == LineShape::Conteo;
  setBounds(-1, -1, 1180, 700);
  labelTitulo.setBounds(8, 6, 600, 24);
  labelTitulo.setBold(true);
  int x = 8;
  for (ui::Button* b : {&botonProductos, &botonGuardar, &botonOpciones, &botonImprimir, &botonSalir}) {
    // Five buttons 140 wide, 146 apart: x = 8, 154, 300, 446 and 592.
    b->setBounds(x, 34, 140, 44);
    x += 146;
  }
  botonGuardar.setBusyText("Guardando...");
  botonImprimir.setHint("Imprimir (F11)");

  const int header = 88;
  x = 8;
  for (auto [label, box, width] :
       {std::tuple<ui::Label*, ui::Widget*, int>{&labelNumeroTitulo, &labelNumero, 90},
        {&labelSucursalTitulo, &labelSucursal, 180}, {&labelFecha, &dateFecha, 140},
        {&labelConcepto, &comboConcepto, 200}, {&labelEstado, &comboEstado, 140},
        {&labelBodega, &comboBodega, 170}, {&labelDestino, &comboDestino, 170}}) {
    label->setBounds(x, header, width, 20);
    box->setBounds(x, header + 20, width, 28);
    x += width + 8;
  }
  labelNumero.setFontColor("#c00000");
  labelNumero.setBold(true);
  labelBodega.setCaption(traslado ? "Origen:" : "Bodega:");
  // The destination box keeps its slot even when hidden, so the other header boxes sit at the same
  // places for every kind.
  labelDestino.setVisible(traslado);
  comboDestino.setVisible(traslado);

  const int strip = 150;
  labelCodigo.setBounds(8, strip, 250, 20);
  editCodigo.setBounds(8, strip + 20, 200, 28);
  editCodigo.setUpperCase(true);
  x = 216;
  labelSistema.setVisible(conteo);
  editSistema.setVisible(conteo);
  // The Sistema box takes a slot only for adjustments. Otherwise Cantidad moves left to x = 216
  // and everything after it shifts by 108.
  if (conteo) {
    labelSistema.setBounds(x, strip, 100, 20);
    editSistema.setBounds(x, strip + 20, 100, 28);
    x += 108;
  }
  labelCantidad.setCaption(conteo ? "Físico:" : "Cantidad:");
  labelCantidad.setBounds(x, strip, 100, 20);
  editCantidad.setBounds(x, strip + 20, 100, 28);
  x += 108;
  editNombre.setBounds(x, strip + 20, 280, 28);
  x += 288;
  for (auto [label, box] : {std::pair{&labelCosto, &editCosto}, {&labelIvaLinea, &editIva},
                            {&labelBodegaActual, &editBodegaActual}, {&labelDestinoActual, &editDestinoActual}}) {
    label->setBounds(x, strip, 110, 20);
    box->setBounds(x, strip + 20, 110, 28);
    x += 116;
  }
  labelBodegaActual.setCaption(traslado ? "Origen:" : "Bodega actual:");
  labelDestinoActual.setVisible(traslado);
  editDestinoActual.setVisible(traslado);
  // Only the code and quantity are typed. The other strip boxes are filled by the lookup or copied
  // from the combos.
  for (ui::Edit* shown : {&editSistema, &editNombre, &editCosto, &editIva, &editBodegaActual, &editDestinoActual})
    shown->setReadOnly(true);

  botonEliminar.setBounds(8, strip + 56, 240, 30);
  gDetalle.setBounds(8, strip + 92, 1164, 320);

  // The grid starts at 150+92 = 242 and is 320 tall, so it ends at 562. The totals row at 570 sits
  // just below it.
  const int totals = strip + 420;
  labelSubTotal.setBounds(8, totals, 260, 26);
  labelIva.setBounds(276, totals, 260, 26);
  labelTotal.setBounds(544, totals, 320, 26);
  labelTotal.setFontColor("#c00000");
  labelTotal.setBold(true);
  labelItems.setBounds(880, totals, 200, 26);
  labelObservaciones.setBounds(8, totals + 32, 200, 20);
  memoObservaciones.setBounds(8, totals + 52, 1164, 56);
  memoObservaciones.setMaxLength(255);
}

void MovementEditorScreen::columnas() {
  // Id is the key field, and lineColumns gives it a hidden first column.
  gDetalle.setKeyField("Id");
  gDetalle.setColumns(lineColumns(clase_.forma));
}

}  // namespace inventory
