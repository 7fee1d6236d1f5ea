// documents/line_costs.h — a line's unit cost split by the product's own VAT class (a company
// under the simplified regime shows "0" as the line's class, but its costs keep the rate).
//
//   documents::splitCost(119, "19")  // {.gravado = 100, .iva = 19}
#pragma once
#include <string_view>

namespace documents {

struct LineCosts {
  double gravado = 0, excluido = 0, excento = 0, iva = 0;
};

// "Excluido" and "Excento" carry the whole cost; a rate (text read as a number, "" as 0)
// splits it into the part before VAT and the VAT, rounded to cents.
LineCosts splitCost(double costo, std::string_view claseIva);

}  // namespace documents
