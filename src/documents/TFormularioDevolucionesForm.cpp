/*
 * Opens and displays the return editor. The constructor wires buttons, keys and the close request
 * to their handlers. abrir checks the permission, stores the opening and shows the window. The
 * timer's first tick then fills the combos, creates or reopens the return, and reads its header
 * and lines. abrirEncabezado is meant to run again after each change, because the stored totals
 * get rewritten. mostrarEncabezado fills the user-edited boxes and is called here only while
 * opening. The required order is abrir, then the timer, abrirEncabezado, mostrarEncabezado,
 * mostrarLineas and limpiarEntrada.
 */
#include "documents/TFormularioDevolucionesForm.h"

#include "common/date_box_text.h"
#include "common/guard.h"
#include "common/permissions.h"
#include "common/session_context.h"
#include "printing/TFormatoImpresionForm.h"
#include "ui/cell.h"

namespace {

// Money mask passed to ui::formatCell for the subtotal, IVA and total labels.
constexpr const char* kMoneda = "$#,##0.00";

std::string money(double value) { return ui::formatCell(value, kMoneda); }

}  // namespace

TFormularioDevolucionesForm::TFormularioDevolucionesForm(ui::Session& session) : ui::Form(session) {
  setModal(true);
  layout();
  columnas();
  timerActiva.onTimer([this] { timerActivaTimer(); });
  comboTipo.onChange([this] { comboTipoChange(); });
  editNumeroCruce.onExit([this] { editNumeroCruceExit(); });
  editCodigo.onExit([this] { editCodigoExit(); });
  editCantidad.onExit([this] { editCantidadExit(); });
  comboEstado.onChange([this] { comboEstadoChange(); });
  botonProductos.onClick([this] { botonProductosClick(); });
  botonEliminar.onClick([this] { pedirEliminar(); });
  // The grid's "." key asks as the button does: a line never goes without its reversal.
  gDetalle.onKey(ui::Key::Period, [this] { pedirEliminar(); });
  botonGuardar.onClick([this] { guardar(true); });
  botonOpciones.onClick([this] { this->session().form<TFormatoImpresionForm>().show(); });
  botonImprimir.onClick([this] { botonImprimirClick(); });
  botonContabilizar.onClick([this] { botonContabilizarClick(); });
  botonSalir.onClick([this] { botonSalirClick(); });
  onKey(ui::Key::F3, [this] { botonProductosClick(); });
  onKey(ui::Key::F6, [this] { guardar(true); });
  onKey(ui::Key::F7, [this] { botonImprimirClick(); });
  onKey(ui::Key::Esc, [this] { botonSalirClick(); });
  onKey(ui::Key::Delete, [this] { pedirEliminar(); });
  onKey(ui::Key::Insert, [this] { editCodigo.focus(); });
  // A plain close is refused by returning false, so the window closes only through what
  // botonSalirClick does.
  onCloseQuery([this] {
    botonSalirClick();
    return false;
  });
}

void TFormularioDevolucionesForm::abrir(AperturaDevolucion apertura) {
  // Only an Editando opening is gated. When it is refused, apertura_ and key_ keep the previous
  // return and nothing is shown.
  if (apertura.modo == documents::Modo::Editando && !common::permitted(*this, perm::EditarDevoluciones)) return;
  apertura_ = std::move(apertura);
  key_ = apertura_.key;
  // The old header and grid are dropped so the previous return is not shown while the timer has
  // not yet run.
  encabezado_.reset();
  gDetalle.setSource(nullptr);
  setCaption(apertura_.titulo);
  labelTitulo.setCaption(apertura_.titulo);
  show();
  // Database work waits for the timer tick after show; the header sets the interval to 250 ms.
  timerActiva.setEnabled(true);
}

