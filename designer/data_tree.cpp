/*
 * Shows the template's datasets with their fields, the report variables and the system variables
 * in one tree, and edits queries and variables. reload rebuilds every item from the document. It
 * restores the branches that were open, matched by their path of texts, and the scroll position.
 * Each item stores three things in item data roles: its kind, a component name or variable index,
 * and the expression to insert. Double-clicking a query opens the query dialog, and other items
 * emit insertExpression. The toolbar actions change the document through the query dialog or
 * writeVariables, then emit changed.
 */
#include "designer/data_tree.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QScrollBar>
#include <QSet>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include "designer/collections.h"
#include "designer/query_dialog.h"
#include "designer/template_edits.h"
#include "designer/ui_support.h"

namespace formwright {
namespace {

// Listed on every template whatever it contains. Each entry inserts as its name in brackets, e.g.
// [Page#].
const char* const kSystemVariables[] = {"Date", "Time", "Page#", "TotalPages#", "Line#"};

// A bold top-level heading, expanded when created. reload may then collapse it to match the state
// before the rebuild.
QTreeWidgetItem* branch(QTreeWidget* tree, const QString& text) {
  auto* item = new QTreeWidgetItem(tree, {text});
  QFont font = item->font(0);
  font.setBold(true);
  item->setFont(0, font);
  item->setExpanded(true);
  return item;
}

// Name and value of a variable in a small form; false when cancelled.
bool askVariable(QWidget* parent, Variable& variable) {
  QDialog dialog(parent);
  dialog.setWindowTitle("Variable del reporte");
  auto* name = new QLineEdit(fromUtf8(variable.name), &dialog);
  auto* value = new QLineEdit(fromUtf8(variable.value), &dialog);
  value->setPlaceholderText("Expresión: 'Carta', <Maestro.\"Numero\"> o vacío");
  auto* buttons = new QDialogButtonBox(&dialog);
  buttons->addButton("Aceptar", QDialogButtonBox::AcceptRole);
  buttons->addButton("Cancelar", QDialogButtonBox::RejectRole);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  auto* form = new QFormLayout(&dialog);
  form->addRow("Nombre:", name);
  form->addRow("Valor:", value);
  form->addRow(buttons);
  dialog.resize(420, dialog.sizeHint().height());
  if (dialog.exec() != QDialog::Accepted) return false;
  // The name is trimmed and the value kept as typed. The caller's variable changes only when the
  // dialog is accepted.
  variable = {name->text().trimmed().toStdString(), value->text().toStdString()};
  return true;
}

}  // namespace

DataTree::DataTree(TemplateDocument& doc, QWidget* parent) : QWidget(parent), doc_(doc) {
  setObjectName("DataTree");
  tree_ = new QTreeWidget(this);
  tree_->setObjectName("dataTree");
  tree_->setHeaderHidden(true);
  auto* tools = new QToolBar(this);
  tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
  tools->addAction("+ Consulta", this, &DataTree::newQuery)->setToolTip("Nueva consulta");
  tools->addAction("+ Variable", this, &DataTree::newVariable)->setToolTip("Nueva variable");
  tools->addAction("Editar", this, &DataTree::editSelected);
  tools->addAction("Quitar", this, &DataTree::deleteSelected)->setToolTip("Eliminar la consulta o la variable");
  // The Campos action only emits fieldsRequested. Reading the columns is left to whoever listens,
  // and it answers through setDatabaseFields.
  tools->addAction("Campos", this, &DataTree::fieldsRequested)->setToolTip("Leer los campos de la base de datos");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(tools);
  layout->addWidget(tree_);
  // Double-clicks go through itemActivated, so query items open their editor and the other items
  // insert their expression.
  connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { itemActivated(item); });
  reload();
}

void DataTree::setDatabaseFields(std::map<std::string, std::vector<std::string>> fields) {
  // The new map replaces any earlier one entirely. Aliases missing from it fall back to the fields
  // guessed from the template in reloadItems.
  databaseFields_ = std::move(fields);
  reload();
}

// Items are rebuilt on every change; the branches the operator opened stay open.
QSet<QString> DataTree::expandedItems() const {
  // Records the path of every open item, e.g. "Conjuntos de datos/Maestro  (Query1)". Items with
  // equal paths share one open state.
  QSet<QString> open;
  for (QTreeWidgetItemIterator it(tree_); *it; ++it)
    if ((*it)->isExpanded()) open << itemPath(*it);
  return open;
}

