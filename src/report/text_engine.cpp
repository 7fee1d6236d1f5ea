/*
 * Measures and draws memo text with Pango on Cairo, building every layout through Impl::layout so
 * measuring and drawing share settings. Impl owns one font map and context, with metric hinting,
 * hint style and glyph-position rounding turned off, plus a cache of font descriptions. Each
 * public method builds a layout, reads its logical extents in Pango units, converts them with
 * PANGO_SCALE and frees the layout.
 */
#include "report/text_engine.h"

#include <pango/pangocairo.h>

#include <cmath>
#include <unordered_map>

#include "report/node.h"

namespace report {
namespace {

// HAlign::Block falls to left here; layout turns on justification for it separately.
PangoAlignment alignment(HAlign a) {
  switch (a) {
    case HAlign::Right: return PANGO_ALIGN_RIGHT;
    case HAlign::Center: return PANGO_ALIGN_CENTER;
    default: return PANGO_ALIGN_LEFT;
  }
}

// Only style bits 1 (bold) and 2 (italic) change a description. Underline and strikeout are layout
// attributes, so memos differing only in those share one cache entry.
std::string fontKey(const Font& font) {
  return font.name + '\x01' + std::to_string(font.height) + '\x01' + std::to_string(font.style & 3);
}

}  // namespace

// The whole name is compared after lowering, so "ARIAL" matches but "Arial Bold" does not.
// Unlisted names reach Pango unchanged.
std::string fontFamily(const std::string& name) {
  static const std::pair<const char*, const char*> kMap[] = {
      {"arial", "Liberation Sans"},          {"helvetica", "Liberation Sans"},
      {"times new roman", "Liberation Serif"}, {"times", "Liberation Serif"},
      {"courier new", "Liberation Mono"},    {"courier", "Liberation Mono"},
      {"tahoma", "DejaVu Sans"},             {"verdana", "DejaVu Sans"},
      {"ms sans serif", "DejaVu Sans"},      {"arial narrow", "Liberation Sans Narrow"},
  };
  const std::string lower = toLower(name);
  for (const auto& [windows, family] : kMap)
    if (lower == windows) return family;
  return name;
}

// A negative height is the pixel size itself, so -16 gives 16. A positive one is scaled, so 20
// gives 17.
double fontPixels(double height) { return height < 0 ? -height : height * 0.85; }

struct TextEngine::Impl {
  PangoFontMap* fontMap = pango_cairo_font_map_new();
  PangoContext* context = pango_font_map_create_context(fontMap);
  std::unordered_map<std::string, PangoFontDescription*> fonts;

  Impl() {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context, FALSE);
  }
  ~Impl() {
    for (auto& [key, description] : fonts) pango_font_description_free(description);
    g_object_unref(context);
    g_object_unref(fontMap);
  }

