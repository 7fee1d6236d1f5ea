/*
 * Builds the dialog that edits one query node: name, alias, enabled flag, SQL text, and a
 * parameter table that is rebuilt from the SQL on every keystroke. known_ starts with the
 * parameters already stored on the query and collects each row the operator has typed, so a
 * parameter keeps its type and expression while it leaves and re-enters the SQL. definition()
 * gathers the fields into a QueryDefinition. accept() hands that to writeQuery and closes only
 * when it does not throw.
 */
#include "designer/query_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QVBoxLayout>

#include "designer/ui_support.h"

namespace formwright {
namespace {

// These are the choices for each row's type column. A stored type outside this list is added to
// that row's combo so it is not lost.
const QStringList kDataTypes{"ftString", "ftInteger", "ftSmallint", "ftFloat", "ftCurrency", "ftBCD",
                             "ftDate",   "ftTime",    "ftDateTime", "ftBoolean", "ftUnknown"};

// Stores the SQL with CRLF line ends whatever the editor produced. "a\r\nb\nc" first becomes
// "a\nb\nc" and then "a\r\nb\r\nc". Collapsing CRLF first keeps the carriage returns from
// doubling.
std::string fileLines(const QString& text) {
  QString out = text;
  out.replace("\r\n", "\n").replace("\n", "\r\n");
  return out.toStdString();
}

}  // namespace

QueryDialog::QueryDialog(TemplateDocument& doc, const QString& component, QWidget* parent)
    : QDialog(parent), doc_(doc), component_(component.toStdString()) {
  setObjectName("QueryDialog");
  setWindowTitle(component.isEmpty() ? "Nueva consulta" : "Consulta " + component);
  resize(640, 520);
  // A new query looks nothing up. An existing one seeds known_ with its stored parameters before
  // the table is first filled.
  const report::Node* query = component_.empty() ? nullptr : doc_.find(component_);
  if (query) known_ = queryParameters(*query);

  name = new QLineEdit(query ? fromUtf8(query->get("Name")) : fromUtf8(doc_.uniqueName("Query")), this);
  alias = new QLineEdit(query ? fromUtf8(query->get("UserName", query->get("Name"))) : QString(), this);
  sql = new QPlainTextEdit(this);
  sql->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  sql->setPlainText(query ? fromUtf8(query->get("SQL.Text")).replace("\r\n", "\n") : QString());
  enabled = new QCheckBox("Habilitada", this);
  // New queries start enabled, and so does a stored query with no Enabled attribute.
  enabled->setChecked(!query || report::parseBool(query->get("Enabled"), true));
  parameters = new QTableWidget(0, 3, this);
  parameters->setHorizontalHeaderLabels({"Parámetro", "Tipo", "Expresión"});
  parameters->horizontalHeader()->setStretchLastSection(true);
  parameters->verticalHeader()->hide();

  auto* form = new QFormLayout;
  form->addRow("Nombre:", name);
  form->addRow("Alias:", alias);
  form->addRow("", enabled);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton("Aceptar", QDialogButtonBox::AcceptRole);
  buttons->addButton("Cancelar", QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QueryDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QueryDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(new QLabel("SQL (los parámetros se escriben :Nombre):", this));
  layout->addWidget(sql, 3);
  layout->addWidget(new QLabel("Parámetros:", this));
  layout->addWidget(parameters, 2);
  layout->addWidget(buttons);
  connect(sql, &QPlainTextEdit::textChanged, this, &QueryDialog::refreshParameters);
  // Fills the table once for the loaded SQL; after that, the textChanged connection keeps it in
  // step.
  refreshParameters();
}

// Reads the rows in table order. Columns 1 and 2 hold the combos placed by refreshParameters, so
// their values come from the cell widgets rather than from items.
std::vector<Parameter> QueryDialog::typedParameters() const {
  std::vector<Parameter> result;
  for (int row = 0; row < parameters->rowCount(); ++row) {
    auto* type = qobject_cast<QComboBox*>(parameters->cellWidget(row, 1));
    auto* expression = qobject_cast<QComboBox*>(parameters->cellWidget(row, 2));
    result.push_back({parameters->item(row, 0)->text().toStdString(), type->currentText().toStdString(),
                      expression->currentText().toStdString()});
  }
  return result;
}

void QueryDialog::refreshParameters() {
  // Before the rows are rebuilt, the values now on screen replace any known_ entry of the same
  // name, compared without case.
  for (const Parameter& p : typedParameters()) {
    std::erase_if(known_, [&](const Parameter& k) { return report::equalsIgnoreCase(k.name, p.name); });
    known_.push_back(p);
  }
  // The empty first entry lets an expression stay blank. Variables whose names start with a space
  // are left out of the choices.
  QStringList variableNames{""};
  for (const Variable& v : variables(doc_.root()))
    if (!v.name.empty() && v.name.front() != ' ') variableNames << "<" + fromUtf8(v.name) + ">";
  const std::vector<std::string> names = sqlParameterNames(sql->toPlainText().toStdString());
  parameters->setRowCount(static_cast<int>(names.size()));
  for (std::size_t i = 0; i < names.size(); ++i) {
    const int row = static_cast<int>(i);
    Parameter p{names[i]};
    // A name seen before, in any case, takes its stored type and expression but keeps the SQL's
    // spelling.
    for (const Parameter& k : known_)
      if (report::equalsIgnoreCase(k.name, names[i])) p = {names[i], k.dataType, k.expression};
    const bool isNew = std::none_of(known_.begin(), known_.end(), [&](const Parameter& k) {
      return report::equalsIgnoreCase(k.name, names[i]);
    });
    // Only a parameter never seen before is bound automatically. :Empresa in the SQL, with a
    // report variable Empresa, gets the expression "<Empresa>".
    if (isNew && variableNames.contains("<" + fromUtf8(p.name) + ">")) p.expression = "<" + p.name + ">";
    auto* nameItem = new QTableWidgetItem(fromUtf8(p.name));
    nameItem->setFlags(Qt::ItemIsEnabled);
    parameters->setItem(row, 0, nameItem);
    auto* type = new QComboBox(parameters);
    type->addItems(kDataTypes);
    if (type->findText(fromUtf8(p.dataType)) < 0) type->addItem(fromUtf8(p.dataType));
    type->setCurrentText(fromUtf8(p.dataType));
    parameters->setCellWidget(row, 1, type);
    auto* expression = new QComboBox(parameters);
    expression->setEditable(true);
    expression->addItems(variableNames);
    expression->setCurrentText(fromUtf8(p.expression));
    parameters->setCellWidget(row, 2, expression);
  }
}

QueryDefinition QueryDialog::definition() const {
  return {name->text().trimmed().toStdString(), alias->text().trimmed().toStdString(),
          fileLines(sql->toPlainText()), typedParameters(), enabled->isChecked()};
}

void QueryDialog::accept() {
  try {
    writeQuery(doc_, component_, definition());
  } catch (const std::exception& e) {
    showError(this, fromUtf8(e.what()));
    return;
  }
  QDialog::accept();
}

}  // namespace formwright
