// designer/designer_window.h — the designer an operator edits a template in: the page view
// with its tool bars, the object inspector, the data tree and the script text, with undo,
// save, save-as and preview. It works on the launcher's report and is shown modally.
#pragma once
#include <functional>
#include <optional>

#include <QMainWindow>
#include <QString>

#include "designer/template_document.h"

class QActionGroup;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QStackedWidget;
class QTabBar;

namespace formwright {

class DataTree;
class ObjectInspector;
class PageView;

class DesignerWindow : public QMainWindow {
  Q_OBJECT
public:
  explicit DesignerWindow(TemplateDocument& doc, QWidget* parent = nullptr);

  void execModal();  // returns when the window is closed

  void select(const QString& name);  // an object, a band, a page; empty: the report
  const QString& selected() const { return selected_; }
  void showPage(int index);          // report pages by position; the last tab is the script
  bool save();                       // to the remembered name, else as save-as; false when not saved
  bool saveAs();
  QString addBand(const QString& className);    // after the selected band
  QString addObject(const QString& className);  // into the selected band, at a free place
  void deleteSelected();
  // Embeds the image file in the picture object `name`; false when it cannot be read.
  bool embedPicture(const QString& name, const QString& imageFile);
  void copySelected();
  QString paste();  // into the selected band, 2 mm below and right of the copy
  void insertExpression(const QString& expression);
  void preview();

  PageView* pageView() const { return pageView_; }
  ObjectInspector* inspector() const { return inspector_; }
  DataTree* dataTree() const { return dataTree_; }
  QPlainTextEdit* scriptEditor() const { return script_; }

  // The save-as question; tests answer it themselves.
  std::function<QString(QWidget*, const QString&)> askSaveName;

signals:
  void closed();

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  void buildActions();
  void buildToolBars();
  void documentChanged();
  void rebuildPageTabs();
  void updateTitle();
  void updateStatus();
  void scriptEdited();
  void readFieldsFromDatabase();
  void editObject(const QString& name);  // a memo's text, a picture's image
  void loadPicture(const QString& name);
  void newReport();
  void openReport();
  void addPage();
  bool confirmDiscard();
  QString currentPageName() const;
  QString selectedBand() const;

  TemplateDocument& doc_;
  QString selected_;
  PageView* pageView_;
  ObjectInspector* inspector_;
  DataTree* dataTree_;
  QPlainTextEdit* script_;
  QTabBar* pages_;
  QStackedWidget* stack_;
  QComboBox* zoom_;
  QActionGroup* tools_;
  QLabel* status_;
  QAction *undo_, *redo_;
  std::optional<report::Node> copied_;
  bool scriptStepOpen_ = false;
  bool rebuilding_ = false;
};

}  // namespace formwright
