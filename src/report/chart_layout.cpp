/*
 * Turns a chart view and its dataset into a ChartDrawing. A Layout built per call reads the rows
 * through chartData, then carves the chart box from the top down (title, legend) and from the
 * bottom up (note, category labels), and fits the plot in what is left. The value axis is worked
 * out twice: once to size the tick labels that narrow the plot, and again for the final plot
 * height. Category labels are chosen before the plot's bottom is known and placed after it; their
 * state lives in the Layout's members, and the drawing is moved out at the end of run.
 */
#include "report/chart_layout.h"

#include <algorithm>
#include <cmath>

#include "report/chart_data.h"
#include "report/format.h"
#include "report/scalars.h"

namespace report {
namespace {

constexpr double kPad = 4, kGap = 4;
constexpr double kMinCategoryPx = 4;       // narrower, bars and markers of neighbours merge
constexpr double kMinLevelLabelPx = 48;    // narrower, a level label is cut to a letter or two
constexpr double kSwatchPx = 12, kLegendSpacingPx = 12;
constexpr std::size_t kMaxLabelBytes = 200;  // longer texts are cut before they are measured
constexpr std::uint32_t kGridColor = 0xD9D9D9, kAxisColor = 0x404040, kFrameColor = 0x808080;
constexpr std::uint32_t kPalette[] = {0x4472C4, 0xED7D31, 0x70AD47, 0xFFC000, 0x5B9BD5, 0xA5A5A5};
constexpr const char* kEllipsis = "\xE2\x80\xA6";

struct Box {
  double left = 0, top = 0, right = 0, bottom = 0;
  double width() const { return right - left; }
  double height() const { return bottom - top; }
};

// A value scale with rounded ticks: 1, 2 or 5 times a power of ten, never under 1 because
// the ticks print without decimals.
struct Axis {
  double low = 0, high = 1, step = 1;

  // Example: values 0..73 in a 200 px plot with 16 px lines: room 5, wanted 5, raw 14.6, magnitude
  // 10, fraction 1.46 rounds up to 2, step 20, low 0, high 80, so the ticks are 0, 20, 40, 60, 80.
  // With no values at all the range becomes 0..1 and the step stays 1.
  Axis(double smallest, double largest, double height, double lineHeight) {
    low = std::min(0.0, smallest);
    high = std::max(0.0, largest);
    if (high <= low) high = low + 1;
    // About one tick per two and a half lines of height, never fewer than 1 or more than 10.
    const double room = height / (2.5 * lineHeight);
    const int wanted = room >= 10 ? 10 : room >= 1 ? static_cast<int>(room) : 1;
    const double raw = (high - low) / wanted;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double fraction = raw / magnitude;
    step = std::max(1.0, (fraction <= 1 ? 1 : fraction <= 2 ? 2 : fraction <= 5 ? 5 : 10) * magnitude);
    // Both ends become whole multiples of step and enclose zero, so zero always lands on a tick.
    low = std::floor(low / step) * step;
    high = std::max(low + step, std::ceil(high / step) * step);
  }
  std::vector<double> ticks() const {
    std::vector<double> out;
    // llround absorbs floating error in the interval count, so 0..80 by 20 gives exactly 4
    // intervals and 5 ticks.
    const auto count = static_cast<long long>(std::llround((high - low) / step));
    // Adding 0.0 turns a negative zero into positive zero under IEEE rounding, so a zero tick
    // never prints with a sign.
    for (long long i = 0; i <= count; ++i) out.push_back(low + static_cast<double>(i) * step + 0.0);
    return out;
  }
  // Linear map with low on the bottom edge and high on the top edge; y grows downwards.
  double y(double value, const Box& plot) const {
    return plot.bottom - (value - low) / (high - low) * plot.height();
  }
};

// A series without its own colour takes the palette entry for its index, cycling after the six
// entries.
std::uint32_t seriesColor(const ChartSeries& series, std::size_t index) {
  return series.color.value_or(kPalette[index % std::size(kPalette)]);
}

// Start of each UTF-8 character in `text`, and its end.
std::vector<std::size_t> characterStarts(const std::string& text) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < text.size(); ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
  starts.push_back(text.size());
  return starts;
}

// How many categories fit side by side in `px`; a bound rather than a cast for any size.
std::size_t categoriesFitting(double px) {
  // Example: 400 px holds 100 categories; a negative width gives 0.
  return static_cast<std::size_t>(std::clamp(px / kMinCategoryPx, 0.0, 1e9));
}

std::string pxText(double px) { return formatNumber(std::round(px)); }

// Holds what one chart's layout carries between its steps: the category labels chosen before the
// plot bottom is known, how they are placed, and the drawing being filled.
class Layout {
public:
  Layout(const View& chart, TextEngine& text, const Locale& locale, Log& log)
      : chart_(chart), text_(text), locale_(locale), log_(log), font_(chart.font), titleFont_(chart.font) {
    // The title font is the chart font with style bit 0 set and a quarter taller; lineHeight_, the
    // height of one line of the chart font, sizes every label row.
    titleFont_.style |= 1;
    titleFont_.height *= 1.25;
    lineHeight_ = text_.textHeight(chartLabelStyle(font_, HAlign::Left, 0), "0", -1);
  }

