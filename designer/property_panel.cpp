/*
 * Shows a combo box listing every named component and a two-column table of the selected
 * component's properties, built with propertiesOf and displayText. name_ holds the selection,
 * empty meaning the report root, and is checked against the document again on each reload. Every
 * change goes through edit(), whether it comes from a cell, a check box, a combo box or a dialog.
 * edit() applies the text to a copy of the node, checks that a new name is unique, and only when
 * the copy differs sets a checkpoint, writes it into the document, reloads and emits changed.
 * Changes started by the table's own cells are queued by editLater, because the edit rebuilds the
 * table.
 */
#include "designer/property_panel.h"

#include <QColorDialog>
#include <QComboBox>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "designer/collections.h"
#include "designer/ui_support.h"
#include "report/error.h"

namespace formwright {
namespace {

// Looks through pages, page views, bands and band views for the name and returns the font the
// model holds for it. The result is null for the root (empty name) and for names found nowhere
// there, such as chart series.
const report::Font* effectiveFont(const report::Report& model, const std::string& name) {
  for (const report::Page& page : model.pages) {
    if (page.name == name) return &page.font;
    for (const report::View& view : page.views)
      if (view.name == name) return &view.font;
    for (const report::Band& band : page.bands) {
      if (band.name == name) return &band.font;
      for (const report::View& view : band.views)
        if (view.name == name) return &view.font;
    }
  }
  return nullptr;
}

// Depth-first, indented two spaces per level. A TfrxDataPage or unnamed node is skipped together
// with everything below it. The item data is the bare name, which componentChosen and findData
// use.
void listComponents(const report::Node& node, int depth, QComboBox* box) {
  for (const report::Node& child : node.children) {
    if (child.className == "TfrxDataPage" || !child.has("Name")) continue;
    box->addItem(QString(depth * 2, ' ') + fromUtf8(child.get("Name")) + "  (" + fromUtf8(child.className) + ")",
                 fromUtf8(child.get("Name")));
    listComponents(child, depth + 1, box);
  }
}

QString firstLine(const QString& text) {
  const qsizetype end = text.indexOf('\n');
  // Multi-line memo text shows only its first line plus an ellipsis. The tooltip holds the whole
  // text.
  return end < 0 ? text : text.left(end) + " …";
}

}  // namespace

ObjectInspector::ObjectInspector(TemplateDocument& doc, QWidget* parent) : QWidget(parent), doc_(doc) {
  setObjectName("ObjectInspector");
  objects_ = new QComboBox(this);
  objects_->setObjectName("objects");
  table_ = new QTableWidget(0, 2, this);
  table_->setObjectName("properties");
  table_->setHorizontalHeaderLabels({"Propiedad", "Valor"});
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->verticalHeader()->hide();
  table_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  // Double-click is kept for the colour and text dialogs.
  table_->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(objects_);
  layout->addWidget(table_);
  // activated is emitted only on the operator's choice, not when fillObjectList sets the current
  // index.
  connect(objects_, &QComboBox::activated, this, [this](int index) {
    emit componentChosen(objects_->itemData(index).toString());
  });
  // itemChanged also fires while rows are written. fillTable's loading_ flag makes itemChanged
  // ignore those.
  connect(table_, &QTableWidget::itemChanged, this, &ObjectInspector::itemChanged);
  connect(table_, &QTableWidget::itemDoubleClicked, this, &ObjectInspector::itemDoubleClicked);
  fillObjectList();
  fillTable();
}

void ObjectInspector::showComponent(const QString& name) {
  // An unknown name selects the report root.
  name_ = doc_.find(name.toStdString()) ? name : QString();
  reload();
}

void ObjectInspector::reload() {
  // The component may have been deleted since it was chosen; the selection then falls back to the
  // root.
  if (!name_.isEmpty() && !doc_.find(name_.toStdString())) name_.clear();
  fillObjectList();
  fillTable();
}

void ObjectInspector::fillObjectList() {
  // Signals are blocked so that clearing and refilling the box does not count as a selection.
  const QSignalBlocker block(objects_);
  objects_->clear();
  objects_->addItem("Reporte  (TfrxReport)", QString());
  listComponents(doc_.root(), 0, objects_);
  // findData gives -1 when name_ is not listed, and std::max then selects the root entry at 0.
  objects_->setCurrentIndex(std::max(0, objects_->findData(name_)));
}

void ObjectInspector::fillTable() {
  loading_ = true;
  // Relies on name_ being empty or found, which showComponent and reload ensure.
  const report::Node& node = name_.isEmpty() ? doc_.root() : *doc_.find(name_.toStdString());
  const report::Font* font = effectiveFont(doc_.model(), name_.toStdString());
  properties_ = propertiesOf(node);
  table_->clearContents();
  table_->setRowCount(static_cast<int>(properties_.size()));
  for (std::size_t row = 0; row < properties_.size(); ++row) addRow(static_cast<int>(row), properties_[row], node, font);
  table_->resizeColumnToContents(0);
  loading_ = false;
}

void ObjectInspector::addRow(int row, const Property& p, const report::Node& node, const report::Font* font) {
  auto* label = new QTableWidgetItem(fromUtf8(p.label));
  label->setFlags(Qt::ItemIsEnabled);
  table_->setItem(row, 0, label);
  const QString shown = fromUtf8(displayText(p, node, font));
  auto* value = new QTableWidgetItem;
  // The label stored under UserRole is how itemChanged and itemDoubleClicked find the row's
  // Property. property() returns the first row with that label.
  value->setData(Qt::UserRole, fromUtf8(p.label));
  table_->setItem(row, 1, value);
  if (p.kind == PropertyKind::Bool || p.kind == PropertyKind::Bit) {
    value->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    value->setCheckState(shown == "True" ? Qt::Checked : Qt::Unchecked);
    return;
  }
  if (p.kind == PropertyKind::Choice || p.kind == PropertyKind::DataSet) {
    auto* box = new QComboBox(table_);
    if (p.kind == PropertyKind::DataSet) {
      box->addItem(QString());
      for (const Dataset& d : datasets(doc_.root())) box->addItem(fromUtf8(d.alias));
    } else {
      for (const auto& choice : p.choices) box->addItem(fromUtf8(choice.second));
    }
    // A value missing from the list, such as an unknown choice or alias, is added so the box can
    // still show it.
    if (box->findText(shown) < 0) box->addItem(shown);
    box->setCurrentText(shown);
    const QString labelText = fromUtf8(p.label);
    // The text is read when the box is activated. It is queued because the edit deletes this box.
    connect(box, &QComboBox::activated, this, [this, box, labelText] { editLater(labelText, box->currentText()); });
    table_->setCellWidget(row, 1, box);
    return;
  }
  value->setText(p.kind == PropertyKind::LongText ? firstLine(shown) : shown);
  value->setToolTip(shown);
  // Long text cannot be typed in the cell; it is changed through the dialog opened by a double
  // click.
  value->setFlags(p.kind == PropertyKind::LongText ? Qt::ItemIsEnabled | Qt::ItemIsSelectable
                                                    : Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
}

const Property* ObjectInspector::property(const QString& label) const {
  for (const Property& p : properties_)
    if (fromUtf8(p.label) == label) return &p;
  return nullptr;
}

QString ObjectInspector::value(const QString& label) const {
  const Property* p = property(label);
  if (!p) return {};
  const report::Node& node = name_.isEmpty() ? doc_.root() : *doc_.find(name_.toStdString());
  return fromUtf8(displayText(*p, node, effectiveFont(doc_.model(), name_.toStdString())));
}

bool ObjectInspector::edit(const QString& label, const QString& text) {
  const Property* p = property(label);
  if (!p) return false;
  // Copied because the reload or fillTable that follows rebuilds properties_, which `p` points
  // into.
  const Property chosen = *p;
  const std::string name = name_.toStdString();
  const report::Node& node = name.empty() ? doc_.root() : *doc_.find(name);
  const report::Font* font = effectiveFont(doc_.model(), name);
  const std::string typed = text.toStdString();
  std::string component;
  // Finds the component behind a typed alias; the last match wins. Only DataSet rows use it.
  for (const Dataset& d : datasets(doc_.root()))
    if (d.alias == typed) component = d.component;
  // applyText works on a copy, so text that fails to parse, or a duplicate name, leaves the
  // document untouched. fillTable then restores the shown value.
  report::Node updated = node;
  try {
    applyText(chosen, updated, typed, font, component);
    const bool clash = chosen.kind == PropertyKind::Name && typed != name && doc_.find(typed);
    if (clash) throw report::Error("ya existe un componente llamado " + typed);
  } catch (const std::exception& e) {
    showError(this, fromUtf8(e.what()));
    fillTable();
    return false;
  }
  // No checkpoint, reload or signal when the edit changed nothing.
  if (updated == node) return true;
  doc_.checkpoint();
  // For the root only the attributes are copied back; its children stay as they are in the
  // document.
  if (name.empty()) doc_.edit().attributes = updated.attributes;
  else *doc_.findForEdit(name) = std::move(updated);
  if (chosen.kind == PropertyKind::Name) {
    // Child links are renamed before the reload, so the refreshed table already shows the new
    // name.
    renameReferences(name, typed);
    name_ = text;
  }
  reload();
  emit changed();
  if (chosen.kind == PropertyKind::Name) emit componentChosen(name_);
  return true;
}

// Bands name their child band; keep that link when the child is renamed.
void ObjectInspector::renameReferences(const std::string& from, const std::string& to) {
  // Walks the whole tree from the root with an explicit stack. Every Child attribute equal to the
  // old name is replaced.
  std::vector<report::Node*> pending{&doc_.edit()};
  while (!pending.empty()) {
    report::Node* node = pending.back();
    pending.pop_back();
    if (node->get("Child") == from) node->set("Child", to);
    for (report::Node& child : node->children) pending.push_back(&child);
  }
}

void ObjectInspector::itemChanged(QTableWidgetItem* item) {
  // Column 0 holds the fixed labels.
  if (loading_ || item->column() != 1) return;
  const QString label = item->data(Qt::UserRole).toString();
  const Property* p = property(label);
  if (!p) return;
  const bool checkable = p->kind == PropertyKind::Bool || p->kind == PropertyKind::Bit;
  editLater(label, checkable ? (item->checkState() == Qt::Checked ? "True" : "False") : item->text());
}

// The table is rebuilt after an edit, so an edit started by one of its own cells waits until
// that cell's signal has returned.
void ObjectInspector::editLater(const QString& label, const QString& text) {
  // A queued call runs from the event loop after the current signal has returned.
  QMetaObject::invokeMethod(this, [this, label, text] { edit(label, text); }, Qt::QueuedConnection);
}

void ObjectInspector::itemDoubleClicked(QTableWidgetItem* item) {
  const QString label = item->data(Qt::UserRole).toString();
  const Property* p = property(label);
  if (!p) return;
  // A long text opens the text dialog. A colour opens QColorDialog, starting from the shown
  // colour, or white when it shows "Ninguno". The uppercased #RRGGBB name then takes the same path
  // as typed text.
  if (p->kind == PropertyKind::LongText) {
    QString text = value(label);
    if (editText(this, label, text)) edit(label, text);
  } else if (p->kind == PropertyKind::Color) {
    const QString current = value(label);
    const QColor chosen = QColorDialog::getColor(current.startsWith('#') ? QColor(current) : QColor(Qt::white), this,
                                                 label, QColorDialog::DontUseNativeDialog);
    if (chosen.isValid()) edit(label, chosen.name().toUpper());
  }
}

}  // namespace formwright
