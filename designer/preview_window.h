// designer/preview_window.h — the preview: asks the values of the template's variables,
// fills the template with the engine into a PDF and shows its pages one by one, with the
// engine's warnings below. Pages are drawn from the PDF by pdftoppm (poppler-utils).
#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>

#include "designer/template_document.h"

class QLabel;
class QPlainTextEdit;

namespace formwright {

// The whole preview from the designer's button; errors are shown to the operator.
void showPreview(QWidget* parent, const TemplateDocument& doc);

// The pages of `pdf` as PNG files in `folder`, in page order. Throws report::Error.
QStringList renderPages(const QString& pdf, const QString& folder);

class PreviewWindow : public QDialog {
  Q_OBJECT
public:
  PreviewWindow(QStringList pages, const QString& pdf, const QStringList& warnings, QWidget* parent = nullptr);

  void showPage(int index);
  int page() const { return page_; }
  QString position() const;  // "Página n de m"

private:
  void savePdf();

  QStringList pages_;
  QString pdf_;
  int page_ = 0;
  QLabel* image_;
  QLabel* position_;
};

}  // namespace formwright
