// The designer window on a real template: edits through the page view, the inspector and the
// data tree, saved and read back; undo; queries.
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include "designer/collections.h"
#include "designer/data_tree.h"
#include "designer/designer_window.h"
#include "designer/property_panel.h"
#include "designer/page_view.h"
#include "designer/query_dialog.h"
#include "designer/template_edits.h"
#include "designer/ui_support.h"
#include "report/fr3_reader.h"
#include "report/prop_data.h"

using formwright::DesignerWindow;
using formwright::TemplateDocument;

namespace {

// The fixture is always available under FIXTURES_DIR; the invoice under SOURCE_DIR may be absent,
// and the first test then skips that row.
const QString kFixture = QStringLiteral(FIXTURES_DIR "/Plantilla de prueba.fr3");
const QString kInvoice = QStringLiteral(SOURCE_DIR "/reports/Originales/Factura de Venta.fr3");

// Where two trees first differ, to make a failed comparison readable.
std::string firstDifference(const report::Node& a, const report::Node& b, const std::string& path = "") {
  // Each path segment is class(Name), for example /TfrxReportPage(Page1)/TfrxMemoView(Memo4).
  const std::string here = path + "/" + a.className + "(" + a.get("Name") + ")";
  if (a.className != b.className) return here + " class " + b.className;
  if (a.attributes != b.attributes) {
    // Attributes are compared by position, so the same attributes in another order count as a
    // difference; a missing side prints as "-".
    for (std::size_t i = 0; i < std::max(a.attributes.size(), b.attributes.size()); ++i) {
      const auto* x = i < a.attributes.size() ? &a.attributes[i] : nullptr;
      const auto* y = i < b.attributes.size() ? &b.attributes[i] : nullptr;
      if (!x || !y || !(*x == *y))
        return here + " attribute " + (x ? x->name + "=" + x->value : "-") + " vs " + (y ? y->name + "=" + y->value : "-");
    }
  }
  if (a.children.size() != b.children.size()) return here + " child count";
  for (std::size_t i = 0; i < a.children.size(); ++i)
    if (!(a.children[i] == b.children[i])) return firstDifference(a.children[i], b.children[i], here);
  // Returns empty when no difference is found in class, attributes, children or text.
  return a.text != b.text ? here + " text" : "";
}

#define COMPARE_TREES(actual, expected) \
  QVERIFY2((actual) == (expected), firstDifference(actual, expected).c_str())

// The first memo with text inside a band of the first page.
std::string firstMemo(const report::Node& root) {
  // Children that are not pages are skipped, and only views placed directly in a band are checked;
  // returns an empty name when no memo has text, which the caller asserts against.
  for (const report::Node& page : root.children) {
    if (page.className != "TfrxReportPage") continue;
    for (const report::Node& band : page.children)
      for (const report::Node& view : band.children)
        if (view.className == "TfrxMemoView" && !view.get("Text").empty()) return view.get("Name");
  }
  return {};
}

report::Node* findIn(report::Node& node, const std::string& name) {
  // Depth-first and pre-order: the node itself, then each subtree in order, returning the first
  // match or nullptr.
  if (node.get("Name") == name) return &node;
  for (report::Node& child : node.children)
    if (report::Node* hit = findIn(child, name)) return hit;
  return nullptr;
}

double number(const report::Node* node, const char* attribute) {
  // The node is dereferenced, so the caller must pass one that exists.
  return report::parseNumber(node->get(attribute), 0);
}

void drag(QWidget* surface, QPoint from, QPoint to) {
  QTest::mousePress(surface, Qt::LeftButton, {}, from);
  // Moves through the quarter, half and three-quarter points before the end point, so the view
  // receives mouse moves with the button held and not just a jump from press to release.
  for (int step = 1; step <= 4; ++step) QTest::mouseMove(surface, from + (to - from) * step / 4);
  QTest::mouseRelease(surface, Qt::LeftButton, {}, to);
}

}  // namespace

class DesignerTest : public QObject {
  Q_OBJECT

private:
  // Every template is copied here first, so saves never write into the fixture or the shipped
  // reports.
  QTemporaryDir folder_;

