/*
 * Turns the loaded node tree into the typed Report model the engine runs. buildModel checks the
 * root, reads report options and the Datasets and Variables collections (from root PropData and
 * from nested elements), then walks its children. Report pages go to readPage, which builds bands
 * with readBand and views through readViews or readView. Data pages go to readDataPage for
 * queries. Missing attributes take the fallbacks passed to number and flag. Unsupported elements
 * are logged as warnings and skipped; only a non-report root or a password throws.
 */
#include "report/model.h"

#include "report/error.h"
#include "report/model_attributes.h"
#include "report/prop_data.h"

namespace report {
namespace {

using detail::readEvents;
using detail::readFill;
using detail::readFont;
using detail::readFrame;
using detail::readView;

double number(const Node& node, std::string_view name, double fallback) {
  return parseNumber(node.get(name), fallback);
}
bool flag(const Node& node, std::string_view name, bool fallback) {
  return parseBool(node.get(name), fallback);
}

// Maps an exact, case-sensitive class name to its band kind. A class absent from the table is not
// a band.
struct BandClass {
  std::string_view className;
  BandKind kind;
};
constexpr BandClass kBandClasses[] = {
    {"TfrxReportTitle", BandKind::ReportTitle},     {"TfrxReportSummary", BandKind::ReportSummary},
    {"TfrxPageHeader", BandKind::PageHeader},       {"TfrxPageFooter", BandKind::PageFooter},
    {"TfrxHeader", BandKind::Header},               {"TfrxFooter", BandKind::Footer},
    {"TfrxMasterData", BandKind::MasterData},       {"TfrxDetailData", BandKind::DetailData},
    {"TfrxSubdetailData", BandKind::SubdetailData}, {"TfrxDataBand4", BandKind::DataBand4},
    {"TfrxDataBand5", BandKind::DataBand5},         {"TfrxDataBand6", BandKind::DataBand6},
    {"TfrxGroupHeader", BandKind::GroupHeader},     {"TfrxGroupFooter", BandKind::GroupFooter},
    {"TfrxChild", BandKind::Child},                 {"TfrxColumnHeader", BandKind::ColumnHeader},
    {"TfrxColumnFooter", BandKind::ColumnFooter},   {"TfrxOverlay", BandKind::Overlay},
};

// Linear search over the table; nullptr tells readPage to try the child as a view instead.
const BandClass* bandClass(std::string_view className) {
  for (const BandClass& c : kBandClasses)
    if (c.className == className) return &c;
  return nullptr;
}

void readViews(const Node& node, const Font& font, std::vector<View>& views, Log& log, std::string_view owner) {
  for (const Node& child : node.children) {
    // Highlights and Formats children are skipped silently, and any other non-view child is
    // skipped with a warning.
    if (detail::isViewClass(child.className)) views.push_back(readView(child, font, log));
    else if (child.className != "Highlights" && child.className != "Formats")
      log.warn(child.className + " " + child.get("Name") + " in " + std::string(owner) + " is not supported; skipped");
  }
}

Band readBand(const Node& node, BandKind kind, const Font& pageFont, Log& log) {
  Band b;
  b.kind = kind;
  b.className = node.className;
  b.name = node.get("Name");
  b.left = number(node, "Left", 0);
  b.top = number(node, "Top", 0);
  b.width = number(node, "Width", 0);
  b.height = number(node, "Height", 0);
  b.visible = flag(node, "Visible", true);
  b.stretched = flag(node, "Stretched", false);
  b.startNewPage = flag(node, "StartNewPage", false);
  b.keepChild = flag(node, "KeepChild", false);
  b.printChildIfInvisible = flag(node, "PrintChildIfInvisible", false);
  b.allowSplit = flag(node, "AllowSplit", false);
  b.child = node.get("Child");
  // Takes the page font unless ParentFont is False, in which case the band's own Font.* attributes
  // are read over a default font.
  b.font = readFont(node, "Font.", pageFont, flag(node, "ParentFont", true));
  b.frame = readFrame(node);
  b.fill = readFill(node);
  b.events = readEvents(node);
  // DataSetName (the alias) is preferred, falling back to the DataSet component name.
  b.dataSet = node.get("DataSetName", node.get("DataSet"));
  b.rowCount = static_cast<int>(parseInteger(node.get("RowCount"), 0));
  b.filter = node.get("Filter");
  b.columns = static_cast<int>(parseInteger(node.get("Columns"), 0));
  b.columnWidth = number(node, "ColumnWidth", 0);
  b.columnGap = number(node, "ColumnGap", 0);
  b.keepTogether = flag(node, "KeepTogether", false);
  b.keepHeader = flag(node, "KeepHeader", false);
  b.keepFooter = flag(node, "KeepFooter", false);
  b.footerAfterEach = flag(node, "FooterAfterEach", false);
  b.printIfDetailEmpty = flag(node, "PrintIfDetailEmpty", false);
  b.reprintOnNewPage = flag(node, "ReprintOnNewPage", false);
  b.condition = node.get("Condition");
  b.hideIfSingleDataRecord = flag(node, "HideIfSingleDataRecord", false);
  b.printOnFirstPage = flag(node, "PrintOnFirstPage", true);
  b.printOnLastPage = flag(node, "PrintOnLastPage", true);
  b.printOnSinglePage = flag(node, "PrintOnSinglePage", false);
  b.printAtBottom = flag(node, "PrintAtBottom", false);
  b.printOnTop = flag(node, "PrintOnTop", false);
  // A vertical band is still read as an ordinary band; only the warning marks it.
  if (flag(node, "Vertical", false)) log.warn(b.name + ": vertical bands are not supported");
  // Views inherit the band's resolved font, not the page's.
  readViews(node, b.font, b.views, log, b.name);
  return b;
}

Page readPage(const Node& node, Log& log) {
  Page p;
  p.name = node.get("Name");
  // Paper defaults are A4 in mm, with 10 mm margins.
  p.paperWidth = number(node, "PaperWidth", 210);
  p.paperHeight = number(node, "PaperHeight", 297);
  p.leftMargin = number(node, "LeftMargin", 10);
  p.rightMargin = number(node, "RightMargin", 10);
  p.topMargin = number(node, "TopMargin", 10);
  p.bottomMargin = number(node, "BottomMargin", 10);
  p.visible = flag(node, "Visible", true);
  p.endlessHeight = flag(node, "EndlessHeight", false);
  p.printIfEmpty = flag(node, "PrintIfEmpty", true);
  p.titleBeforeHeader = flag(node, "TitleBeforeHeader", true);
  p.resetPageNumbers = flag(node, "ResetPageNumbers", false);
  p.printOnPreviousPage = flag(node, "PrintOnPreviousPage", false);
  // Clamped to at least 1, so PageCount=0 or a negative value gives 1.
  p.pageCount = std::max(1, static_cast<int>(parseInteger(node.get("PageCount"), 1)));
  // The page has no parent font: its own attributes are laid over a default Font.
  p.font = readFont(node, "Font.", Font{}, false);
  p.fill = readFill(node);
  p.events = readEvents(node);
  if (flag(node, "EndlessWidth", false)) log.warn(p.name + ": endless width is not supported");
  if (parseInteger(node.get("Columns"), 0) > 1) log.warn(p.name + ": page columns are not supported");
  // Children keep document order. Band classes come first, then objects placed directly on the
  // page; anything else is warned and skipped.
  for (const Node& child : node.children) {
    if (const BandClass* c = bandClass(child.className)) p.bands.push_back(readBand(child, c->kind, p.font, log));
    else if (detail::isViewClass(child.className)) p.views.push_back(readView(child, p.font, log));
    else log.warn(child.className + " " + child.get("Name") + " on " + p.name + " is not supported; skipped");
  }
  return p;
}

// Parameters from PropData (FR4) or nested items (FR5+).
std::vector<QueryParameter> readParameters(const Node& node, Log& log) {
  // Merges both storage forms, with PropData items first and nested Parameters items after them.
  std::vector<std::vector<Attribute>> items;
  try {
    items = propDataItems(node.get("PropData"), "Parameters");
  } catch (const Error& e) {
    // A malformed PropData only warns, so nested parameters are still read.
    log.warn(node.get("Name") + ": " + e.what());
  }
  for (const Node& child : node.children)
    if (child.className == "Parameters")
      for (const Node& item : child.children) items.push_back(item.attributes);
  std::vector<QueryParameter> parameters;
  for (const auto& attributes : items) {
    // A temporary Node wraps the attributes so Node::get and its fallbacks can be reused.
    Node item;
    item.attributes = attributes;
    parameters.push_back({item.get("Name"), item.get("DataType", "ftUnknown"), item.get("Expression")});
  }
  return parameters;
}

void readDataPage(const Node& node, Report& r, Log& log) {
  for (const Node& child : node.children) {
    // Any class ending in "Query" becomes a query; "Table" classes warn, and all other children
    // are ignored silently.
    if (child.className.ends_with("Query")) {
      Query q;
      q.className = child.className;
      q.name = child.get("Name");
      // The alias falls back to the component name when UserName is absent.
      q.alias = child.get("UserName", q.name);
      q.sql = child.get("SQL.Text");
      q.enabled = flag(child, "Enabled", true);
      q.parameters = readParameters(child, log);
      r.queries.push_back(std::move(q));
    } else if (child.className.ends_with("Table")) {
      log.warn(child.className + " " + child.get("Name") + ": table objects are not supported; use a query");
    }
  }
}

// The report collections: FR4 keeps them in the root PropData, FR5+ as nested elements.
std::vector<std::vector<Attribute>> collection(const Node& root, std::string_view name, Log& log) {
  // Same merge as readParameters: PropData items first, then nested elements named `name`, so a
  // template using both yields both.
  std::vector<std::vector<Attribute>> items;
  try {
    items = propDataItems(root.get("PropData"), name);
  } catch (const Error& e) {
    log.warn(std::string("report ") + std::string(name) + ": " + e.what());
  }
  for (const Node& child : root.children)
    if (child.className == name)
      for (const Node& item : child.children) items.push_back(item.attributes);
  return items;
}

// Case-insensitive and first match wins. Returns empty when absent, so callers cannot tell absent
// from empty.
std::string attribute(const std::vector<Attribute>& attributes, std::string_view name) {
  for (const Attribute& a : attributes)
    if (equalsIgnoreCase(a.name, name)) return a.value;
  return {};
}

}  // namespace

bool isDataBand(BandKind kind) { return dataLevel(kind) > 0; }

// The nesting depth of a data band. isDataBand depends on every non-data kind mapping to 0.
int dataLevel(BandKind kind) {
  switch (kind) {
    case BandKind::MasterData: return 1;
    case BandKind::DetailData: return 2;
    case BandKind::SubdetailData: return 3;
    case BandKind::DataBand4: return 4;
    case BandKind::DataBand5: return 5;
    case BandKind::DataBand6: return 6;
    default: return 0;
  }
}

Report buildModel(const Node& root, Log& log) {
  // Only these checks throw; everything later degrades to warnings.
  if (root.className != "TfrxReport") throw Error("not a report template (root " + root.className + ")");
  // Any non-empty password refuses the template, whatever its value.
  if (!root.get("ReportOptions.Password").empty()) throw Error("password-protected templates are not supported");
  Report r;
  r.title = root.get("ReportOptions.Name");
  r.scriptLanguage = root.get("ScriptLanguage", "PascalScript");
  // The language comparison ignores case. For any other language scriptText stays empty while the
  // language name is still kept.
  if (equalsIgnoreCase(r.scriptLanguage, "PascalScript")) r.scriptText = root.get("ScriptText.Text");
  else log.warn("script language " + r.scriptLanguage + " is not supported; script ignored");
  r.onStartReport = root.get("OnStartReport");
  r.onStopReport = root.get("OnStopReport");
  r.doublePass = flag(root, "EngineOptions.DoublePass", false);
  r.convertNulls = flag(root, "EngineOptions.ConvertNulls", true);
  r.printIfEmpty = flag(root, "EngineOptions.PrintIfEmpty", true);
  if (!root.get("DataSetName").empty()) log.warn("report-level dataset is not supported");
  for (const auto& item : collection(root, "Datasets", log))
    r.datasetList.emplace_back(attribute(item, "DataSet"), attribute(item, "DataSetName"));
  for (const auto& item : collection(root, "Variables", log)) {
    const std::string name = attribute(item, "Name");
    // Entries with an empty name or a leading space are not added as variables.
    if (!name.empty() && name.front() != ' ') r.variables.push_back({name, attribute(item, "Value")});
  }
  for (const Node& child : root.children) {
    // Pages are appended in document order. Queries from every data page go into one list, and
    // other root children are ignored silently.
    if (child.className == "TfrxReportPage") r.pages.push_back(readPage(child, log));
    else if (child.className == "TfrxDataPage") readDataPage(child, r, log);
  }
  return r;
}

}  // namespace report