QString DataTree::itemPath(const QTreeWidgetItem* item) {
  // Joins the item texts from the top level down with "/". A variable item's text holds its value,
  // so editing the value gives it a new path and it comes back closed.
  return item->parent() ? itemPath(item->parent()) + "/" + item->text(0) : item->text(0);
}

void DataTree::reload() {
  // On the first load there is no earlier state, so items keep what reloadItems gave them: main
  // branches open and system variables closed.
  const bool first = tree_->topLevelItemCount() == 0;
  const QSet<QString> open = expandedItems();
  const int scroll = tree_->verticalScrollBar()->value();
  reloadItems();
  // The !first test skips the whole loop on the first load.
  for (QTreeWidgetItemIterator it(tree_); *it && !first; ++it) (*it)->setExpanded(open.contains(itemPath(*it)));
  // Restored after the rebuild, because clear() and the new items reset the scroll bar.
  tree_->verticalScrollBar()->setValue(scroll);
}

void DataTree::reloadItems() {
  tree_->clear();
  std::vector<Dataset> sets;
  std::vector<Variable> list;
  // If the datasets read throws, both lists stay empty. If the variables read throws, the datasets
  // already read are still shown. Either way the error text becomes its own top-level line.
  try {
    sets = datasets(doc_.root());
    list = variables(doc_.root());
  } catch (const std::exception& e) {
    new QTreeWidgetItem(tree_, {"ERROR: " + fromUtf8(e.what())});
  }
  const auto guessed = referencedFields(doc_.root());
  QTreeWidgetItem* data = branch(tree_, "Conjuntos de datos");
  for (const Dataset& d : sets) {
    // Alias "Maestro" with component "Query1" gives "Maestro  (Query1)". An alias with no query
    // gives "Maestro  (datos de la pantalla)".
    const QString label = fromUtf8(d.alias) + (d.query ? "  (" + fromUtf8(d.component) + ")" : "  (datos de la pantalla)");
    auto* item = new QTreeWidgetItem(data, {label});
    item->setData(0, KindRole, d.query ? QueryItem : ScreenItem);
    item->setData(0, NameRole, fromUtf8(d.component));
    if (d.query) item->setToolTip(0, fromUtf8(d.query->get("SQL.Text")));
    auto fields = databaseFields_.find(d.alias);
    auto guess = guessed.find(d.alias);
    // Fields read from the database win over fields guessed from the template's expressions. An
    // alias found in neither gets no field children.
    const std::vector<std::string>* names = fields != databaseFields_.end() ? &fields->second
                                            : guess != guessed.end()         ? &guess->second
                                                                              : nullptr;
    for (const std::string& field : names ? *names : std::vector<std::string>{}) {
      auto* child = new QTreeWidgetItem(item, {fromUtf8(field)});
      child->setData(0, KindRole, FieldItem);
      // Alias Maestro with field Numero gives the expression [Maestro."Numero"].
      child->setData(0, ExpressionRole, fromUtf8("[" + d.alias + ".\"" + field + "\"]"));
    }
  }
  QTreeWidgetItem* variablesBranch = branch(tree_, "Variables");
  // A name starting with a space opens a category, shown trimmed, and each later variable goes
  // under the latest category. Variables before the first category sit directly under Variables.
  QTreeWidgetItem* category = variablesBranch;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Variable& v = list[i];
    if (!v.name.empty() && v.name.front() == ' ') {
      category = new QTreeWidgetItem(variablesBranch, {fromUtf8(v.name).trimmed()});
      category->setExpanded(true);
      category->setData(0, KindRole, VariableItem);
      // NameRole holds the index into the variable list as read here, headings included.
      // editVariable and deleteSelected use this index to find the entry again.
      category->setData(0, NameRole, static_cast<int>(i));
      continue;
    }
    auto* item = new QTreeWidgetItem(category, {fromUtf8(v.name) + (v.value.empty() ? "" : " = " + fromUtf8(v.value))});
    item->setData(0, KindRole, VariableItem);
    item->setData(0, NameRole, static_cast<int>(i));
    item->setData(0, ExpressionRole, fromUtf8("[" + v.name + "]"));
  }
  QTreeWidgetItem* system = branch(tree_, "Variables del sistema");
  system->setExpanded(false);
  for (const char* name : kSystemVariables) {
    auto* item = new QTreeWidgetItem(system, {name});
    item->setData(0, KindRole, SystemItem);
    item->setData(0, ExpressionRole, QString("[%1]").arg(name));
  }
}

