// designer/ui_support.h — small pieces every formwright window uses: file names between Qt and
// std::filesystem, message boxes with their category and Spanish buttons, the text editor
// dialog for memo texts and SQL.
#pragma once
#include <filesystem>
#include <functional>

#include <QString>

class QWidget;

namespace formwright {

std::filesystem::path toPath(const QString& fileName);
QString fromPath(const std::filesystem::path& path);
QString fromUtf8(const std::string& text);

// "ERROR: " + text, one OK button.
void showError(QWidget* parent, const QString& text);
void showInfo(QWidget* parent, const QString& text);
// "CONFIRMACIÓN: " + text with Sí / No; true for Sí.
bool confirm(QWidget* parent, const QString& text);
enum class SaveAnswer { Save, Discard, Cancel };
SaveAnswer askSaveChanges(QWidget* parent, const QString& documentName);

// A multi-line editor for `text`; false when the operator cancels.
bool editText(QWidget* parent, const QString& title, QString& text, bool monospace = false);

// The file dialogs with their texts in Spanish: no filter, no default folder or extension.
QString askOpenFile(QWidget* parent);
QString askSaveFile(QWidget* parent, const QString& current);

// Runs `work` on another thread while a progress window shows `label`; rethrows its failure.
void runWithProgress(QWidget* parent, const QString& label, const std::function<void()>& work);

}  // namespace formwright
