// A template built in the designer, filled by the server's engine: the preview path.
#include <QProcess>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include "designer/collections.h"
#include "designer/connection_settings.h"
#include "designer/data_tree.h"
#include "designer/designer_window.h"
#include "designer/property_panel.h"
#include "designer/preview_runner.h"
#include "designer/preview_window.h"
#include "designer/template_edits.h"
#include "designer/ui_support.h"
#include "report/fr3_reader.h"
#include "support/test_database.h"

using formwright::TemplateDocument;

namespace {

// Runs pdftotext with -layout and "-" so the page text comes back on standard output, keeping each
// printed line's words together on one text line; waitForFinished(-1) has no timeout, and if the
// tool cannot start the output is empty, so every text check after it fails.
QString pdfText(const QString& pdf) {
  QProcess pdftotext;
  pdftotext.start("pdftotext", {"-layout", pdf, "-"});
  pdftotext.waitForFinished(-1);
  return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

}  // namespace

class FillTest : public QObject {
  Q_OBJECT

private:
  // Shared by every test function in this class, so each test writes its files under distinct
  // names.
  QTemporaryDir folder_;

private slots:
  // Redirects QStandardPaths to test locations, so the connection that saveConnection writes below
  // lands in the test's own settings folder.
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
  void cleanupTestCase() { QFile::remove(formwright::settingsFile()); }

  // Goes end to end: a table in a real database, a query with a :Codigo parameter, a data band
  // bound to it, a field memo made by double-click, a saved .fr3, and a fill with Codigo = C-2
  // whose PDF must hold only the matching row.
  void bandAndMemoAddedInTheDesignerPrintTheFieldFromTheDatabase() {
    vq::test::CompanyDatabase company;
    company.connection().runScript(
        "CREATE TABLE formwright_clientes (Codigo VARCHAR(10), Nombre VARCHAR(80));"
        "INSERT INTO formwright_clientes VALUES ('C-1', 'Ferretería El Tornillo'), ('C-2', 'Panadería Sol');");

    TemplateDocument doc;  // a new report, as after a cancelled file dialog
    formwright::DesignerWindow window(doc);
    window.resize(1280, 900);
    window.show();
    // The variable is written before the query, and the check below shows the :Codigo parameter
    // getting the expression <Codigo> although no parameters were passed.
    formwright::writeVariables(doc, {{"Codigo", ""}});
    formwright::writeQuery(doc, "", {"qClientes", "Clientes",
                                     "SELECT Codigo, Nombre FROM formwright_clientes WHERE Codigo = :Codigo", {}, true});
    QCOMPARE(formwright::queryParameters(*doc.find("qClientes")).front().expression, std::string("<Codigo>"));

    window.select("Page1");
    const QString band = window.addBand("TfrxMasterData");
    // The inspector is given the screen alias, yet the band stores the query's component name in
    // DataSet.
    QVERIFY(window.inspector()->edit("Conjunto de datos", "Clientes"));
    QCOMPARE(doc.find(band.toStdString())->get("DataSet"), std::string("qClientes"));

    formwright::saveConnection(company.settings());  // ConexionZ, in the test's own settings folder
    QCOMPARE(formwright::loadConnection().database, company.name());
    const auto permissions = QFileInfo(formwright::settingsFile()).permissions();
    QVERIFY(!(permissions & (QFile::ReadGroup | QFile::ReadOther)));  // it holds a password
    // The connection must be saved first, since the field list is only expected to hold Nombre
    // once the tree has loaded the fields through it.
    emit window.dataTree()->fieldsRequested();  // the "Campos" button
    const auto hits = window.dataTree()->tree()->findItems("Nombre", Qt::MatchExactly | Qt::MatchRecursive);
    QCOMPARE(hits.size(), 1);
    // The band is selected before the double-click so the new memo is created inside it, as the
    // parent check confirms.
    window.select(band);
    emit window.dataTree()->tree()->itemDoubleClicked(hits.front(), 0);  // a new memo in the band
    const std::string memo = window.selected().toStdString();
    QCOMPARE(doc.parentOf(memo)->get("Name"), band.toStdString());
    QCOMPARE(doc.find(memo)->get("Text"), std::string("[Clientes.\"Nombre\"]"));
    QVERIFY(window.inspector()->edit("Ancho (mm)", "80"));

    // The answer has no extension and save() is expected to add ".fr3".
    window.askSaveName = [&](QWidget*, const QString&) { return folder_.filePath("Clientes"); };
    QVERIFY(window.save());
    const QString saved = folder_.filePath("Clientes.fr3");
    QVERIFY(QFile::exists(saved));

    const QString pdf = folder_.filePath("Clientes.pdf");
    // Filling from the saved file rather than from doc makes the written .fr3 the thing under
    // test.
    const report::PrintResult result = formwright::fillTemplate(
        report::loadTemplate(formwright::toPath(saved)), company.settings(), {{"Codigo", "C-2"}},
        formwright::toPath(pdf));
    QVERIFY2(result.ok, result.error.c_str());
    const QString text = pdfText(pdf);
    QVERIFY2(text.contains("Panadería Sol"), qPrintable(text));
    // With Codigo = C-2 the WHERE clause keeps only the second row, so text from the C-1 row must
    // be absent.
    QVERIFY(!text.contains("Tornillo"));
  }