  QString copyOf(const QString& source) {
    const QString copy = folder_.filePath(QFileInfo(source).fileName());
    // The old copy is removed first because QFile::copy does not overwrite an existing file; a
    // failed copy returns an empty path.
    QFile::remove(copy);
    if (!QFile::copy(source, copy)) return {};
    return copy;
  }

  std::unique_ptr<DesignerWindow> open(TemplateDocument& doc) {
    auto window = std::make_unique<DesignerWindow>(doc);
    // A fixed size and a shown window give the page view real geometry, which widgetRect and the
    // simulated mouse events depend on.
    window->resize(1280, 900);
    window->show();
    return window;
  }

private slots:
  void movedAndRetypedMemoIsSavedAndEverythingElseStays_data() {
    QTest::addColumn<QString>("source");
    QTest::newRow("hand-made template") << kFixture;
    QTest::newRow("Factura de Venta") << kInvoice;
  }

  void movedAndRetypedMemoIsSavedAndEverythingElseStays() {
    QFETCH(QString, source);
    if (!QFile::exists(source)) QSKIP("the shipped template is not in reports/Originales yet");
    const QString path = copyOf(source);
    TemplateDocument doc;
    doc.loadFromFile(formwright::toPath(path));
    // The expected tree is a copy taken before any edit; the same three edits are then applied to
    // it by hand, so any other change in the saved file fails the comparison.
    report::Node expected = doc.root();
    const std::string memo = firstMemo(doc.root());
    QVERIFY(!memo.empty());
    auto window = open(doc);

    window->select(QString::fromStdString(memo));
    formwright::PageView* view = window->pageView();
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Right);                         // one grid step: 1 mm
    QTest::keyClick(view, Qt::Key_Down, Qt::ControlModifier);      // one px
    QVERIFY(window->inspector()->edit("Texto", "Cliente: [Maestro.\"Nombre\"]\nNIT: [Maestro.\"Tercero\"]"));
    QVERIFY(window->save());

