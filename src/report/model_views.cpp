/*
 * Reads the objects placed on bands and pages, plus the font, frame, fill and event properties
 * that pages and bands share with them. readView fills common geometry and styling for any class.
 * It then dispatches on the kind from viewKind to a per-kind reader that fills only that kind's
 * fields. readFont either keeps the parent's font or lays the node's attributes over a default
 * Font. overlayFont also builds highlight fonts on top of the view's resolved font, so readView
 * must resolve the font before dispatching.
 */
#include "report/model_attributes.h"

#include "report/chart_model.h"
#include "report/prop_data.h"

namespace report::detail {
namespace {

std::string prefixed(std::string_view prefix, std::string_view name) {
  return std::string(prefix) + std::string(name);
}

double number(const Node& node, std::string_view name, double fallback) {
  return parseNumber(node.get(name), fallback);
}

bool flag(const Node& node, std::string_view name, bool fallback) {
  return parseBool(node.get(name), fallback);
}

// Three memo classes share the Memo kind; any unlisted class is Unsupported.
ViewKind viewKind(std::string_view className) {
  if (className == "TfrxMemoView" || className == "TfrxSysMemoView" || className == "TfrxDMPMemoView")
    return ViewKind::Memo;
  if (className == "TfrxPictureView") return ViewKind::Picture;
  if (className == "TfrxLineView") return ViewKind::Line;
  if (className == "TfrxShapeView") return ViewKind::Shape;
  if (className == "TfrxBarCodeView") return ViewKind::Barcode;
  if (className == "TfrxBarcode2DView") return ViewKind::Barcode2D;
  if (className == "TfrxCheckBoxView") return ViewKind::CheckBox;
  if (className == "TfrxChartView") return ViewKind::Chart;
  return ViewKind::Unsupported;
}

// Memo text and its fallbacks; the prepared-report short forms too. Lines end in "\n".
std::string memoText(const Node& node) {
  std::string text;
  // The first attribute present wins even when it is empty, so Text shadows the Memo.* and short
  // forms.
  for (std::string_view name : {"Text", "Memo.Text", "Memo.UTF8", "Memo.UTF8W", "u", "x"})
    if (const std::string* value = node.find(name)) {
      text = *value;
      break;
    }
  std::string out;
  out.reserve(text.size());
  // Turns CR and CRLF into LF, so "a\r\nb\rc" becomes "a\nb\nc"; a lone LF is copied as is.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

// prefix is "Highlight." for the single-highlight attributes on the memo and "" for an item node
// of a Highlights collection.
Highlight readHighlight(const Node& node, std::string_view prefix, const Font& font) {
  Highlight h;
  h.condition = node.get(prefixed(prefix, "Condition"));
  h.applyFont = flag(node, prefixed(prefix, "ApplyFont"), true);
  h.applyFill = flag(node, prefixed(prefix, "ApplyFill"), true);
  h.visible = flag(node, prefixed(prefix, "Visible"), true);
  // Only the font attributes present on the highlight replace the view font's fields.
  h.font = overlayFont(node, prefixed(prefix, "Font."), font);
  // Fill.BackColor is preferred, then Color, with no colour as the fallback.
  const std::string fill = node.get(prefixed(prefix, "Fill.BackColor"), node.get(prefixed(prefix, "Color")));
  h.fill = parseColor(fill, std::nullopt, false);
  return h;
}

void readMemo(const Node& node, View& v) {
  v.text = memoText(node);
  v.allowExpressions = flag(node, "AllowExpressions", true);
  const std::string delimiters = node.get("ExpressionDelimiters", "[,]");
  // Splits at the first comma, and the comma must not be first: "<%,%>" gives "<%" and "%>", while
  // ",x" or text without a comma keeps "[" and "]".
  if (const std::size_t comma = delimiters.find(','); comma != std::string::npos && comma > 0) {
    v.openDelimiter = delimiters.substr(0, comma);
    v.closeDelimiter = delimiters.substr(comma + 1);
  }
  // parseEnum returns the position in the list, default 0, so the list order must match HAlign's
  // declaration order.
  v.hAlign = static_cast<HAlign>(parseEnum(node.get("HAlign"), {"haLeft", "haRight", "haCenter", "haBlock"}, 0));
  v.vAlign = static_cast<VAlign>(parseEnum(node.get("VAlign"), {"vaTop", "vaBottom", "vaCenter"}, 0));
  v.wordWrap = flag(node, "WordWrap", true);
  v.wordBreak = flag(node, "WordBreak", false);
  v.clipped = flag(node, "Clipped", true);
  v.autoWidth = flag(node, "AutoWidth", false);
  v.gapX = number(node, "GapX", 2);
  v.gapY = number(node, "GapY", 1);
  v.lineSpacing = number(node, "LineSpacing", 2);
  v.format.kind = static_cast<FormatKind>(
      parseEnum(node.get("DisplayFormat.Kind"), {"fkText", "fkNumeric", "fkDateTime", "fkBoolean"}, 0));
  v.format.formatStr = node.get("DisplayFormat.FormatStr");
  v.format.decimalSeparator = node.get("DisplayFormat.DecimalSeparator");
  v.format.thousandSeparator = node.get("DisplayFormat.ThousandSeparator");
  v.hideZeros = flag(node, "HideZeros", false);
  v.suppressRepeated = flag(node, "SuppressRepeated", false);
  v.canShrink = flag(node, "CanShrink", false);
  v.underlines = flag(node, "Underlines", false);
  // The single Highlight.* set comes first, then each Highlights item; both are built on v.font,
  // which readView has already resolved.
  if (node.has("Highlight.Condition")) v.highlights.push_back(readHighlight(node, "Highlight.", v.font));
  for (const Node& child : node.children)
    if (child.className == "Highlights")
      for (const Node& item : child.children) v.highlights.push_back(readHighlight(item, "", v.font));
}

void readPicture(const Node& node, View& v, Log& log) {
  // Any std::exception from decoding is turned into a warning, leaving pictureData empty while the
  // other picture fields are still read.
  try {
    v.pictureData = pictureBytes(node.get("Picture.PropData"));
  } catch (const std::exception& e) {
    log.warn(v.name + ": embedded picture unreadable (" + e.what() + ")");
  }
  v.fileLink = node.get("FileLink");
  v.stretched = flag(node, "Stretched", true);
  v.keepAspectRatio = flag(node, "KeepAspectRatio", true);
  v.center = flag(node, "Center", false);
  v.autoSize = flag(node, "AutoSize", false);
}

void readBarcode(const Node& node, View& v) {
  // The default type depends on the kind, so v.kind must be set before this call.
  v.barType = node.get("BarType", v.kind == ViewKind::Barcode2D ? "bcCodeQR" : "bcCode39");
  v.expression = node.get("Expression");
  v.text = node.get("Text", "12345678");
  v.calcCheckSum = flag(node, "CalcCheckSum", false);
  v.showText = flag(node, "ShowText", true);
  // The barcode's AutoSize goes to barAutoSize, because autoSize holds the picture's flag.
  v.barAutoSize = flag(node, "AutoSize", true);
  v.zoom = number(node, "Zoom", 1);
}

void readCheckBox(const Node& node, View& v) {
  v.checked = flag(node, "Checked", true);
  v.expression = node.get("Expression");
  // Indices 0 to 3 follow the list order, matching the cross, check, line and plus styles.
  v.checkStyle = parseEnum(node.get("CheckStyle"), {"csCross", "csCheck", "csLineCross", "csPlus"}, 0);
  v.checkColor = parseColor(node.get("CheckColor"), 0x000000, true);
}

}  // namespace

Font readFont(const Node& node, std::string_view prefix, const Font& parent, bool inherit) {
  // When inherit is true the parent is returned unchanged and the node's Font.* attributes are
  // ignored; otherwise reading starts from Font{}, not from the parent.
  return inherit ? parent : overlayFont(node, prefix, Font{});
}

Font overlayFont(const Node& node, std::string_view prefix, Font font) {
  font.name = node.get(prefixed(prefix, "Name"), font.name);
  font.height = number(node, prefixed(prefix, "Height"), font.height);
  // Size in points overrides Height, converted to negative pixels at 96 dpi: Size=10 gives
  // -10*96/72 = -13.33.
  if (const std::string* size = node.find(prefixed(prefix, "Size")))
    font.height = -parseNumber(*size, 10) * 96.0 / 72.0;
  font.style = parseSet(node.get(prefixed(prefix, "Style")), {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"},
                        font.style);
  font.color = parseColor(node.get(prefixed(prefix, "Color")), font.color, true);
  return font;
}

Frame readFrame(const Node& node) {
  Frame f;
  // The set yields a bitmask in list order: ftLeft 1, ftRight 2, ftTop 4, ftBottom 8.
  f.typ = parseSet(node.get("Frame.Typ"), {"ftLeft", "ftRight", "ftTop", "ftBottom"}, 0);
  f.width = number(node, "Frame.Width", 1);
  f.color = parseColor(node.get("Frame.Color"), 0x000000, true);
  f.style = static_cast<LineStyle>(parseEnum(
      node.get("Frame.Style"), {"fsSolid", "fsDash", "fsDot", "fsDashDot", "fsDashDotDot", "fsDouble"}, 0));
  f.dropShadow = flag(node, "Frame.DropShadow", false);
  f.shadowWidth = number(node, "Frame.ShadowWidth", 4);
  f.shadowColor = parseColor(node.get("Frame.ShadowColor"), 0x000000, true);
  return f;
}

Color readFill(const Node& node) {
  // bsClear wins over any colour. A present Fill.BackColor is used even when Color is also set.
  if (equalsIgnoreCase(node.get("BrushStyle"), "bsClear")) return std::nullopt;
  if (const std::string* back = node.find("Fill.BackColor")) return parseColor(*back, std::nullopt, false);
  return parseColor(node.get("Color"), std::nullopt, false);
}

Events readEvents(const Node& node) {
  return {node.get("OnBeforePrint"), node.get("OnAfterPrint"), node.get("OnAfterData"),
          node.get("OnAfterCalcHeight")};
}

bool isViewClass(std::string_view className) {
  // Unknown Tfrx…View or …Object classes also count, so they are kept as Unsupported views rather
  // than being skipped by the caller.
  return viewKind(className) != ViewKind::Unsupported ||
         (className.starts_with("Tfrx") && (className.ends_with("View") || className.ends_with("Object")));
}

View readView(const Node& node, const Font& parentFont, Log& log) {
  View v;
  v.className = node.className;
  v.kind = viewKind(node.className);
  v.name = node.get("Name");
  // The long attribute name is preferred, falling back to the short form l, t, w or h and then to
  // 0.
  v.left = number(node, "Left", number(node, "l", 0));
  v.top = number(node, "Top", number(node, "t", 0));
  v.width = number(node, "Width", number(node, "w", 0));
  v.height = number(node, "Height", number(node, "h", 0));
  v.visible = flag(node, "Visible", true);
  v.printable = flag(node, "Printable", true);
  v.shiftMode = static_cast<ShiftMode>(
      parseEnum(node.get("ShiftMode"), {"smDontShift", "smAlways", "smWhenOverlapped"}, 1));
  v.stretchMode = static_cast<StretchMode>(parseEnum(
      node.get("StretchMode"), {"smDontStretch", "smActualHeight", "smMaxHeight", "smPartMaxHeight"}, 0));
  v.font = readFont(node, "Font.", parentFont, flag(node, "ParentFont", true));
  v.frame = readFrame(node);
  v.fill = readFill(node);
  v.events = readEvents(node);
  v.dataSet = node.get("DataSetName", node.get("DataSet"));
  v.dataField = node.get("DataField");
  v.rotation = static_cast<int>(parseInteger(node.get("Rotation"), 0));
  v.hAlign = static_cast<HAlign>(parseEnum(node.get("HAlign"), {"haLeft", "haRight", "haCenter", "haBlock"}, 0));
  // Line and shape fields are read for every kind, so other kinds carry their defaults.
  v.diagonal = flag(node, "Diagonal", false);
  v.shape = static_cast<ShapeKind>(parseEnum(node.get("Shape"), {"skRectangle", "skRoundRectangle", "skEllipse",
                                                                  "skTriangle", "skDiamond", "skDiagonal1",
                                                                  "skDiagonal2"}, 0));
  v.curve = number(node, "Curve", 0);
  // Each per-kind reader runs after the common fields, which readMemo's highlights and
  // readBarcode's default type both rely on.
  switch (v.kind) {
    case ViewKind::Memo: readMemo(node, v); break;
    case ViewKind::Picture: readPicture(node, v, log); break;
    case ViewKind::Barcode:
    case ViewKind::Barcode2D: readBarcode(node, v); break;
    case ViewKind::CheckBox: readCheckBox(node, v); break;
    case ViewKind::Chart: readChart(node, v, log); break;
    default: break;
  }
  return v;
}

}  // namespace report::detail
