/*
 * Builds the main designer window: a page view and a script editor stacked above page tabs, an
 * object inspector, and a data tree, all working on one TemplateDocument. Every edit path ends in
 * documentChanged: page view, inspector, data tree, undo, redo and menu actions. documentChanged
 * drops a selection whose component no longer exists, then refreshes the tabs, view, inspector,
 * data tree, script text, title and status from the document. The tabs list the report pages plus
 * a last Código tab that shows the script editor. selected_ holds the component name all panels
 * show, and actions that add or paste set it before refreshing, so the new component comes up
 * selected.
 */
#include "designer/designer_window.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QBuffer>
#include <QDockWidget>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QFontDatabase>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "designer/connection_settings.h"
#include "designer/data_tree.h"
#include "designer/database_fields.h"
#include "designer/property_panel.h"
#include "designer/page_view.h"
#include "designer/preview_window.h"
#include "designer/properties.h"
#include "designer/template_edits.h"
#include "designer/ui_support.h"
#include "report/error.h"

namespace formwright {
namespace {

bool isMemo(const report::Node* node) {
  return node && (node->className == "TfrxMemoView" || node->className == "TfrxSysMemoView");
}

// A known component class whose name does not end in "View" counts as a band. Null and unknown
// classes do not.
bool isBand(const report::Node* node) {
  const ComponentClass* c = node ? componentClass(node->className) : nullptr;
  return c && !c->className.ends_with("View");
}

// The document keeps CRLF line ends and the editors work with LF. scriptEdited turns them back
// into CRLF.
QString screenLines(const std::string& text) { return fromUtf8(text).replace("\r\n", "\n"); }

}  // namespace

DesignerWindow::DesignerWindow(TemplateDocument& doc, QWidget* parent) : QMainWindow(parent), doc_(doc) {
  setObjectName("DesignerWindow");
  setWindowFlag(Qt::Window);
  resize(1280, 860);
  // saveAs asks for the file name through this member, which by default opens the file chooser
  // from askSaveFile.
  askSaveName = [](QWidget* owner, const QString& current) { return askSaveFile(owner, current); };

  pageView_ = new PageView(doc_, this);
  script_ = new QPlainTextEdit(this);
  script_->setObjectName("script");
  script_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  script_->setLineWrapMode(QPlainTextEdit::NoWrap);
  stack_ = new QStackedWidget(this);
  stack_->addWidget(pageView_);
  stack_->addWidget(script_);
  pages_ = new QTabBar(this);
  pages_->setObjectName("pages");
  pages_->setShape(QTabBar::RoundedSouth);
  auto* centre = new QWidget(this);
  auto* centreLayout = new QVBoxLayout(centre);
  centreLayout->setContentsMargins(0, 0, 0, 0);
  centreLayout->setSpacing(0);
  centreLayout->addWidget(stack_);
  centreLayout->addWidget(pages_);
  setCentralWidget(centre);

  inspector_ = new ObjectInspector(doc_, this);
  auto* inspectorDock = new QDockWidget("Inspector de objetos", this);
  inspectorDock->setObjectName("inspectorDock");
  inspectorDock->setWidget(inspector_);
  addDockWidget(Qt::LeftDockWidgetArea, inspectorDock);
  dataTree_ = new DataTree(doc_, this);
  auto* dataDock = new QDockWidget("Datos", this);
  dataDock->setObjectName("dataDock");
  dataDock->setWidget(dataTree_);
  addDockWidget(Qt::RightDockWidgetArea, dataDock);
  resizeDocks({inspectorDock, dataDock}, {270, 230}, Qt::Horizontal);

  status_ = new QLabel(this);
  statusBar()->addWidget(status_, 1);
  buildActions();
  buildToolBars();

  // Tab changes made while rebuildPageTabs refills the bar are ignored, since it shows the right
  // page itself afterwards.
  connect(pages_, &QTabBar::currentChanged, this, [this](int index) {
    if (!rebuilding_) showPage(index);
  });
  connect(pageView_, &PageView::selectionChanged, this, &DesignerWindow::select);
  connect(pageView_, &PageView::documentChanged, this, &DesignerWindow::documentChanged);
  connect(pageView_, &PageView::dragged, this, &DesignerWindow::updateStatus);
  // Once the view has placed an object, the armed tool is unchecked, so each tool click places one
  // object.
  connect(pageView_, &PageView::toolFinished, this, [this] {
    if (QAction* checked = tools_->checkedAction()) checked->setChecked(false);
  });
  connect(pageView_, &PageView::editRequested, this, &DesignerWindow::editObject);
  connect(pageView_, &PageView::deleteRequested, this, &DesignerWindow::deleteSelected);
  connect(inspector_, &ObjectInspector::changed, this, &DesignerWindow::documentChanged);
  connect(inspector_, &ObjectInspector::componentChosen, this, &DesignerWindow::select);
  connect(dataTree_, &DataTree::changed, this, &DesignerWindow::documentChanged);
  connect(dataTree_, &DataTree::insertExpression, this, &DesignerWindow::insertExpression);
  connect(dataTree_, &DataTree::fieldsRequested, this, &DesignerWindow::readFieldsFromDatabase);
  connect(script_, &QPlainTextEdit::textChanged, this, &DesignerWindow::scriptEdited);

  // The tabs must exist before showPage can pick the first page. The full refresh then fills every
  // panel.
  rebuildPageTabs();
  showPage(0);
  documentChanged();
}

void DesignerWindow::buildActions() {
  QMenu* file = menuBar()->addMenu("&Archivo");
  file->addAction("&Nuevo", QKeySequence::New, this, &DesignerWindow::newReport);
  file->addAction("&Abrir…", QKeySequence::Open, this, &DesignerWindow::openReport);
  file->addAction("&Guardar", QKeySequence::Save, this, &DesignerWindow::save);
  file->addAction("Guardar &como…", QKeySequence::SaveAs, this, &DesignerWindow::saveAs);
  file->addSeparator();
  file->addAction("&Vista previa", QKeySequence(Qt::CTRL | Qt::Key_P), this, &DesignerWindow::preview);
  // The dialog changes only the stored connection settings, not the document, so no refresh
  // follows.
  file->addAction("Conexión a la base de datos…", this, [this] { ConnectionDialog(this).exec(); });
  file->addSeparator();
  file->addAction("&Cerrar", this, &QWidget::close);

  QMenu* edit = menuBar()->addMenu("&Edición");
  undo_ = edit->addAction("&Deshacer", QKeySequence::Undo, this, [this] {
    // Undo and redo replace the document state, so the full refresh re-syncs the selection and
    // every panel.
    doc_.undo();
    documentChanged();
  });
  redo_ = edit->addAction("&Rehacer", QKeySequence(Qt::CTRL | Qt::Key_Y), this, [this] {
    doc_.redo();
    documentChanged();
  });
  edit->addSeparator();
  edit->addAction("&Copiar", QKeySequence::Copy, this, &DesignerWindow::copySelected);
  edit->addAction("&Pegar", QKeySequence::Paste, this, &DesignerWindow::paste);
  edit->addAction("&Eliminar (Supr)", this, &DesignerWindow::deleteSelected);

  QMenu* reportMenu = menuBar()->addMenu("&Reporte");
  reportMenu->addAction("Nueva página", this, &DesignerWindow::addPage);
  reportMenu->addAction("Eliminar página", this, [this] {
    // Selecting the page first sends the deletion through deleteSelected, which asks for
    // confirmation as for any container.
    select(currentPageName());
    deleteSelected();
  });
  QMenu* bands = reportMenu->addMenu("Agregar banda");
  for (const ComponentClass& c : bandClasses())
    bands->addAction(fromUtf8(std::string(c.label)), this,
                     [this, name = fromUtf8(std::string(c.className))] { addBand(name); });
  reportMenu->addSeparator();
  reportMenu->addAction("Leer los campos de la base de datos", this, &DesignerWindow::readFieldsFromDatabase);
}

void DesignerWindow::buildToolBars() {
  QToolBar* main = addToolBar("Principal");
  main->setObjectName("mainTools");
  main->addAction("Guardar", this, &DesignerWindow::save);
  main->addAction(undo_);
  main->addAction(redo_);
  main->addSeparator();
  main->addAction("Vista previa", this, &DesignerWindow::preview);
  main->addSeparator();
  zoom_ = new QComboBox(main);
  zoom_->setObjectName("zoom");
  // Each entry stores its factor, e.g. 125 % stores 1.25. "Ancho de página" stores 0, which means
  // fit to width.
  for (int percent : {50, 75, 100, 125, 150, 200}) zoom_->addItem(QString("%1 %").arg(percent), percent / 100.0);
  zoom_->addItem("Ancho de página", 0.0);
  // Index 2 is the 100 % entry.
  zoom_->setCurrentIndex(2);
  connect(zoom_, &QComboBox::activated, this, [this](int i) {
    const double zoom = zoom_->itemData(i).toDouble();
    if (zoom > 0) pageView_->setZoom(zoom);
    else pageView_->fitWidth();
  });
  main->addWidget(new QLabel(" Zoom: ", main));
  main->addWidget(zoom_);
  QAction* grid = main->addAction("Rejilla");
  grid->setCheckable(true);
  grid->setChecked(true);
  QAction* snap = main->addAction("Ajustar a la rejilla");
  snap->setCheckable(true);
  snap->setChecked(true);
  // Both toggles pass both states, so showing the grid and snapping to it switch independently.
  auto applyGrid = [this, grid, snap] { pageView_->setGrid(grid->isChecked(), snap->isChecked()); };
  connect(grid, &QAction::toggled, this, applyGrid);
  connect(snap, &QAction::toggled, this, applyGrid);

  QToolBar* objects = addToolBar("Objetos");
  objects->setObjectName("objectTools");
  tools_ = new QActionGroup(this);
  // ExclusiveOptional lets a checked tool be unchecked by clicking it again. The view is then
  // armed with an empty class name, which is no tool.
  tools_->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
  for (const ComponentClass& c : objectClasses()) {
    QAction* tool = objects->addAction(fromUtf8(std::string(c.label)));
    tool->setCheckable(true);
    tool->setData(fromUtf8(std::string(c.className)));
    tool->setToolTip("Agregar " + fromUtf8(std::string(c.label)).toLower() + ": haga clic en una banda");
    tools_->addAction(tool);
  }
  connect(tools_, &QActionGroup::triggered, this, [this](QAction* tool) {
    pageView_->armTool(tool->isChecked() ? tool->data().toString() : QString());
    pageView_->setFocus();
  });
  auto* bandButton = new QToolButton(objects);
  bandButton->setText("Banda");
  bandButton->setPopupMode(QToolButton::InstantPopup);
  auto* bandMenu = new QMenu(bandButton);
  for (const ComponentClass& c : bandClasses())
    bandMenu->addAction(fromUtf8(std::string(c.label)), this,
                        [this, name = fromUtf8(std::string(c.className))] { addBand(name); });
  bandButton->setMenu(bandMenu);
  objects->addWidget(bandButton);
  objects->addSeparator();
  objects->addAction("Eliminar", this, &DesignerWindow::deleteSelected);
}

// Blocks the caller in a local event loop until closed is emitted. closeEvent emits it only when
// the close goes ahead, so a cancelled close keeps the loop running.
void DesignerWindow::execModal() {
  setWindowModality(Qt::ApplicationModal);
  show();
  QEventLoop loop;
  connect(this, &DesignerWindow::closed, &loop, &QEventLoop::quit);
  loop.exec();
}

void DesignerWindow::closeEvent(QCloseEvent* event) {
  if (!confirmDiscard()) {
    event->ignore();
    return;
  }
  event->accept();
  emit closed();
}

// True when nothing unsaved would be lost: saved now, or the operator lets it go.
bool DesignerWindow::confirmDiscard() {
  if (!doc_.modified()) return true;
  const QString name = doc_.fileName().empty() ? "el reporte nuevo" : fromPath(doc_.fileName().filename());
  switch (askSaveChanges(this, name)) {
    // Returns save()'s own result, so a failed save, or a cancelled save-as, also cancels the
    // close, new or open.
    case SaveAnswer::Save: return save();
    case SaveAnswer::Discard: return true;
    case SaveAnswer::Cancel: return false;
  }
  return false;
}

void DesignerWindow::documentChanged() {
  // A selection whose component is gone, after an undo or a deletion, is cleared before any panel
  // uses it.
  if (doc_.find(selected_.toStdString()) == nullptr) selected_.clear();
  rebuildPageTabs();
  pageView_->setSelected(selected_);
  pageView_->refresh();
  inspector_->showComponent(selected_);
  dataTree_->reload();
  // The script text is replaced only when the editor lacks focus, so typing is never overwritten.
  // The signal blocker keeps setPlainText from counting as an edit.
  if (!script_->hasFocus()) {
    const QSignalBlocker block(script_);
    const QString text = screenLines(doc_.root().get("ScriptText.Text"));
    if (script_->toPlainText() != text) script_->setPlainText(text);
  }
  // Ends the script's undo step, so the next keystroke starts a new checkpoint.
  scriptStepOpen_ = false;
  updateTitle();
  updateStatus();
}

void DesignerWindow::rebuildPageTabs() {
  QStringList names;
  for (const report::Node* page : doc_.reportPages()) names << fromUtf8(page->get("Name"));
  names << "Código";
  bool same = pages_->count() == names.size();
  // Tabs are rebuilt only when names or count differ, which keeps the current tab untouched on
  // ordinary edits.
  for (int i = 0; same && i < names.size(); ++i) same = pages_->tabText(i) == names[i];
  if (same) return;
  rebuilding_ = true;
  // names.size() - 2 is the last page tab. Example: three pages plus Código with Código current:
  // index 3 becomes 2. With no pages it is -1, so max gives 0 and showPage then shows the script.
  const int current = std::min(pages_->currentIndex(), static_cast<int>(names.size()) - 2);
  while (pages_->count() > 0) pages_->removeTab(0);
  for (const QString& name : names) pages_->addTab(name);
  rebuilding_ = false;
  showPage(std::max(0, current));
}

void DesignerWindow::showPage(int index) {
  // The last tab is Código, so any index outside the page tabs shows the script editor.
  const int pageCount = pages_->count() - 1;
  if (pages_->currentIndex() != index) {
    // Blocked so that moving the tab does not re-enter showPage through currentChanged.
    const QSignalBlocker block(pages_);
    pages_->setCurrentIndex(index);
  }
  if (index >= 0 && index < pageCount) {
    pageView_->setPageName(pages_->tabText(index));
    stack_->setCurrentWidget(pageView_);
  } else {
    stack_->setCurrentWidget(script_);
  }
}

QString DesignerWindow::currentPageName() const {
  const int index = pages_->currentIndex();
  // Empty when the Código tab is current.
  return index >= 0 && index < pages_->count() - 1 ? pages_->tabText(index) : QString();
}

void DesignerWindow::select(const QString& name) {
  // A name the document does not know clears the selection.
  selected_ = doc_.find(name.toStdString()) ? name : QString();
  // A component on another page brings that page forward.
  QString page;
  // Walks up the parents until a TfrxReportPage is found. That page's tab is then shown when it is
  // not already current.
  for (const report::Node* n = doc_.find(name.toStdString()); n && page.isEmpty(); n = doc_.parentOf(n->get("Name")))
    if (n->className == "TfrxReportPage") page = fromUtf8(n->get("Name"));
  for (int i = 0; i < pages_->count() - 1; ++i)
    if (pages_->tabText(i) == page && i != pages_->currentIndex()) showPage(i);
  pageView_->setSelected(selected_);
  inspector_->showComponent(selected_);
  // The combo text follows the view's zoom, e.g. 1.25 shows "125 %".
  zoom_->setCurrentText(QString("%1 %").arg(std::lround(pageView_->zoom() * 100)));
  updateStatus();
}

void DesignerWindow::updateTitle() {
  const QString name = doc_.fileName().empty() ? "Sin nombre" : fromPath(doc_.fileName());
  setWindowTitle("Formwright - " + name + (doc_.modified() ? " *" : ""));
  undo_->setEnabled(doc_.canUndo());
  redo_->setEnabled(doc_.canRedo());
}

void DesignerWindow::updateStatus() {
  const report::Node* node = doc_.find(selected_.toStdString());
  if (!node) {
    status_->setText(selected_.isEmpty() ? "Reporte" : selected_);
    return;
  }
  auto mm = [&](const char* attribute) {
    // A missing attribute reads as 0 px. The value shown is px divided by kPxPerMm.
    return fromUtf8(writeDecimal(report::parseNumber(node->get(attribute), 0) / report::kPxPerMm));
  };
  QString text = selected_ + "  (" + fromUtf8(node->className) + ")";
  if (node->has("Left") || node->has("Width"))
    text += QString("   X: %1  Y: %2  Ancho: %3  Alto: %4 mm").arg(mm("Left"), mm("Top"), mm("Width"), mm("Height"));
  status_->setText(text);
}

void DesignerWindow::scriptEdited() {
  // The first keystroke after a refresh takes one undo checkpoint, and later keystrokes extend it,
  // so one undo removes the whole typing run.
  if (!scriptStepOpen_) {
    doc_.checkpoint();
    scriptStepOpen_ = true;
  }
  QString text = script_->toPlainText();
  // Only the title is updated here, not the whole window, so panels are not rebuilt on every key.
  doc_.edit().set("ScriptText.Text", text.replace("\n", "\r\n").toStdString());
  updateTitle();
}

bool DesignerWindow::save() {
  // A document that has never been saved goes through saveAs to get a name.
  if (doc_.fileName().empty()) return saveAs();
  try {
    doc_.save();
  } catch (const std::exception& e) {
    showError(this, "No se pudo guardar el reporte en " + fromPath(doc_.fileName()) + ": " + fromUtf8(e.what()));
    return false;
  }
  updateTitle();
  return true;
}

bool DesignerWindow::saveAs() {
  QString chosen = askSaveName(this, fromPath(doc_.fileName()));
  if (chosen.isEmpty()) return false;
  // "informe" becomes "informe.fr3", while "informe.txt" is kept as typed.
  if (QFileInfo(chosen).suffix().isEmpty()) chosen += ".fr3";
  try {
    doc_.saveAs(toPath(chosen));
  } catch (const std::exception& e) {
    showError(this, "No se pudo guardar el reporte en " + chosen + ": " + fromUtf8(e.what()));
    return false;
  }
  updateTitle();
  return true;
}

void DesignerWindow::newReport() {
  if (!confirmDiscard()) return;
  doc_.clear();
  selected_.clear();
  documentChanged();
}

void DesignerWindow::openReport() {
  if (!confirmDiscard()) return;
  const QString chosen = askOpenFile(this);
  if (chosen.isEmpty()) return;
  try {
    doc_.loadFromFile(toPath(chosen));
  } catch (const std::exception& e) {
    // After a failed read the error is shown, and the window still refreshes from whatever the
    // document holds.
    showError(this, "No se pudo leer el reporte " + chosen + ": " + fromUtf8(e.what()));
  }
  selected_.clear();
  documentChanged();
}

void DesignerWindow::addPage() {
  const QString name = fromUtf8(formwright::addPage(doc_));
  documentChanged();
  // The new page is the last page tab, just before Código.
  showPage(pages_->count() - 2);
  select(name);
}

// Returns the selected band, or the band holding the selected object, or empty when neither
// applies.
QString DesignerWindow::selectedBand() const {
  const report::Node* node = doc_.find(selected_.toStdString());
  if (isBand(node)) return selected_;
  const report::Node* parent = doc_.parentOf(selected_.toStdString());
  return isBand(parent) ? fromUtf8(parent->get("Name")) : QString();
}

QString DesignerWindow::addBand(const QString& className) {
  try {
    // The new band goes on the current page, placed relative to the selected band when there is
    // one.
    const std::string name = formwright::addBand(doc_, currentPageName().toStdString(), className.toStdString(),
                                                 selectedBand().toStdString());
    selected_ = fromUtf8(name);
    documentChanged();
    return selected_;
  } catch (const std::exception& e) {
    showError(this, fromUtf8(e.what()));
    return {};
  }
}

QString DesignerWindow::addObject(const QString& className) {
  const QString band = selectedBand();
  // The object goes into the selected band, or onto the current page when no band is selected.
  const report::Node* parent = doc_.find((band.isEmpty() ? currentPageName() : band).toStdString());
  if (!parent) return {};
  // To the right of what the band holds when there is room, else at its top-left corner.
  double left = 0;
  for (const report::Node& child : parent->children)
    left = std::max(left, report::parseNumber(child.get("Left"), 0) + report::parseNumber(child.get("Width"), 0));
  // Example: children reaching 400 px in a band 700 px wide start the new object at 400 when 400
  // plus 25 mm fits within 700. Otherwise it starts at 0.
  if (left + 25 * report::kPxPerMm > report::parseNumber(parent->get("Width"), 0)) left = 0;
  try {
    const std::string name = formwright::addObject(doc_, parent->get("Name"), className.toStdString(), left, 0);
    selected_ = fromUtf8(name);
    documentChanged();
    return selected_;
  } catch (const std::exception& e) {
    showError(this, fromUtf8(e.what()));
    return {};
  }
}

void DesignerWindow::deleteSelected() {
  const report::Node* node = doc_.find(selected_.toStdString());
  if (!node) return;
  const bool container = isBand(node) || node->className == "TfrxReportPage";
  // Bands and pages ask before deleting everything they hold. Plain objects are deleted at once.
  if (container && !confirm(this, "¿Eliminar " + selected_ + " con todo lo que contiene?")) return;
  try {
    removeComponent(doc_, selected_.toStdString());
  } catch (const std::exception& e) {
    showError(this, fromUtf8(e.what()));
    return;
  }
  selected_.clear();
  documentChanged();
}

void DesignerWindow::copySelected() {
  const report::Node* node = doc_.find(selected_.toStdString());
  // Only objects with a parent whose class ends in "View" are copied. Bands and pages are not.
  if (node && !isBand(node) && doc_.parentOf(selected_.toStdString()) &&
      node->className.ends_with("View"))
    copied_ = *node;
}

QString DesignerWindow::paste() {
  if (!copied_) return {};
  const QString band = selectedBand();
  const std::string parent = (band.isEmpty() ? currentPageName() : band).toStdString();
  const double offset = 2 * report::kPxPerMm;
  try {
    const std::string name = pasteObject(doc_, *copied_, parent, report::parseNumber(copied_->get("Left"), 0) + offset,
                                         report::parseNumber(copied_->get("Top"), 0) + offset);
    // The stored copy moves by the same 2 mm, so repeated pastes step diagonally instead of
    // stacking on one spot.
    copied_->set("Left", pxText(report::parseNumber(copied_->get("Left"), 0) + offset));
    copied_->set("Top", pxText(report::parseNumber(copied_->get("Top"), 0) + offset));
    selected_ = fromUtf8(name);
    documentChanged();
    return selected_;
  } catch (const std::exception& e) {
    showError(this, fromUtf8(e.what()));
    return {};
  }
}

void DesignerWindow::insertExpression(const QString& expression) {
  const report::Node* node = doc_.find(selected_.toStdString());
  // A selected memo gets the expression appended to its text after an undo checkpoint. A selected
  // band gets a new memo holding the expression. Anything else gets a hint.
  if (isMemo(node)) {
    doc_.checkpoint();
    report::Node* memo = doc_.findForEdit(selected_.toStdString());
    memo->set("Text", memo->get("Text") + expression.toStdString());
    documentChanged();
  } else if (isBand(node)) {
    const QString memo = addObject("TfrxMemoView");
    if (memo.isEmpty()) return;
    // addObject has already refreshed the window, so the text is set on the new memo and the
    // refresh runs again to show it.
    doc_.findForEdit(memo.toStdString())->set("Text", expression.toStdString());
    documentChanged();
  } else {
    showInfo(this, "Seleccione un texto o una banda para insertar " + expression + ".");
  }
}

void DesignerWindow::editObject(const QString& name) {
  const report::Node* node = doc_.find(name.toStdString());
  // Picture views open the image chooser and memos the text editor. Other objects ignore the
  // request.
  if (node && node->className == "TfrxPictureView") {
    select(name);
    loadPicture(name);
    return;
  }
  if (!isMemo(node)) return;
  select(name);
  QString text = screenLines(node->get("Text"));
  // The edited text goes through the inspector's Texto property, so it reaches the document by the
  // same path as an edit typed there.
  if (editText(this, "Texto de " + name, text)) inspector_->edit("Texto", text);
}

void DesignerWindow::loadPicture(const QString& name) {
  QFileDialog dialog(this, "Imagen de " + name);
  // The non-native dialog is used because setLabelText changes its button labels.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilter("Imágenes (*.jpg *.jpeg *.png *.bmp *.gif)");
  dialog.setLabelText(QFileDialog::Accept, "Abrir");
  dialog.setLabelText(QFileDialog::Reject, "Cancelar");
  if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
    embedPicture(name, dialog.selectedFiles().front());
}

// JPEG files go in as they are; other formats as a bitmap, which every reader of the format
// can show.
bool DesignerWindow::embedPicture(const QString& name, const QString& imageFile) {
  QFile file(imageFile);
  QByteArray bytes;
  if (file.open(QIODevice::ReadOnly)) bytes = file.readAll();
  // Decoding first rejects anything Qt cannot read, including a file that failed to open and left
  // the bytes empty.
  const QImage image = QImage::fromData(bytes);
  if (image.isNull()) {
    showError(this, "No se pudo leer la imagen " + imageFile);
    return false;
  }
  // Files starting with these two bytes are stored unchanged as TJPEGImage. All others are
  // re-encoded below and stored as TBitmap.
  const bool jpeg = bytes.startsWith("\xFF\xD8");
  if (!jpeg) {
    QBuffer buffer(&bytes);
    // The buffer writes into bytes, which is cleared first so only the new bitmap data remains.
    // The conversion to RGB888 drops any alpha channel.
    bytes.clear();
    buffer.open(QIODevice::WriteOnly);
    image.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP");
  }
  // One checkpoint before the change, so undo restores the previous picture.
  doc_.checkpoint();
  setPicture(*doc_.findForEdit(name.toStdString()), jpeg ? "TJPEGImage" : "TBitmap", bytes.toStdString());
  documentChanged();
  return true;
}

void DesignerWindow::readFieldsFromDatabase() {
  DatabaseFields result;
  // The root is held by value, so the read below works on its own copy of the document tree.
  const report::Node root = doc_.root();
  const db::Settings settings = loadConnection();
  try {
    runWithProgress(this, "Leyendo los campos de la base de datos…",
                    [&] { result = readDatabaseFields(root, settings); });
  } catch (const std::exception& e) {
    // Only failures that stop the whole read land here, such as an unreachable server. Failures of
    // single queries arrive in result.errors instead.
    showError(this, "No se pudo consultar la base de datos " + fromUtf8(settings.database) + " en " +
                        fromUtf8(settings.host) + ": " + fromUtf8(e.what()));
    return;
  }
  // Columns of the queries that succeeded are shown even when others failed.
  dataTree_->setDatabaseFields(result.fields);
  if (!result.errors.empty()) {
    QString text = "Algunas consultas fallaron:";
    for (const std::string& error : result.errors) text += "\n" + fromUtf8(error);
    showError(this, text);
  }
}

void DesignerWindow::preview() { showPreview(this, doc_); }

}  // namespace formwright
