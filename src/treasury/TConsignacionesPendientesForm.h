// treasury/TConsignacionesPendientesForm.h — "Consignaciones pendientes": the deposits not yet
// verified, of every company and branch (bank_pending_form.h).
//
//   treasury::abrirConsignacionesPendientes(session, "Menu");
#pragma once
#include <string>

#include "treasury/bank_pending_form.h"

class TConsignacionesPendientesForm : public PendingInstrumentsForm {
 public:
  explicit TConsignacionesPendientesForm(ui::Session& session);
};

namespace treasury {
// From the menu the window always opens; from any other opener only when a deposit is
// pending and the user may see them.
void abrirConsignacionesPendientes(ui::Session& session, std::string opener);
}  // namespace treasury
