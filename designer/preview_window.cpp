/*
 * Runs a preview of the edited template: a dialog collects variable values, the template is filled
 * into a PDF in a temporary folder, pdftoppm turns each page into a PNG, and PreviewWindow pages
 * through those images. Typed values are remembered in user settings keyed by variable name and
 * offered again next time. Engine failures, thrown errors and a missing pdftoppm are shown as
 * error messages instead of opening the window.
 */
#include "designer/preview_window.h"

#include <memory>

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include "designer/collections.h"
#include "designer/connection_settings.h"
#include "designer/preview_runner.h"
#include "designer/ui_support.h"
#include "report/error.h"

namespace formwright {
namespace {

using Answers = std::vector<std::pair<std::string, std::string>>;

// User-scope INI settings, opened inside the preview group so every key is a variable name.
std::unique_ptr<QSettings> remembered() {
  auto settings = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, "Velquor", "formwright");
  settings->beginGroup("VistaPrevia");
  return settings;
}

// The values of the template's variables, as the screen would answer them; false when cancelled.
bool askAnswers(QWidget* parent, const TemplateDocument& doc, Answers& answers) {
  QDialog dialog(parent);
  dialog.setWindowTitle("Vista previa: valores de las variables");
  dialog.resize(520, 420);
  auto* table = new QTableWidget(0, 2, &dialog);
  table->setHorizontalHeaderLabels({"Variable", "Valor"});
  table->horizontalHeader()->setStretchLastSection(true);
  table->verticalHeader()->hide();
  const auto settings = remembered();
  auto addRow = [&](const QString& name, bool fixed) {
    const int row = table->rowCount();
    table->insertRow(row);
    auto* nameItem = new QTableWidgetItem(name);
    if (fixed) nameItem->setFlags(Qt::ItemIsEnabled);
    table->setItem(row, 0, nameItem);
    // The value column starts with the value last saved for that name, or empty.
    table->setItem(row, 1, new QTableWidgetItem(settings->value(name).toString()));
  };
  for (const Variable& v : variables(doc.root()))
    if (!v.name.empty() && v.name.front() != ' ') addRow(fromUtf8(v.name), true);
  auto* hint = new QLabel("Deje vacío lo que la pantalla no responde. Las fechas se escriben dd/mm/aaaa.", &dialog);
  hint->setWordWrap(true);
  auto* add = new QPushButton("Agregar variable", &dialog);
  // Rows added here have an editable, empty name; rows still without a name when the dialog is
  // accepted are ignored.
  QObject::connect(add, &QPushButton::clicked, &dialog, [&] { addRow({}, false); });
  auto* buttons = new QDialogButtonBox(&dialog);
  buttons->addButton("Vista previa", QDialogButtonBox::AcceptRole);
  buttons->addButton("Cancelar", QDialogButtonBox::RejectRole);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(hint);
  layout->addWidget(table);
  layout->addWidget(add, 0, Qt::AlignLeft);
  layout->addWidget(buttons);
  if (dialog.exec() != QDialog::Accepted) return false;
  for (int row = 0; row < table->rowCount(); ++row) {
    // Names are trimmed before use; values are kept exactly as typed, empty ones included, and
    // saved so an emptied value is remembered as empty.
    const QString name = table->item(row, 0) ? table->item(row, 0)->text().trimmed() : QString();
    const QString value = table->item(row, 1) ? table->item(row, 1)->text() : QString();
    if (name.isEmpty()) continue;
    settings->setValue(name, value);
    answers.emplace_back(name.toStdString(), value.toStdString());
  }
  return true;
}

}  // namespace

QStringList renderPages(const QString& pdf, const QString& folder) {
  QProcess pdftoppm;
  // Renders every page at 96 dpi as PNG files named from the prefix "pagina" inside folder.
  pdftoppm.start("pdftoppm", {"-r", "96", "-png", pdf, QDir(folder).filePath("pagina")});
  if (!pdftoppm.waitForStarted())
    throw report::Error("no se encontró pdftoppm (paquete poppler-utils) para mostrar las páginas");
  // Waits with no timeout for the conversion to finish.
  pdftoppm.waitForFinished(-1);
  if (pdftoppm.exitStatus() != QProcess::NormalExit || pdftoppm.exitCode() != 0)
    throw report::Error("pdftoppm no pudo leer el PDF: " + pdftoppm.readAllStandardError().trimmed().toStdString());
  QStringList pages;
  // Collects the PNGs sorted by file name, which is the order the window shows them in.
  for (const QString& name : QDir(folder).entryList({"pagina-*.png"}, QDir::Files, QDir::Name))
    pages << QDir(folder).filePath(name);
  return pages;
}

