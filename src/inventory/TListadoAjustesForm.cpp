/*
 * List screen for AJ movements. Opening one passes its MovementOpening to the session's
 * TFormularioAjustesForm through abrir.
 */
#include "inventory/TListadoAjustesForm.h"

#include "inventory/TFormularioAjustesForm.h"

TListadoAjustesForm::TListadoAjustesForm(ui::Session& session)
    : MovementListScreen(session, "AJ", [&session](inventory::MovementOpening apertura) {
        session.form<TFormularioAjustesForm>().abrir(std::move(apertura));
      }) {}
