/*
 * Implements the launcher's file dialog and its form. A click asks for a template, loads the
 * chosen file into `Reporte`, and then hands the report to `designReport`.
 */
#include "designer/launcher_window.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

#include "designer/designer_window.h"
#include "designer/ui_support.h"

namespace formwright {

bool FileOpenDialog::execute(QWidget* parent) {
  // The `ask` hook, when set, replaces the real dialog. An empty answer counts as cancel and
  // leaves the stored name unchanged.
  const QString chosen = ask ? ask(parent) : askOpenFile(parent);
  if (chosen.isEmpty()) return false;
  fileName_ = chosen;
  return true;
}

}  // namespace formwright

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
  setObjectName("TForm1");
  setWindowTitle("Formwright");
  setFont(QFont("Tahoma", 8));
  setFixedSize(263, 126);
  Button1 = new QPushButton("Seleccionar reporte", this);
  Button1->setObjectName("Button1");
  Button1->setGeometry(56, 48, 153, 33);
  connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  // The default designer is a stack object parented to the form. `execModal` blocks until the
  // window closes, so the designer is destroyed when this lambda returns.
  designReport = [this](formwright::TemplateDocument& report) {
    formwright::DesignerWindow designer(report, this);
    designer.execModal();
  };
  // Centres the form on the primary screen's available area. With no screen, the form keeps its
  // default position.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

void TForm1::Button1Click() {
  OpenDialog.execute(this);  // its answer does not matter: the name chosen last is loaded
  try {
    Reporte.loadFromFile(formwright::toPath(OpenDialog.fileName()));
  } catch (const std::exception& e) {
    formwright::showError(this, "No se pudo leer el reporte " + OpenDialog.fileName() + ": " + e.what());
    return;
  }
  designReport(Reporte);
}
