// The totals of movements and returns, on their own tables: each line worth its value times its
// quantity, VAT included and split by class; only that record's header changes.
#include <gtest/gtest.h>

#include "support/test_database.h"

namespace {

TEST(TotalizaRegistro, MovementsAtCostAndReturnsAtPriceSplitByVatClass) {
  vq::test::CompanyDatabase company;
  db::Connection& c = company.connection();
  c.runScript(
      "INSERT INTO ajustes_maestro (Empresa, Sucursal, Numero, SubTotal, Iva, Total) VALUES "
      "  ('E', 'S', 1, 7, 7, 7), ('E', 'S', 2, 7, 7, 7);"
      "INSERT INTO ajustes_detalle (Empresa, Sucursal, Numero, Costo, Iva, CantidadAjustada) VALUES "
      "  ('E', 'S', 1, 1190, '19', 2), ('E', 'S', 1, 500, 'Excluido', -1), ('E', 'S', 2, 99, '19', 1);"
      "INSERT INTO devoluciones_maestro (Empresa, Sucursal, Numero, SubTotal, Iva, Total) VALUES ('E', 'S', 1, 7, 7, 7);"
      "INSERT INTO devoluciones_detalle (Empresa, Sucursal, Numero, PrecioConDescuento, Iva, Cantidad) VALUES "
      "  ('E', 'S', 1, 105, '5', 3), ('E', 'S', 1, 40, '', 1);"
      "CALL totaliza_ajustes('E', 'S', 1);"
      "CALL totaliza_devoluciones('E', 'S', 1, 'Credito');");
  auto row = [&](const char* sql) { return c.query(sql).one(); };
  db::Row ajuste = row("SELECT SubTotal, Iva, Total FROM ajustes_maestro WHERE Numero = 1");
  EXPECT_DOUBLE_EQ(ajuste.number("SubTotal"), 1500);  // 2000 before VAT, less 500 excluded
  EXPECT_DOUBLE_EQ(ajuste.number("Iva"), 380);
  EXPECT_DOUBLE_EQ(ajuste.number("Total"), 1880);
  EXPECT_DOUBLE_EQ(row("SELECT Total FROM ajustes_maestro WHERE Numero = 2").number("Total"), 7);
  db::Row devolucion = row("SELECT SubTotal, Iva, Total FROM devoluciones_maestro");
  EXPECT_DOUBLE_EQ(devolucion.number("SubTotal"), 340);  // 300 + 40 at rate 0
  EXPECT_DOUBLE_EQ(devolucion.number("Iva"), 15);
  EXPECT_DOUBLE_EQ(devolucion.number("Total"), 355);
}

}  // namespace