  ChartDrawing run(const Dataset* rows) {
    const double width = chart_.width, height = chart_.height;
    // The title and then the legend each return the y under them, so they stack downwards from the
    // top pad.
    double top = title(kPad);
    if (chart_.series.empty()) log_.warn(chart_.name + ": the chart has no series");
    top = legend(top);
    // As many rows as could fit if the whole width were plot; the value labels narrow it below.
    const std::size_t room = categoriesFitting(width - 2 * kPad);
    // Rows beyond what could ever fit are not read; totalRows still counts them for the note.
    ChartData data = chartData(chart_, rows, room, locale_, log_);
    // Half a line above the plot for the top value label, centred on its tick.
    Box plot{kPad, top + lineHeight_ / 2, width - kPad, height - kPad - 2 * (lineHeight_ + kGap)};
    // This first axis uses a plot height that still assumes two label lines under it; only the
    // width of its end labels is used, to move the plot's left edge right.
    plot.left += valueLabelWidth(axisFor(data, plot)) + kGap;
    const std::size_t fitting = categoriesFitting(plot.width());
    // Keeps only the first categories the narrower plot can hold.
    if (fitting < data.categories.size()) shorten(data, fitting);
    double noteHeight = 0;
    // Fewer categories than rows means some were dropped, at reading or just above, so the note
    // takes a line at the bottom.
    if (data.categories.size() < data.totalRows) {
      note(data, width, height);
      noteHeight = lineHeight_ + kGap;
    }
    // The bottom is only known now, because the label band's height depends on whether the labels
    // turn, which depends on the final plot width.
    plot.bottom = height - kPad - noteHeight - categoryLabels(data, plot) - underPlot();
    // A plot shorter than one line or narrower than one category keeps only the frame.
    if (plot.height() < lineHeight_ || plot.width() < kMinCategoryPx) {
      log_.warn(chart_.name + ": " + pxText(width) + " x " + pxText(height) + " px is too small for its plot");
      out_ = {};  // title, legend and note would only crowd one another
      frame(width, height);
      return std::move(out_);
    }
    // The axis is taken again for the final plot height, which sets how many ticks fit.
    const Axis axis = axisFor(data, plot);
    valueAxis(axis, plot);
    placeCategoryLabels(plot);
    series(data, axis, plot);
    // When every value is a gap, or there are no series, the plot says so in its middle.
    if (empty(data)) text("Sin datos", {plot.left, plot.top, plot.width(), plot.height()}, font_, HAlign::Center);
    frame(width, height);
    return std::move(out_);
  }

private:
  const View& chart_;
  TextEngine& text_;
  const Locale& locale_;
  Log& log_;
  Font font_, titleFont_;
  double lineHeight_ = 0;
  ChartDrawing out_;
  // A category label: its cut text, the x of its category's centre, and its measured width, which
  // becomes its height once turned.
  struct Label {
    std::string text;
    double center = 0, width = 0;
  };
  std::vector<Label> labels_;
  // Set by categoryLabels and read by placeCategoryLabels.
  bool turned_ = false;
  std::size_t stride_ = 1;

