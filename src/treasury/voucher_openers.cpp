/*
 * Menu entry points for the cash vouchers of a code: one opens the list window, the other opens
 * the editor in "Creando".
 */
#include "treasury/voucher_openers.h"

#include "treasury/TFormularioComprobantesForm.h"
#include "treasury/TListadoComprobantesForm.h"

namespace treasury {

void abrirComprobantes(ui::Session& session, const std::string& codigo) {
  session.form<TListadoComprobantesForm>().abrir(codigo);
}

void nuevoComprobante(ui::Session& session, const std::string& codigo) {
  session.form<TFormularioComprobantesForm>().abrir({.modo = documents::Modo::Creando, .codigo = codigo});
}

}  // namespace treasury
