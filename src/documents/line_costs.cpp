/*
 * Splits a unit cost by VAT class; an empty class or "0" parses as rate 0, so the whole cost stays
 * in gravado.
 */
#include "documents/line_costs.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace documents {

namespace {
double cents(double v) { return std::round(v * 100) / 100; }
}  // namespace

LineCosts splitCost(double costo, std::string_view claseIva) {
  if (claseIva == "Excluido") return {.excluido = costo};
  if (claseIva == "Excento") return {.excento = costo};
  double rate = std::strtod(std::string(claseIva).c_str(), nullptr);
  // For example, a cost of 1000 at "19" gives 1000 / 119 × 100 = 840.336…, rounded to 840.34, and
  // a VAT of 159.66.
  double gravado = cents(costo / (rate + 100) * 100);
  return {.gravado = gravado, .iva = cents(costo - gravado)};
}

}  // namespace documents