  // The lowest value label hangs half a line under the plot; category labels start below it.
  double underPlot() const { return lineHeight_ / 2 + 2; }

  double measure(const std::string& s, const Font& font) {
    return text_.textWidth(chartLabelStyle(font, HAlign::Left, 0), s);
  }

  // `s` cut with an ellipsis to `room` px; empty when not even one letter fits.
  std::string fitted(std::string s, const Font& font, double room) {
    std::vector<std::size_t> starts = characterStarts(s);
    // Long texts are first cut at the last character start at or before kMaxLabelBytes, so a
    // multi-byte character is never split: a three-byte character starting at byte 199 leaves 199
    // bytes.
    if (s.size() > kMaxLabelBytes) {
      s.resize(*std::prev(std::upper_bound(starts.begin(), starts.end(), kMaxLabelBytes)));
      starts = characterStarts(s);
    }
    if (measure(s, font) <= room) return s;
    std::size_t low = 0, high = starts.size() - 1;  // characters kept: low fits, high does not
    // Binary search on character counts, each tried with the ellipsis appended; it ends with low
    // as the longest count that fits.
    while (high - low > 1) {
      const std::size_t middle = (low + high) / 2;
      if (measure(s.substr(0, starts[middle]) + kEllipsis, font) <= room) low = middle;
      else high = middle;
    }
    // Zero kept characters means even one letter plus the ellipsis overflows.
    return low == 0 ? std::string() : s.substr(0, starts[low]) + kEllipsis;
  }

  // Empty texts, such as labels cut to nothing, add no entry.
  void text(std::string s, TextBox box, const Font& font, HAlign align, int rotation = 0) {
    if (!s.empty()) out_.texts.push_back({std::move(s), box, font, align, rotation});
  }

  double title(double top) {
    if (chart_.title.empty()) return top;
    // The title takes one line of the bigger font, cut to the width between the pads.
    const double height = text_.textHeight(chartLabelStyle(titleFont_, HAlign::Center, 0), "0", -1);
    text(fitted(chart_.title, titleFont_, chart_.width - 2 * kPad), {kPad, top, chart_.width - 2 * kPad, height},
         titleFont_, HAlign::Center);
    return top + height + kGap;
  }

  // The series' legends in rows across the chart, each row centred.
  double legend(double top) {
    struct Item {
      std::size_t series;
      std::string text;
      double width;
    };
    const double room = chart_.width - 2 * kPad;
    std::vector<std::vector<Item>> rows(1);
    double used = 0;
    for (std::size_t i = 0; i < chart_.series.size(); ++i) {
      // Each legend is cut so that its swatch and text fit in one row.
      Item item{i, fitted(chart_.series[i].legend, font_, room - kSwatchPx - kGap), 0};
      item.width = kSwatchPx + kGap + measure(item.text, font_);
      // A row breaks when the next item would overflow it; a row's first item is always taken, so
      // no row stays empty.
      if (!rows.back().empty() && used + kLegendSpacingPx + item.width > room) {
        rows.emplace_back();
        used = 0;
      }
      used += (rows.back().empty() ? 0 : kLegendSpacingPx) + item.width;
      rows.back().push_back(std::move(item));
    }
    // The last row is empty only when there are no series, and then the legend takes no height.
    if (rows.back().empty()) return top;
    for (const std::vector<Item>& row : rows) {
      // Starting one spacing below zero gives n items n - 1 spacings: two items of 60 px make a
      // 132 px row.
      double rowWidth = -kLegendSpacingPx;
      for (const Item& item : row) rowWidth += kLegendSpacingPx + item.width;
      double x = kPad + (room - rowWidth) / 2;
      for (const Item& item : row) {
        swatch(chart_.series[item.series], seriesColor(chart_.series[item.series], item.series), x, top);
        text(item.text, {x + kSwatchPx + kGap, top, item.width - kSwatchPx - kGap, lineHeight_}, font_, HAlign::Left);
        x += item.width + kLegendSpacingPx;
      }
      top += lineHeight_;
    }
    return top + kGap;
  }

