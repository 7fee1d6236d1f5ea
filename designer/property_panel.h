// designer/property_panel.h — the properties of the selected component, edited in place:
// position and size in mm, font, alignment, frame, colours, display format, text with its
// [expressions], data set, visibility and event procedures. A list at the top picks any
// component of the report by name.
#pragma once
#include <vector>

#include <QString>
#include <QWidget>

#include "designer/properties.h"
#include "designer/template_document.h"

class QComboBox;
class QTableWidget;
class QTableWidgetItem;

namespace formwright {

class ObjectInspector : public QWidget {
  Q_OBJECT
public:
  ObjectInspector(TemplateDocument& doc, QWidget* parent = nullptr);

  void showComponent(const QString& name);  // empty: the report itself
  void reload();                            // the document changed
  // Applies `text` to the property labelled `label` as if the operator typed it. False, after
  // telling the operator why, when the value is refused.
  bool edit(const QString& label, const QString& text);
  QString value(const QString& label) const;
  QTableWidget* table() const { return table_; }

signals:
  void changed();
  void componentChosen(const QString& name);

private:
  void fillObjectList();
  void fillTable();
  void addRow(int row, const Property& property, const report::Node& node, const report::Font* font);
  void itemChanged(QTableWidgetItem* item);
  void editLater(const QString& label, const QString& text);
  void itemDoubleClicked(QTableWidgetItem* item);
  const Property* property(const QString& label) const;
  void renameReferences(const std::string& from, const std::string& to);

  TemplateDocument& doc_;
  QComboBox* objects_;
  QTableWidget* table_;
  QString name_;
  std::vector<Property> properties_;
  bool loading_ = false;
};

}  // namespace formwright
