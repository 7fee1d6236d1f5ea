/*
 * Builds the inventory cost rows from a kardex stock work table joined to the product catalogue.
 * They are grouped per Plu, and the valued ins and outs are the products of quantity and unit
 * cost.
 */
#include "inventory/cost_report.h"

namespace inventory {

report::Dataset costRows(db::Connection& c, const kardex::Tables& tables) {
  using report::FieldType;
  // The names must match the column aliases of costStatement, because dataset looks each value up
  // by name.
  static const std::vector<report::Field> fields = {
      {"Plu", FieldType::Text},          {"Nombre", FieldType::Text},        {"CostoActual", FieldType::Float},
      {"PrecioActual", FieldType::Float}, {"Entradas", FieldType::Float},     {"Salidas", FieldType::Float},
      {"Saldo", FieldType::Float},       {"CostoEntradas", FieldType::Float}, {"CostoSalidas", FieldType::Float},
      {"TotalCostoInventario", FieldType::Float}};
  // The ordering is added only here, so costStatement can be reused by exports that apply their
  // own ordering.
  return kardex::dataset(c.query(costStatement(tables) + " ORDER BY p.Nombre, s.Plu").all(), fields);
}

std::string costStatement(const kardex::Tables& tables) {
  // Each stock row's cost is weighted by its quantity before summing. For example, ins of 10 at
  // 2.5 and 4 at 3 give CostoEntradas 37, outs of 5 at 2.6 give 13, and TotalCostoInventario is
  // 24. The VIENE rows carry cost 0, so they change Saldo but not the valued totals.
  return "SELECT s.Plu, p.Nombre, p.Costo AS CostoActual, p.PrecioPublico AS PrecioActual, "
         "ROUND(SUM(s.Entradas), 2) AS Entradas, ROUND(SUM(s.Salidas), 2) AS Salidas, "
         "ROUND(SUM(s.Entradas - s.Salidas), 2) AS Saldo, ROUND(SUM(s.CostoEntradas * s.Entradas), 2) AS "
         "CostoEntradas, ROUND(SUM(s.CostoSalidas * s.Salidas), 2) AS CostoSalidas, "
         "ROUND(SUM(s.CostoEntradas * s.Entradas) - SUM(s.CostoSalidas * s.Salidas), 2) AS TotalCostoInventario "
         "FROM " + tables.stock.quoted() +
         " s JOIN productos p ON p.Plu = s.Plu GROUP BY s.Plu, p.Nombre, p.Costo, p.PrecioPublico";
}

}  // namespace inventory