  // Port 1 on the loopback address refuses the connection, so the fill must return an error and
  // leave no PDF behind.
  void unreachableDatabaseIsTheRunsErrorNotACrash() {
    TemplateDocument doc;
    formwright::writeQuery(doc, "", {"qClientes", "Clientes", "SELECT 1 AS Uno", {}, true});
    const std::string band = formwright::addBand(doc, "Page1", "TfrxMasterData", "");
    doc.findForEdit(band)->set("DataSetName", "Clientes");
    db::Settings nowhere;
    nowhere.host = "127.0.0.1";
    nowhere.port = 1;  // nothing listens there
    nowhere.user = "root";
    const QString pdf = folder_.filePath("Sin servidor.pdf");
    const report::PrintResult result = formwright::fillTemplate(doc.root(), nowhere, {}, formwright::toPath(pdf));
    QVERIFY(!result.ok);
    QVERIFY(!result.error.empty());
    QVERIFY(!QFile::exists(pdf));
  }

  void previewShowsTheFilledPagesOfATemplateWithoutQueries() {
    TemplateDocument doc;
    formwright::writeVariables(doc, {{"Empresa", ""}});
    const std::string band = formwright::addBand(doc, "Page1", "TfrxReportTitle", "");
    formwright::addObject(doc, band, "TfrxMemoView", 0, 0, "Empresa: [Empresa]");
    // The name Memo1 relies on the first memo of a fresh document being numbered 1.
    doc.findForEdit("Memo1")->set("Width", "400");
    const QString pdf = folder_.filePath("Titulo.pdf");
    const report::PrintResult result =
        formwright::fillTemplate(doc.root(), {}, {{"Empresa", "Panadería Sol"}}, formwright::toPath(pdf));
    QVERIFY2(result.ok, result.error.c_str());
    QVERIFY(pdfText(pdf).contains("Empresa: Panadería Sol"));

    QTemporaryDir images;
    // renderPages writes one image per PDF page into the temporary folder, so this one-band title
    // report gives exactly one.
    const QStringList pages = formwright::renderPages(pdf, images.path());
    QCOMPARE(pages.size(), 1);
    formwright::PreviewWindow preview(pages, pdf, {});
    QCOMPARE(preview.position(), QString("Página 1 de 1"));
  }

  void typedDatesBecomeDatesAndTheRestStaysText() {
    // Only day/month/year text becomes a date; an ISO date, month 13, trailing characters and
    // plain numbers all stay strings.
    QVERIFY(formwright::answerValue("09/03/2024") == report::Value(report::DateTime::fromDate(2024, 3, 9)));
    for (const char* text : {"12", "Carta", "2024-03-09", "31/13/2024", "9/3/24x"})
      QVERIFY2(formwright::answerValue(text) == report::Value(std::string(text)), text);
  }
};

QTEST_MAIN(FillTest)
#include "fill_test.moc"