  void swatch(const ChartSeries& series, std::uint32_t color, double x, double top) {
    const double middle = top + lineHeight_ / 2;
    // A bar series gets a filled square of at most 12 px centred in the swatch cell; any other
    // kind gets a short line with a marker, as in its plot.
    if (series.kind == SeriesKind::Bar) {
      const double side = std::min(lineHeight_ * 0.7, kSwatchPx);
      out_.boxes.push_back({{x + (kSwatchPx - side) / 2, middle - side / 2, side, side}, color});
      return;
    }
    out_.lines.push_back({{{x, middle}, {x + kSwatchPx, middle}}, color, 1.5});
    out_.markers.push_back({x + kSwatchPx / 2, middle, 2.5, color});
  }

  static Axis axisFor(const ChartData& data, const Box& plot, double lineHeight) {
    // Both ends start at zero, so the range always holds zero; gaps are not counted.
    double smallest = 0, largest = 0;
    for (const std::vector<double>& values : data.values)
      for (double v : values)
        if (!std::isnan(v)) {
          smallest = std::min(smallest, v);
          largest = std::max(largest, v);
        }
    return Axis(smallest, largest, plot.height(), lineHeight);
  }
  Axis axisFor(const ChartData& data, const Box& plot) const { return axisFor(data, plot, lineHeight_); }

  std::string tickText(double value) const { return formatFloat("#,##0", value, locale_); }

  // The wider of the two end labels decides the room left of the plot.
  double valueLabelWidth(const Axis& axis) {
    return std::max(measure(tickText(axis.low), font_), measure(tickText(axis.high), font_));
  }

  void shorten(ChartData& data, std::size_t fitting) {
    data.categories.resize(fitting);
    for (std::vector<double>& values : data.values) values.resize(fitting);
  }

  // Says on the chart, and in the log, that only the first categories are drawn.
  void note(const ChartData& data, double width, double height) {
    // The chart text shows the counts with the locale's grouping; the log gets plain digits.
    const std::string shown = tickText(static_cast<double>(data.categories.size()));
    const std::string total = tickText(static_cast<double>(data.totalRows));
    log_.warn(chart_.name + ": " + std::to_string(data.totalRows) + " categories do not fit in " + pxText(width) +
              " px; the first " + std::to_string(data.categories.size()) + " are drawn");
    text(fitted("Se muestran las primeras " + shown + " de " + total + " categorías", font_, width - 2 * kPad),
         {kPad, height - kPad - lineHeight_, width - 2 * kPad, lineHeight_}, font_, HAlign::Right);
  }