  // Descriptions live until the engine is destroyed, and every memo with the same key gets the
  // same pointer.
  const PangoFontDescription* description(const Font& font) {
    PangoFontDescription*& d = fonts[fontKey(font)];
    if (!d) {
      d = pango_font_description_new();
      pango_font_description_set_family(d, fontFamily(font.name).c_str());
      pango_font_description_set_absolute_size(d, fontPixels(font.height) * PANGO_SCALE);
      pango_font_description_set_weight(d, (font.style & 1) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
      pango_font_description_set_style(d, (font.style & 2) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    }
    return d;
  }

  // Text as the memo lays it; width < 0 lays each line at its natural width.
  PangoLayout* layout(const View& memo, const std::string& text, double width) {
    PangoLayout* l = pango_layout_new(context);
    pango_layout_set_font_description(l, description(memo.font));
    pango_layout_set_text(l, text.c_str(), static_cast<int>(text.size()));
    pango_layout_set_spacing(l, static_cast<int>(memo.lineSpacing * PANGO_SCALE));
    pango_layout_set_alignment(l, alignment(memo.hAlign));
    pango_layout_set_justify(l, memo.hAlign == HAlign::Block);
    // Bit 4 adds underline and bit 8 strikeout. The layout holds its own reference to the list, so
    // releasing ours leaves it in use.
    if (memo.font.style & 12) {
      PangoAttrList* attributes = pango_attr_list_new();
      if (memo.font.style & 4) pango_attr_list_insert(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
      if (memo.font.style & 8) pango_attr_list_insert(attributes, pango_attr_strikethrough_new(TRUE));
      pango_layout_set_attributes(l, attributes);
      pango_attr_list_unref(attributes);
    }
    // Wrapping needs both wordWrap and a positive width; otherwise each line keeps its natural
    // width. wordBreak lets Pango split a word that alone is wider than the line.
    if (memo.wordWrap && width > 0) {
      pango_layout_set_width(l, static_cast<int>(width * PANGO_SCALE));
      pango_layout_set_wrap(l, memo.wordBreak ? PANGO_WRAP_WORD_CHAR : PANGO_WRAP_WORD);
    }
    return l;
  }
};

TextEngine::TextEngine() : impl_(std::make_unique<Impl>()) {}
TextEngine::~TextEngine() = default;

double TextEngine::textHeight(const View& memo, const std::string& text, double width) {
  if (text.empty()) return 0;
  PangoLayout* l = impl_->layout(memo, text, width);
  PangoRectangle logical;
  pango_layout_get_extents(l, nullptr, &logical);
  g_object_unref(l);
  // Rounded up to whole pixels, so 37.2 becomes 38.
  return std::ceil(static_cast<double>(logical.height) / PANGO_SCALE);
}

// Walks lines from the top and keeps the end byte of the last line whose bottom lies within
// height. With 20 px lines and no spacing, height 45 keeps two lines, because the third ends at
// 60. The result falls on a line boundary, so it never splits a UTF-8 character.
std::size_t TextEngine::fittingBytes(const View& memo, const std::string& text, double width, double height) {
  if (text.empty()) return 0;
  PangoLayout* l = impl_->layout(memo, text, width);
  PangoLayoutIter* line = pango_layout_get_iter(l);
  std::size_t fitting = 0;
  do {
    PangoRectangle logical;
    pango_layout_iter_get_line_extents(line, nullptr, &logical);
    if (static_cast<double>(logical.y + logical.height) / PANGO_SCALE > height) break;
    const PangoLayoutLine* current = pango_layout_iter_get_line_readonly(line);
    fitting = static_cast<std::size_t>(current->start_index + current->length);
  } while (pango_layout_iter_next_line(line));
  pango_layout_iter_free(line);
  g_object_unref(l);
  return fitting;
}

double TextEngine::textWidth(const View& memo, const std::string& text) {
  if (text.empty()) return 0;
  PangoLayout* l = impl_->layout(memo, text, -1);
  PangoRectangle logical;
  pango_layout_get_extents(l, nullptr, &logical);
  g_object_unref(l);
  return static_cast<double>(logical.width) / PANGO_SCALE;
}

void TextEngine::draw(cairo_t* cr, const View& memo, const std::string& text, const TextBox& area) {
  if (text.empty()) return;
  // At 90 or 270 degrees the text runs along the box's height, so width and height swap before
  // layout and alignment.
  const bool sideways = memo.rotation % 180 != 0;
  const double width = sideways ? area.height : area.width;
  const double height = sideways ? area.width : area.height;
  PangoLayout* l = impl_->layout(memo, text, width);
  PangoRectangle logical;
  pango_layout_get_extents(l, nullptr, &logical);
  const double textHeight = static_cast<double>(logical.height) / PANGO_SCALE;
  double x = 0;
  // A wrapped layout already aligns inside its set width, so only unwrapped text is placed by
  // hand. Right-aligned 40 px text in a 100 px area starts at x = 60.
  if (!memo.wordWrap || width <= 0) {
    const double textWidth = static_cast<double>(logical.width) / PANGO_SCALE;
    x = memo.hAlign == HAlign::Right ? width - textWidth : memo.hAlign == HAlign::Center ? (width - textWidth) / 2 : 0;
  }
  double y = 0;
  if (memo.vAlign == VAlign::Bottom) y = height - textHeight;
  else if (memo.vAlign == VAlign::Center) y = (height - textHeight) / 2;
  cairo_save(cr);
  // Moves to the box centre, rotates counter-clockwise by the rotation in degrees, then moves back
  // by half the unrotated size, so the text turns about the centre of its area.
  cairo_translate(cr, area.x + area.width / 2, area.y + area.height / 2);
  if (memo.rotation) cairo_rotate(cr, -memo.rotation * M_PI / 180.0);
  cairo_translate(cr, -width / 2, -height / 2);
  // The colour is 0xRRGGBB; no colour (clNone) draws black.
  const std::uint32_t color = memo.font.color.value_or(0);
  cairo_set_source_rgb(cr, ((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0, (color & 0xFF) / 255.0);
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, l);
  cairo_restore(cr);
  g_object_unref(l);
}

}  // namespace report
