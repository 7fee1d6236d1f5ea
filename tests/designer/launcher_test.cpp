// The launcher window TForm1 and its load rules.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "designer/collections.h"
#include "designer/designer_window.h"
#include "designer/launcher_window.h"
#include "designer/ui_support.h"
#include "report/fr3_reader.h"

using formwright::TemplateDocument;

namespace {

// FIXTURES_DIR comes from the build and is joined to the file name by string literal
// concatenation.
const QString kFixture = QStringLiteral(FIXTURES_DIR "/Plantilla de prueba.fr3");

// An unreadable file gives an empty array, so a byte-for-byte comparison against it fails.
QByteArray bytesOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What the designer was opened on, seen at the moment it opened.
struct Opened {
  // Copied when the designer is called, so later edits or reloads of the document cannot change
  // what the test sees.
  std::string fileName;
  report::Node root;
};

}  // namespace

class LauncherTest : public QObject {
  Q_OBJECT

private:
  QTemporaryDir folder_;
  // Remade before every test function by init(), so edits made inside the designer never touch the
  // fixture itself.
  QString copy_;

  // Clicks Button1 with the dialog answering `answer` ("" = cancel); returns what the designer got.
  static Opened click(TForm1& form, const QString& answer,
                      const std::function<void(TemplateDocument&)>& whileOpen = {}) {
    // Both hooks are replaced before the click, so no real file dialog and no modal designer
    // appear, and the click returns with opened already filled in.
    form.OpenDialog.ask = [answer](QWidget*) { return answer; };
    Opened opened;
    form.designReport = [&](TemplateDocument& report) {
      opened = {report.fileName().string(), report.root()};
      // Edits passed in run while the document is still "open", before the click returns.
      if (whileOpen) whileOpen(report);
    };
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    return opened;
  }

private slots:
  void init() {
    copy_ = folder_.filePath("Factura de Venta.fr3");
    // QFile::copy does not overwrite an existing file, so the copy left by the previous test is
    // removed first.
    QFile::remove(copy_);
    QVERIFY(QFile::copy(kFixture, copy_));
  }

  void windowIsTheFixedDialogWithOneButton() {
    TForm1 form;
    QCOMPARE(form.windowTitle(), QString("Formwright"));
    QCOMPARE(form.size(), QSize(263, 126));
    // Equal minimum and maximum sizes make the window impossible to resize.
    QCOMPARE(form.minimumSize(), form.maximumSize());
    QCOMPARE(form.Button1->text(), QString("Seleccionar reporte"));
    QCOMPARE(form.Button1->geometry(), QRect(56, 48, 153, 33));
  }

  void cancelOnFirstClickOpensAnEmptyReport() {
    TForm1 form;
    const Opened opened = click(form, "");
    QVERIFY(opened.fileName.empty());
    QCOMPARE(opened.root, formwright::newReport());
    // In a new report the page is the second child of the root.
    const report::Node& page = opened.root.children.at(1);
    QCOMPARE(opened.root.get("ScriptLanguage"), std::string("PascalScript"));
    QCOMPARE(page.get("PaperSize"), std::string("9"));
    QCOMPARE(page.get("Orientation"), std::string("poPortrait"));
    for (const char* margin : {"LeftMargin", "RightMargin", "TopMargin", "BottomMargin"})
      QCOMPARE(page.get(margin), std::string("10"));
    QCOMPARE(page.get("Font.Name"), std::string("Arial"));
    // -13 fits -round(10 × 96 / 72) = -round(13.33).
    QCOMPARE(page.get("Font.Height"), std::string("-13"));  // 10 pt
  }

  void chosenFileOpensWithItsPagesDatasetsAndVariables() {
    TForm1 form;
    const Opened opened = click(form, copy_);
    QCOMPARE(QString::fromStdString(opened.fileName), copy_);
    QCOMPARE(opened.root, report::loadTemplate(formwright::toPath(copy_)));
    std::vector<std::string> aliases, variables;
    for (const auto& d : formwright::datasets(opened.root)) aliases.push_back(d.alias);
    for (const auto& v : formwright::variables(opened.root)) variables.push_back(v.name);
    QCOMPARE(aliases, (std::vector<std::string>{"Maestro", "Detalle", "Consulta"}));
    // Names keep their file spelling, leading space included, in the order the file lists them.
    QCOMPARE(variables, (std::vector<std::string>{" Documento", "Empresa", "Numero", "Papel"}));
  }

  void closingWithoutSavingLeavesTheFileAndANewClickReloadsIt() {
    TForm1 form;
    const QByteArray before = bytesOf(copy_);
    const Opened first = click(form, copy_, [](TemplateDocument& report) {
      // The checkpoint makes the change an undoable edit that is never written to disk, which the
      // byte comparison then proves.
      report.checkpoint();
      report.findForEdit("Memo1")->set("Left", "300");  // edited, never saved
    });
    QCOMPARE(bytesOf(copy_), before);
    // Cancelling after an earlier choice reloads that file, so the unsaved Left of 300 is gone and
    // Memo1 reads "0" again.
    const Opened second = click(form, "");  // cancelled: the last choice is reloaded from disk
    QCOMPARE(QString::fromStdString(second.fileName), copy_);
    QCOMPARE(second.root, first.root);
    QCOMPARE(form.Reporte.find("Memo1")->get("Left"), std::string("0"));
  }

  void theDesignerOpensModallyAndTheWindowReturnsWhenItCloses() {
    TForm1 form;
    form.OpenDialog.ask = [this](QWidget*) { return copy_; };
    QString title;
    // A zero timer fires inside the event loop of the modal designer that the click opens, so it
    // finds the visible designer; closing it ends that loop and lets mouseClick return.
    QTimer::singleShot(0, [&] {
      for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* designer = qobject_cast<formwright::DesignerWindow*>(window); designer && designer->isVisible()) {
          title = designer->windowTitle();
          QVERIFY(designer->isModal());
          designer->close();
        }
    });
    QTest::mouseClick(form.Button1, Qt::LeftButton);  // returns once the designer is closed
    QCOMPARE(title, "Formwright - " + copy_);
  }

  void missingFileOpensAnEmptyReportWithoutError() {
    TForm1 form;
    const Opened opened = click(form, folder_.filePath("No existe.fr3"));
    QVERIFY(opened.fileName.empty());
    QCOMPARE(opened.root, formwright::newReport());
  }

  void unreadableFileIsReportedAndTheDesignerStaysClosed() {
    const QString broken = folder_.filePath("Dañado.fr3");
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The element is never closed, so the XML cannot be parsed.
    file.write("<TfrxReport Version=\"4.5\"><TfrxReportPage Name=\"Page1\"");
    file.close();
    TForm1 form;
    QString message;
    // The message box runs its own modal loop, where this timer fires, reads the text and closes
    // the box so the click can return.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      message = box->text();
      box->close();
    });
    bool opened = false;
    form.OpenDialog.ask = [&](QWidget*) { return broken; };
    form.designReport = [&](TemplateDocument&) { opened = true; };
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QVERIFY(!opened);
    QVERIFY2(message.startsWith("ERROR: No se pudo leer el reporte"), qPrintable(message));
    // The failed load leaves the launcher's document without a file name.
    QVERIFY(form.Reporte.fileName().empty());
  }
};

QTEST_MAIN(LauncherTest)
#include "launcher_test.moc"
