/*
 * Editor screen for AJ movements, built entirely from MovementEditorScreen.
 */
#include "inventory/TFormularioAjustesForm.h"

TFormularioAjustesForm::TFormularioAjustesForm(ui::Session& session) : MovementEditorScreen(session, "AJ") {}
