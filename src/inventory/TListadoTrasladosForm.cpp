/*
 * List screen for TR movements. Opening one passes its MovementOpening to the session's
 * TFormularioTrasladosForm through abrir.
 */
#include "inventory/TListadoTrasladosForm.h"

#include "inventory/TFormularioTrasladosForm.h"

TListadoTrasladosForm::TListadoTrasladosForm(ui::Session& session)
    : MovementListScreen(session, "TR", [&session](inventory::MovementOpening apertura) {
        session.form<TFormularioTrasladosForm>().abrir(std::move(apertura));
      }) {}