void TFormularioDevolucionesForm::timerActivaTimer() {
  // The timer is disabled first so the opening runs once per abrir.
  timerActiva.setEnabled(false);
  auto& ctx = common::context(session());
  // The combos are refilled on every opening. Index 0 ("Registrada", "Seleccione") stands until
  // abrirEncabezado sets their text from the header.
  comboEstado.setItems(std::vector<std::string>{"Registrada", "Anulada"});
  comboEstado.setItemIndex(0);
  comboTipo.setItems(std::vector<std::string>{"Seleccione", "RC", "FC", "RV", "FV"});
  comboTipo.setItemIndex(0);
  // Creando replaces key_ with the key of a newly created return; Editando reopens the key given
  // in the opening.
  if (apertura_.modo == documents::Modo::Creando) key_ = documents::createReturn(ctx);
  else documents::reopenReturn(ctx, key_);
  // When no header is found for the key, its number is shown in the error and the editor closes.
  if (!abrirEncabezado()) {
    ui::error(*this, "La devolución " + std::to_string(key_.numero) + " ya no existe.");
    return cerrar();
  }
  mostrarEncabezado();
  mostrarLineas();
  limpiarEntrada();
}

// Re-read after every change: the totals routine rewrote the header.
bool TFormularioDevolucionesForm::abrirEncabezado() {
  encabezado_ = documents::returnHeader(common::context(session()), key_);
  if (!encabezado_) return false;
  const db::Row& h = *encabezado_;
  labelNumero.setCaption(std::to_string(key_.numero));
  comboEstado.setText(h.text("Estado"));
  const std::string tipo = h.text("TipoDocumentoCruce");
  // Only a type accepted by isReturnCrossType shows in the combo. Any other value shows
  // "Seleccione" and leaves the code and quantity boxes disabled, so lines need a crossed type
  // first.
  const bool cruzado = documents::isReturnCrossType(tipo);
  comboTipo.setText(cruzado ? tipo : "Seleccione");
  const long long numero = h.integer("NumeroDocumentoCruce");
  // A crossed number of 0 or less shows as an empty box.
  editNumeroCruce.setText(numero > 0 ? std::to_string(numero) : std::string());
  editCodigo.setEnabled(cruzado);
  editCantidad.setEnabled(cruzado);
  labelSubTotal.setCaption("Subtotal: " + money(h.number("SubTotal")));
  labelIva.setCaption("IVA: " + money(h.number("Iva")));
  labelTotal.setCaption("Total: " + money(h.number("Total")));
  return true;
}

// The boxes the user edits until the next save; shown when the return opens.
void TFormularioDevolucionesForm::mostrarEncabezado() {
  const db::Row& h = *encabezado_;
  dateFecha.setText(common::dateBoxText(h.text("Fecha")));
  memoObservaciones.setText(h.text("Observaciones"));
}

void TFormularioDevolucionesForm::mostrarLineas() {
  std::vector<db::Row> lineas = documents::returnLines(common::context(session()), key_);
  std::vector<ui::Row> filas;
  filas.reserve(lineas.size());
  // Each row's values follow the column list given to the table below. SubTotal is computed here
  // as Cantidad × PrecioConDescuento, for example 3 × 1,500 = 4,500.
  for (const db::Row& l : lineas)
    filas.push_back({l.integer("Id"), l.text("Codigo"), l.text("Nombre"), l.text("Bodega"),
                     l.number("PrecioConDescuento"), l.text("Iva"), l.number("Cantidad"),
                     l.number("Cantidad") * l.number("PrecioConDescuento")});
  // Keep::Position lets the grid keep its place when the rows are replaced after a change.
  gDetalle.setSource(std::make_shared<ui::Table>(std::vector<std::string>{"Id", "Codigo", "Nombre", "Bodega",
                                                                          "PrecioConDescuento", "Iva", "Cantidad",
                                                                          "SubTotal"},
                                                 std::move(filas)),
                     ui::Keep::Position);
  // The item count is the number of lines read, not the sum of their quantities.
  labelItems.setCaption("Items: " + std::to_string(lineas.size()));
}
