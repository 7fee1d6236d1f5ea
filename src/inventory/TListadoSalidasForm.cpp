/*
 * List screen for SP movements. Opening one passes its MovementOpening to the session's
 * TFormularioSalidasForm through abrir.
 */
#include "inventory/TListadoSalidasForm.h"

#include "inventory/TFormularioSalidasForm.h"

TListadoSalidasForm::TListadoSalidasForm(ui::Session& session)
    : MovementListScreen(session, "SP", [&session](inventory::MovementOpening apertura) {
        session.form<TFormularioSalidasForm>().abrir(std::move(apertura));
      }) {}
