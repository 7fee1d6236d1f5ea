// report/text_engine.h — pango text for memos: the same layout settings measure text during
// layout and draw it into the PDF, so wrapping never differs between the two. Hinting is
// off so widths do not depend on the target surface. One engine per run: pango font maps
// are not shared between threads.
#pragma once
#include <memory>
#include <string>

#include "report/model.h"

typedef struct _cairo cairo_t;

namespace report {

struct TextBox {
  double x = 0, y = 0, width = 0, height = 0;
};

class TextEngine {
public:
  TextEngine();
  ~TextEngine();
  TextEngine(const TextEngine&) = delete;
  TextEngine& operator=(const TextEngine&) = delete;

  // Height in px of `text` as the memo lays it out in a text area `width` px wide.
  double textHeight(const View& memo, const std::string& text, double width);
  // How many leading bytes of `text` fill whole lines within `height` px, as the memo lays
  // it out `width` px wide; 0 when not even the first line fits.
  std::size_t fittingBytes(const View& memo, const std::string& text, double width, double height);
  // Width in px of the widest line.
  double textWidth(const View& memo, const std::string& text);
  // Draws `text` in the memo's text area (the box inside frame and gaps).
  void draw(cairo_t* cr, const View& memo, const std::string& text, const TextBox& area);

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Family that stands in for a Windows font name (Arial -> Liberation Sans...).
std::string fontFamily(const std::string& windowsName);
// Em size in px for a Delphi Font.Height.
double fontPixels(double height);

}  // namespace report
