/*
 * Editor screen for SP movements, built entirely from MovementEditorScreen.
 */
#include "inventory/TFormularioSalidasForm.h"

TFormularioSalidasForm::TFormularioSalidasForm(ui::Session& session) : MovementEditorScreen(session, "SP") {}