  // Chooses how the category labels go under a plot of this width and returns the height
  // they take: level when they fit (cut with an ellipsis when a slot is still wide enough),
  // otherwise turned to read upwards, every `stride_`-th one when even that is too tight.
  double categoryLabels(const ChartData& data, const Box& plot) {
    const std::size_t count = data.categories.size();
    // With no categories, one line is still kept free under the plot.
    if (count == 0) return lineHeight_;
    const double slot = plot.width() / static_cast<double>(count);
    double widest = 0;
    for (std::size_t i = 0; i < count; ++i) {
      // Each label is first cut to the chart width and then measured; labels_ keeps category
      // order.
      Label label{fitted(data.categories[i], font_, chart_.width - 2 * kPad), plot.left + (i + 0.5) * slot, 0};
      label.width = measure(label.text, font_);
      widest = std::max(widest, label.width);
      labels_.push_back(std::move(label));
    }
    // Labels stay level when the widest fits its slot with a gap, or when a slot is at least 48 px
    // wide; in the second case only the labels that are too wide are cut. Example: with a 60 px
    // slot, a 90 px label is cut to 56 px with an ellipsis.
    if (widest + kGap <= slot || slot - kGap >= kMinLevelLabelPx) {
      for (Label& label : labels_)
        if (label.width > slot - kGap) {
          label.text = fitted(label.text, font_, slot - kGap);
          label.width = measure(label.text, font_);
        }
      return lineHeight_;
    }
    turned_ = true;
    // Turned labels are one line wide, so only every stride_-th one is placed: 14 px lines and 5
    // px slots give ceil(18 / 5) = 4.
    stride_ = static_cast<std::size_t>(std::ceil((lineHeight_ + kGap) / slot));
    // A turned label may be as long as a third of the height below the plot's top, but never
    // shorter than one line; the tallest label sets the height of the label band.
    const double longest = std::max(lineHeight_, (chart_.height - plot.top) / 3);
    double tallest = lineHeight_;
    for (Label& label : labels_) {
      if (label.width > longest) {
        label.text = fitted(label.text, font_, longest);
        label.width = measure(label.text, font_);
      }
      tallest = std::max(tallest, label.width);
    }
    return tallest;
  }

  // Left to right, a label whose box would touch the one before it is left out.
  void placeCategoryLabels(const Box& plot) {
    // Labels start under the half line into which the lowest value label hangs.
    const double top = plot.bottom + underPlot();
    double lastRight = -1e300;
    for (std::size_t i = 0; i < labels_.size(); i += stride_) {
      const Label& label = labels_[i];
      // A turned label's box is one line wide and as tall as its text is long.
      const double boxWidth = turned_ ? lineHeight_ : label.width;
      // The box is moved inside the chart's width, then skipped if it comes within kGap of the
      // last placed box.
      const double left = std::clamp(label.center - boxWidth / 2, 0.0, std::max(0.0, chart_.width - boxWidth));
      if (left < lastRight + kGap) continue;
      lastRight = left + boxWidth;
      if (turned_) text(label.text, {left, top, boxWidth, label.width}, font_, HAlign::Right, 90);
      else text(label.text, {left, top, boxWidth, lineHeight_}, font_, HAlign::Center);
    }
  }

  // Bottom to top, a value label that would touch the one under it is left out: a low plot
  // shows fewer labels, never overlapping ones.
  void valueAxis(const Axis& axis, const Box& plot) {
    double lastTop = 1e300;
    for (double tick : axis.ticks()) {
      const double y = axis.y(tick, plot);
      // Every tick but the lowest gets a grid line, since the bottom axis line lies there; the
      // zero tick's line takes the axis colour.
      if (tick != axis.low) out_.grid.push_back({{{plot.left, y}, {plot.right, y}}, tick == 0 ? kAxisColor : kGridColor, 0.5});
      // lastTop is the top of the last placed label; a label whose bottom would reach below it is
      // skipped, while its grid line stays.
      if (y + lineHeight_ / 2 > lastTop) continue;
      lastTop = y - lineHeight_ / 2;
      const std::string label = tickText(tick);
      const double labelWidth = measure(label, font_);
      // Each label ends kGap left of the plot, right-aligned, and its box never starts left of 0.
      text(label, {std::max(0.0, plot.left - kGap - labelWidth), lastTop, labelWidth, lineHeight_}, font_,
           HAlign::Right);
    }
    // The axis forms an L along the plot's left and bottom edges.
    out_.lines.push_back({{{plot.left, plot.top}, {plot.left, plot.bottom}, {plot.right, plot.bottom}}, kAxisColor, 0.75});
  }

