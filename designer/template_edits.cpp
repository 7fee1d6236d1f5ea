/*
 * Performs the designer's structural edits on a TemplateDocument: writing queries and variables,
 * adding pages, bands and objects, and pasting, removing, moving and resizing components. Most of
 * them first check their input against the tree or the typed model and throw report::Error before
 * changing anything. They then take one checkpoint and change the tree through edit() or
 * findForEdit(), so the revision advances. Positions and sizes are pixels, converted from
 * millimetres with kMm and written through pxText or setNumber. placeObject and resizeComponent
 * take no checkpoint themselves.
 */
#include "designer/template_edits.h"

#include <algorithm>
#include <cmath>

#include "designer/collections.h"
#include "designer/design_layout.h"
#include "designer/properties.h"
#include "report/error.h"
#include "report/prop_data.h"

namespace formwright {
namespace {

constexpr double kMm = report::kPxPerMm;

// Default sizes for new objects, in pixels. A class not listed gets 25 × 5 mm, and a line has zero
// height.
struct DefaultSize {
  std::string_view className;
  double width, height;
};
constexpr DefaultSize kDefaultSizes[] = {
    {"TfrxMemoView", 25 * kMm, 5 * kMm},       {"TfrxPictureView", 25 * kMm, 25 * kMm},
    {"TfrxLineView", 25 * kMm, 0},             {"TfrxShapeView", 25 * kMm, 15 * kMm},
    {"TfrxBarCodeView", 30 * kMm, 10 * kMm},   {"TfrxCheckBoxView", 5 * kMm, 5 * kMm},
    {"TfrxBarcode2DView", 25 * kMm, 25 * kMm},
};

// Reads the typed model, which is rebuilt if the tree changed since the last call.
const report::Page* modelPage(const TemplateDocument& doc, std::string_view name) {
  for (const report::Page& page : doc.model().pages)
    if (page.name == name) return &page;
  return nullptr;
}

// An empty name never matches, so addBand without afterBand has no band to follow.
const report::Band* modelBand(const report::Page& page, std::string_view name) {
  for (const report::Band& band : page.bands)
    if (!name.empty() && band.name == name) return &band;
  return nullptr;
}

// Goes through findForEdit, so each successful call bumps the revision. An absent name throws
// instead of returning null.
report::Node& editable(TemplateDocument& doc, std::string_view name) {
  report::Node* node = doc.findForEdit(name);
  if (!node) throw report::Error("no existe el componente " + std::string(name));
  return *node;
}

bool isBandClass(std::string_view className) {
  return std::any_of(bandClasses().begin(), bandClasses().end(),
                     [&](const ComponentClass& c) { return c.className == className; });
}

// Clears the Child attribute of any band on the page that named the removed band.
void dropChildReferences(report::Node& page, std::string_view bandName) {
  for (report::Node& band : page.children)
    if (band.get("Child") == bandName) band.remove("Child");
}

// Walks the whole subtree and changes only nodes that carry the attribute with exactly the old
// value.
void renameAttribute(report::Node& node, std::string_view attribute, const std::string& from, const std::string& to) {
  if (node.get(attribute) == from && node.has(attribute)) node.set(attribute, to);
  for (report::Node& child : node.children) renameAttribute(child, attribute, from, to);
}

// Returns the existing data page. If there is none, it creates one with newReport's attributes and
// inserts it before the first report page, or at the end when there is no report page.
report::Node& dataPage(report::Node& root) {
  for (report::Node& child : root.children)
    if (child.className == "TfrxDataPage") return child;
  report::Node page;
  page.className = "TfrxDataPage";
  page.attributes = {{"Name", "Data"}, {"Height", "1000"}, {"Left", "0"}, {"Top", "0"}, {"Width", "1000"}};
  auto firstPage = std::find_if(root.children.begin(), root.children.end(),
                                [](const report::Node& c) { return c.className == "TfrxReportPage"; });
  return *root.children.insert(firstPage, std::move(page));
}

// The name must be valid and free, unless it is unchanged. The alias must be non-empty and,
// ignoring case, unused by any other data set.
void checkQuery(const TemplateDocument& doc, const std::string& oldName, const QueryDefinition& query) {
  if (!validComponentName(query.name))
    throw report::Error("«" + query.name + "» no sirve como nombre: use letras, dígitos y _");
  if (query.name != oldName && doc.find(query.name))
    throw report::Error("ya existe un componente llamado " + query.name);
  if (query.alias.empty()) throw report::Error("la consulta necesita un alias");
  for (const Dataset& d : datasets(doc.root()))
    if (d.component != oldName && report::equalsIgnoreCase(d.alias, query.alias))
      throw report::Error("ya existe un conjunto de datos con el alias " + query.alias);
}

}  // namespace

void writeQuery(TemplateDocument& doc, const std::string& oldName, const QueryDefinition& query) {
  checkQuery(doc, oldName, query);
  const report::Node* existing = oldName.empty() ? nullptr : doc.find(oldName);
  if (!oldName.empty() && !existing) throw report::Error("no existe el componente " + oldName);
  const std::string oldAlias = existing ? existing->get("UserName", oldName) : std::string();
  const std::vector<Variable> reportVariables = variables(doc.root());

  // Every check above throws before this checkpoint, so a refused query leaves neither a change
  // nor an undo step.
  doc.checkpoint();
  report::Node& root = doc.edit();
  report::Node* node = existing ? doc.findForEdit(oldName) : nullptr;
  if (!node) {
    report::Node created;
    created.className = "TfrxZEOSQuery";
    created.attributes = {{"Name", query.name}, {"CloseDataSource", "True"}};
    // A new query starts as a TfrxZEOSQuery appended to the data page, which is created there if
    // needed.
    node = &dataPage(root).children.emplace_back(std::move(created));
  }
  node->set("Name", query.name);
  node->set("UserName", query.alias);
  // Enabled is written when it is false or when the node already had it. An enabled query without
  // the attribute stays without it.
  if (!query.enabled || node->has("Enabled")) node->set("Enabled", query.enabled ? "True" : "False");
  setQuerySql(*node, query.sql, query.parameters, reportVariables);
  // Renaming moves DataSet references to the new name and drops the dataset entry under the old
  // name. An alias change moves DataSetName references separately. syncDatasetItem then records
  // the current name and alias.
  if (existing && oldName != query.name) {
    renameAttribute(root, "DataSet", oldName, query.name);
    removeDatasetItem(root, oldName);
  }
  if (existing && oldAlias != query.alias) renameAttribute(root, "DataSetName", oldAlias, query.alias);
  syncDatasetItem(root, query.name, query.alias);
}

void writeVariables(TemplateDocument& doc, const std::vector<Variable>& list) {
  // Names containing <, >, [, ] or a double quote are refused before any change is made.
  for (const Variable& v : list)
    if (v.name.empty() || v.name.find_first_of("<>[]\"") != std::string::npos)
      throw report::Error("«" + v.name + "» no sirve como nombre de variable");
  doc.checkpoint();
  setVariables(doc.edit(), list);
  doc.dropCheckpointIfUnchanged();
}

const std::vector<ComponentClass>& objectClasses() {
  // Each entry holds the class name, a display text, and the base that uniqueName numbers, such as
  // Memo for Memo1.
  static const std::vector<ComponentClass> classes{
      {"TfrxMemoView", "Texto", "Memo"},           {"TfrxPictureView", "Imagen", "Picture"},
      {"TfrxLineView", "Línea", "Line"},           {"TfrxShapeView", "Figura", "Shape"},
      {"TfrxBarCodeView", "Código de barras", "BarCode"}, {"TfrxCheckBoxView", "Casilla", "CheckBox"},
      {"TfrxBarcode2DView", "Código QR", "Barcode2D"},
  };
  return classes;
}

const std::vector<ComponentClass>& bandClasses() {
  static const std::vector<ComponentClass> classes{
      {"TfrxReportTitle", "Título del informe", "ReportTitle"},
      {"TfrxPageHeader", "Encabezado de página", "PageHeader"},
      {"TfrxColumnHeader", "Encabezado de columna", "ColumnHeader"},
      {"TfrxHeader", "Encabezado", "Header"},
      {"TfrxGroupHeader", "Encabezado de grupo", "GroupHeader"},
      {"TfrxMasterData", "Datos maestros", "MasterData"},
      {"TfrxDetailData", "Datos de detalle", "DetailData"},
      {"TfrxSubdetailData", "Datos de subdetalle", "SubdetailData"},
      {"TfrxGroupFooter", "Pie de grupo", "GroupFooter"},
      {"TfrxFooter", "Pie", "Footer"},
      {"TfrxChild", "Banda hija", "Child"},
      {"TfrxReportSummary", "Resumen del informe", "ReportSummary"},
      {"TfrxColumnFooter", "Pie de columna", "ColumnFooter"},
      {"TfrxPageFooter", "Pie de página", "PageFooter"},
      {"TfrxOverlay", "Superposición", "Overlay"},
  };
  return classes;
}

// Objects are searched before bands. The result is null for a class in neither list.
const ComponentClass* componentClass(std::string_view className) {
  for (const auto* list : {&objectClasses(), &bandClasses()})
    for (const ComponentClass& c : *list)
      if (c.className == className) return &c;
  return nullptr;
}

// Rounds to five decimals before formatting, so 12.3456789 px is written as 12.34568.
std::string pxText(double px) { return report::formatNumber(std::round(px * 1e5) / 1e5); }

void setNumber(report::Node& node, std::string_view attribute, double value) {
  const std::string* current = node.find(attribute);
  // A value within 1e-6 of the stored one keeps its original text. A missing or unreadable value
  // parses to NAN, fails the test, and is written.
  if (current && std::abs(report::parseNumber(*current, NAN) - value) < 1e-6) return;
  node.set(attribute, pxText(value));
}

std::string addPage(TemplateDocument& doc) {
  const std::string name = doc.uniqueName("Page");
  doc.checkpoint();
  doc.edit().children.push_back(newPage(name));
  return name;
}

std::string addBand(TemplateDocument& doc, std::string_view pageName, std::string_view className,
                    std::string_view afterBand) {
  const ComponentClass* kind = componentClass(className);
  const report::Page* page = modelPage(doc, pageName);
  if (!kind || !isBandClass(className) || !page) throw report::Error("no se puede agregar esta banda aquí");
  const report::Band* after = modelBand(*page, afterBand);
  const double top = topForNewBand(*page, after);
  // Bands span the printable width. On A4 with 10 mm margins that is (210 − 10 − 10) mm = 190 mm,
  // times kMm.
  const double width = (page->paperWidth - page->leftMargin - page->rightMargin) * kMm;
  // A Child band added after a band that has no child yet is linked through that band's Child
  // attribute. Otherwise the new band is added unlinked.
  const bool becomesChild = className == "TfrxChild" && after && after->child.empty();
  const std::string name = doc.uniqueName(kind->nameBase);

  doc.checkpoint();
  report::Node band;
  band.className = std::string(className);
  band.attributes = {{"Name", name}, {"Height", pxText(6 * kMm)}, {"Left", "0"},
                     {"Top", pxText(top)}, {"Width", pxText(width)}};
  editable(doc, pageName).children.push_back(std::move(band));
  if (becomesChild) editable(doc, afterBand).set("Child", name);
  return name;
}

std::string addObject(TemplateDocument& doc, std::string_view parentName, std::string_view className,
                      double left, double top, std::string text) {
  const ComponentClass* kind = componentClass(className);
  if (!kind || isBandClass(className) || !doc.find(parentName)) throw report::Error("no se puede agregar este objeto aquí");
  DefaultSize size{className, 25 * kMm, 5 * kMm};
  for (const DefaultSize& s : kDefaultSizes)
    if (s.className == className) size = s;
  const std::string name = doc.uniqueName(kind->nameBase);

  doc.checkpoint();
  report::Node view;
  view.className = std::string(className);
  view.attributes = {{"Name", name}, {"Left", pxText(left)}, {"Top", pxText(top)},
                     {"Width", pxText(size.width)}, {"Height", pxText(size.height)}};
  if (className == "TfrxBarCodeView") {
    view.set("BarType", "bcCode128");
    view.set("Rotation", "0");
    view.set("Text", "12345678");
  }
  if (className == "TfrxBarcode2DView") {
    view.set("BarType", "bcCodeQR");
    view.set("AutoSize", "False");
    view.set("ShowText", "False");
    view.set("Text", "12345678");
  }
  if (className == "TfrxMemoView" && !text.empty()) view.set("Text", std::move(text));
  editable(doc, parentName).children.push_back(std::move(view));
  return name;
}

std::string pasteObject(TemplateDocument& doc, const report::Node& copied, std::string_view parentName, double left,
                        double top) {
  const ComponentClass* kind = componentClass(copied.className);
  if (isBandClass(copied.className) || !doc.find(parentName))
    throw report::Error("no se puede pegar aquí");
  // The new name and position are set on a local copy before the checkpoint. Only the top node is
  // renamed; its children keep the names they were copied with.
  report::Node pasted = copied;
  pasted.set("Name", doc.uniqueName(kind ? kind->nameBase : "View"));
  setNumber(pasted, "Left", left);
  setNumber(pasted, "Top", top);
  doc.checkpoint();
  editable(doc, parentName).children.push_back(pasted);
  return pasted.get("Name");
}

// The data is one length byte, then the graphic class name, then the image size as four bytes with
// the low byte first, then the image bytes. A 9-character class name with 1000 image bytes gives
// 9, the name, E8 03 00 00, and then the data.
void setPicture(report::Node& picture, std::string_view graphicClass, const std::string& imageBytes) {
  report::PropValue data;
  data.kind = report::PropValue::Kind::Binary;
  data.text = static_cast<char>(graphicClass.size()) + std::string(graphicClass);
  const auto size = static_cast<std::uint32_t>(imageBytes.size());
  for (int shift = 0; shift < 32; shift += 8) data.text += static_cast<char>((size >> shift) & 0xFF);
  data.text += imageBytes;
  picture.set("Picture.PropData", report::encodePropData({{"Data", data}}));
}

void removeComponent(TemplateDocument& doc, std::string_view name) {
  const report::Node* node = doc.find(name);
  const report::Node* parent = doc.parentOf(name);
  if (!node || !parent) throw report::Error("no existe el componente " + std::string(name));
  if (node->className == "TfrxReportPage" && doc.reportPages().size() <= 1)
    throw report::Error("el reporte necesita al menos una página");
  if (node->className == "TfrxDataPage") throw report::Error("la página de datos no se puede eliminar");
  const bool isQuery = node->className.ends_with("Query");
  const bool isBand = isBandClass(node->className);
  // The root has no Name, so an empty parent name means the component sits directly under the root
  // and is removed from edit()'s tree.
  const std::string parentName = parent->get("Name");

  doc.checkpoint();
  report::Node& owner = parentName.empty() ? doc.edit() : editable(doc, parentName);
  std::erase_if(owner.children, [&](const report::Node& child) { return child.get("Name") == name; });
  // A removed band also clears Child links to it on the same page. A removed query, recognised by
  // a class name ending in Query, also loses its dataset entry.
  if (isBand) dropChildReferences(owner, name);
  if (isQuery) removeDatasetItem(doc.edit(), name);
}

void placeObject(TemplateDocument& doc, std::string_view name, std::string_view parentName, double left,
                 double top) {
  const report::Node* parent = doc.parentOf(name);
  if (!parent || !doc.find(parentName)) throw report::Error("no existe el componente " + std::string(name));
  // Moving to another parent copies the node with its children, erases it from the old parent and
  // appends it to the new one, so it ends up last among its siblings.
  if (parent->get("Name") != parentName) {
    report::Node moved = *doc.find(name);
    report::Node& from = editable(doc, parent->get("Name"));
    std::erase_if(from.children, [&](const report::Node& child) { return child.get("Name") == name; });
    editable(doc, parentName).children.push_back(std::move(moved));
  }
  report::Node& node = editable(doc, name);
  setNumber(node, "Left", left);
  setNumber(node, "Top", top);
}

void resizeComponent(TemplateDocument& doc, std::string_view name, double width, double height) {
  report::Node& node = editable(doc, name);
  setNumber(node, "Width", width);
  setNumber(node, "Height", height);
}

}  // namespace formwright
