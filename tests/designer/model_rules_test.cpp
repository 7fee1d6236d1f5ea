// The designer's editing rules without windows: inspector values to file attributes, band
// order, the report's lists, structural edits and undo.
#include <gtest/gtest.h>

#include "designer/collections.h"
#include "designer/design_layout.h"
#include "designer/properties.h"
#include "designer/template_document.h"
#include "designer/template_edits.h"
#include "report/error.h"
#include "report/prop_data.h"

namespace formwright {
namespace {

// Builds a bare node with a class and attributes and no children.
report::Node element(std::string className, std::vector<report::Attribute> attributes) {
  report::Node node;
  node.className = std::move(className);
  node.attributes = std::move(attributes);
  return node;
}

// The returned reference points into a static list that the next call overwrites, so each result
// must be used before calling again; an unknown label throws instead of returning.
const Property& propertyOf(const report::Node& node, const std::string& label) {
  static std::vector<Property> list;
  list = propertiesOf(node);
  for (const Property& p : list)
    if (p.label == label) return p;
  throw std::runtime_error("no property " + label);
}

struct Typed {
  // An empty before means the attribute starts absent, and an empty after means it must end
  // absent.
  std::string className, label, before, typed, attribute, after;
};

// The expected values fit 3.77953 px per mm (25 mm → 94.48825), font height -round(pt × 96 / 72)
// (8 → -10.67 → -11), and style and frame flags combined as bits (Bold sets 1 on 2 to give 3;
// clearing the left frame bit turns 15 into 14).
TEST(DesignerProperties, TypedValuesBecomeTheFileSpelling) {
  const std::vector<Typed> cases{
      {"TfrxMemoView", "Izquierda (mm)", "", "25", "Left", "94.48825"},
      {"TfrxMemoView", "Alto (mm)", "18,89765", "5,0", "Height", "18,89765"},  // same value: untouched
      {"TfrxMemoView", "Color de fondo", "", "#FF8000", "Color", "33023"},
      {"TfrxMemoView", "Color de fondo", "255", "Ninguno", "Color", "536870911"},
      {"TfrxMemoView", "Color del marco", "", "clRed", "Frame.Color", "255"},
      {"TfrxMemoView", "Tamaño (pt)", "", "8", "Font.Height", "-11"},
      {"TfrxMemoView", "Tamaño (pt)", "", "14", "Font.Height", "-19"},
      {"TfrxMemoView", "Negrita", "2", "True", "Font.Style", "3"},
      {"TfrxMemoView", "Marco inferior", "[ftLeft]", "True", "Frame.Typ", "9"},
      {"TfrxMemoView", "Marco izquierdo", "15", "False", "Frame.Typ", "14"},
      {"TfrxMemoView", "Alineación horizontal", "", "Justificado", "HAlign", "haBlock"},
      {"TfrxMemoView", "Texto", "", "Uno\nDos", "Text", "Uno\r\nDos"},
      {"TfrxMemoView", "Formato", "#,##0.00", "", "DisplayFormat.FormatStr", ""},
      {"TfrxMasterData", "Filas sin datos", "", "3", "RowCount", "3"},
      {"TfrxReportPage", "Margen izquierdo (mm)", "10", "12,5", "LeftMargin", "12.5"},
  };
  for (const Typed& c : cases) {
    // For "Font.Height" this gives "Font."; for "Left" find returns npos, npos + 1 wraps to 0, and
    // the prefix is empty.
    const std::string prefix = c.attribute.substr(0, c.attribute.find('.') + 1);
    report::Node node = element(c.className, {{"Name", "X"}});
    if (!c.before.empty()) node.set(c.attribute, c.before);
    // Font cases get their own font on the node because nullptr is passed as the inherited font
    // below; the inherited path has its own test.
    if (prefix == "Font.") node.set("ParentFont", "False");
    applyText(propertyOf(node, c.label), node, c.typed, nullptr);
    // "(absent)" as the default tells a missing attribute apart from an empty one, so clearing
    // Formato must remove the attribute, not blank it.
    EXPECT_EQ(node.get(c.attribute, "(absent)"), c.after.empty() ? "(absent)" : c.after) << c.label << " " << c.typed;
  }
}

// Each case must throw report::Error: a non-number width, a name starting with a digit or holding
// a space, an unknown colour word, a zero size and an alignment not offered.
TEST(DesignerProperties, UnreadableValuesAreRefusedWithAReason) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"Ancho (mm)", "abc"}, {"Nombre", "1Memo"}, {"Nombre", "Memo 1"}, {"Color de fondo", "rojo"},
      {"Tamaño (pt)", "0"},  {"Alineación horizontal", "Arriba"}};
  for (const auto& [label, typed] : cases) {
    report::Node node = element("TfrxMemoView", {{"Name", "Memo1"}});
    const report::Node before = node;
    EXPECT_THROW(applyText(propertyOf(node, label), node, typed, nullptr), report::Error) << label << " " << typed;
  }
}

