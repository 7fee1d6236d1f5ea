/*
 * Exports the sales invoice listing and the product entry listing through ExportTest and reads the
 * spreadsheets back. header inserts master rows under Comercial Andina / Principal. columna finds
 * a field by its title in the first row and returns each data cell as JSON text, so numbers read
 * as "2.0" and strings keep their quotes.
 */
#include "documents/TListadoDocumentosForm.h"
#include "export_fixture.h"
#include "inventory/TListadoEntradasForm.h"

using printing::FormatoHoja;
using testing::ElementsAre;

namespace {

class DocumentExportTest : public ExportTest {
 protected:
  // Every row gets Comercial Andina / Principal ahead of the given columns and values, which are
  // pasted into the SQL exactly as written.
  void header(const std::string& tabla, const std::string& columnas, const std::string& valores) {
    db().query("INSERT INTO " + tabla + " (Empresa, Sucursal, " + columnas + ") VALUES ('Comercial Andina', " +
               "'Principal', " + valores + ")")
        .execute();
  }

  // The value of `campo` in every data row of an .xls sheet.
  static std::vector<std::string> columna(const nlohmann::json& filas, const std::string& campo) {
    std::vector<std::string> encabezado = textos(filas[0]), out;
    // at is the position of the header cell whose text equals campo.
    auto at = std::find(encabezado.begin(), encabezado.end(), campo) - encabezado.begin();
    // dump() gives JSON text, so a number shows as 2.0 and a string keeps its quotes.
    for (std::size_t i = 1; i < filas.size(); ++i) out.push_back(filas[i][at].dump());
    return out;
  }
};

// Only the opened type, in the listing's order (latest number first), under the plural's name.
TEST_F(DocumentExportTest, TheInvoiceListWritesItsInvoicesOnly) {
  header("documentos_maestro", "Documento, Numero, Fecha, Total", "'FV', 1, '2026-03-01', 100");
  header("documentos_maestro", "Documento, Numero, Fecha, Total", "'FV', 2, '2026-03-02', 250.5");
  // A CT row with a higher number shows that the listing keeps to the opened type.
  header("documentos_maestro", "Documento, Numero, Fecha, Total", "'CT', 3, '2026-03-02', 999");
  auto& s = clerk({}, "2");
  // The listing is opened through abrir with the type code and the plural title, inside perform so
  // it runs in the session.
  s.perform([&] { s.session().form<TListadoDocumentosForm>().abrir("FV", "Administración de Facturas de Venta"); });
  auto f = s.form("TListadoDocumentosForm");
  s.runDueTimers();

  auto x = exportar(s, f, FormatoHoja::Xls);
  EXPECT_EQ(x.nombre, nit() + "-Facturas de Venta.xls");
  auto filas = vq::test::readXls(x.archivo)["rows"];
  // Latest number first: invoice 2 before invoice 1.
  EXPECT_THAT(columna(filas, "Numero"), ElementsAre("2.0", "1.0"));
  EXPECT_THAT(columna(filas, "Total"), ElementsAre("250.5", "100.0"));

  auto libro = vq::test::readXlsx(exportar(s, f, FormatoHoja::Xlsx).archivo);
  // The header plus the two FV rows.
  EXPECT_EQ(libro["rows"].size(), 3u);
  // One audit row per export, whichever the format.
  EXPECT_THAT(auditoria(), ElementsAre("EXPORTA FACTURAS DE VENTA A EXCEL|FACTURAS DE VENTA|VARIOS",
                                       "EXPORTA FACTURAS DE VENTA A EXCEL|FACTURAS DE VENTA|VARIOS"));
}

TEST_F(DocumentExportTest, TheEntryListWritesItsEntries) {
  header("entradas_maestro", "Numero, Estado, Fecha, Concepto, Total", "1, 'Registrada', '2026-03-01', 'Compra', 10");
  header("entradas_maestro", "Numero, Estado, Fecha, Concepto, Total", "2, 'Registrada', '2026-03-02', 'Ajuste', 20");
  auto& s = clerk({}, "2");
  auto f = s.open<TListadoEntradasForm>();
  s.runDueTimers();

  auto x = exportar(s, f, FormatoHoja::Xls);
  EXPECT_EQ(x.nombre, nit() + "-Listado entradas de productos.xls");
  // Ajuste belongs to entry 2 and Compra to entry 1, so this also checks latest first.
  EXPECT_THAT(columna(vq::test::readXls(x.archivo)["rows"], "Concepto"), ElementsAre("\"Ajuste\"", "\"Compra\""));
  EXPECT_THAT(auditoria(), ElementsAre("EXPORTA ENTRADA DE PRODUCTOS A EXCEL|ENTRADA DE PRODUCTOS|VARIOS"));
}

}  // namespace
