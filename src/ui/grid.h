// ui/grid.h — a data grid over a GridSource. The browser holds only the rows it shows and
// asks for others as the user pages; header clicks sort on the server.
//
//   gListado.setColumns({{.field = "Nombre", .title = "Nombre", .width = 250},
//                         {.field = "Saldo", .title = "Saldo", .align = ui::Align::Right,
//                          .format = "$#,##0.00"}});
//   gListado.setKeyField("Codigo");   // keeps the current row across reloads
//   gListado.setSource(table);
//   gListado.onDoubleClick([this] { editar(gListado.text("Codigo")); });
//   gListado.onCellEdit([this](const ui::CellEdit& e) { return guardar(e); });  // false refuses
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/grid_source.h"
#include "ui/items.h"
#include "ui/widget.h"

namespace ui {

enum class Align { Left, Center, Right };
enum class Editor { None, Text, Number, DropDown, Check, Date };
enum class Keep { Position, Top };

struct Column {
  std::string field;
  std::string title;
  int width = 120;
  Align align = Align::Left;
  std::string format;             // see formatCell(); "" shows the value as it is
  bool visible = true;
  Editor editor = Editor::None;   // None: read-only
  Items options;                  // choices of a DropDown editor
};

struct CellEdit {
  std::size_t row;    // position in the current order
  std::string field;
  std::string text;   // as typed ("1"/"0" for check boxes)
};

class Grid : public Widget {
 public:
  Grid(Container& parent, std::string name);

  void setColumns(std::vector<Column> columns);
  void addColumn(Column column);
  const std::vector<Column>& columns() const { return columns_; }
  void setColumnVisible(std::string_view field, bool visible);
  void setColumnTitle(std::string_view field, std::string title);
  void setColumnOptions(std::string_view field, Items options);
  // Whole grid read-only, whatever the columns' editors say.
  void setReadOnly(bool readOnly);
  bool readOnly() const { return readOnly_; }

  void setKeyField(std::string field);
  void setSource(std::shared_ptr<GridSource> source, Keep keep = Keep::Top);
  GridSource* source() const { return source_.get(); }
  // The source's rows changed: the browser fetches its window again.
  void reload(Keep keep = Keep::Position);

  std::size_t rowCount() const { return source_ ? source_->size() : 0; }
  // Current row position, -1 when the grid is empty.
  int row() const { return row_; }
  void setRow(int position);
  // The current row's cells (in the source's field order), if any.
  std::optional<Row> selected() const;
  Cell value(std::string_view field) const;
  // The current row's cell as the grid shows it.
  std::string text(std::string_view field) const;
  // Any row's cell as the grid shows it.
  std::string textAt(std::size_t position, std::string_view field) const;

  const SortOrder& sortOrder() const { return sort_; }
  void setSortOrder(SortOrder order);

  void onCellEdit(std::function<bool(const CellEdit&)> handler);

  void writeProps(nlohmann::json& out, std::uint32_t props) const override;
  bool checkValue(const nlohmann::json& value) const override;
  void takeValue(const nlohmann::json& value) override;
  bool checkEvent(Event event, const nlohmann::json& args) const override;
  void dispatch(Event event, Key key, const nlohmann::json& args) override;

  static constexpr std::size_t kMaxWindow = 500;

 private:
  enum : std::uint32_t { kColumns = kOwnFirst, kData = kOwnFirst << 1, kRow = kOwnFirst << 2 };
  Column* column(std::string_view field);
  const Column* column(std::string_view field) const;
  std::optional<std::size_t> fieldIndex(std::string_view field) const;
  SortOrder clickedOrder(const nlohmann::json& args) const;
  void sendWindow(const nlohmann::json& args);
  void edit(const nlohmann::json& args);
  void rememberKey();
  void restorePosition(Keep keep);

  std::vector<Column> columns_;
  std::shared_ptr<GridSource> source_;
  std::string keyField_;
  std::optional<Cell> key_;
  std::function<bool(const CellEdit&)> editHandler_;
  SortOrder sort_;
  int row_ = -1;
  std::uint32_t version_ = 0;
  bool readOnly_ = false;
};

}  // namespace ui
