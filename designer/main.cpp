// formwright: opens a report template and edits it in the designer.
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "designer/launcher_window.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName("formwright");
  QApplication::setOrganizationName("Velquor");
  // Qt's own dialogs and context menus speak Spanish like the rest of the tool.
  QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Colombia));
  QTranslator qtTexts;
  if (qtTexts.load(QLocale(), "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&qtTexts);
  TForm1 form;
  form.show();
  return QApplication::exec();
}