// Reading must accept every spelling a file may hold: a comma decimal (18,89765 / 3.77953 = 5,00),
// a numeric enum ("2" shows as "Centro"), a negative system colour, a set in brackets, and a
// missing attribute that shows its declared default.
TEST(DesignerProperties, ShownValuesReadEveryFileSpelling) {
  const report::Node memo = element("TfrxMemoView", {{"Name", "Memo1"}, {"Width", "18,89765"}, {"HAlign", "2"},
                                                     {"Color", "-16777201"}, {"Frame.Typ", "[ftTop]"}});
  EXPECT_EQ(displayText(propertyOf(memo, "Ancho (mm)"), memo, nullptr), "5,00");
  EXPECT_EQ(displayText(propertyOf(memo, "Alineación horizontal"), memo, nullptr), "Centro");
  EXPECT_EQ(displayText(propertyOf(memo, "Color de fondo"), memo, nullptr), "#F0F0F0");  // clBtnFace
  EXPECT_EQ(displayText(propertyOf(memo, "Marco superior"), memo, nullptr), "True");
  EXPECT_EQ(displayText(propertyOf(memo, "Ajuste de línea"), memo, nullptr), "True");  // declared default
}

// With ParentFont unset the memo shows the inherited font (-11 reads as 8 pt); the first change
// copies the whole inherited font into the node, turning the colour 0x0000FF into 16711680 with
// its bytes swapped, and italic added to style 1 gives 3.
TEST(DesignerProperties, InheritedFontIsCopiedBeforeItChanges) {
  report::Node memo = element("TfrxMemoView", {{"Name", "Memo1"}});
  const report::Font inherited{"Tahoma", -11, 1, 0x0000FF};
  EXPECT_EQ(displayText(propertyOf(memo, "Tamaño (pt)"), memo, &inherited), "8");
  applyText(propertyOf(memo, "Cursiva"), memo, "True", &inherited);
  EXPECT_EQ(memo.get("ParentFont"), "False");
  EXPECT_EQ(memo.get("Font.Name"), "Tahoma");
  EXPECT_EQ(memo.get("Font.Height"), "-11");
  EXPECT_EQ(memo.get("Font.Color"), "16711680");  // red as TColor
  EXPECT_EQ(memo.get("Font.Style"), "3");
}

// Orientation swaps the stored width and height, and a new paper size keeps the chosen landscape,
// so Carta is stored as 279.4 wide by 215.9 high.
TEST(DesignerProperties, PaperSizeAndOrientationKeepWidthAndHeightInStep) {
  report::Node page = newPage("Page1");
  applyText(propertyOf(page, "Orientación"), page, "Horizontal", nullptr);
  EXPECT_EQ(page.get("PaperWidth"), "297");
  EXPECT_EQ(page.get("PaperHeight"), "210");
  applyText(propertyOf(page, "Tamaño del papel"), page, "Carta (215,9 × 279,4 mm)", nullptr);
  EXPECT_EQ(page.get("PaperSize"), "1");
  EXPECT_EQ(page.get("PaperWidth"), "279.4");
  EXPECT_EQ(page.get("PaperHeight"), "215.9");
}

report::Report modelOf(const report::Node& root) {
  // Build warnings go to a local log that the tests never read.
  report::Log log;
  return report::buildModel(root, log);
}

// The bands are listed out of order with Top values that do not match print order, so the order
// must come from band types, the header's Child link and TitleBeforeHeader.
report::Node pageWithBands(const std::string& titleBeforeHeader) {
  report::Node root = newReport();
  report::Node& page = root.children[1];
  page.set("TitleBeforeHeader", titleBeforeHeader);
  page.children = {element("TfrxPageFooter", {{"Name", "Pie"}, {"Top", "10"}, {"Height", "20"}}),
                   element("TfrxMasterData", {{"Name", "Datos"}, {"Top", "100"}, {"Height", "20"}}),
                   element("TfrxChild", {{"Name", "Hija"}, {"Top", "5"}, {"Height", "20"}}),
                   element("TfrxHeader", {{"Name", "Titulos"}, {"Top", "50"}, {"Height", "20"}, {"Child", "Hija"}}),
                   element("TfrxReportTitle", {{"Name", "Titulo"}, {"Top", "300"}, {"Height", "20"}}),
                   element("TfrxPageHeader", {{"Name", "Encabezado"}, {"Top", "400"}, {"Height", "20"}})};
  return root;
}

