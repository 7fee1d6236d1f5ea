// treasury/voucher_openers.h — how the menus open the cash vouchers of a code ("CE", "CI").
//
//   treasury::abrirComprobantes(session, "CI");   // the list
//   treasury::nuevoComprobante(session, "CE");    // the editor, creating one
#pragma once
#include <string>

#include "ui/session.h"

namespace treasury {

void abrirComprobantes(ui::Session& session, const std::string& codigo);
void nuevoComprobante(ui::Session& session, const std::string& codigo);

}  // namespace treasury