void DataTree::itemActivated(QTreeWidgetItem* item) {
  // Query items open the editor. Screen datasets and category headings carry no expression, so
  // activating them does nothing.
  const int kind = item->data(0, KindRole).toInt();
  if (kind == QueryItem) {
    editSelected();
    return;
  }
  const QString expression = item->data(0, ExpressionRole).toString();
  if (!expression.isEmpty()) emit insertExpression(expression);
}

void DataTree::newQuery() {
  // An empty component name opens the dialog for a new query. The dialog writes into the document
  // itself, and only an accepted dialog signals a change.
  QueryDialog dialog(doc_, {}, this);
  if (dialog.exec() == QDialog::Accepted) emit changed();
}

void DataTree::editSelected() {
  QTreeWidgetItem* item = tree_->currentItem();
  if (!item) return;
  const int kind = item->data(0, KindRole).toInt();
  if (kind == QueryItem) {
    // The query is identified by its component name, not by its alias.
    QueryDialog dialog(doc_, item->data(0, NameRole).toString(), this);
    if (dialog.exec() == QDialog::Accepted) emit changed();
  } else if (kind == VariableItem && editVariable(item->data(0, NameRole).toInt())) {
    emit changed();
  }
}

bool DataTree::editVariable(int index) {
  // The list is read again, and an index no longer in range returns false without asking anything.
  std::vector<Variable> list = variables(doc_.root());
  if (index < 0 || index >= static_cast<int>(list.size())) return false;
  Variable& v = list[static_cast<std::size_t>(index)];
  const bool heading = !v.name.empty() && v.name.front() == ' ';
  // Category headings are not edited here, and a cancelled dialog changes nothing.
  if (heading || !askVariable(this, v)) return false;
  try {
    writeVariables(doc_, list);
  } catch (const std::exception& e) {
    showError(this, fromUtf8(e.what()));
    return false;
  }
  return true;
}

void DataTree::newVariable() {
  Variable v;
  if (!askVariable(this, v)) return;
  std::vector<Variable> list = variables(doc_.root());
  // Names are compared without case, so adding "empresa" is refused when "Empresa" exists.
  for (const Variable& existing : list)
    if (report::equalsIgnoreCase(existing.name, v.name)) {
      showError(this, "Ya existe la variable " + fromUtf8(v.name));
      return;
    }
  // New variables go at the end, under whichever category heading is last in the list.
  list.push_back(v);
  try {
    writeVariables(doc_, list);
  } catch (const std::exception& e) {
    showError(this, fromUtf8(e.what()));
    return;
  }
  emit changed();
}

void DataTree::deleteSelected() {
  QTreeWidgetItem* item = tree_->currentItem();
  if (!item) return;
  const int kind = item->data(0, KindRole).toInt();
  try {
    if (kind == QueryItem) {
      const QString name = item->data(0, NameRole).toString();
      if (!confirm(this, "¿Eliminar la consulta " + name + "?")) return;
      // For a query, the component is removed by name.
      removeComponent(doc_, name.toStdString());
    } else if (kind == VariableItem) {
      std::vector<Variable> list = variables(doc_.root());
      const int index = item->data(0, NameRole).toInt();
      if (index < 0 || index >= static_cast<int>(list.size())) return;
      if (!confirm(this, "¿Eliminar la variable " + fromUtf8(list[static_cast<std::size_t>(index)].name).trimmed() + "?"))
        return;
      // Deleting a heading removes only that entry. The variables that were under it then show
      // under the previous heading, or directly under Variables.
      list.erase(list.begin() + index);
      writeVariables(doc_, list);
    } else {
      // Fields, screen datasets and system variables cannot be deleted, so nothing happens.
      return;
    }
  } catch (const std::exception& e) {
    showError(this, fromUtf8(e.what()));
    return;
  }
  // Reached only after a confirmed, successful removal.
  emit changed();
}

}  // namespace formwright
