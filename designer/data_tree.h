// designer/data_tree.h — the template's data: its queries and the aliases a screen hands in,
// with their fields; the report variables; the system variables. Double-clicking a field or
// variable asks for its expression to be inserted ([Maestro."Numero"], [Empresa]); the tool
// buttons add and edit queries and variables.
#pragma once
#include <map>
#include <string>
#include <vector>

#include <QSet>
#include <QString>
#include <QWidget>

#include "designer/template_document.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace formwright {

class DataTree : public QWidget {
  Q_OBJECT
public:
  DataTree(TemplateDocument& doc, QWidget* parent = nullptr);

  void reload();
  // Columns read from the database, alias -> names; they replace the fields guessed from
  // the template's own expressions.
  void setDatabaseFields(std::map<std::string, std::vector<std::string>> fields);
  QTreeWidget* tree() const { return tree_; }

  void newQuery();
  void editSelected();
  void deleteSelected();
  void newVariable();

signals:
  void insertExpression(const QString& expression);
  void changed();
  void fieldsRequested();

private:
  enum Role { KindRole = Qt::UserRole, NameRole, ExpressionRole };
  enum Kind { QueryItem = 1, ScreenItem, FieldItem, VariableItem, SystemItem };
  void reloadItems();
  QSet<QString> expandedItems() const;
  static QString itemPath(const QTreeWidgetItem* item);
  void itemActivated(QTreeWidgetItem* item);
  bool editVariable(int index);

  TemplateDocument& doc_;
  QTreeWidget* tree_;
  std::map<std::string, std::vector<std::string>> databaseFields_;
};

}  // namespace formwright