void showPreview(QWidget* parent, const TemplateDocument& doc) {
  Answers answers;
  if (!askAnswers(parent, doc, answers)) return;
  // The temporary folder and everything in it are removed when this function returns, so the
  // window is run modally before that.
  QTemporaryDir folder;
  const QString pdf = folder.filePath("vista previa.pdf");
  const report::Node root = doc.root();
  const db::Settings connection = loadConnection();
  report::PrintResult result;
  QStringList pages;
  try {
    runWithProgress(parent, "Generando la vista previa…", [&] {
      // Any exception from filling or rendering reaches the catch below; a run the engine reports
      // as failed skips rendering and is shown from result.error.
      result = fillTemplate(root, connection, answers, toPath(pdf));
      if (result.ok) pages = renderPages(pdf, folder.path());
    });
  } catch (const std::exception& e) {
    showError(parent, "No se pudo generar la vista previa: " + fromUtf8(e.what()));
    return;
  }
  if (!result.ok) {
    showError(parent, "No se pudo generar la vista previa: " + fromUtf8(result.error));
    return;
  }
  QStringList warnings;
  for (const std::string& warning : result.warnings) warnings << fromUtf8(warning);
  PreviewWindow window(pages, pdf, warnings, parent);
  window.exec();
}

PreviewWindow::PreviewWindow(QStringList pages, const QString& pdf, const QStringList& warnings, QWidget* parent)
    : QDialog(parent), pages_(std::move(pages)), pdf_(pdf) {
  setObjectName("PreviewWindow");
  setWindowTitle("Vista previa");
  resize(900, 900);
  auto* previous = new QPushButton("Anterior", this);
  auto* next = new QPushButton("Siguiente", this);
  auto* save = new QPushButton("Guardar PDF…", this);
  auto* close = new QPushButton("Cerrar", this);
  position_ = new QLabel(this);
  connect(previous, &QPushButton::clicked, this, [this] { showPage(page_ - 1); });
  connect(next, &QPushButton::clicked, this, [this] { showPage(page_ + 1); });
  connect(save, &QPushButton::clicked, this, &PreviewWindow::savePdf);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  auto* bar = new QHBoxLayout;
  bar->addWidget(previous);
  bar->addWidget(next);
  bar->addWidget(position_);
  bar->addStretch();
  bar->addWidget(save);
  bar->addWidget(close);

  image_ = new QLabel(this);
  image_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  auto* scroll = new QScrollArea(this);
  scroll->setWidget(image_);
  scroll->setWidgetResizable(true);
  scroll->setBackgroundRole(QPalette::Dark);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(scroll, 1);
  if (!warnings.isEmpty()) {
    auto* log = new QPlainTextEdit(warnings.join("\n"), this);
    log->setReadOnly(true);
    log->setMaximumHeight(90);
    layout->addWidget(new QLabel("Advertencias del motor:", this));
    layout->addWidget(log);
  }
  showPage(0);
}

void PreviewWindow::showPage(int index) {
  if (pages_.isEmpty()) {
    position_->setText("El reporte no produjo páginas");
    return;
  }
  // Out-of-range indexes are clamped, so "Anterior" on the first page and "Siguiente" on the last
  // stay where they are.
  page_ = std::clamp(index, 0, static_cast<int>(pages_.size()) - 1);
  image_->setPixmap(QPixmap(pages_[page_]));
  position_->setText(position());
}

QString PreviewWindow::position() const {
  // Shows the page number counted from 1, and 0 of 0 when there are no pages.
  return QString("Página %1 de %2").arg(pages_.isEmpty() ? 0 : page_ + 1).arg(pages_.size());
}

void PreviewWindow::savePdf() {
  QString target = askSaveFile(this, "vista previa.pdf");
  if (target.isEmpty()) return;
  // QFile::copy does not overwrite an existing file, so the chosen target is removed first; the
  // copy reads the PDF from the temporary folder, which still exists while this window is open.
  QFile::remove(target);
  if (!QFile::copy(pdf_, target)) showError(this, "No se pudo guardar el PDF en " + target);
}

}  // namespace formwright
