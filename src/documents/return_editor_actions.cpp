// The return editor's actions on the whole return: state, save, leave, print and posting.
#include "common/date_box_text.h"
#include "common/guard.h"
#include "common/pending_option.h"
#include "common/permissions.h"
#include "common/session_context.h"
#include "documents/TFormularioDevolucionesForm.h"
#include "masterdata/TConsultaProductosForm.h"
#include "printing/print_procedure.h"

// The state is stored with its stock effect at once; a refusal puts the box back.
void TFormularioDevolucionesForm::comboEstadoChange() {
  if (!encabezado_ || comboEstado.text() == encabezado_->text("Estado")) return;
  documents::ReturnOutcome r =
      documents::changeReturnState(common::context(session()), key_, comboEstado.text(), apertura_.modo);
  if (!r) ui::error(*this, r.message);
  abrirEncabezado();
}

// Stores what changed of date and observations, with its audit row; `siempre` false stores
// nothing when nothing changed. Refusals are shown and the editor stays.
bool TFormularioDevolucionesForm::guardar(bool siempre) {
  if (!encabezado_) return false;
  const db::Row& h = *encabezado_;
  documents::ReturnHeaderChange cambio;
  if (dateFecha.text() != common::dateBoxText(h.text("Fecha"))) cambio.fecha = dateFecha.text();
  if (memoObservaciones.text() != h.text("Observaciones")) cambio.observaciones = memoObservaciones.text();
  if (!siempre && !cambio.fecha && !cambio.observaciones) return true;
  documents::ReturnOutcome r = documents::storeReturnHeader(common::context(session()), key_, cambio, apertura_.modo);
  abrirEncabezado();
  if (r) return true;
  ui::error(*this, r.message);
  return false;
}

// Leaving keeps what was typed in the header and stays when that is refused; a return left
// without lines gives its number back.
void TFormularioDevolucionesForm::botonSalirClick() {
  if (encabezado_) {
    if (!guardar(false)) return;
    documents::leaveReturn(common::context(session()), key_, apertura_.modo);
  }
  cerrar();
}

void TFormularioDevolucionesForm::cerrar() {
  if (auto& consulta = session().form<TConsultaProductosForm>(); consulta.visible()) consulta.close();
  timerActiva.setEnabled(false);
  encabezado_.reset();
  close();
  if (apertura_.alSalir) apertura_.alSalir();
}

void TFormularioDevolucionesForm::botonImprimirClick() {
  printing::imprimirDocumento(*this, [this]() -> std::optional<printing::Documento> {
    if (!guardar(true)) return std::nullopt;
    return printing::Documento{.empresa = key_.empresa,
                               .sucursal = key_.sucursal,
                               .codigo = "DV",
                               .nombre = "Devolución",
                               .numero = key_.numero,
                               .lineas = gDetalle.rowCount()};
  });
}

// Posting builds no entry yet.
void TFormularioDevolucionesForm::botonContabilizarClick() {
  if (!common::permitted(*this, perm::ContabilizarProcesos)) return;
  common::pendingOption(*this);
}
