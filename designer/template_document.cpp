/*
 * Holds the template's node tree with its file name, a copy of the tree as last saved, bounded
 * undo and redo stacks of whole-tree copies, and a revision counter. Each path that may change the
 * tree (edit, findForEdit, undo, redo, replaceRoot) bumps the revision. model() rebuilds the typed
 * report only when its cached revision differs. modified() compares the tree with the saved copy,
 * so undoing back to the saved state reads as unmodified.
 */
#include "designer/template_document.h"

#include <algorithm>

#include "report/error.h"
#include "report/fr3_reader.h"
#include "report/fr3_writer.h"

namespace formwright {
namespace {

// Past this many undo steps, the 201st checkpoint drops the oldest one.
constexpr std::size_t kUndoLimit = 200;

// Searches depth-first, checking the node itself before its children, and returns the first node
// whose Name matches exactly.
const report::Node* findIn(const report::Node& node, std::string_view name) {
  if (const std::string* own = node.find("Name"); own && *own == name) return &node;
  for (const report::Node& child : node.children)
    if (const report::Node* hit = findIn(child, name)) return hit;
  return nullptr;
}

// Returns the node that directly holds a child with this Name. Only children are compared, so the
// root itself never matches.
const report::Node* parentIn(const report::Node& node, std::string_view name) {
  for (const report::Node& child : node.children) {
    if (child.get("Name") == name) return &node;
    if (const report::Node* hit = parentIn(child, name)) return hit;
  }
  return nullptr;
}

void collectNames(const report::Node& node, std::vector<std::string>& names) {
  if (const std::string* own = node.find("Name")) names.push_back(*own);
  for (const report::Node& child : node.children) collectNames(child, names);
}

report::Node element(std::string className, std::vector<report::Attribute> attributes) {
  report::Node node;
  node.className = std::move(className);
  node.attributes = std::move(attributes);
  return node;
}

}  // namespace

report::Node newPage(std::string name) {
  return element("TfrxReportPage", {{"Name", std::move(name)},
                                    {"PaperWidth", "210"},
                                    {"PaperHeight", "297"},
                                    {"PaperSize", "9"},
                                    {"Orientation", "poPortrait"},
                                    {"LeftMargin", "10"},
                                    {"RightMargin", "10"},
                                    {"TopMargin", "10"},
                                    {"BottomMargin", "10"},
                                    {"Font.Charset", "1"},
                                    {"Font.Color", "0"},
                                    {"Font.Height", "-13"},
                                    {"Font.Name", "Arial"},
                                    {"Font.Style", "0"}});
}

report::Node newReport() {
  report::Node root = element("TfrxReport", {{"Version", "4.5"},
                                             {"ScriptLanguage", "PascalScript"},
                                             {"ScriptText.Text", "begin\r\n\r\nend."}});
  root.children.push_back(element("TfrxDataPage", {{"Name", "Data"},
                                                   {"Height", "1000"},
                                                   {"Left", "0"},
                                                   {"Top", "0"},
                                                   {"Width", "1000"}}));
  root.children.push_back(newPage("Page1"));
  return root;
}

TemplateDocument::TemplateDocument() { clear(); }

void TemplateDocument::clear() {
  replaceRoot(newReport());
  fileName_.clear();
}

// The tree is cleared before reading, so a throw from loadTemplate or buildModel leaves an empty,
// unnamed report.
void TemplateDocument::loadFromFile(const std::filesystem::path& path) {
  clear();
  std::error_code error;
  if (path.empty() || !std::filesystem::is_regular_file(path, error)) return;
  report::Node root = report::loadTemplate(path);
  report::Log ignored;
  // The built model is thrown away; only a possible throw matters here.
  report::buildModel(root, ignored);  // refuses what is not a template we can edit
  replaceRoot(std::move(root));
  fileName_ = path;
}

void TemplateDocument::save() {
  if (fileName_.empty()) throw report::Error("el reporte aún no tiene nombre de archivo");
  report::saveTemplate(root_, fileName_);
  // The saved copy is taken only after writing succeeds, so a failed save keeps modified() true.
  saved_ = root_;
}

void TemplateDocument::saveAs(const std::filesystem::path& path) {
  report::saveTemplate(root_, path);
  fileName_ = path;
  saved_ = root_;
}

// Bumps the revision on every call, whether or not the caller then changes anything.
report::Node& TemplateDocument::edit() {
  ++revision_;
  return root_;
}

const report::Report& TemplateDocument::model() const {
  // modelRevision_ starts at the largest value, so the first call builds the model.
  if (modelRevision_ != revision_) {
    report::Log ignored;  // the designer shows what it can; the engine reports the rest
    model_ = report::buildModel(root_, ignored);
    modelRevision_ = revision_;
  }
  return model_;
}

void TemplateDocument::checkpoint() {
  undo_.push_back(root_);
  if (undo_.size() > kUndoLimit) undo_.erase(undo_.begin());
  redo_.clear();
}

void TemplateDocument::dropCheckpoint() {
  if (!undo_.empty()) undo_.pop_back();
}

void TemplateDocument::dropCheckpointIfUnchanged() {
  // Compares whole trees, so an edit that ends with the same tree as its checkpoint leaves no undo
  // step.
  if (!undo_.empty() && undo_.back() == root_) undo_.pop_back();
}

void TemplateDocument::undo() {
  if (undo_.empty()) return;
  // The current tree moves to the redo stack and the last checkpoint becomes current; redo()
  // mirrors this.
  redo_.push_back(std::move(root_));
  root_ = std::move(undo_.back());
  undo_.pop_back();
  ++revision_;
}

void TemplateDocument::redo() {
  if (redo_.empty()) return;
  undo_.push_back(std::move(root_));
  root_ = std::move(redo_.back());
  redo_.pop_back();
  ++revision_;
}

const report::Node* TemplateDocument::find(std::string_view name) const {
  return name.empty() ? nullptr : findIn(root_, name);
}

report::Node* TemplateDocument::findForEdit(std::string_view name) {
  const report::Node* node = find(name);
  // The revision is bumped only when a node is found. const_cast is allowed because root_ is a
  // non-const member of this object.
  if (node) ++revision_;
  return const_cast<report::Node*>(node);
}

const report::Node* TemplateDocument::parentOf(std::string_view name) const {
  return name.empty() ? nullptr : parentIn(root_, name);
}

std::string TemplateDocument::uniqueName(std::string_view base) const {
  std::vector<std::string> names;
  collectNames(root_, names);
  // Tries base1, base2 and so on against every Name in the tree, ignoring case. With Memo1 and
  // memo2 present, "Memo" gives Memo3.
  for (int number = 1;; ++number) {
    std::string candidate = std::string(base) + std::to_string(number);
    if (std::none_of(names.begin(), names.end(),
                     [&](const std::string& n) { return report::equalsIgnoreCase(n, candidate); }))
      return candidate;
  }
}

std::vector<const report::Node*> TemplateDocument::reportPages() const {
  std::vector<const report::Node*> pages;
  for (const report::Node& child : root_.children)
    if (child.className == "TfrxReportPage") pages.push_back(&child);
  return pages;
}

// The new tree also becomes the saved one and the history is emptied, so a freshly loaded or
// cleared report reads as unmodified with nothing to undo.
void TemplateDocument::replaceRoot(report::Node root) {
  root_ = std::move(root);
  saved_ = root_;
  undo_.clear();
  redo_.clear();
  ++revision_;
}

}  // namespace formwright
