// designer/template_document.h — the template open in formwright: its node tree, the file it
// came from, undo and redo. Editing works on the generic tree so that attributes and objects
// the designer does not know survive a save unchanged; the typed model is rebuilt on demand
// for drawing.
//
//   formwright::TemplateDocument doc;            // a new report with the designer's defaults
//   doc.loadFromFile("Factura de Venta.fr3");   // the launcher's load rule
//   doc.checkpoint();                           // one undo step, then change the tree
//   doc.edit().children[1].set("Name", "PaginaCarta");
//   doc.save();
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "report/model.h"
#include "report/node.h"

namespace formwright {

class TemplateDocument {
public:
  TemplateDocument();

  // Back to a new, unnamed report: script language "PascalScript", Arial 10 pt, A4 portrait,
  // 10 mm margins. Undo history is dropped.
  void clear();
  // Empties the report, then reads the file when it exists and remembers its name. An empty
  // name or a missing file leaves the empty report without error. Throws report::Error when
  // the file exists but cannot be read; the report is then empty and unnamed.
  void loadFromFile(const std::filesystem::path& path);
  // Writes to the remembered name; throws report::Error when there is none or writing fails.
  void save();
  void saveAs(const std::filesystem::path& path);

  const std::filesystem::path& fileName() const { return fileName_; }
  bool modified() const { return root_ != saved_; }

  const report::Node& root() const { return root_; }
  // The tree for changing; call checkpoint() first so the change can be undone.
  report::Node& edit();
  // The typed model of the current tree (defaults applied, fonts inherited).
  const report::Report& model() const;

  void checkpoint();  // the current tree becomes one undo step
  void dropCheckpoint();  // the last step changed nothing after all
  void dropCheckpointIfUnchanged();
  bool canUndo() const { return !undo_.empty(); }
  bool canRedo() const { return !redo_.empty(); }
  void undo();
  void redo();

  // Every component by its Name (unique in a report); null when absent.
  const report::Node* find(std::string_view name) const;
  report::Node* findForEdit(std::string_view name);
  const report::Node* parentOf(std::string_view name) const;
  // `base` followed by the lowest number not yet used as a name ("Memo" -> "Memo12").
  std::string uniqueName(std::string_view base) const;

  std::vector<const report::Node*> reportPages() const;
  // Changes whenever the tree does; views compare it to know when to redraw.
  std::uint64_t revision() const { return revision_; }

private:
  void replaceRoot(report::Node root);

  report::Node root_, saved_;
  std::filesystem::path fileName_;
  std::vector<report::Node> undo_, redo_;
  std::uint64_t revision_ = 0;
  mutable std::uint64_t modelRevision_ = ~std::uint64_t{0};
  mutable report::Report model_;
};

// The tree of a new report (what clear() starts from).
report::Node newReport();
// A new A4 portrait page with 10 mm margins and the default font.
report::Node newPage(std::string name);

}  // namespace formwright
