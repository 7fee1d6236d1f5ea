/*
 * Sets up a main-window form whose only content is a large bold label showing the application's
 * title.
 */
#include "ui/placeholder_form.h"

#include "ui/session.h"

namespace ui {

PlaceholderForm::PlaceholderForm(Session& session) : Form(session) {
  setMainWindow();
  kTitulo.setCaption(session.app().title);
  kTitulo.setFontSize(20);
  kTitulo.setBold(true);
  kTitulo.setFontColor("#1f3864");
  kTitulo.setBounds(24, 24, 480, 40);
}

}  // namespace ui
