// ui/message.h — message boxes. They queue in the browser in the order shown; the handler
// goes on after showing one. A question's answer runs its callback as a new event.
//
//   ui::error(*this, "Contraseña inválida.");            // "ERROR: Contraseña inválida."
//   ui::confirm(*this, "Desea cerrar su sesión?", [this] { cerrarSesion(); });
//   ui::message(*this, "EXITO: Datos guardados.");    // text exactly as given
//
// A question whose form is destroyed before the answer is dropped with it.
#pragma once
#include <string>

#include "ui/form.h"

namespace ui {

void message(Form& form, std::string text);
void info(Form& form, std::string text);   // "INFORMACIÓN: " + text
void error(Form& form, std::string text);  // "ERROR: " + text
// Yes/No question, text exactly as given.
void question(Form& form, std::string text, Handler onYes, Handler onNo = {});
// Yes/No question: "CONFIRMACIÓN: " + text.
void confirm(Form& form, std::string text, Handler onYes, Handler onNo = {});

}  // namespace ui
