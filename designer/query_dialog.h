// designer/query_dialog.h — edits one query of the template: component name, alias, SQL and
// the parameters the SQL names, each bound to an expression (usually a report variable,
// "<Empresa>"). The parameter list follows the SQL as it is typed.
#pragma once
#include <QDialog>

#include "designer/template_edits.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;

namespace formwright {

class QueryDialog : public QDialog {
  Q_OBJECT
public:
  // `component` empty: a new query.
  QueryDialog(TemplateDocument& doc, const QString& component, QWidget* parent = nullptr);

  QueryDefinition definition() const;
  QLineEdit* name;
  QLineEdit* alias;
  QPlainTextEdit* sql;
  QTableWidget* parameters;
  QCheckBox* enabled;

  void accept() override;  // writes the query; stays open with a message when refused

private:
  void refreshParameters();
  std::vector<Parameter> typedParameters() const;

  TemplateDocument& doc_;
  std::string component_;
  std::vector<Parameter> known_;
};

}  // namespace formwright
