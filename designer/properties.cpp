/*
 * Builds the rows the object inspector shows for each component class, and converts each attribute
 * between its form in the template file and what the operator sees and types. propertiesOf picks a
 * list by class name. The lists are assembled, in display order, from small builders (geometry,
 * font, frame, data binding, tail). displayText reads an attribute, or the row's fallback when it
 * is absent, and turns it into screen form. applyText reads typed text back into the node and
 * throws report::Error in Spanish when it cannot. Both directions share the same conversions: px
 * over report::kPxPerMm for lengths, Font.Height at 96/72 for points, file-order colours as
 * #RRGGBB, and the decimal comma.
 */
#include "designer/properties.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "designer/template_edits.h"
#include "report/error.h"

namespace formwright {
namespace {

using Choices = std::vector<std::pair<std::string, std::string>>;
// This is what readColor writes when the operator asks for no colour: empty text, "Ninguno" or
// "clNone".
constexpr std::int64_t kClNone = 0x1FFFFFFF;

// Each entry pairs the value spelled in the file with the Spanish label shown in the combo box.
// choice() takes the first entry as the fallback, so the order here decides the default shown when
// the attribute is absent.
const Choices kHAlign{{"haLeft", "Izquierda"}, {"haRight", "Derecha"}, {"haCenter", "Centro"}, {"haBlock", "Justificado"}};
const Choices kVAlign{{"vaTop", "Arriba"}, {"vaBottom", "Abajo"}, {"vaCenter", "Centro"}};
const Choices kFrameStyle{{"fsSolid", "Continua"}, {"fsDash", "Guiones"}, {"fsDot", "Puntos"},
                          {"fsDashDot", "Guion y punto"}, {"fsDashDotDot", "Guion y dos puntos"},
                          {"fsDouble", "Doble"}};
const Choices kFormatKind{{"fkText", "Texto"}, {"fkNumeric", "Número"}, {"fkDateTime", "Fecha y hora"},
                          {"fkBoolean", "Lógico"}};
const Choices kStretch{{"smDontStretch", "No estirar"}, {"smActualHeight", "Alto del texto"},
                       {"smMaxHeight", "Alto de la banda"}, {"smPartMaxHeight", "Alto máximo"}};
// These file values are digits. That turns off choiceIndex's reading of a bare number as a
// position in the list.
const Choices kRotation{{"0", "0°"}, {"90", "90°"}, {"180", "180°"}, {"270", "270°"}};
const Choices kShape{{"skRectangle", "Rectángulo"}, {"skRoundRectangle", "Rectángulo redondeado"},
                     {"skEllipse", "Elipse"}, {"skTriangle", "Triángulo"}, {"skDiamond", "Rombo"},
                     {"skDiagonal1", "Diagonal \\"}, {"skDiagonal2", "Diagonal /"}};
const Choices kBarType{{"bcCode128", "Code 128"}, {"bcCode128A", "Code 128 A"}, {"bcCode128B", "Code 128 B"},
                       {"bcCode128C", "Code 128 C"}, {"bcCodeEAN13", "EAN-13"}, {"bcCodeEAN8", "EAN-8"},
                       {"bcCode39", "Code 39"}};
const Choices kCheckStyle{{"csCross", "Equis"}, {"csCheck", "Chulo"}, {"csLineCross", "Línea"}, {"csPlus", "Más"}};
const Choices kSeriesKind{{"Bar", "Barras"}, {"Line", "Línea"}};
const Choices kOrientation{{"poPortrait", "Vertical"}, {"poLandscape", "Horizontal"}};
// Paper sizes are stored as numeric codes. Only the first three have dimensions in kPapers, so
// choosing "256" leaves the paper width and height as they were.
const Choices kPaperSize{{"9", "A4 (210 × 297 mm)"}, {"1", "Carta (215,9 × 279,4 mm)"},
                         {"5", "Oficio (215,9 × 355,6 mm)"}, {"256", "Personalizado"}};

struct PaperDimensions {
  std::string_view code;
  double width, height;
};
// Portrait width and height in mm for each code. applyPaperSize swaps them when the page is in
// landscape.
constexpr PaperDimensions kPapers[] = {{"9", 210, 297}, {"1", 215.9, 279.4}, {"5", 215.9, 355.6}};

// Lengths are px in the file, with "0" when the attribute is absent. displayText divides by
// kPxPerMm and applyText multiplies back.
Property length(std::string label, std::string attribute) {
  return {std::move(label), std::move(attribute), PropertyKind::Length, "0"};
}
Property flag(std::string label, std::string attribute, std::string fallback) {
  return {std::move(label), std::move(attribute), PropertyKind::Bool, std::move(fallback)};
}
// The first choice's file value becomes the fallback, so `choices` must not be empty.
Property choice(std::string label, std::string attribute, const Choices& choices) {
  return {std::move(label), std::move(attribute), PropertyKind::Choice, choices.front().first, choices};
}
Property text(std::string label, std::string attribute) {
  return {std::move(label), std::move(attribute), PropertyKind::Text, ""};
}
// `value` is the one mask this row toggles. Several rows share one attribute (Font.Style,
// Frame.Typ), each with a different mask.
Property bit(std::string label, std::string attribute, int value) {
  return {std::move(label), std::move(attribute), PropertyKind::Bit, "0", {}, value};
}
Property color(std::string label, std::string attribute, std::string fallback) {
  return {std::move(label), std::move(attribute), PropertyKind::Color, std::move(fallback)};
}

// Moves the rows of `more` onto the end of `list`. Row order is the order the inspector shows.
void append(std::vector<Property>& list, std::vector<Property> more) {
  list.insert(list.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

std::vector<Property> geometry() {
  return {{"Nombre", "Name", PropertyKind::Name}, length("Izquierda (mm)", "Left"), length("Arriba (mm)", "Top"),
          length("Ancho (mm)", "Width"), length("Alto (mm)", "Height")};
}

// The Font.Height fallback of -13 px displays as 10 pt: 13 × 72 / 96 = 9.75, which rounds to 10.
std::vector<Property> fontProperties() {
  return {text("Fuente", "Font.Name"),
          {"Tamaño (pt)", "Font.Height", PropertyKind::FontSize, "-13"},
          bit("Negrita", "Font.Style", 1),
          bit("Cursiva", "Font.Style", 2),
          bit("Subrayado", "Font.Style", 4),
          color("Color del texto", "Font.Color", "0")};
}

// The masks 1, 2, 4 and 8 go left, right, top, bottom, which is the order of the names bits()
// passes to parseSet for Frame.Typ.
std::vector<Property> frameProperties() {
  return {bit("Marco izquierdo", "Frame.Typ", 1), bit("Marco derecho", "Frame.Typ", 2),
          bit("Marco superior", "Frame.Typ", 4), bit("Marco inferior", "Frame.Typ", 8),
          {"Ancho del marco (px)", "Frame.Width", PropertyKind::Number, "1"},
          color("Color del marco", "Frame.Color", "0"), choice("Estilo del marco", "Frame.Style", kFrameStyle)};
}

std::vector<Property> dataBinding() {
  return {{"Conjunto de datos", "DataSetName", PropertyKind::DataSet}, text("Campo", "DataField")};
}

// Every view list, band list and the page list ends with these two rows.
std::vector<Property> tail() {
  return {flag("Visible", "Visible", "True"), text("Antes de imprimir", "OnBeforePrint")};
}

// Memo views get the fullest list. OnAfterData is appended after tail(), so it is their last row.
std::vector<Property> memo() {
  std::vector<Property> list = geometry();
  append(list, {{"Texto", "Text", PropertyKind::LongText}});
  append(list, dataBinding());
  append(list, fontProperties());
  append(list, {choice("Alineación horizontal", "HAlign", kHAlign), choice("Alineación vertical", "VAlign", kVAlign),
                flag("Ajuste de línea", "WordWrap", "True"), color("Color de fondo", "Color", "536870911")});
  append(list, frameProperties());
  append(list, {choice("Tipo de formato", "DisplayFormat.Kind", kFormatKind),
                text("Formato", "DisplayFormat.FormatStr"), flag("Ocultar ceros", "HideZeros", "False"),
                choice("Estiramiento", "StretchMode", kStretch), choice("Rotación", "Rotation", kRotation)});
  append(list, tail());
  append(list, {text("Después de los datos", "OnAfterData")});
  return list;
}

// A view class not matched below gets only geometry followed by tail().
std::vector<Property> viewProperties(const std::string& className) {
  if (className == "TfrxMemoView" || className == "TfrxSysMemoView") return memo();
  std::vector<Property> list = geometry();
  if (className == "TfrxPictureView") {
    append(list, dataBinding());
    append(list, {text("Archivo", "FileLink"), flag("Estirar", "Stretched", "True"),
                  flag("Mantener proporción", "KeepAspectRatio", "True"), flag("Centrar", "Center", "False")});
    append(list, frameProperties());
  } else if (className == "TfrxLineView") {
    // Lines keep their colour, width and style in the Frame attributes, so the attribute names of
    // frameProperties appear here under shorter labels.
    append(list, {flag("Diagonal", "Diagonal", "False"), color("Color", "Frame.Color", "0"),
                  {"Grosor (px)", "Frame.Width", PropertyKind::Number, "1"},
                  choice("Estilo", "Frame.Style", kFrameStyle), choice("Estiramiento", "StretchMode", kStretch)});
  } else if (className == "TfrxShapeView") {
    append(list, {choice("Figura", "Shape", kShape), color("Color de fondo", "Color", "536870911"),
                  color("Color del borde", "Frame.Color", "0"),
                  {"Grosor del borde (px)", "Frame.Width", PropertyKind::Number, "1"}});
  } else if (className == "TfrxBarCodeView") {
    append(list, {choice("Tipo de código", "BarType", kBarType), text("Expresión", "Expression"),
                  text("Texto", "Text")});
    append(list, dataBinding());
    append(list, {flag("Mostrar texto", "ShowText", "True"), flag("Calcular dígito", "CalcCheckSum", "False"),
                  {"Zoom", "Zoom", PropertyKind::Number, "1"}, choice("Rotación", "Rotation", kRotation)});
  } else if (className == "TfrxBarcode2DView") {
    append(list, {text("Expresión", "Expression"), text("Texto", "Text")});
    append(list, dataBinding());
    append(list, {flag("Mostrar texto", "ShowText", "True"), flag("Tamaño automático", "AutoSize", "True"),
                  {"Zoom", "Zoom", PropertyKind::Number, "1"}});
  } else if (className == "TfrxChartView") {
    // The data set row is written out here instead of using dataBinding(), because charts take a
    // category field and no DataField.
    append(list, {{"Conjunto de datos", "DataSetName", PropertyKind::DataSet}, text("Campo de categoría", "CategoryField"),
                  text("Título", "Title")});
    append(list, fontProperties());
    append(list, {color("Color de fondo", "Color", "536870911")});
    append(list, frameProperties());
  } else if (className == "TfrxCheckBoxView") {
    append(list, {flag("Marcada", "Checked", "True"), text("Expresión", "Expression"),
                  choice("Estilo", "CheckStyle", kCheckStyle), color("Color", "CheckColor", "0")});
  }
  append(list, tail());
  return list;
}

// Series are edited one by one: they are listed under their chart in the object list.
std::vector<Property> seriesProperties() {
  return {{"Nombre", "Name", PropertyKind::Name}, choice("Tipo", "Kind", kSeriesKind), text("Campo de valor", "ValueField"),
          text("Leyenda", "Legend"), color("Color", "Color", "536870911")};
}

// Every band gets a name and a height. The three data band classes add data set, empty rows,
// filter and keep-together rows. Group headers add a condition, page headers and footers a
// first-page flag, and headers and group headers a reprint flag. All end with child band, new
// page, stretch, colour and tail().
std::vector<Property> bandProperties(const std::string& className) {
  std::vector<Property> list{{"Nombre", "Name", PropertyKind::Name}, length("Alto (mm)", "Height")};
  const bool data = className == "TfrxMasterData" || className == "TfrxDetailData" ||
                    className == "TfrxSubdetailData";
  if (data)
    append(list, {{"Conjunto de datos", "DataSetName", PropertyKind::DataSet},
                  {"Filas sin datos", "RowCount", PropertyKind::Integer, "0"}, text("Filtro", "Filter"),
                  flag("Imprimir sin detalle", "PrintIfDetailEmpty", "False"),
                  flag("Mantener juntos", "KeepTogether", "False")});
  if (className == "TfrxGroupHeader")
    append(list, {text("Condición", "Condition"), flag("Mantener juntos", "KeepTogether", "False")});
  if (className == "TfrxPageHeader" || className == "TfrxPageFooter")
    append(list, {flag("Imprimir en la primera página", "PrintOnFirstPage", "True")});
  if (className == "TfrxHeader" || className == "TfrxGroupHeader")
    append(list, {flag("Repetir en cada página", "ReprintOnNewPage", "False")});
  append(list, {text("Banda hija", "Child"), flag("Iniciar nueva página", "StartNewPage", "False"),
                flag("Estirar", "Stretched", "False"), color("Color de fondo", "Color", "536870911")});
  append(list, tail());
  return list;
}

std::vector<Property> pageProperties() {
  std::vector<Property> list{{"Nombre", "Name", PropertyKind::Name},
                             choice("Tamaño del papel", "PaperSize", kPaperSize),
                             {"Ancho del papel (mm)", "PaperWidth", PropertyKind::Millimetres, "210"},
                             {"Alto del papel (mm)", "PaperHeight", PropertyKind::Millimetres, "297"},
                             choice("Orientación", "Orientation", kOrientation),
                             {"Margen izquierdo (mm)", "LeftMargin", PropertyKind::Millimetres, "10"},
                             {"Margen derecho (mm)", "RightMargin", PropertyKind::Millimetres, "10"},
                             {"Margen superior (mm)", "TopMargin", PropertyKind::Millimetres, "10"},
                             {"Margen inferior (mm)", "BottomMargin", PropertyKind::Millimetres, "10"},
                             flag("Altura sin fin", "EndlessHeight", "False")};
  // The page shows only the font name and size, taken as the first two rows of the font list.
  append(list, {fontProperties()[0], fontProperties()[1]});
  append(list, tail());
  return list;
}

// The report root has no Name row. These rows edit the root's own attributes.
std::vector<Property> reportProperties() {
  return {text("Nombre del informe", "ReportOptions.Name"), text("Versión", "Version"),
          flag("Doble pasada", "EngineOptions.DoublePass", "False"),
          text("Al iniciar el informe", "OnStartReport"), text("Al terminar el informe", "OnStopReport")};
}

// A set attribute read as a bitmask, whichever way the file spells it.
int bits(const report::Node& node, const std::string& attribute) {
  // Font.Style and Frame.Typ are read through parseSet with names listed in the same order as the
  // masks used by fontProperties and frameProperties, with 0 as its fallback.
  const std::string value = node.get(attribute);
  if (attribute == "Font.Style")
    return report::parseSet(value, {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}, 0);
  return report::parseSet(value, {"ftLeft", "ftRight", "ftTop", "ftBottom"}, 0);
}

// Returns the position of the entry whose file value matches, compared ignoring case. A bare
// number is taken as a position only when the list's own file values are not numeric, and it is
// clamped to the last entry. For example, "2" on kVAlign gives 2 (Centro), and "7" also gives 2.
// -1 means unknown, and displayText then shows the raw value.
int choiceIndex(const Property& p, const std::string& value) {
  for (std::size_t i = 0; i < p.choices.size(); ++i)
    if (report::equalsIgnoreCase(p.choices[i].first, value)) return static_cast<int>(i);
  const bool digits = !value.empty() && std::all_of(value.begin(), value.end(), ::isdigit);
  if (digits && !std::isdigit(static_cast<unsigned char>(p.choices.front().first.front())))
    return std::min(static_cast<int>(report::parseInteger(value, 0)), static_cast<int>(p.choices.size()) - 1);
  return -1;
}

std::string rgbText(std::uint32_t rgb) {
  char buffer[8];
  // Only the low 24 bits are printed, so "#", six hex digits and the terminator fill the 8-byte
  // buffer.
  std::snprintf(buffer, sizeof buffer, "#%06X", static_cast<unsigned>(rgb & 0xFFFFFF));
  return buffer;
}

// 0xRRGGBB as the TColor the file keeps (0x00BBGGRR).
std::int64_t tcolor(std::uint32_t rgb) {
  // Swaps the low and high bytes, so 0x112233 becomes 0x332211. The same swap turns a typed
  // #RRGGBB into file order and an effective font colour back into it.
  return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

// An empty attribute is read through the declared fallback, and the parsed fallback is also
// parseColor's own fallback. When neither yields a colour the row shows "Ninguno". forText is
// passed on to parseColor.
std::string colorText(const std::string& value, const std::string& fallback, bool forText) {
  const report::Color parsed = report::parseColor(value.empty() ? fallback : value,
                                                  report::parseColor(fallback, std::nullopt, forText), forText);
  return parsed ? rgbText(*parsed) : "Ninguno";
}

// Accepts, in order: no colour (empty, "Ninguno" or "clNone"), exactly "#" plus six hex digits, or
// a name known to report::colorConstant. Anything else throws.
std::int64_t readColor(const std::string& text) {
  if (text.empty() || report::equalsIgnoreCase(text, "Ninguno") || report::equalsIgnoreCase(text, "clNone"))
    return kClNone;
  if (text.size() == 7 && text[0] == '#') {
    char* end = nullptr;
    const auto rgb = static_cast<std::uint32_t>(std::strtoul(text.c_str() + 1, &end, 16));
    // strtoul must stop at the terminator, so text such as "#12ZZ00" is not read as a partial
    // number. Such text falls through to the constant lookup.
    if (*end == '\0') return tcolor(rgb);
  }
  if (auto named = report::colorConstant(text)) return *named;
  throw report::Error("«" + text + "» no es un color: escriba #RRGGBB o Ninguno");
}

// The page always has its own font. Any other node owns one only when ParentFont is explicitly
// False; an absent ParentFont counts as True.
bool ownsFont(const report::Node& node) {
  return node.className == "TfrxReportPage" || report::equalsIgnoreCase(node.get("ParentFont", "True"), "False");
}

// The component leaves ParentFont: its font block starts from what it showed until now.
void detachFont(report::Node& node, const report::Font& font) {
  // Detaching happens once. Later font edits change only their own attribute.
  if (ownsFont(node)) return;
  node.set("ParentFont", "False");
  node.set("Font.Charset", node.get("Font.Charset", "1"));
  // The whole effective font is written out before the edited attribute is set, so one font edit
  // does not reset the others to defaults. The font's colour is converted back to file order with
  // tcolor; Charset is kept if present, else "1".
  node.set("Font.Color", std::to_string(tcolor(font.color.value_or(0))));
  node.set("Font.Height", pxText(font.height));
  node.set("Font.Name", font.name);
  node.set("Font.Style", std::to_string(font.style));
}

// Sets the code and, for a code found in kPapers, the width and height in mm, swapped when the
// page is already landscape. For example, "1" in landscape gives a width of 215.9 × ... no: width
// 279.4 and height 215.9. Codes without dimensions change only PaperSize.
void applyPaperSize(report::Node& node, const std::string& code) {
  node.set("PaperSize", code);
  const bool landscape = node.get("Orientation") == "poLandscape";
  for (const PaperDimensions& paper : kPapers)
    if (paper.code == code) {
      node.set("PaperWidth", report::formatNumber(landscape ? paper.height : paper.width));
      node.set("PaperHeight", report::formatNumber(landscape ? paper.width : paper.height));
    }
}

// Choosing the orientation already set (absent counts as poPortrait) does nothing. Otherwise the
// current width and height are swapped rather than recomputed from the paper size, so custom sizes
// keep their dimensions.
void applyOrientation(report::Node& node, const std::string& orientation) {
  if (node.get("Orientation", "poPortrait") == orientation) return;
  node.set("Orientation", orientation);
  const std::string width = node.get("PaperWidth", "210");
  node.set("PaperWidth", node.get("PaperHeight", "297"));
  node.set("PaperHeight", width);
}

// Memo text is kept with CR LF line ends. Existing CRs are dropped and one is put before each LF,
// so "a\r\nb\nc" becomes "a\r\nb\r\nc".
std::string fileLines(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\r') continue;
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// The reverse, for display: every CR is dropped.
std::string screenLines(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != '\r') out += c;
  return out;
}

}  // namespace

// The order of tests matters. Report, page and chart series are matched first. A class known to
// componentClass whose class name does not end in "View" is treated as a band, and any other
// "Tfrx…View" as a view. Everything else gets only a Name row.
std::vector<Property> propertiesOf(const report::Node& node) {
  const std::string& c = node.className;
  if (c == "TfrxReport") return reportProperties();
  if (c == "TfrxReportPage") return pageProperties();
  if (c == "TfrxChartSeries") return seriesProperties();
  if (componentClass(c) && !componentClass(c)->className.ends_with("View")) return bandProperties(c);
  if (c.starts_with("Tfrx") && c.ends_with("View")) return viewProperties(c);
  return {{"Nombre", "Name", PropertyKind::Name}};
}

bool isFontProperty(const Property& p) { return p.attribute.starts_with("Font."); }

// Checks the spelling only. Uniqueness is checked by ObjectInspector::edit.
bool validComponentName(std::string_view name) {
  if (name.empty() || std::isdigit(static_cast<unsigned char>(name.front()))) return false;
  return std::all_of(name.begin(), name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// Spaces are removed and the comma is read as the decimal point, so "1 234,5" gives 1234.5. strtod
// must consume all of the text and the result must be finite; otherwise this throws.
double readDecimal(const std::string& text) {
  std::string normal;
  for (char c : text)
    if (c != ' ') normal += c == ',' ? '.' : c;
  char* end = nullptr;
  const double value = std::strtod(normal.c_str(), &end);
  if (normal.empty() || *end != '\0' || !std::isfinite(value))
    throw report::Error("«" + text + "» no es un número");
  return value;
}

std::string writeDecimal(double value, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  std::string out = buffer;
  std::replace(out.begin(), out.end(), '.', ',');
  // A small negative value such as -0.001 prints as "-0,00" with two decimals and is shown as
  // "0,00".
  return out == "-0,00" ? "0,00" : out;
}

std::string displayText(const Property& p, const report::Node& node, const report::Font* font) {
  // Reads the stored value, or the fallback when the attribute is absent. Font rows prefer the
  // effective font when one is given, so an inherited font shows what the component prints with.
  const std::string value = node.get(p.attribute, p.fallback);
  switch (p.kind) {
    case PropertyKind::Length: return writeDecimal(report::parseNumber(value, 0) / report::kPxPerMm);
    case PropertyKind::Millimetres:
    case PropertyKind::Number: return writeDecimal(report::parseNumber(value, 0), 2);
    case PropertyKind::Bool: return report::parseBool(value, p.fallback == "True") ? "True" : "False";
    case PropertyKind::Choice: {
      const int index = choiceIndex(p, value);
      return index < 0 ? value : p.choices[static_cast<std::size_t>(index)].second;
    }
    case PropertyKind::Color:
      if (font && p.attribute == "Font.Color") return rgbText(font->color.value_or(0));
      // Passes the raw attribute so that colorText applies the fallback itself. Attributes
      // containing "Font" are parsed as text colours.
      return colorText(node.get(p.attribute), p.fallback, p.attribute.find("Font") != std::string::npos);
    case PropertyKind::FontSize: {
      const double height = font ? font->height : report::parseNumber(value, -13);
      // Font.Height is a negative px height. Points are |px| × 72 / 96, rounded, so -16 shows as
      // 12.
      return std::to_string(static_cast<int>(std::lround(std::abs(height) * 72.0 / 96.0)));
    }
    case PropertyKind::Bit: {
      // The style comes from the effective font when there is one, else from the node. The row is
      // True when its own mask is set.
      const int set = font && p.attribute == "Font.Style" ? font->style : bits(node, p.attribute);
      return (set & p.bit) ? "True" : "False";
    }
    // Reads without the fallback and shows lines with LF only.
    case PropertyKind::LongText: return screenLines(node.get(p.attribute));
    case PropertyKind::Text:
      if (font && p.attribute == "Font.Name") return font->name;
      return value;
    default: return value;
  }
}

void applyText(const Property& p, report::Node& node, const std::string& text, const report::Font* font,
               const std::string& dataSetComponent) {
  // Any font row first writes out the whole effective font. This runs before the text is checked,
  // on the node the caller passed in.
  if (isFontProperty(p) && font) detachFont(node, *font);
  switch (p.kind) {
    case PropertyKind::Name:
      if (!validComponentName(text))
        throw report::Error("«" + text + "» no sirve como nombre: use letras, dígitos y _, sin empezar por dígito");
      node.set("Name", text);
      return;
    // Typed mm become px: the value is multiplied by kPxPerMm and written through setNumber.
    case PropertyKind::Length: setNumber(node, p.attribute, readDecimal(text) * report::kPxPerMm); return;
    case PropertyKind::Millimetres:
    case PropertyKind::Number: {
      const double value = readDecimal(text);
      // The number is written only when it differs by more than 1e-9 from the stored one. Retyping
      // the same value in another spelling therefore leaves the node unchanged, and edit() records
      // nothing.
      if (std::abs(report::parseNumber(node.get(p.attribute), NAN) - value) > 1e-9)
        node.set(p.attribute, report::formatNumber(value));
      return;
    }
    case PropertyKind::Integer:
      // Rounded to the nearest integer, so "2,5" writes 3.
      node.set(p.attribute, std::to_string(static_cast<long long>(std::llround(readDecimal(text)))));
      return;
    // Any text other than exactly "True" writes False.
    case PropertyKind::Bool: node.set(p.attribute, text == "True" ? "True" : "False"); return;
    case PropertyKind::Choice: {
      auto match = std::find_if(p.choices.begin(), p.choices.end(),
                                [&](const auto& c) { return c.second == text || c.first == text; });
      if (match == p.choices.end()) throw report::Error("«" + text + "» no es una opción de " + p.label);
      if (p.attribute == "PaperSize") applyPaperSize(node, match->first);
      else if (p.attribute == "Orientation") applyOrientation(node, match->first);
      else node.set(p.attribute, match->first);
      return;
    }
    // Stored as the decimal TColor: "#FF0000" is written as "255".
    case PropertyKind::Color: node.set(p.attribute, std::to_string(readColor(text))); return;
    case PropertyKind::FontSize: {
      const double points = readDecimal(text);
      // Accepts sizes above 0 up to 500. 12 pt writes a Font.Height of -16 (12 × 96 / 72).
      if (points <= 0 || points > 500) throw report::Error("el tamaño de la fuente va de 1 a 500 puntos");
      node.set("Font.Height", std::to_string(-std::lround(points * 96.0 / 72.0)));
      return;
    }
    case PropertyKind::Bit: {
      // Reads the current set in whichever spelling it has and writes it back as a number with
      // only this row's mask changed. For example, Frame.Typ 5 with the right border (mask 2) set
      // to True becomes 7.
      const int set = bits(node, p.attribute);
      node.set(p.attribute, std::to_string(text == "True" ? (set | p.bit) : (set & ~p.bit)));
      return;
    }
    case PropertyKind::DataSet:
      // Empty text clears both attributes. Otherwise DataSetName gets the alias, and DataSet gets
      // the component behind it, or the alias itself when the caller found none.
      if (text.empty()) {
        node.remove("DataSet");
        node.remove("DataSetName");
      } else {
        node.set("DataSet", dataSetComponent.empty() ? text : dataSetComponent);
        node.set("DataSetName", text);
      }
      return;
    case PropertyKind::LongText: node.set(p.attribute, fileLines(text)); return;
    case PropertyKind::Text:
      // An empty value removes the attribute, except for Text, which is kept with an empty value.
      if (text.empty() && p.attribute != "Text") node.remove(p.attribute);
      else node.set(p.attribute, text);
      return;
  }
}

}  // namespace formwright
