/*
 * Editor screen for EP movements, built entirely from MovementEditorScreen.
 */
#include "inventory/TFormularioEntradasForm.h"

TFormularioEntradasForm::TFormularioEntradasForm(ui::Session& session) : MovementEditorScreen(session, "EP") {}