std::vector<std::string> names(const std::vector<const report::Band*>& bands) {
  std::vector<std::string> out;
  for (const report::Band* b : bands) out.push_back(b->name);
  return out;
}

TEST(DesignerLayout, BandsStackInPrintOrder) {
  const report::Report model = modelOf(pageWithBands("True"));
  EXPECT_EQ(names(printOrder(model.pages[0])),
            (std::vector<std::string>{"Titulo", "Encabezado", "Titulos", "Hija", "Datos", "Pie"}));
  const report::Report headerFirst = modelOf(pageWithBands("False"));
  EXPECT_EQ(names(printOrder(headerFirst.pages[0])).front(), "Encabezado");

  const PageLayout layout = layoutPage(model.pages[0]);
  ASSERT_EQ(layout.bands.size(), 6u);
  // The first caption sits at the page's 10 mm top margin from newReport, converted to pixels.
  EXPECT_DOUBLE_EQ(layout.bands[0].caption.y, 10 * report::kPxPerMm);
  // Each later caption starts where the previous band's area ends, so bands stack with no gaps.
  for (std::size_t i = 1; i < layout.bands.size(); ++i)
    EXPECT_DOUBLE_EQ(layout.bands[i].caption.y, layout.bands[i - 1].area.bottom());
}

TEST(DesignerLayout, NewBandGoesRightAfterTheChosenOneWithoutMovingOthers) {
  TemplateDocument doc;
  doc.checkpoint();
  // The checkpoint is taken before edit() replaces the whole tree, so the replacement is one undo
  // step.
  doc.edit() = pageWithBands("True");
  const report::Node before = doc.root();
  // Adding after Titulos places the new band after its child Hija too, since a child prints with
  // its header.
  const std::string band = addBand(doc, "Page1", "TfrxMasterData", "Titulos");
  const auto order = names(printOrder(doc.model().pages[0]));
  EXPECT_EQ(order, (std::vector<std::string>{"Titulo", "Encabezado", "Titulos", "Hija", band, "Datos", "Pie"}));
  report::Node withoutNew = doc.root();
  // Removing the last child and getting the old tree back shows the band was appended at the end
  // of the file, with no other band moved.
  withoutNew.children[1].children.pop_back();
  EXPECT_EQ(withoutNew, before);
}

TEST(DesignerLists, ListsEditedInPropDataKeepTheRestOfIt) {
  report::Node root = newReport();
  report::PropValue left;
  left.kind = report::PropValue::Kind::Integer;
  left.integer = 88;
  // PropData already holds an unrelated Left entry that the list writes must keep, first and
  // unchanged.
  root.set("PropData", report::encodePropData({{"Left", left}}));
  setVariables(root, {{" Documento", ""}, {"Papel", "'Carta'"}});
  syncDatasetItem(root, "qMaestro", "Maestro");
  const auto props = report::decodePropData(root.get("PropData"));
  ASSERT_EQ(props.size(), 3u);
  EXPECT_EQ(props[0].name, "Left");
  EXPECT_EQ(props[0].value.integer, 88);
  EXPECT_EQ(variables(root).back().value, "'Carta'");
  // A dataset item with no query component behind it still counts as a dataset, under its alias.
  ASSERT_EQ(datasets(root).size(), 1u);  // a list item without its query is a screen alias
  EXPECT_EQ(datasets(root).front().alias, "Maestro");
}

TEST(DesignerLists, NestedListsOfNewerFilesAreWrittenBackInPropData) {
  report::Node root = newReport();
  report::Node nested = element("Variables", {});
  nested.children.push_back(element("item", {{"Name", "Empresa"}, {"Value", ""}}));
  // A newer file can hold the variables as a child element; after setVariables that child is gone
  // and the list is kept in PropData.
  root.children.push_back(nested);
  auto list = variables(root);
  list.push_back({"Numero", ""});
  setVariables(root, list);
  EXPECT_EQ(root.children.back().className, "TfrxReportPage");
  EXPECT_EQ(variables(root).size(), 2u);
  EXPECT_EQ(report::propDataItems(root.get("PropData"), "Variables").size(), 2u);
}

