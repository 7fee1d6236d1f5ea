/*
 * Builds the movement editors' line grid from the kind's line shape. One private field list per
 * shape drives both the column definitions and the order of the cells in each row, so lineColumns
 * and lineTable stay aligned as long as both read fields(). Each row starts with the hidden
 * integer Id and ends with a SubTotal computed from cost and the moved quantity.
 */
#include "inventory/movement_screen_lines.h"

#include <string>
#include <string_view>

#include "inventory/movement_screen_text.h"

namespace inventory {

namespace {

struct Field {
  std::string_view name;
  std::string_view title;
  bool number;
};

// The Cantidad shape, and any value not matched above, falls through to the list used by entries
// and exits.
std::vector<Field> fields(LineShape forma) {
  switch (forma) {
    case LineShape::Conteo:
      return {{"Codigo", "Código", false},
              {"Nombre", "Nombre", false},
              {"Bodega", "Bodega", false},
              {"Costo", "Costo", true},
              {"Iva", "Iva", false},
              {"CantidadSistema", "Cantidad en sistema", true},
              {"CantidadFisica", "Cantidad Física", true},
              {"CantidadAjustada", "Cantidad Ajustada", true}};
    case LineShape::Traslado:
      return {{"Codigo", "Código", false},  {"Nombre", "Nombre", false}, {"BodegaOrigen", "Origen", false},
              {"BodegaDestino", "Destino", false}, {"Costo", "Costo", true},   {"Iva", "Iva", false},
              {"Cantidad", "Cantidad", true}};
    case LineShape::Cantidad:
      break;
  }
  return {{"Codigo", "Código", false}, {"Nombre", "Nombre", false}, {"Bodega", "Bodega", false},
          {"Costo", "Costo", true},    {"Iva", "Iva", false},       {"Cantidad", "Cantidad", true}};
}

// For adjustments SubTotal uses CantidadAjustada, not the system or counted quantity.
std::string_view movedQuantity(LineShape forma) { return forma == LineShape::Conteo ? "CantidadAjustada" : "Cantidad"; }

}  // namespace

std::vector<ui::Column> lineColumns(LineShape forma) {
  std::vector<ui::Column> columns{{.field = "Id", .title = "Id", .visible = false}};
  for (const Field& f : fields(forma)) {
    // Costo is formatted as money, other numeric fields as quantities, and text fields are left
    // unformatted. Widths are 300 for Nombre, 110 for numbers and 130 for other text.
    bool money = f.name == "Costo";
    columns.push_back({.field = std::string(f.name),
                       .title = std::string(f.title),
                       .width = f.name == "Nombre" ? 300 : f.number ? 110 : 130,
                       .align = f.number ? ui::Align::Right : ui::Align::Left,
                       .format = !f.number ? "" : money ? kMoneyFormat : kQuantityFormat});
  }
  columns.push_back({.field = "SubTotal", .title = "SubTotal", .width = 130, .align = ui::Align::Right,
                     .format = kMoneyFormat});
  return columns;
}

std::shared_ptr<ui::Table> lineTable(LineShape forma, const std::vector<db::Row>& lineas) {
  std::vector<std::string> names{"Id"};
  for (const Field& f : fields(forma)) names.emplace_back(f.name);
  names.emplace_back("SubTotal");
  std::vector<ui::Row> rows;
  rows.reserve(lineas.size());
  for (const db::Row& linea : lineas) {
    // The Id cell comes first, as an integer, matching the leading "Id" name and the hidden
    // column.
    ui::Row cells{linea.integer("Id")};
    for (const Field& f : fields(forma)) {
      if (f.number)
        cells.emplace_back(linea.number(f.name));
      else
        cells.emplace_back(linea.text(f.name));
    }
    // Example: Costo 2500 and Cantidad 4 give a SubTotal of 10000.
    cells.emplace_back(linea.number("Costo") * linea.number(movedQuantity(forma)));
    rows.push_back(std::move(cells));
  }
  return std::make_shared<ui::Table>(std::move(names), std::move(rows));
}

}  // namespace inventory
