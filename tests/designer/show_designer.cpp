// Shows formwright's windows without the launcher's file dialog, so screenshots can be taken
// under Xvfb:
//   formwright_show_designer "Factura de Venta.fr3" [component]   the designer on a template
//   formwright_show_designer "filled.pdf"                          the preview window on a PDF
#include <QApplication>
#include <QScreen>
#include <QTemporaryDir>

#include "designer/designer_window.h"
#include "designer/preview_window.h"
#include "designer/ui_support.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const QString file = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();  // Xvfb has no window manager
  if (file.endsWith(".pdf")) {
    QTemporaryDir images;
    formwright::PreviewWindow preview(formwright::renderPages(file, images.path()), file, {"Ejemplo de advertencia"});
    preview.setGeometry(screen.adjusted(200, 0, -200, 0));
    return preview.exec();
  }
  formwright::TemplateDocument report;
  if (!file.isEmpty()) report.loadFromFile(formwright::toPath(file));
  formwright::DesignerWindow designer(report);
  designer.setGeometry(screen);
  designer.show();
  if (argc > 2) designer.select(QString::fromLocal8Bit(argv[2]));
  return QApplication::exec();
}