  void series(const ChartData& data, const Axis& axis, const Box& plot) {
    const std::size_t count = data.categories.size();
    if (count == 0) return;
    const double slot = plot.width() / static_cast<double>(count);
    const auto bars = static_cast<std::size_t>(std::count_if(
        chart_.series.begin(), chart_.series.end(), [](const ChartSeries& s) { return s.kind == SeriesKind::Bar; }));
    // The bars of a category share 80% of its slot, centred, one share per bar series, and each
    // fills 90% of its share. Example: a 50 px slot with two bar series gives a 40 px group and 20
    // px shares, with 18 px bars starting 5 and 25 px into the slot.
    const double group = slot * 0.8, barWidth = bars ? group / static_cast<double>(bars) : 0;
    const double zero = axis.y(0, plot);
    // Counts bar series only, so line series take no share.
    std::size_t bar = 0;
    for (std::size_t s = 0; s < chart_.series.size(); ++s) {
      const std::uint32_t color = seriesColor(chart_.series[s], s);
      // chartData builds one value vector per series, in series order, each as long as the
      // categories.
      const std::vector<double>& values = data.values[s];
      if (chart_.series[s].kind == SeriesKind::Line) {
        line(values, color, axis, plot, slot);
        continue;
      }
      for (std::size_t i = 0; i < count; ++i) {
        if (std::isnan(values[i])) continue;
        const double x = plot.left + i * slot + (slot - group) / 2 + static_cast<double>(bar) * barWidth;
        const double y = axis.y(values[i], plot);
        // Each bar runs from the zero line to its value, upwards or downwards.
        out_.boxes.push_back({{x, std::min(y, zero), barWidth * 0.9, std::abs(zero - y)}, color});
      }
      ++bar;
    }
  }

  // Through the category centres; a gap in the values breaks the line.
  void line(const std::vector<double>& values, std::uint32_t color, const Axis& axis, const Box& plot, double slot) {
    // Markers grow with the slot, with a radius between 1.2 and 3 px.
    const double radius = std::clamp(slot / 4, 1.2, 3.0);
    ChartStroke stroke{{}, color, 1.5};
    // The loop runs one step past the end so the last stretch is flushed; a stretch of a single
    // point keeps its marker but draws no stroke.
    for (std::size_t i = 0; i <= values.size(); ++i) {
      if (i == values.size() || std::isnan(values[i])) {
        if (stroke.points.size() > 1) out_.lines.push_back(stroke);
        stroke.points.clear();
        continue;
      }
      const double x = plot.left + (i + 0.5) * slot, y = axis.y(values[i], plot);
      stroke.points.emplace_back(x, y);
      out_.markers.push_back({x, y, radius, color});
    }
  }

  static bool empty(const ChartData& data) {
    for (const std::vector<double>& values : data.values)
      if (std::any_of(values.begin(), values.end(), [](double v) { return !std::isnan(v); })) return false;
    return true;
  }

  void frame(double width, double height) {
    // Inset by half the 0.5 px stroke width, so the frame lies inside the chart box.
    const double l = 0.25, t = 0.25, r = width - 0.25, b = height - 0.25;
    out_.lines.push_back({{{l, t}, {r, t}, {r, b}, {l, b}, {l, t}}, kFrameColor, 0.5});
  }
};

}  // namespace

// Rejects NaN, infinite, zero and negative sizes.
bool chartSizeUsable(const View& chart) {
  return std::isfinite(chart.width) && std::isfinite(chart.height) && chart.width > 0 && chart.height > 0;
}

ChartDrawing layoutChart(const View& chart, const Dataset* rows, TextEngine& text, const Locale& locale, Log& log) {
  // A fresh Layout per chart, since it keeps labels and the drawing between its steps.
  return Layout(chart, text, locale, log).run(rows);
}

}  // namespace report
