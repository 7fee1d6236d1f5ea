/*
 * Modal editor for the documents of one movement kind, fixed when the screen is built. The
 * constructor binds every button, key and box event. abrir stores the opening and starts
 * timerActiva, so the database work in timerActivaTimer runs after the form is shown.
 * timerActivaTimer loads the combo lists, then creates the document or reopens an existing one,
 * and shows its header and lines. abrirEncabezado re-reads the header and its totals and returns
 * false when the document is gone. mostrarEncabezado fills the user-edited boxes only on opening.
 * mostrarLineas refreshes the grid and presets the warehouse combos from the first line.
 */
#include "inventory/movement_screen_editor.h"

#include <algorithm>

#include "common/date_box_text.h"
#include "common/guard.h"
#include "common/session_context.h"
#include "inventory/movement_screen_lines.h"
#include "inventory/movement_screen_text.h"
#include "printing/TFormatoImpresionForm.h"

namespace inventory {

MovementEditorScreen::MovementEditorScreen(ui::Session& session, std::string_view codigo)
    : ui::Form(session), clase_(movementKind(codigo)), pantalla_(movementScreen(codigo)) {
  setModal(true);
  layout();
  columnas();
  timerActiva.onTimer([this] { timerActivaTimer(); });
  editCodigo.onExit([this] { editCodigoExit(); });
  editCantidad.onExit([this] { editCantidadExit(); });
  comboBodega.onChange([this] { mostrarBodegas(); });
  comboDestino.onChange([this] { mostrarBodegas(); });
  comboEstado.onChange([this] { comboEstadoChange(); });
  botonProductos.onClick([this] { botonProductosClick(); });
  botonEliminar.onClick([this] { pedirEliminar(); });
  // The grid's "." key asks as the button does: a line is never dropped without its reversal.
  gDetalle.onKey(ui::Key::Period, [this] { pedirEliminar(); });
  botonGuardar.onClick([this] { guardar(true); });
  botonOpciones.onClick([this] { this->session().form<TFormatoImpresionForm>().show(); });
  botonImprimir.onClick([this] { botonImprimirClick(); });
  botonSalir.onClick([this] { botonSalirClick(); });
  onKey(ui::Key::F3, [this] { botonProductosClick(); });
  onKey(ui::Key::F6, [this] { guardar(true); });
  onKey(ui::Key::F7, [this] { botonImprimirClick(); });
  onKey(ui::Key::Esc, [this] { botonSalirClick(); });
  onKey(ui::Key::Delete, [this] { pedirEliminar(); });
  onKey(ui::Key::Insert, [this] { editCodigo.focus(); });
  // Returning false keeps the window open whatever the user does. Closing always goes through
  // botonSalirClick's exit path.
  onCloseQuery([this] {
    botonSalirClick();
    return false;
  });
}

void MovementEditorScreen::abrir(MovementOpening apertura) {
  // Editing without permission returns before any screen state changes or the form is shown.
  if (apertura.modo == Modo::Editando && !common::permitted(*this, pantalla_.permisoEditar)) return;
  apertura_ = std::move(apertura);
  key_ = apertura_.key;
  // The document code is forced to this screen's kind, whatever the opening carried.
  key_.codigo = std::string(clase_.codigo);
  // The form is reused across openings, so the previous document's header and grid are dropped
  // here.
  encabezado_.reset();
  gDetalle.setSource(nullptr);
  setCaption(apertura_.titulo);
  labelTitulo.setCaption(apertura_.titulo);
  show();
  timerActiva.setEnabled(true);
}

void MovementEditorScreen::timerActivaTimer() {
  // The timer is one-shot; it is disabled first so the load does not run again.
  timerActiva.setEnabled(false);
  auto& ctx = common::context(session());
  cargarListas();
  if (apertura_.modo == Modo::Creando) {
    // Creating replaces key_ with the new document's key. A reopened key that has no header falls
    // through to abrirEncabezado, which fails and closes the screen with a message.
    key_ = createMovement(ctx, clase_.codigo);
  } else if (movementHeader(ctx, key_)) {
    reopenMovement(ctx, key_);
  }
  if (!abrirEncabezado()) {
    ui::error(*this, "El documento " + movementMark(key_) + " ya no existe.");
    return cerrar();
  }
  mostrarEncabezado();
  mostrarLineas();
  limpiarEntrada();
}

void MovementEditorScreen::cargarListas() {
  auto& ctx = common::context(session());
  comboConcepto.setItems(withSeleccione(movementConcepts(ctx, clase_.codigo)));
  comboConcepto.setItemIndex(0);
  comboEstado.setItems(std::vector<std::string>{"Registrada", "Anulada"});
  comboEstado.setItemIndex(0);
  auto bodegas = withSeleccione(movementWarehouses(ctx));
  comboBodega.setItems(bodegas);
  comboBodega.setItemIndex(0);
  // comboBodega received a copy, so the same list can be moved into the destination combo.
  comboDestino.setItems(std::move(bodegas));
  comboDestino.setItemIndex(0);
  mostrarBodegas();
}

// Re-read after every change: the totals routine rewrote the header.
bool MovementEditorScreen::abrirEncabezado() {
  encabezado_ = movementHeader(common::context(session()), key_);
  if (!encabezado_) return false;
  const db::Row& h = *encabezado_;
  labelNumero.setCaption(std::to_string(key_.numero));
  labelSucursal.setCaption(key_.sucursal);
  comboEstado.setText(h.text("Estado"));
  labelSubTotal.setCaption("Subtotal: " + money(h.number("SubTotal")));
  labelIva.setCaption("IVA: " + money(h.number("Iva")));
  labelTotal.setCaption("Total: " + money(h.number("Total")));
  return true;
}

// The boxes the user edits until the next save; shown when the document opens.
void MovementEditorScreen::mostrarEncabezado() {
  const db::Row& h = *encabezado_;
  std::string concepto = h.text("Concepto");
  // A concept hidden since it was chosen still shows on its documents.
  const auto& items = comboConcepto.items();
  // The stored concept is added to the list when it is missing, so setText can select it.
  if (!concepto.empty() && std::find(items.begin(), items.end(), concepto) == items.end())
    comboConcepto.addItem(concepto);
  comboConcepto.setText(concepto);
  // setText with a text not in the list, such as an empty concept, leaves the index at −1, and
  // this resets it to the first entry.
  if (comboConcepto.itemIndex() < 0) comboConcepto.setItemIndex(0);
  dateFecha.setText(common::dateBoxText(h.text("Fecha")));
  memoObservaciones.setText(h.text("Observaciones"));
}

void MovementEditorScreen::mostrarLineas() {
  std::vector<db::Row> lineas = movementLines(common::context(session()), key_);
  if (!lineas.empty()) {
    const db::Row& primera = lineas.front();
    bool traslado = clase_.forma == LineShape::Traslado;
    std::string origen = primera.text(traslado ? "BodegaOrigen" : "Bodega");
    // The first line presets the combo only when the user has not moved it past its first entry.
    if (!origen.empty() && comboBodega.itemIndex() <= 0) comboBodega.setText(origen);
    if (comboBodega.itemIndex() < 0) comboBodega.setItemIndex(0);
    if (traslado && comboDestino.itemIndex() <= 0) {
      comboDestino.setText(primera.text("BodegaDestino"));
      if (comboDestino.itemIndex() < 0) comboDestino.setItemIndex(0);
    }
  }
  // Keep::Position keeps the grid's place across refreshes made after adding or deleting a line.
  gDetalle.setSource(lineTable(clase_.forma, lineas), ui::Keep::Position);
  labelItems.setCaption("Items: " + std::to_string(lineas.size()));
}

}  // namespace inventory
