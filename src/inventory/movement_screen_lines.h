// inventory/movement_screen_lines.h — the line grid of the movement editors: its columns by
// the kind's line shape, and the stored lines as its rows with their computed SubTotal
// (Costo x Cantidad; adjustments Costo x CantidadAjustada).
#pragma once
#include <memory>
#include <vector>

#include "db/row.h"
#include "inventory/movement_kinds.h"
#include "ui/grid.h"

namespace inventory {

std::vector<ui::Column> lineColumns(LineShape forma);
// Fields Id, Codigo, Nombre, the shape's warehouse and quantity fields, Costo, Iva, SubTotal.
std::shared_ptr<ui::Table> lineTable(LineShape forma, const std::vector<db::Row>& lineas);

}  // namespace inventory
