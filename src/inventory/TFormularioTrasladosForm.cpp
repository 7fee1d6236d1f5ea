/*
 * Editor screen for TR movements, built entirely from MovementEditorScreen.
 */
#include "inventory/TFormularioTrasladosForm.h"

TFormularioTrasladosForm::TFormularioTrasladosForm(ui::Session& session) : MovementEditorScreen(session, "TR") {}
