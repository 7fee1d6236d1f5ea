// The voucher editor's actions on the whole voucher: save, print, payment breakdown, posting
// and leaving.
#include <limits>

#include "common/guard.h"
#include "common/pending_option.h"
#include "common/permissions.h"
#include "common/session_context.h"
#include "masterdata/third_parties.h"
#include "printing/print_procedure.h"
#include "treasury/TFormaPagoComprobantesForm.h"
#include "treasury/TFormularioComprobantesForm.h"

// Actions on the whole voucher from the editor. Each calls a treasury function that runs its own
// transaction, and then the header is re-read. Saving is refused without a concept. Printing saves
// first and prints nothing when the save fails. The payment breakdown window gets a callback that
// re-reads the header. Leaving hands the voucher to leaveVoucher before the window closes.
bool TFormularioComprobantesForm::guardar() {
  if (!encabezado_) return false;
  documents::Outcome r = treasury::saveVoucher(common::context(session()), ref_, apertura_.modo);
  // Re-read whatever the outcome, so the editor shows the stored row after a refusal too.
  leerEncabezado();
  if (r) return true;
  ui::error(*this, r.message);
  // "Seleccione" is the concept createVoucher gives a new voucher; focusing the combo points at
  // the cause of the refusal.
  if (comboConcepto.text() == "Seleccione") comboConcepto.focus();
  return false;
}

void TFormularioComprobantesForm::botonImprimirClick() {
  printing::imprimirDocumento(*this, [this]() -> std::optional<printing::Documento> {
    // Only what is stored gets printed: a failed save cancels the print.
    if (!guardar()) return std::nullopt;
    auto tercero = masterdata::thirdParty(common::context(session()), encabezado_->text("Tercero"));
    return printing::Documento{.empresa = ref_.empresa,
                               .sucursal = ref_.sucursal,
                               .codigo = ref_.documento,
                               .nombre = std::string(treasury::voucherType(ref_.documento).nombre),
                               .numero = ref_.numero,
                               .correo = tercero ? tercero->text("CorreoElectronico") : std::string(),
                               // No detail lines: "Automatico" leaves the page size to the template.
                               .lineas = std::numeric_limits<std::size_t>::max()};
  });
}

void TFormularioComprobantesForm::botonFormaPagoClick() {
  if (!encabezado_) return;
  session().form<TFormaPagoComprobantesForm>().abrir(ref_, apertura_.modo, [this] { leerEncabezado(); });
}

void TFormularioComprobantesForm::botonContabilizarClick() {
  if (!common::permitted(*this, perm::ContabilizarProcesos)) return;
  common::pendingOption(*this);
}

void TFormularioComprobantesForm::botonSalirClick() {
  // leaveVoucher puts a voucher below 1.00 that was never crossed back to "Iniciada".
  if (encabezado_) treasury::leaveVoucher(common::context(session()), ref_);
  encabezado_.reset();
  close();
  // The caller's callback runs only when the editor was not opened from the menu.
  if (apertura_.origen != "Menu" && apertura_.alSalir) apertura_.alSalir();
}
