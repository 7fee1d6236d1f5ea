// designer/launcher_window.h — TForm1, the program's only window: one button that asks for a
// template file, loads it into the report and opens the designer on it, modally.
//
// Load rule: the report is emptied first; an existing file is read and its name remembered;
// an empty or missing name leaves the empty report, without error. A cancelled dialog keeps
// the name chosen last, so a new click reloads that file from disk.
#pragma once
#include <functional>

#include <QString>
#include <QWidget>

#include "designer/template_document.h"

class QPushButton;

namespace formwright {

// The file-open dialog: no filter, no default folder, no default extension. It keeps the
// name chosen last when cancelled.
class FileOpenDialog {
public:
  std::function<QString(QWidget*)> ask;  // the dialog itself; empty on cancel (tests replace it)

  bool execute(QWidget* parent);
  const QString& fileName() const { return fileName_; }

private:
  QString fileName_;
};

}  // namespace formwright

class TForm1 : public QWidget {
  Q_OBJECT
public:
  explicit TForm1(QWidget* parent = nullptr);

  QPushButton* Button1;
  formwright::FileOpenDialog OpenDialog;
  formwright::TemplateDocument Reporte;
  // Opens the designer on the report and returns when it is closed (tests replace it).
  std::function<void(formwright::TemplateDocument&)> designReport;

  void Button1Click();
};
