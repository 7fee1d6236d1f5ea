/*
 * Wraps the Qt dialogs the designer windows use. The message helpers go through ask, which puts
 * the category before the text and returns the pressed button's position in the list it was given.
 * The file helpers go through runFileDialog with Spanish labels. runWithProgress shows a busy
 * window while the work runs on another thread. Each call blocks its caller until the operator
 * answers or the work ends.
 */
#include "designer/ui_support.h"

#include <QDialog>
#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace formwright {
namespace {

// The first button is the default, so the list must not be empty. If no listed button was clicked,
// indexOf returns -1, which confirm reads as No and askSaveChanges reads as Cancel.
int ask(QWidget* parent, QMessageBox::Icon icon, const QString& text,
        std::initializer_list<std::pair<QString, QMessageBox::ButtonRole>> buttons) {
  QMessageBox box(icon, "Formwright", text, QMessageBox::NoButton, parent);
  QList<QAbstractButton*> added;
  for (const auto& [label, role] : buttons) added.push_back(box.addButton(label, role));
  box.setDefaultButton(static_cast<QPushButton*>(added.front()));
  box.exec();
  return static_cast<int>(added.indexOf(box.clickedButton()));
}

// Qt's own dialog is forced so the Spanish labels set below apply. Opening accepts only an
// existing file. Cancel or an empty selection returns an empty QString.
QString runFileDialog(QWidget* parent, QFileDialog::AcceptMode mode, const QString& current) {
  QFileDialog dialog(parent, mode == QFileDialog::AcceptOpen ? "Abrir reporte" : "Guardar reporte como");
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(mode);
  dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  dialog.setLabelText(QFileDialog::LookIn, "Buscar en:");
  dialog.setLabelText(QFileDialog::FileName, "Nombre:");
  dialog.setLabelText(QFileDialog::FileType, "Tipo:");
  dialog.setLabelText(QFileDialog::Accept, mode == QFileDialog::AcceptOpen ? "Abrir" : "Guardar");
  dialog.setLabelText(QFileDialog::Reject, "Cancelar");
  if (!current.isEmpty()) dialog.selectFile(current);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

}  // namespace

std::filesystem::path toPath(const QString& fileName) {
  return std::filesystem::path(QFile::encodeName(fileName).toStdString());
}

QString fromPath(const std::filesystem::path& path) { return QFile::decodeName(path.string().c_str()); }

// The explicit length keeps any embedded NUL bytes instead of stopping at the first one.
QString fromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

void showError(QWidget* parent, const QString& text) {
  ask(parent, QMessageBox::Critical, "ERROR: " + text, {{"Aceptar", QMessageBox::AcceptRole}});
}

void showInfo(QWidget* parent, const QString& text) {
  ask(parent, QMessageBox::Information, "INFORMACIÓN: " + text, {{"Aceptar", QMessageBox::AcceptRole}});
}

bool confirm(QWidget* parent, const QString& text) {
  return ask(parent, QMessageBox::Question, "CONFIRMACIÓN: " + text,
             {{"Sí", QMessageBox::YesRole}, {"No", QMessageBox::NoRole}}) == 0;
}

SaveAnswer askSaveChanges(QWidget* parent, const QString& documentName) {
  const int answer = ask(parent, QMessageBox::Question,
                         "CONFIRMACIÓN: ¿Guardar los cambios de " + documentName + "?",
                         {{"Guardar", QMessageBox::AcceptRole},
                          {"No guardar", QMessageBox::DestructiveRole},
                          {"Cancelar", QMessageBox::RejectRole}});
  return answer == 0 ? SaveAnswer::Save : answer == 1 ? SaveAnswer::Discard : SaveAnswer::Cancel;
}

// `text` changes only when the operator accepts; on cancel it keeps its old value and false is
// returned.
bool editText(QWidget* parent, const QString& title, QString& text, bool monospace) {
  QDialog dialog(parent);
  dialog.setWindowTitle(title);
  dialog.resize(560, 360);
  auto* editor = new QPlainTextEdit(text, &dialog);
  if (monospace) editor->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  auto* buttons = new QDialogButtonBox(&dialog);
  buttons->addButton("Aceptar", QDialogButtonBox::AcceptRole);
  buttons->addButton("Cancelar", QDialogButtonBox::RejectRole);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(editor);
  layout->addWidget(buttons);
  if (dialog.exec() != QDialog::Accepted) return false;
  text = editor->toPlainText();
  return true;
}

void runWithProgress(QWidget* parent, const QString& label, const std::function<void()>& work) {
  std::exception_ptr failure;
  // An exception from `work` is caught on the worker thread and kept, then rethrown on the
  // caller's thread once the thread has ended.
  std::unique_ptr<QThread> thread(QThread::create([&] {
    try {
      work();
    } catch (...) {
      failure = std::current_exception();
    }
  }));
  // The range 0..0 shows a busy bar. With no cancel button and a zero minimum duration, the window
  // appears at once and cannot stop the work.
  QProgressDialog progress(label, QString(), 0, 0, parent);
  progress.setWindowTitle("Formwright");
  progress.setCancelButton(nullptr);
  progress.setWindowModality(Qt::ApplicationModal);
  progress.setMinimumDuration(0);
  QEventLoop loop;
  // Connected before start so that a very short job cannot finish before the loop is listening.
  QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
  thread->start();
  progress.show();
  loop.exec();
  // wait makes sure the thread has fully ended before `failure` is read and the thread object is
  // destroyed; `work` itself runs off the GUI thread.
  thread->wait();
  if (failure) std::rethrow_exception(failure);
}

QString askOpenFile(QWidget* parent) { return runFileDialog(parent, QFileDialog::AcceptOpen, {}); }

QString askSaveFile(QWidget* parent, const QString& current) {
  return runFileDialog(parent, QFileDialog::AcceptSave, current);
}

}  // namespace formwright
