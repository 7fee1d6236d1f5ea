/*
 * Implements the grid widget: rows of a GridSource shown through column definitions and sent to
 * the browser in windows on request. The current row is kept both as a position (row_) and, when a
 * key field is set, as that field's value (key_), so restorePosition can find the same record
 * after a reload or a sort. Every data change bumps version_, and row windows carry the version
 * they were built from. checkEvent validates browser events before dispatch applies row selection,
 * window requests, sort clicks and cell edits.
 */
#include "ui/grid.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "ui/change_tracker.h"
#include "ui/params.h"
#include "ui/session.h"

namespace ui {
namespace {

// Any alignment other than center or right is sent as left.
const char* alignName(Align align) {
  switch (align) {
    case Align::Center: return "center";
    case Align::Right: return "right";
    default: return "left";
  }
}

// Editor::None and unknown values give an empty name, which the browser takes as not editable.
const char* editorName(Editor editor) {
  switch (editor) {
    case Editor::Text: return "text";
    case Editor::Number: return "number";
    case Editor::DropDown: return "list";
    case Editor::Check: return "check";
    case Editor::Date: return "date";
    default: return "";
  }
}

// A row argument counts only if it is present and passes isCount.
std::optional<std::size_t> rowArg(const nlohmann::json& args) {
  auto it = args.find("row");
  if (it == args.end() || !isCount(*it)) return std::nullopt;
  return it->get<std::size_t>();
}

}  // namespace

Grid::Grid(Container& parent, std::string name) : Widget(parent, std::move(name), "grid") {}

void Grid::setColumns(std::vector<Column> columns) {
  columns_ = std::move(columns);
  changed(kColumns);
}

void Grid::addColumn(Column column) {
  columns_.push_back(std::move(column));
  changed(kColumns);
}

// Returns the first column with that field, or null.
Column* Grid::column(std::string_view field) {
  auto it = std::find_if(columns_.begin(), columns_.end(), [&](const Column& c) { return c.field == field; });
  return it == columns_.end() ? nullptr : &*it;
}

const Column* Grid::column(std::string_view field) const {
  // Shares the lookup with the non-const overload; the result is returned as const.
  return const_cast<Grid*>(this)->column(field);
}

void Grid::setColumnVisible(std::string_view field, bool visible) {
  // Reported only when the visibility actually changes.
  if (Column* c = column(field); c && c->visible != visible) {
    c->visible = visible;
    changed(kColumns);
  }
}

void Grid::setColumnTitle(std::string_view field, std::string title) {
  if (Column* c = column(field)) {
    c->title = std::move(title);
    changed(kColumns);
  }
}

void Grid::setColumnOptions(std::string_view field, Items options) {
  if (Column* c = column(field)) {
    c->options = std::move(options);
    changed(kColumns);
  }
}

// Read-only decides each column's editor, so it is sent with the columns.
void Grid::setReadOnly(bool readOnly) {
  if (readOnly_ == readOnly) return;
  readOnly_ = readOnly;
  changed(kColumns);
}

// The key is captured from the current row at once, so the next reload can find that record.
void Grid::setKeyField(std::string field) {
  keyField_ = std::move(field);
  rememberKey();
}

// Position of the field among the source's fields; nullopt with no source or an unknown field.
std::optional<std::size_t> Grid::fieldIndex(std::string_view field) const {
  if (!source_) return std::nullopt;
  const auto& fields = source_->fields();
  auto it = std::find(fields.begin(), fields.end(), field);
  if (it == fields.end()) return std::nullopt;
  return static_cast<std::size_t>(it - fields.begin());
}

// A sort already chosen is applied to the new source only if it has that field; otherwise the sort
// is cleared.
void Grid::setSource(std::shared_ptr<GridSource> source, Keep keep) {
  source_ = std::move(source);
  if (source_ && !sort_.field.empty()) {
    if (fieldIndex(sort_.field))
      source_->sort(sort_);
    else
      sort_ = {};
  }
  restorePosition(keep);
}

void Grid::reload(Keep keep) { restorePosition(keep); }

void Grid::restorePosition(Keep keep) {
  const int size = static_cast<int>(rowCount());
  std::optional<std::size_t> found;
  // The record is looked up by key only when the position is kept and a key was captured.
  if (keep == Keep::Position && key_ && fieldIndex(keyField_)) found = source_->find(keyField_, *key_);
  // Without a match the index is clamped: row_ 7 over a source now holding 5 rows becomes min(7,
  // 4) = 4, and an empty source gives -1.
  if (found)
    row_ = static_cast<int>(*found);
  else if (keep == Keep::Top || row_ < 0)
    row_ = size > 0 ? 0 : -1;
  else
    row_ = std::min(row_, size - 1);
  rememberKey();
  // The version changes on every reload so row windows built earlier can be told apart.
  ++version_;
  changed(kData | kRow);
}

void Grid::setRow(int position) {
  // -1 means no row; any other value outside the source leaves the selection unchanged.
  if (position < -1 || position >= static_cast<int>(rowCount())) return;
  row_ = position;
  rememberKey();
  changed(kRow);
}

void Grid::rememberKey() {
  // The old key is cleared first, so a grid with no selection or no key field remembers nothing.
  key_.reset();
  if (keyField_.empty() || row_ < 0) return;
  if (auto cell = fieldIndex(keyField_)) key_ = (*selected())[*cell];
}

std::optional<Row> Grid::selected() const {
  if (!source_ || row_ < 0) return std::nullopt;
  // Fetches a one-row window at the current position.
  auto rows = source_->rows(static_cast<std::size_t>(row_), 1);
  if (rows.empty()) return std::nullopt;
  return std::move(rows.front());
}

// Empty when the field is unknown or no row is selected.
Cell Grid::value(std::string_view field) const {
  auto index = fieldIndex(field);
  auto row = selected();
  if (!index || !row) return {};
  return (*row)[*index];
}

std::string Grid::text(std::string_view field) const {
  const Column* c = column(field);
  return formatCell(value(field), c ? c->format : std::string());
}

std::string Grid::textAt(std::size_t position, std::string_view field) const {
  auto index = fieldIndex(field);
  if (!index) return {};
  // fieldIndex succeeding implies a source is set.
  auto rows = source_->rows(position, 1);
  if (rows.empty()) return {};
  const Column* c = column(field);
  return formatCell(rows.front()[*index], c ? c->format : std::string());
}

void Grid::setSortOrder(SortOrder order) {
  // An unknown field is ignored; an empty field is accepted and clears the sort.
  if (!order.field.empty() && !column(order.field)) return;
  sort_ = std::move(order);
  if (source_) source_->sort(sort_);
  // Re-reads the data and keeps the selected record where the key allows.
  restorePosition(Keep::Position);
}

void Grid::onCellEdit(std::function<bool(const CellEdit&)> handler) {
  editHandler_ = std::move(handler);
  changed(kEvents);
}

void Grid::writeProps(nlohmann::json& out, std::uint32_t props) const {
  Widget::writeProps(out, props);
  if (props & kColumns) {
    auto cols = nlohmann::json::array();
    for (const Column& c : columns_) {
      // Hidden columns are not sent at all.
      if (!c.visible) continue;
      nlohmann::json col = {{"f", c.field}, {"t", c.title}, {"w", c.width}, {"a", alignName(c.align)},
                            {"ed", readOnly_ || !editHandler_ ? "" : editorName(c.editor)},
                            {"chk", c.editor == Editor::Check}};
      if (c.options) col["opts"] = *c.options;
      cols.push_back(std::move(col));
    }
    out["cols"] = std::move(cols);
  }
  if (props & kData) {
    out["total"] = rowCount();
    out["ver"] = version_;
    out["sort"] = {{"f", sort_.field}, {"d", sort_.descending}};
  }
  if (props & kRow) out["row"] = row_;
}

bool Grid::checkValue(const nlohmann::json& value) const {
  // Accepts -1 (no row) up to the last row index.
  return value.is_number_integer() && value.get<int>() >= -1 &&
         value.get<int>() < static_cast<int>(rowCount());
}

void Grid::takeValue(const nlohmann::json& value) {
  row_ = value.get<int>();
  rememberKey();
}

bool Grid::checkEvent(Event event, const nlohmann::json& args) const {
  auto row = rowArg(args);
  // For every event, a row argument that is present must be a valid row index.
  if (args.contains("row") && (!row || *row >= rowCount())) return false;
  switch (event) {
    case Event::Rows: {
      auto start = args.find("start");
      auto count = args.find("count");
      // A window needs a start and a count, and the count may not exceed kMaxWindow.
      return start != args.end() && isCount(*start) && count != args.end() &&
             isCount(*count) && count->get<std::size_t>() <= kMaxWindow;
    }
    case Event::Sort: {
      auto field = args.find("field");
      auto desc = args.find("desc");
      if (field == args.end() || !field->is_string() || (desc != args.end() && !desc->is_boolean()))
        return false;
      const Column* c = column(field->get_ref<const std::string&>());
      // Sorting is allowed only on a visible, configured column.
      return c && c->visible;
    }
    case Event::Edit: {
      auto field = args.find("field");
      auto text = args.find("text");
      if (!row || field == args.end() || !field->is_string() || text == args.end() || !text->is_string())
        return false;
      const Column* c = column(field->get_ref<const std::string&>());
      // Editing needs a handler, a writable grid and a visible column that has an editor.
      return editHandler_ && !readOnly_ && c && c->visible && c->editor != Editor::None;
    }
    default:
      return Widget::checkEvent(event, args);
  }
}

void Grid::dispatch(Event event, Key key, const nlohmann::json& args) {
  // A row argument selects that row before the event runs; a Rows request only reads and leaves
  // the selection alone.
  if (auto row = rowArg(args); row && event != Event::Rows) setRow(static_cast<int>(*row));
  switch (event) {
    case Event::Rows: return sendWindow(args);
    case Event::Sort: return setSortOrder(clickedOrder(args));
    case Event::Edit: return edit(args);
    default: return Widget::dispatch(event, key, args);
  }
}

// A header click without a direction turns the order over here, in the order the clicks
// arrive: the browser may send a second click before the first one's answer.
SortOrder Grid::clickedOrder(const nlohmann::json& args) const {
  auto field = args["field"].get<std::string>();
  auto desc = args.find("desc");
  // With no direction given, a click on the sorted column reverses it: ascending on "x" becomes
  // descending, and a click on "y" sorts ascending.
  bool descending = desc != args.end() ? desc->get<bool>() : sort_.field == field && !sort_.descending;
  return {std::move(field), descending};
}

void Grid::sendWindow(const nlohmann::json& args) {
  const auto start = args["start"].get<std::size_t>();
  const auto count = args["count"].get<std::size_t>();
  auto data = nlohmann::json::array();
  if (source_) {
    // Visible columns whose field exists in the source, each paired with its cell index.
    std::vector<std::pair<const Column*, std::size_t>> shown;
    for (const Column& c : columns_)
      if (auto index = fieldIndex(c.field); c.visible && index) shown.emplace_back(&c, *index);
    std::size_t position = start;
    for (const Row& row : source_->rows(start, count)) {
      // "_i" is the row's absolute position, counting up from start.
      nlohmann::json item = {{"_i", position++}};
      for (const auto& [c, index] : shown) item[c->field] = formatCell(row[index], c->format);
      data.push_back(std::move(item));
    }
  }
  nlohmann::json& reply = ChangeTracker(session()).reply();
  // The window goes back in this reply, tagged with the form and grid names and the current
  // version.
  reply["rows"] = {{"f", form().className()}, {"w", name()}, {"start", start},
                   {"total", rowCount()}, {"ver", version_}, {"data", std::move(data)}};
}

void Grid::edit(const nlohmann::json& args) {
  CellEdit cellEdit{args["row"].get<std::size_t>(), args["field"].get<std::string>(),
                    args["text"].get<std::string>()};
  const App& app = session().app();
  // Text the application will not take is refused with its message and never reaches the handler.
  if (!app.takesText(cellEdit.text)) {
    session().message(app.valueRefusedText);
  } else if (auto handler = editHandler_; handler(cellEdit)) {
    restorePosition(Keep::Position);
    return;
  }
  // Refused: the browser keeps the row in edit with what the user typed.
  nlohmann::json& reply = ChangeTracker(session()).reply();
  reply["refused"] = {{"f", form().className()}, {"w", name()}, {"row", cellEdit.row},
                      {"field", cellEdit.field}, {"text", cellEdit.text}};
}

}  // namespace ui
