// The return editor's crossed document and line strip: the type and number boxes, the code
// box, the quantity that adds a line, the product consult and line deletion.
#include "common/session_context.h"
#include "common/text_case.h"
#include "documents/TFormularioDevolucionesForm.h"
#include "masterdata/TConsultaProductosForm.h"
#include "ui/cell.h"

using documents::CrossingTrigger;
using documents::ReturnRefusal;

void TFormularioDevolucionesForm::comboTipoChange() { elegirCruce(CrossingTrigger::Tipo); }

void TFormularioDevolucionesForm::editNumeroCruceExit() { elegirCruce(CrossingTrigger::Numero); }

void TFormularioDevolucionesForm::elegirCruce(CrossingTrigger trigger) {
  if (!encabezado_) return;
  const std::string tipo = comboTipo.text();
  const std::string numero = common::trimmed(editNumeroCruce.text());
  // The stored number as text; it is "0" when none is chosen.
  const std::string guardado = std::to_string(encabezado_->integer("NumeroDocumentoCruce"));
  // Leaving the number box as it was stored checks nothing again.
  if (trigger == CrossingTrigger::Numero && numero == guardado && tipo == encabezado_->text("TipoDocumentoCruce"))
    return;
  documents::CrossingCheck r =
      documents::chooseCrossing(common::context(session()), key_, tipo, numero, trigger, apertura_.modo);
  // The header is reloaded whatever the result, so the boxes show what was stored, such as a type
  // kept although its number was refused.
  abrirEncabezado();
  if (!r.outcome) {
    ui::error(*this, r.outcome.message);
    // The boxes keep what was typed, unless the number belongs to another return.
    if (r.outcome.refusal == ReturnRefusal::Numero || r.outcome.refusal == ReturnRefusal::Tipo) {
      comboTipo.setText(tipo);
      if (!r.numeroVaciado) editNumeroCruce.setText(numero);
    }
    return enfocar(r.outcome.refusal);
  }
  // A new crossing leaves any half-entered line meaningless, so the strip is cleared.
  limpiarEntrada();
}

void TFormularioDevolucionesForm::enfocar(ReturnRefusal refusal) {
  switch (refusal) {
    case ReturnRefusal::Tipo: return comboTipo.focus();
    case ReturnRefusal::Numero: return editNumeroCruce.focus();
    case ReturnRefusal::Codigo: return editCodigo.focus();
    case ReturnRefusal::Cantidad: return editCantidad.focus();
    // Any other refusal clears the strip and leaves focus on the code box.
    default: return limpiarEntrada();
  }
}

void TFormularioDevolucionesForm::editCodigoExit() {
  const std::string codigo = common::trimmed(editCodigo.text());
  if (codigo.empty() || !encabezado_) return;
  // Cleared before the lookup, so a failed lookup keeps the quantity box from adding a line.
  encontrado_ = false;
  documents::CrossedLine found = documents::lookupCrossedLine(common::context(session()), key_, codigo);
  if (!found.outcome) {
    ui::error(*this, found.outcome.message);
    return enfocar(found.outcome.refusal);
  }
  const db::Row& l = *found.linea;
  editNombre.setText(l.text("Nombre"));
  editPrecio.setText(ui::formatCell(l.number("PrecioConDescuento"), "$#,##0.00"));
  editIva.setText(l.text("Iva"));
  editBodega.setText(l.text("Bodega"));
  encontrado_ = true;
  editCantidad.focus();
}

void TFormularioDevolucionesForm::editCantidadExit() {
  // A line is added only after a successful code lookup and only when a quantity was typed.
  if (!encabezado_ || !encontrado_ || common::trimmed(editCantidad.text()).empty()) return;
  documents::ReturnOutcome r = documents::addReturnLine(
      common::context(session()), key_, {.codigo = editCodigo.text(), .cantidad = editCantidad.text()});
  if (!r) {
    ui::error(*this, r.message);
    return enfocar(r.refusal);
  }
  // The grid and the header's totals are refreshed before the strip is cleared.
  mostrarLineas();
  abrirEncabezado();
  limpiarEntrada();
}

void TFormularioDevolucionesForm::limpiarEntrada() {
  for (ui::Edit* box : {&editCodigo, &editCantidad, &editNombre, &editPrecio, &editIva, &editBodega}) box->clear();
  encontrado_ = false;
  // Focus moves only when the code box is enabled.
  if (editCodigo.enabled()) editCodigo.focus();
}

// Purchases are returned at cost, sales at their price.
void TFormularioDevolucionesForm::botonProductosClick() {
  const std::string tipo = comboTipo.text();
  // Any type other than RC or FC, including an empty one, uses the sale price.
  const auto precio = tipo == "RC" || tipo == "FC" ? TConsultaProductosForm::Precio::Costo
                                                   : TConsultaProductosForm::Precio::Venta;
  session().form<TConsultaProductosForm>().abrir("Devoluciones", precio,
                                                 [this](const std::string& plu, const std::string&) {
                                                   editCodigo.setText(plu);
                                                   editCodigo.focus();
                                                   editCodigoExit();
                                                 });
}

// The button, the Delete key and the grid's "." key all ask first.
void TFormularioDevolucionesForm::pedirEliminar() {
  // A negative row means no row is selected.
  if (!encabezado_ || gDetalle.row() < 0) return;
  // The hidden Id column holds a 64-bit integer; std::get throws if the cell holds any other type.
  auto id = std::get<std::int64_t>(gDetalle.value("Id"));
  // The id is captured by value, so deletion uses the line shown in the question even if the
  // selection changes.
  ui::confirm(*this, "Desea eliminar el producto " + gDetalle.text("Nombre") + "?", [this, id] { eliminarLinea(id); });
}

void TFormularioDevolucionesForm::eliminarLinea(std::int64_t id) {
  documents::ReturnOutcome r = documents::deleteReturnLine(common::context(session()), key_, id);
  if (!r) ui::error(*this, r.message);
  // The grid and header are refreshed even after a refusal.
  mostrarLineas();
  abrirEncabezado();
}
