// The movement editor's actions on the whole document: state, save, leave and print.
#include "common/date_box_text.h"
#include "common/session_context.h"
#include "inventory/movement_screen_editor.h"
#include "inventory/movement_screen_text.h"
#include "masterdata/TConsultaProductosForm.h"
#include "printing/print_procedure.h"

namespace inventory {

// The state is stored with its stock effect at once; a refusal puts the box back.
void MovementEditorScreen::comboEstadoChange() {
  if (!encabezado_ || comboEstado.text() == encabezado_->text("Estado")) return;
  MovementOutcome r = changeMovementState(common::context(session()), key_, comboEstado.text(), apertura_.modo);
  if (!r) ui::error(*this, r.message);
  abrirEncabezado();
}

// Stores what changed of concept, date and observations, with its audit row; `siempre`
// false stores nothing when nothing changed. Unchanged fields are not sent, so a concept
// retired since it was chosen does not block the rest. Refusals are shown and the editor stays.
bool MovementEditorScreen::guardar(bool siempre) {
  if (!encabezado_) return false;
  const db::Row& h = *encabezado_;
  MovementHeaderChange cambio;
  auto cambiado = [](std::optional<std::string>& campo, std::string nuevo, const std::string& guardado) {
    if (nuevo != guardado) campo = std::move(nuevo);
  };
  cambiado(cambio.concepto, comboConcepto.text(), h.text("Concepto"));
  cambiado(cambio.fecha, common::isoDate(dateFecha.text()).value_or(dateFecha.text()), h.text("Fecha").substr(0, 10));
  cambiado(cambio.observaciones, memoObservaciones.text(), h.text("Observaciones"));
  if (!siempre && !cambio.concepto && !cambio.fecha && !cambio.observaciones) return true;
  MovementOutcome r = storeMovementHeader(common::context(session()), key_, cambio, apertura_.modo);
  abrirEncabezado();
  if (r) return true;
  ui::error(*this, r.message);
  return false;
}

// Leaving keeps what was typed in the header and stays when that is refused; a document left
// without lines gives its number back.
void MovementEditorScreen::botonSalirClick() {
  if (encabezado_) {
    if (!guardar(false)) return;
    leaveMovement(common::context(session()), key_, apertura_.modo);
  }
  cerrar();
}

void MovementEditorScreen::cerrar() {
  if (auto& consulta = session().form<TConsultaProductosForm>(); consulta.visible()) consulta.close();
  timerActiva.setEnabled(false);
  encabezado_.reset();
  close();
  if (apertura_.alSalir) apertura_.alSalir();
}

void MovementEditorScreen::botonImprimirClick() {
  printing::imprimirDocumento(*this, [this]() -> std::optional<printing::Documento> {
    if (!guardar(true)) return std::nullopt;
    return printing::Documento{.empresa = key_.empresa,
                               .sucursal = key_.sucursal,
                               .codigo = key_.codigo,
                               .nombre = std::string(clase_.titulo),
                               .numero = key_.numero,
                               .lineas = gDetalle.rowCount()};
  });
}

}  // namespace inventory