    report::Node* edited = findIn(expected, memo);
    edited->set("Left", formwright::pxText(number(edited, "Left") + report::kPxPerMm));
    edited->set("Top", formwright::pxText(number(edited, "Top") + 1));
    // The newline typed into the inspector must be saved as CR LF.
    edited->set("Text", "Cliente: [Maestro.\"Nombre\"]\r\nNIT: [Maestro.\"Tercero\"]");
    COMPARE_TREES(report::loadTemplate(formwright::toPath(path)), expected);
    // A successful save must clear the modified flag.
    QVERIFY(!doc.modified());
  }

  void mouseDragMovesOnTheGridInOneUndoStep() {
    TemplateDocument doc;
    doc.loadFromFile(formwright::toPath(copyOf(kFixture)));
    const report::Node before = doc.root();
    auto window = open(doc);
    formwright::PageView* view = window->pageView();
    const QRect box = view->widgetRect("Memo5");
    QVERIFY(box.isValid());
    // Memo5 starts at Left 120 px, so 38 px of drag must land within one millimetre of 120 + 10
    // mm.
    drag(view->viewport(), box.center(), box.center() + QPoint(38, 0));  // about 10 mm at 100 %

    const double left = number(doc.find("Memo5"), "Left");
    QVERIFY2(std::abs(left - (120 + 10 * report::kPxPerMm)) <= report::kPxPerMm, std::to_string(left).c_str());
    const double steps = left / report::kPxPerMm;
    // Left divided by kPxPerMm must be a whole number, for example exactly 130 mm worth of pixels,
    // not 129.6 mm.
    QVERIFY(std::abs(steps - std::round(steps)) < 1e-3);  // snapped to the 1 mm grid
    // A horizontal drag must leave Top untouched at "0".
    QCOMPARE(doc.find("Memo5")->get("Top"), std::string("0"));
    QCOMPARE(window->selected(), QString("Memo5"));
    doc.undo();
    // One undo must restore the whole tree, so the drag cannot have been recorded as several
    // steps.
    COMPARE_TREES(doc.root(), before);
  }

  void objectDroppedOnAnotherBandJoinsIt() {
    TemplateDocument doc;
    doc.loadFromFile(formwright::toPath(copyOf(kFixture)));
    auto window = open(doc);
    formwright::PageView* view = window->pageView();
    const QRect from = view->widgetRect("Memo4");
    const QRect footer = view->widgetRect("Footer1");
    // The drop point is 8 px below the footer's top, so the memo must move into Footer1 with a Top
    // inside its height.
    drag(view->viewport(), from.topLeft() + QPoint(5, 5), QPoint(from.left() + 5, footer.top() + 8));
    QCOMPARE(doc.parentOf("Memo4")->get("Name"), std::string("Footer1"));
    QVERIFY(number(doc.find("Memo4"), "Top") < number(doc.find("Footer1"), "Height"));
  }

  void resizeHandleAndShiftArrowsChangeTheSize() {
    TemplateDocument doc;
    doc.loadFromFile(formwright::toPath(copyOf(kFixture)));
    auto window = open(doc);
    window->select("Memo6");
    formwright::PageView* view = window->pageView();
    const QRect box = view->widgetRect("Memo6");
    // Grabbing the right edge and pulling 19 px must widen Memo6 past 120 while Left stays at 620.
    drag(view->viewport(), QPoint(box.right(), box.center().y()), QPoint(box.right() + 19, box.center().y()));
    QVERIFY(number(doc.find("Memo6"), "Width") > 120);
    QCOMPARE(doc.find("Memo6")->get("Left"), std::string("620"));
    const double height = number(doc.find("Memo6"), "Height");
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Down, Qt::ShiftModifier);
    // Shift+Down grows the height by one grid step of 1 mm, not by a pixel.
    QCOMPARE(number(doc.find("Memo6"), "Height"), height + report::kPxPerMm);

    const QRect band = view->widgetRect("MasterData1");  // its bottom edge, between two memos
    // The point is 570 px into the band on its bottom row, which picks the band edge and not a
    // memo handle.
    const QPoint edge(band.left() + 570, band.bottom());
    drag(view->viewport(), edge, edge + QPoint(0, 19));
    QVERIFY(number(doc.find("MasterData1"), "Height") > 18.89765 + 3 * report::kPxPerMm);
  }

  void toolBarObjectsAndBandsAreAddedDeletedAndUndone() {
    TemplateDocument doc;
    doc.loadFromFile(formwright::toPath(copyOf(kFixture)));
    auto window = open(doc);
    window->select("MasterData1");
    // Adding a child band to the selected MasterData1 links it through the Child attribute and
    // selects the new band.
    const QString band = window->addBand("TfrxChild");
    QCOMPARE(doc.find("MasterData1")->get("Child"), band.toStdString());
    const QString line = window->addObject("TfrxLineView");
    // The new line goes into the selected band, which is now the child band, and starts with
    // Height "0".
    QCOMPARE(doc.parentOf(line.toStdString())->get("Name"), band.toStdString());
    QCOMPARE(doc.find(line.toStdString())->get("Height"), std::string("0"));
    window->deleteSelected();
    QVERIFY(!doc.find(line.toStdString()));
    // The first undo reverts the delete; the next two revert the add-object step and then the
    // add-band step, which also removes the Child link.
    doc.undo();
    QVERIFY(doc.find(line.toStdString()));
    doc.undo();
    doc.undo();
    QVERIFY(!doc.find(band.toStdString()));
    QVERIFY(!doc.find("MasterData1")->has("Child"));
  }

  void copiedObjectIsPastedUnderANewNameInTheSelectedBand() {
    TemplateDocument doc;
    doc.loadFromFile(formwright::toPath(copyOf(kFixture)));
    auto window = open(doc);
    window->select("Memo6");
    window->copySelected();
    window->select("Footer1");
    const QString pasted = window->paste();
    // The paste takes the next free memo number, Memo9, and not the copied name.
    QCOMPARE(pasted, QString("Memo9"));
    const report::Node* copy = doc.find("Memo9");
    QCOMPARE(doc.parentOf("Memo9")->get("Name"), std::string("Footer1"));
    QCOMPARE(copy->get("DisplayFormat.FormatStr"), std::string("#,##0.00"));
    // The copy keeps the display format and is offset by 2 mm from Memo6's Left of 620.
    QCOMPARE(number(copy, "Left"), 620 + 2 * report::kPxPerMm);
    doc.undo();
    QVERIFY(!doc.find("Memo9"));
  }

  void embeddedPictureIsStoredAsABitmapTheFormatReadsBack() {
    TemplateDocument doc;
    doc.loadFromFile(formwright::toPath(copyOf(kFixture)));
    auto window = open(doc);
    QImage logo(12, 8, QImage::Format_RGB32);
    logo.fill(QColor(200, 30, 40));
    const QString png = folder_.filePath("logo.png");
    QVERIFY(logo.save(png));
    QVERIFY(window->embedPicture("Picture1", png));
    const std::string bytes = report::pictureBytes(doc.find("Picture1")->get("Picture.PropData"));
    // Whatever the source format, the stored bytes must begin with "BM", the bitmap file
    // signature, and must decode back to the same 12 × 8 red image.
    QVERIFY(bytes.starts_with("BM"));
    const QImage back = QImage::fromData(QByteArray::fromStdString(bytes));
    QCOMPARE(back.size(), QSize(12, 8));
    QCOMPARE(back.pixelColor(3, 3), QColor(200, 30, 40));
  }

  void inspectorWritesMillimetresAndDetachesTheFont() {
    TemplateDocument doc;
    doc.loadFromFile(formwright::toPath(copyOf(kFixture)));
    auto window = open(doc);
    window->select("Memo4");
    formwright::ObjectInspector* inspector = window->inspector();
    // The inspector shows the inherited page font in points.
    QCOMPARE(inspector->value("Tamaño (pt)"), QString("10"));  // the page's Arial -13
    // The inspector takes a comma as decimal separator; 30,5 mm is stored as 30.5 × kPxPerMm
    // pixels.
    QVERIFY(inspector->edit("Ancho (mm)", "30,5"));
    QCOMPARE(doc.find("Memo4")->get("Width"), formwright::pxText(30.5 * report::kPxPerMm));
    QVERIFY(inspector->edit("Tamaño (pt)", "12"));
    const report::Node* memo = doc.find("Memo4");
    // Changing the size detaches the memo from the page font: ParentFont becomes False and the
    // name Arial is copied onto the memo along with Font.Height -16 for 12 pt.
    QCOMPARE(memo->get("ParentFont"), std::string("False"));
    QCOMPARE(memo->get("Font.Height"), std::string("-16"));
    QCOMPARE(memo->get("Font.Name"), std::string("Arial"));
    QVERIFY(inspector->edit("Color de fondo", "#FF0000"));
    QCOMPARE(memo->get("Color"), std::string("255"));  // TColor is BGR
    QVERIFY(inspector->edit("Alineación horizontal", "Centro"));
    QCOMPARE(memo->get("HAlign"), std::string("haCenter"));
  }

  void valuesTypedIntoTheInspectorTableAreApplied() {
    TemplateDocument doc;
    doc.loadFromFile(formwright::toPath(copyOf(kFixture)));
    auto window = open(doc);
    window->select("Memo5");
    QTableWidget* table = window->inspector()->table();
    auto row = [&](const QString& label) {
      for (int r = 0; r < table->rowCount(); ++r)
        if (table->item(r, 0)->text() == label) return r;
      return -1;
    };
    // Typing into the table cell is applied asynchronously, so QTRY_COMPARE waits for the document
    // to change.
    table->item(row("Arriba (mm)"), 1)->setText("2");
    QTRY_COMPARE(doc.find("Memo5")->get("Top"), formwright::pxText(2 * report::kPxPerMm));
    table->item(row("Visible"), 1)->setCheckState(Qt::Unchecked);
    QTRY_COMPARE(doc.find("Memo5")->get("Visible"), std::string("False"));
    auto* box = qobject_cast<QComboBox*>(table->cellWidget(row("Tipo de formato"), 1));
    QVERIFY(box);
    box->setCurrentText("Número");
    // setCurrentText does not emit activated, so the signal is emitted by hand as a user's choice
    // would.
    emit box->activated(box->currentIndex());
    QTRY_COMPARE(doc.find("Memo5")->get("DisplayFormat.Kind"), std::string("fkNumeric"));
    // The value is shown back in millimetres with a comma and two decimals.
    QCOMPARE(window->inspector()->value("Arriba (mm)"), QString("2,00"));
  }

  void fieldDoubleClickedInTheDataTreeGoesIntoTheSelectedMemo() {
    TemplateDocument doc;
    doc.loadFromFile(formwright::toPath(copyOf(kFixture)));
    auto window = open(doc);
    window->select("Memo5");
    QTreeWidget* tree = window->dataTree()->tree();
    const auto hits = tree->findItems("Plu", Qt::MatchExactly | Qt::MatchRecursive);
    QVERIFY(!hits.isEmpty());
    // Fields are grouped under a dataset item labelled with the alias and, in parentheses, the
    // query name.
    QCOMPARE(hits.front()->parent()->text(0), QString("Detalle  (qDetalle)"));
    emit tree->itemDoubleClicked(hits.front(), 0);
    // The field is appended to the memo's existing text instead of replacing it.
    QCOMPARE(doc.find("Memo5")->get("Text"), std::string("[Detalle.\"Nombre\"][Detalle.\"Plu\"]"));
  }

  void queryEditsKeepParametersBoundAndFollowTheAlias() {
    TemplateDocument doc;
    doc.loadFromFile(formwright::toPath(copyOf(kFixture)));
    formwright::QueryDialog dialog(doc, "qMaestro");
    dialog.sql->setPlainText("SELECT * FROM documentos_maestro\nWHERE Empresa = :Empresa AND Numero = :Numero"
                             " AND Papel = :Papel AND Hora > :Desde");
    // The four :name parameters in the new SQL each get a row.
    QCOMPARE(dialog.parameters->rowCount(), 4);
    dialog.alias->setText("Cabecera");
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));

    const report::Node* query = doc.find("qMaestro");
    std::vector<std::string> bound;
    for (const auto& p : formwright::queryParameters(*query)) bound.push_back(p.name + "=" + p.expression);
    // Parameters that were bound before keep their expressions; the new :Desde starts unbound with
    // an empty expression.
    QCOMPARE(bound, (std::vector<std::string>{"Empresa=<Empresa>", "Numero=<Numero>", "Papel=<Papel>", "Desde="}));
    // Renaming the alias also rewrites DataSetName on objects that used the old alias.
    QCOMPARE(doc.find("Picture1")->get("DataSetName"), std::string("Cabecera"));
    std::vector<std::string> aliases;
    for (const auto& d : formwright::datasets(doc.root())) aliases.push_back(d.alias);
    QCOMPARE(aliases, (std::vector<std::string>{"Cabecera", "Detalle", "Consulta"}));
  }

  void scriptTextIsEditedInPlace() {
    TemplateDocument doc;
    doc.loadFromFile(formwright::toPath(copyOf(kFixture)));
    auto window = open(doc);
    // Page index 2 comes after Page1 and Page2 and shows the script editor.
    window->showPage(2);  // after Page1 and Page2
    QPlainTextEdit* script = window->scriptEditor();
    QVERIFY(script->isVisible());
    QVERIFY(script->toPlainText().startsWith("procedure ReporteOnStartReport"));
    script->setFocus();
    script->moveCursor(QTextCursor::End);
    QTest::keyClick(script, Qt::Key_Return);
    QTest::keyClicks(script, "// fin");
    // The Return key is stored as CR LF and each typed character edits ScriptText.Text at once,
    // with no save.
    QVERIFY(doc.root().get("ScriptText.Text").ends_with("end.\r\n// fin"));
    doc.undo();
    // One undo removes the whole typed addition.
    QVERIFY(doc.root().get("ScriptText.Text").ends_with("end."));
  }
};

// The moc output is included because Q_OBJECT is declared in this .cpp file.
QTEST_MAIN(DesignerTest)
#include "designer_test.moc"