TEST(DesignerLists, FieldsInUseAreFoundInTextsAndBindings) {
  report::Node root = newReport();
  root.children[1].children.push_back(element("TfrxMasterData", {{"Name", "D"}, {"DataSetName", "Detalle"}}));
  root.children[1].children.back().children = {
      element("TfrxMemoView", {{"Name", "M1"}, {"Text", "[Detalle.\"Plu\"] [IIF(<Maestro.\"Estado\"> = '', 1, 2)]"}}),
      element("TfrxMemoView", {{"Name", "M2"}, {"DataSetName", "Detalle"}, {"DataField", "Nombre"}})};
  // Fields are collected from bracketed text, from <...> inside expressions and from
  // DataSetName/DataField bindings, in that order for Detalle.
  const auto fields = referencedFields(root);
  EXPECT_EQ(fields.at("Detalle"), (std::vector<std::string>{"Plu", "Nombre"}));
  EXPECT_EQ(fields.at("Maestro"), (std::vector<std::string>{"Estado"}));
}

TEST(DesignerEdits, RenamedQueryIsFollowedAndDeletedQueryLeavesScreenAliases) {
  TemplateDocument doc;
  doc.checkpoint();
  syncDatasetItem(doc.edit(), "frxDBDataset1", "Consulta");
  writeVariables(doc, {{"Numero", ""}});
  writeQuery(doc, "", {"qDetalle", "Detalle", "SELECT * FROM d WHERE Numero = :Numero", {}, true});
  const std::string band = addBand(doc, "Page1", "TfrxMasterData", "");
  doc.findForEdit(band)->set("DataSet", "qDetalle");
  doc.findForEdit(band)->set("DataSetName", "Detalle");

  // Writing under the old name "qDetalle" renames the query, and both bindings on the band follow
  // it.
  writeQuery(doc, "qDetalle", {"qLineas", "Lineas", "SELECT * FROM d WHERE Numero = :Numero",
                               queryParameters(*doc.find("qDetalle")), true});
  EXPECT_EQ(doc.find(band)->get("DataSet"), "qLineas");
  EXPECT_EQ(doc.find(band)->get("DataSetName"), "Lineas");
  EXPECT_EQ(queryParameters(*doc.find("qLineas")).front().expression, "<Numero>");
  // "Consulta" is already the alias of the screen dataset, so a second query with it is refused.
  EXPECT_THROW(writeQuery(doc, "", {"qOtra", "Consulta", "SELECT 1", {}, true}), report::Error);

  // Removing the query keeps the screen-only alias.
  removeComponent(doc, "qLineas");
  const auto left = datasets(doc.root());
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left.front().alias, "Consulta");
}

TEST(DesignerEdits, TheLastPageAndTheDataPageStay) {
  TemplateDocument doc;
  // Neither the only report page nor the page named Data may be removed; once a second page
  // exists, Page1 can go.
  EXPECT_THROW(removeComponent(doc, "Page1"), report::Error);
  EXPECT_THROW(removeComponent(doc, "Data"), report::Error);
  const std::string second = addPage(doc);
  removeComponent(doc, "Page1");
  EXPECT_EQ(doc.reportPages().size(), 1u);
  EXPECT_EQ(doc.reportPages().front()->get("Name"), second);
}

TEST(DesignerDocument, UndoRedoAndModifiedFollowTheSavedTree) {
  TemplateDocument doc;
  EXPECT_FALSE(doc.modified());
  // Each addObject is its own undo step; two undos bring back the saved tree, so modified() is
  // false again.
  const std::string memo = addObject(doc, "Page1", "TfrxMemoView", 0, 0, "Hola");
  EXPECT_EQ(memo, "Memo1");
  EXPECT_EQ(addObject(doc, "Page1", "TfrxMemoView", 0, 0), "Memo2");
  EXPECT_TRUE(doc.modified());
  doc.undo();
  doc.undo();
  EXPECT_FALSE(doc.modified());
  EXPECT_FALSE(doc.canUndo());
  doc.redo();
  EXPECT_EQ(doc.find("Memo1")->get("Text"), "Hola");
  doc.checkpoint();
  doc.dropCheckpointIfUnchanged();  // nothing changed: no empty undo step
  // With no empty step left behind, this undo takes back the redone Memo1.
  doc.undo();
  EXPECT_EQ(doc.find("Memo1"), nullptr);
}

}  // namespace
}  // namespace formwright
