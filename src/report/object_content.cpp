/*
 * Decides what one placed object prints for the current row by dispatching on its view kind. Each
 * resolver prefers a bound data field, then an expression or the memo text. Results land on the
 * Placed copy, while state that lasts across rows (last shown texts, shared embedded pictures)
 * lives in the RunContext, keyed by the template object or its name. Bar code and linked picture
 * errors become warnings, except BudgetExceeded.
 */
#include "report/object_content.h"

#include "report/chart_layout.h"
#include "report/display_format.h"
#include "report/error.h"
#include "report/picture_link.h"

namespace report {
namespace {

// A view is bound only when it has both a field and a data set. The lookup path is the cursor's
// alias, or the data set name when no cursor is open, followed by the field in double quotes:
// alias Orders and field Total look up Orders."Total".
std::optional<Value> boundField(const View& view, RunContext& run) {
  if (view.dataField.empty() || view.dataSet.empty()) return std::nullopt;
  const Cursor* cursor = run.dataset(view.dataSet);
  const std::string alias = cursor ? cursor->alias : view.dataSet;
  return run.lookup(alias + ".\"" + view.dataField + "\"");
}

// Only the first highlight whose condition holds is applied. highlightValue points at the shown
// value just for the evaluation and is cleared right after, so it never outlives value.
void applyHighlight(View& view, const Value& value, RunContext& run) {
  for (const Highlight& h : view.highlights) {
    if (h.condition.empty()) continue;
    run.highlightValue = &value;
    const bool on = run.evaluateCondition(h.condition, view.name + " highlight").toBool();
    run.highlightValue = nullptr;
    if (!on) continue;
    if (h.applyFont) view.font = h.font;
    if (h.applyFill && h.fill) view.fill = h.fill;
    if (!h.visible) view.visible = false;
    return;
  }
}

void resolveMemo(Placed& p, const View& object, RunContext& run) {
  View& view = p.view;
  Value last;
  if (auto value = boundField(view, run)) {
    last = *value;
    // With HideZeros, only a numeric zero prints as empty text; every other value is formatted.
    const bool hidden = view.hideZeros && value->isNumber() && value->toDouble() == 0;
    view.text = hidden ? "" : formatValue(*value, view.format, run.locale());
  } else {
    view.text = expand(run.memoText(object), run, view.format, view.name, &last, view.hideZeros);
  }
  applyHighlight(view, last, run);
  // The comparison uses the text this template object showed last. The unblanked text is stored
  // even when the current one is cleared, so three equal rows print once, then blank, then blank.
  if (view.suppressRepeated) {
    std::string& previous = run.lastTexts[&object];
    const std::string shown = view.text;
    if (shown == previous) view.text.clear();
    previous = shown;
  }
}

void resolvePicture(Placed& p, RunContext& run) {
  const View& view = p.view;
  if (auto value = boundField(view, run)) {
    if (const Bytes* bytes = value->get<Bytes>()) p.image = *bytes;
    else if (const std::string* text = value->get<std::string>(); text && !text->empty())
      p.image.data = std::make_shared<const std::string>(*text);
    return;
  }
  if (!view.pictureData.empty()) {
    // One shared copy per object, so the image is decoded once however many rows show it.
    Bytes& shared = run.embeddedPictures[view.name];
    if (!shared.data) shared.data = std::make_shared<const std::string>(view.pictureData);
    p.image = shared;
    return;
  }
  if (!view.fileLink.empty()) {
    // Bracketed expressions in the link are expanded for the current row. The folder passed on is
    // the request's template folder or, when that is empty, the directory of the absolute template
    // path.
    const std::string link = expand(parseMemoText(view.fileLink, "[", "]"), run, {}, view.name);
    const PrintRequest& request = run.request();
    const std::filesystem::path folder = request.templateFolder.empty()
                                             ? std::filesystem::absolute(request.templatePath).parent_path()
                                             : request.templateFolder;
    try {
      p.image.data = std::make_shared<const std::string>(
          linkedPicture(folder, link, view.name, run.meter().budget().pictureFileBytes));
    } catch (const BudgetExceeded&) {
      throw;
    } catch (const Error& e) {
      run.warn(view.name + ": " + e.what());
    }
  }
}

void resolveBarcode(Placed& p, const View& object, RunContext& run) {
  View& view = p.view;
  Value value;
  if (auto field = boundField(view, run)) value = *field;
  else if (!view.expression.empty()) value = run.evaluateCondition(view.expression, view.name);
  else value = expand(run.memoText(object), run, {}, view.name);
  view.text = value.toText(run.locale());
  try {
    if (view.kind == ViewKind::Barcode2D) {
      p.matrix = encodeBarcode2D(view.barType, view.text);
      return;
    }
    p.barcode = encodeBarcode(view.barType, view.text, view.calcCheckSum);
    view.text = p.barcode.text;  // with the check digit the symbology adds
  } catch (const Error& e) {
    run.warn(view.name + ": " + e.what() + "; only its text is printed");
  }
}

bool resolveChart(Placed& p, RunContext& run) {
  const View& view = p.view;
  if (!chartSizeUsable(view)) {
    run.warn(view.name + ": a chart needs a width and a height above zero; skipped");
    return false;
  }
  const Cursor* cursor = view.dataSet.empty() ? nullptr : run.dataset(view.dataSet);
  p.chart = std::make_shared<const ChartDrawing>(
      layoutChart(view, cursor ? cursor->data.get() : nullptr, run.text(), run.locale(), run.log()));
  return true;
}

}  // namespace

bool resolveContent(Placed& p, const View& object, RunContext& run) {
  switch (p.view.kind) {
    case ViewKind::Memo: resolveMemo(p, object, run); break;
    case ViewKind::Picture: resolvePicture(p, run); break;
    case ViewKind::Barcode:
    case ViewKind::Barcode2D: resolveBarcode(p, object, run); break;
    case ViewKind::CheckBox:
      if (auto field = boundField(p.view, run)) p.view.checked = field->toBool();
      else if (!p.view.expression.empty()) p.view.checked = run.evaluateCondition(p.view.expression, p.view.name).toBool();
      break;
    case ViewKind::Chart:
      if (!resolveChart(p, run)) return false;
      break;
    case ViewKind::Line:
    case ViewKind::Shape: break;
    case ViewKind::Unsupported:
      run.warn(p.view.className + " " + p.view.name + " is not supported; skipped");
      return false;
  }
  // Line and shape need no content, so for every kind that gets this far the result is visibility
  // alone, which a highlight may have cleared.
  return p.view.visible;
}

}  // namespace report
