/*
 * List screen for EP movements. Opening one passes its MovementOpening to the session's
 * TFormularioEntradasForm through abrir.
 */
#include "inventory/TListadoEntradasForm.h"

#include "inventory/TFormularioEntradasForm.h"

TListadoEntradasForm::TListadoEntradasForm(ui::Session& session)
    : MovementListScreen(session, "EP", [&session](inventory::MovementOpening apertura) {
        session.form<TFormularioEntradasForm>().abrir(std::move(apertura));
      }) {}
