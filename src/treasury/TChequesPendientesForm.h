// treasury/TChequesPendientesForm.h — "Cheques pendientes": the cheques not yet cashed, of
// every company and branch (bank_pending_form.h).
//
//   treasury::abrirChequesPendientes(session, "Menu");
#pragma once
#include <string>

#include "treasury/bank_pending_form.h"

class TChequesPendientesForm : public PendingInstrumentsForm {
 public:
  explicit TChequesPendientesForm(ui::Session& session);
};

namespace treasury {
// From the menu the window always opens; from any other opener only when a cheque is pending
// and the user may see them.
void abrirChequesPendientes(ui::Session& session, std::string opener);
}  // namespace treasury
