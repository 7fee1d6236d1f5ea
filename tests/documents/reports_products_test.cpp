// The products sold, bought and of a supplier: which lines each filter reads, the sums against
// the documents, the sellers given to documents without one, a bound user's restriction, the
// filter boxes' warnings, and the printed reports read back.
#include <map>
#include <set>

#include "common/permissions.h"
#include "common/session_context.h"
#include "documents/TCompraProductosForm.h"
#include "documents/TProductosProveedorForm.h"
#include "documents/TVentaProductosForm.h"
#include "documents/product_movement_report.h"
#include "printing/printing_fixture.h"

using documents::Movimiento;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

namespace {

using Marks = std::set<std::string>;

// Seeds sales and purchases dated today in documentos_maestro and documentos_detalle, and reads
// reports back by column name, so the column order of a dataset never matters to the checks.
class ProductReportsTest : public PrintingTest {
 protected:
  ProductReportsTest() {
    // P3's extra code is longer than a Plu, and supplier 9001 begins with 900, so a prefix match
    // would mix the two suppliers.
    db().runScript(
        "UPDATE productos SET Grupo = 'Granos', Marca = 'Diana', Fabricante = 'Molinos' WHERE Plu = 'P1';"
        "UPDATE productos SET Grupo = 'Aceites', Marca = 'Gourmet', Fabricante = 'Oleaginosas' WHERE Plu = 'P3';"
        "INSERT INTO productos_codigos (Plu, Codigo) VALUES ('P3', 'ACEITE-500-LOTE-2024-0001');"
        "INSERT INTO terceros (Categoria, NumeroIdentificacion, Nombre) VALUES ('Proveedor', '900', 'Distribuidora Sol'),"
        " ('Proveedor', '9001', 'Granos del Valle');");
    // Sales: FV-1 cash to 800 by U1; FV-2 half on credit with no seller; FV-3 voided; RV-1 by deposit;
    // a quotation; FV-4 of another branch; FV-1 of another company.
    document("FV", 1, {.tercero = "800", .vendedor = "U1", .efectivo = 920});
    // FV-2 has no seller; its creating user U2 is what the seller test expects to find filled in.
    document("FV", 2, {.usuario = "U2", .efectivo = 100, .credito = 500});
    document("FV", 3, {.estado = "Anulada", .efectivo = 2000});
    document("RV", 1, {.tercero = "800", .vendedor = "U1", .consignacion = 240});
    document("CT", 1, {.efectivo = 1000});
    document("FV", 4, {.sucursal = "Norte", .efectivo = 1400});
    // The other company reuses FV-1, so only Empresa keeps it apart; its 200000 and 1000 units
    // would show in any sum they leaked into.
    document("FV", 1, {.empresa = "Otra Empresa", .efectivo = 200000});
    lineOf("FV", 1, {.plu = "P1", .cantidad = 4, .costo = 50, .precio = 200});
    // An own code distinct from the Plu, and a zero cost for the one-peso rule.
    lineOf("FV", 1, {.plu = "P3", .codigo = "ACEITE-500-LOTE-2024-0001", .cantidad = 2, .costo = 0, .precio = 60});
    lineOf("FV", 2, {.plu = "P1", .cantidad = 3, .costo = 50, .precio = 200});
    lineOf("FV", 3, {.plu = "P1", .cantidad = 10, .costo = 50, .precio = 200});
    lineOf("RV", 1, {.plu = "P3", .cantidad = 4, .costo = 30, .precio = 60, .bodega = "Sur"});
    lineOf("CT", 1, {.plu = "P1", .cantidad = 5, .costo = 50, .precio = 200});
    // The line repeats its header's branch, since lineOf defaults to Principal.
    lineOf("FV", 4, {.plu = "P1", .cantidad = 7, .costo = 50, .precio = 200, .sucursal = "Norte"});
    lineOf("FV", 1, {.plu = "P1", .cantidad = 1000, .costo = 50, .precio = 200, .empresa = "Otra Empresa"});
    // Purchases: FC-1 from 900 on credit, RC-1 from 9001 in cash.
    document("FC", 1, {.tercero = "900", .credito = 400});
    document("RC", 1, {.tercero = "9001", .efectivo = 150});
    // 10 x 40 = 400, the credit of FC-1; RC-1's 5 x 30 = 150 matches its cash.
    lineOf("FC", 1, {.plu = "P1", .cantidad = 10, .costo = 40, .precio = 40});
    lineOf("RC", 1, {.plu = "P3", .codigo = "ACEITE-500-LOTE-2024-0001", .cantidad = 5, .costo = 30, .precio = 30});
  }

  // Defaults give a registered document of Comercial Andina's Principal branch by U1, with no
  // seller and no payment, so each document states only what sets it apart.
  struct Header {
    std::string estado = "Registrada", empresa = "Comercial Andina", sucursal = "Principal";
    std::string tercero = "*", usuario = "U1", vendedor;
    double efectivo = 0, credito = 0, consignacion = 0;
  };
  // Every document gets today's date and a fixed hour, so build can close the range on today
  // alone.
  void document(const std::string& codigo, int numero, const Header& h) {
    db().query("INSERT INTO documentos_maestro (Estado, Empresa, Sucursal, Documento, Numero, Fecha, Hora, Usuario, "
               "Vendedor, Tercero, Efectivo, Credito, Consignacion) VALUES (:Estado, :Empresa, :Sucursal, :Documento, "
               ":Numero, CURDATE(), '10:00:00', :Usuario, :Vendedor, :Tercero, :Efectivo, :Credito, :Consignacion)")
        .bind("Estado", h.estado).bind("Empresa", h.empresa).bind("Sucursal", h.sucursal).bind("Documento", codigo)
        .bind("Numero", numero).bind("Usuario", h.usuario).bind("Vendedor", h.vendedor).bind("Tercero", h.tercero)
        .bind("Efectivo", h.efectivo).bind("Credito", h.credito).bind("Consignacion", h.consignacion)
        .execute();
  }

  struct Line {
    std::string plu, codigo;
    double cantidad = 0, costo = 0, precio = 0;
    std::string bodega = "Norte", sucursal = "Principal", empresa = "Comercial Andina";
  };
  // Codigo falls back to the Plu when the line has no own code, and PrecioConDescuento gets the
  // same value as Precio, so lines carry no discount.
  void lineOf(const std::string& codigo, int numero, const Line& l) {
    db().query("INSERT INTO documentos_detalle (Empresa, Sucursal, Documento, Numero, Codigo, Plu, Cantidad, Costo, "
               "Precio, PrecioConDescuento, Bodega) VALUES (:Empresa, :Sucursal, :Documento, :Numero, :Codigo, :Plu, "
               ":Cantidad, :Costo, :Precio, :Precio, :Bodega)")
        .bind("Empresa", l.empresa).bind("Sucursal", l.sucursal).bind("Documento", codigo).bind("Numero", numero)
        .bind("Codigo", l.codigo.empty() ? l.plu : l.codigo).bind("Plu", l.plu).bind("Cantidad", l.cantidad)
        .bind("Costo", l.costo).bind("Precio", l.precio).bind("Bodega", l.bodega)
        .execute();
  }

  using RowSets = std::vector<std::pair<std::string, report::Dataset>>;
  // The filter is taken by value so both ends of the range can be set to today's date as the
  // database reads it, matching the CURDATE stored with each document.
  RowSets build(ui::test::TestSession& s, documents::MovementReportFilter f) {
    const std::string hoy = db().query("SELECT CAST(CURDATE() AS CHAR) AS d").one().text("d");
    f.desde = f.hasta = hoy;
    return documents::movementReport(common::context(s.session()), f);
  }

  // Linear search by field name; an unknown name throws logic_error, so a missing column fails the
  // test instead of reading a wrong index.
  static std::size_t column(const report::Dataset& d, const std::string& name) {
    for (std::size_t i = 0; i < d.fields.size(); ++i)
      if (d.fields[i].name == name) return i;
    throw std::logic_error("no column " + name);
  }
  // Lines become one mark per document, so FV-1's two sale lines give a single FV-1.
  static Marks marks(const report::Dataset& d) {
    Marks found;
    for (const auto& row : d.rows) found.insert(std::get<std::string>(row[column(d, "Documento")].variant()));
    return found;
  }
  static double sum(const report::Dataset& d, const std::string& name) {
    double total = 0;
    for (const auto& row : d.rows) total += row[column(d, name)].toDouble();
    return total;
  }
  // The row of a totals set whose first column is `key`.
  static std::map<std::string, double> row(const report::Dataset& d, const std::string& key) {
    // The first row whose key matches wins; columns that are not numbers, such as names, are left
    // out of the map.
    for (const auto& r : d.rows)
      if (std::get<std::string>(r[0].variant()) == key) {
        std::map<std::string, double> values;
        for (std::size_t i = 1; i < d.fields.size(); ++i)
          if (r[i].isNumber()) values[d.fields[i].name] = r[i].toDouble();
        return values;
      }
    throw std::logic_error("no totals row " + key);
  }
  // Reads the stored seller straight from the table, apart from any report.
  std::string vendedorOf(const std::string& empresa, const std::string& codigo, int numero) {
    return db().query("SELECT Vendedor FROM documentos_maestro WHERE Empresa = :E AND Documento = :D AND Numero = :N")
        .bind("E", empresa).bind("D", codigo).bind("N", numero).one().text("Vendedor");
  }
};

TEST_F(ProductReportsTest, EachFilterReadsTheRegisteredLinesOfTheCompany) {
  struct Case {
    const char* name;
    documents::MovementReportFilter filtro;
    Marks expected;
  };
  using F = documents::MovementReportFilter;
  // FV-2, with 100 in cash and 500 on credit, falls under both cash and credit, while RV-1, paid
  // by deposit alone, is in neither. Customer 80 and supplier codes match whole, never as a prefix
  // of 800 or 9001.
  const Case cases[] = {
      // Voided FV-3, the quotation and the other company's FV-1 never count; FV-4 is of another
      // branch of this company.
      {"all sales", F{}, {"FV-1", "FV-2", "FV-4", "RV-1"}},
      // Part credit is enough, and every line of the document comes with it.
      {"credit", F{.formaPago = "Credito"}, {"FV-2"}},
      {"deposit", F{.formaPago = "Consignación"}, {"RV-1"}},
      {"cash", F{.formaPago = "Efectivo"}, {"FV-1", "FV-2", "FV-4"}},
      // A code is a line's Plu or its own code, matched whole.
      {"extra code", F{.codigo = "ACEITE-500-LOTE-2024-0001"}, {"FV-1"}},
      {"plu", F{.codigo = "P3"}, {"FV-1", "RV-1"}},
      {"part of a plu", F{.codigo = "P"}, {}},
      {"group", F{.grupo = "Aceites"}, {"FV-1", "RV-1"}},
      {"brand", F{.marca = "Diana"}, {"FV-1", "FV-2", "FV-4"}},
      {"maker", F{.fabricante = "Oleaginosas"}, {"FV-1", "RV-1"}},
      {"warehouse", F{.bodega = "Sur"}, {"RV-1"}},
      {"warehouse spliced", F{.bodega = "Sur' OR '1' = '1"}, {}},
      {"customer", F{.tercero = "800"}, {"FV-1", "RV-1"}},
      {"part of a customer", F{.tercero = "80"}, {}},
      {"purchases", F{.movimiento = Movimiento::Compras}, {"FC-1", "RC-1"}},
      {"purchases on credit", F{.movimiento = Movimiento::Compras, .formaPago = "Credito"}, {"FC-1"}},
      {"purchases by extra code", F{.movimiento = Movimiento::Compras, .codigo = "ACEITE-500-LOTE-2024-0001"}, {"RC-1"}},
      // The supplier report matches the Plu only.
      {"supplier by extra code", F{.movimiento = Movimiento::Proveedor, .codigo = "ACEITE-500-LOTE-2024-0001"}, {}},
      {"supplier", F{.movimiento = Movimiento::Proveedor, .tercero = "9001"}, {"RC-1"}},
  };
  auto& s = clerk();
  // front() is the line detail set, whose Documento column gives the marks.
  for (const Case& c : cases) EXPECT_EQ(marks(build(s, c.filtro).front().second), c.expected) << c.name;
  // A payment form carrying a backtick and SQL text throws MovementReportError, where the spliced
  // warehouse above just matched no line.
  EXPECT_THROW(build(s, {.formaPago = "Credito` > 0 OR 1 --"}), documents::MovementReportError);
}

TEST_F(ProductReportsTest, TotalsAddUpTheLinesAndASaleWithoutCostCountsOnePesoPerUnit) {
  auto& s = clerk();
  // Sales come back as five sets: the lines, then totals by product, group, brand and maker, as
  // the indexes below read them.
  const RowSets ventas = build(s, {});
  ASSERT_EQ(ventas.size(), 5u);
  EXPECT_EQ(ventas[0].first, "VentaProductos");
  const report::Dataset& detalle = ventas[0].second;
  // 4 + 2 from FV-1, 3 from FV-2, 4 from RV-1 and 7 from FV-4; voided FV-3, the quotation and the
  // other company add nothing.
  EXPECT_EQ(sum(detalle, "Salidas"), 4 + 2 + 3 + 4 + 7);
  EXPECT_EQ(sum(detalle, "Entradas"), 0);
  // A line's own code is kept whole, though longer than a Plu.
  std::set<std::string> codigos;
  for (const auto& r : detalle.rows) codigos.insert(std::get<std::string>(r[column(detalle, "Codigo")].variant()));
  EXPECT_TRUE(codigos.count("ACEITE-500-LOTE-2024-0001"));
  // P1: 4 + 3 + 7 units at cost 50 and price 200.
  const auto p1 = row(ventas[1].second, "P1");
  // 14 units give 14 x 50 = 700 of cost and 14 x 200 = 2800 of sale.
  EXPECT_EQ(p1.at("Salidas"), 14);
  EXPECT_EQ(p1.at("Costo"), 700);
  EXPECT_EQ(p1.at("PrecioVenta"), 2800);
  // P3: FV-1's 2 units without a cost count 2 x 1; RV-1's 4 units at 30.
  const auto p3 = row(ventas[1].second, "P3");
  EXPECT_EQ(p3.at("Costo"), 2 * 1 + 4 * 30);
  EXPECT_EQ(p3.at("PrecioVenta"), 6 * 60);
  // Granos, Gourmet and Molinos hold only P1, P3 and P1 in turn, so their totals repeat the
  // product rows: 14, 122 and 2800.
  EXPECT_EQ(row(ventas[2].second, "Granos").at("Salidas"), 14);
  EXPECT_EQ(row(ventas[3].second, "Gourmet").at("Costo"), 122);
  EXPECT_EQ(row(ventas[4].second, "Molinos").at("PrecioVenta"), 2800);

  // Purchases give three sets: the lines, then totals by product and by group.
  const RowSets compras = build(s, {.movimiento = Movimiento::Compras});
  ASSERT_EQ(compras.size(), 3u);
  EXPECT_EQ(row(compras[1].second, "P1").at("Entradas"), 10);
  EXPECT_EQ(row(compras[1].second, "P1").at("Costo"), 400);
  EXPECT_EQ(row(compras[2].second, "Aceites").at("Costo"), 150);
  // The first supplier row names 900, so FC-1's lines come ahead of RC-1's.
  const RowSets proveedor = build(s, {.movimiento = Movimiento::Proveedor});
  EXPECT_EQ(proveedor[0].first, "ProductosProveedor");
  EXPECT_EQ(std::get<std::string>(proveedor[0].second.rows[0][column(proveedor[0].second, "NombreTercero")].variant()),
            "Distribuidora Sol");
}

// Documents without a seller get their creating user, and are then found by that seller.
TEST_F(ProductReportsTest, DocumentsWithoutSellerAreGivenTheirCreatorWithinTheCompany) {
  // A seller-less FV-2 of the other company, with the same number as this company's FV-2.
  document("FV", 2, {.empresa = "Otra Empresa", .usuario = "U2"});
  auto& s = clerk();
  // The fill happens while the report is built: FV-2 is found under U2, and afterwards this
  // company's FV-2 holds U2 while the other company's FV-2 and purchase FC-1 stay empty.
  EXPECT_EQ(marks(build(s, {.vendedor = "U2"}).front().second), Marks{"FV-2"});
  EXPECT_EQ(vendedorOf("Comercial Andina", "FV", 2), "U2");
  EXPECT_EQ(vendedorOf("Otra Empresa", "FV", 2), "");
  EXPECT_EQ(vendedorOf("Comercial Andina", "FC", 1), "");
  // FV-4 also had no seller; its creator defaults to U1, so it joins U1's own FV-1 and RV-1.
  EXPECT_EQ(marks(build(s, {.vendedor = "U1"}).front().second), (Marks{"FV-1", "FV-4", "RV-1"}));
}

TEST_F(ProductReportsTest, AUserBoundToABranchReadsItsBranchOnly) {
  addUser({.numero = id("8"), .correo = correo("8"), .empresa = "Comercial Andina", .sucursal = "Principal"});
  auto& atada = login(correo("8"), "Clave-1");
  // FV-4 belongs to branch Norte, so the user bound to Principal loses it.
  EXPECT_EQ(marks(build(atada, {}).front().second), (Marks{"FV-1", "FV-2", "RV-1"}));
}

TEST_F(ProductReportsTest, FilterBoxesWarnAsTheyAlwaysHave) {
  struct Case {
    const char* form;
    const char* box;
    std::string value, message;
  };
  // The supplier screen matches the Plu only, so P3's extra code is an unknown product there.
  const Case cases[] = {
      {"TVentaProductosForm", "editCodigo", "NOEXISTE", "ERROR: No existen productos identificados con éste código PLU"},
      {"TVentaProductosForm", "editTercero", "555", "ERROR: No existen terceros identificados con éste número de identificación"},
      {"TVentaProductosForm", "editVendedor", "555", "ERROR: No existen vendedores identificados con éste número de identificación"},
      {"TCompraProductosForm", "editTercero", "555", "ERROR: No existen terceros identificados con éste númro de identificación"},
      {"TProductosProveedorForm", "editCodigo", "ACEITE-500-LOTE-2024-0001", "ERROR: No existen productos identificados con éste código PLU"},
      {"TProductosProveedorForm", "editTercero", "555", "ERROR: No existen terceros identificados con éste númro de identificación"},
  };
  auto& s = clerk();
  // All three screens open in one perform, and are looked up once their timers have run.
  s.perform([&] {
    documents::abrirVentaProductos(s.session());
    documents::abrirCompraProductos(s.session());
    documents::abrirProductosProveedor(s.session());
  });
  s.runDueTimers();
  for (const Case& c : cases) {
    auto f = s.form(c.form);
    EXPECT_EQ(f.text(c.box), "Todos") << c.form << " " << c.box;
    f.click(c.box);
    EXPECT_EQ(f.text(c.box), "") << c.form << " " << c.box;
    f.type(c.box, c.value);
    f.leave(c.box);
    EXPECT_THAT(s.messages(), ElementsAre(c.message)) << c.form << " " << c.box;
    EXPECT_EQ(s.focused(), std::string(c.form) + "." + c.box);
    s.clearMessages();
    f.type(c.box, "");
    f.leave(c.box);
    EXPECT_EQ(f.text(c.box), "Todos");
  }
  // Extra codes are products to sales and purchases; known values pass quietly.
  auto ventas = s.form("TVentaProductosForm");
  // The sales screen takes P3's extra code as a product and 800 as a customer without a message.
  for (const auto& [box, value] : {std::pair{"editCodigo", "ACEITE-500-LOTE-2024-0001"}, {"editTercero", "800"}}) {
    ventas.type(box, value);
    ventas.leave(box);
  }
  EXPECT_THAT(s.messages(), IsEmpty());
}

TEST_F(ProductReportsTest, ThePrintedSalesReportShowsItsSumsAndHidesCostsWhenAsked) {
  struct Case {
    std::string suffix, costos;
    std::initializer_list<int> without;
    bool shown;
  };
  // Costs print only when both the Con costos choice and the EditarProductos permission hold; case
  // b lacks the first, case c the second.
  for (const Case& c : {Case{"a", "Con costos", {}, true}, Case{"b", "Sin costos", {}, false},
                        Case{"c", "Con costos", {perm::EditarProductos}, false}}) {
    SCOPED_TRACE(c.suffix);
    auto& s = clerk(c.without, c.suffix);
    auto f = s.open<TVentaProductosForm>();
    s.runDueTimers();
    EXPECT_EQ(f.caption(), "Venta de productos");
    f.pick("comboCostos", c.costos);
    f.click("botonGenerar");
    ASSERT_THAT(s.messages(), IsEmpty());
    EXPECT_EQ(s.form("TReportForm").caption(), "Informe de productos vendidos");
    const std::string pdf = text(s);
    EXPECT_THAT(pdf, HasSubstr("Productos vendidos"));
    EXPECT_THAT(pdf, HasSubstr("Totales por fabricante"));
    // This clerk reads both branches, so FV-4 of Norte is printed; voided FV-3 is not.
    EXPECT_THAT(pdf, HasSubstr("FV-4"));
    EXPECT_THAT(pdf, Not(HasSubstr("FV-3")));
    // Every sale's value: P1 2,800 and P3 360.
    EXPECT_THAT(pdf, HasSubstr("$ 3.160,00"));
    // The cost of every sale: 700 + 122.
    EXPECT_EQ(pdf.find("$ 822,00") != std::string::npos, c.shown);
    s.form("TReportForm").press(ui::Key::Esc);
  }
}

TEST_F(ProductReportsTest, PurchaseReportsPrintTheirLinesAndNoDataIsTold) {
  auto& s = clerk();
  auto compras = s.open<TCompraProductosForm>();
  s.runDueTimers();
  // Credit leaves FC-1 alone, with its 10 x 40 = 400.
  compras.pick("comboFormaPago", "Credito");
  compras.click("botonGenerar");
  ASSERT_THAT(s.messages(), IsEmpty());
  std::string pdf = text(s);
  EXPECT_THAT(pdf, HasSubstr("FC-1"));
  EXPECT_THAT(pdf, Not(HasSubstr("RC-1")));
  EXPECT_THAT(pdf, HasSubstr("$ 400,00"));
  s.form("TReportForm").press(ui::Key::Esc);

  auto proveedor = s.open<TProductosProveedorForm>();
  s.runDueTimers();
  proveedor.click("editTercero");
  proveedor.type("editTercero", "9001");
  proveedor.leave("editTercero");
  proveedor.click("botonGenerar");
  ASSERT_THAT(s.messages(), IsEmpty());
  pdf = text(s);
  EXPECT_THAT(pdf, HasSubstr("Granos del Valle"));
  EXPECT_THAT(pdf, Not(HasSubstr("FC-1")));
  s.form("TReportForm").press(ui::Key::Esc);

  // Supplier 9001 stays in its box, so only RC-1's P3, of group Aceites, is left, and Granos finds
  // nothing.
  proveedor.pick("comboGrupo", "Granos");
  proveedor.click("botonGenerar");
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: No se encontró datos con esos filtros"));
}

TEST_F(ProductReportsTest, LeavingTheScreenDropsItsWorkTable) {
  auto& s = clerk();
  auto f = s.open<TVentaProductosForm>();
  s.runDueTimers();
  f.click("botonGenerar");
  s.form("TReportForm").press(ui::Key::Esc);
  const std::string tablas = "SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() "
                             "AND TABLE_NAME LIKE '%venta_productos'";
  // The work table outlives the closed report and goes only when the sales screen itself is closed
  // with Esc.
  EXPECT_EQ(count(tablas), 1);
  f.press(ui::Key::Esc);
  EXPECT_EQ(count(tablas), 0);
}

}  // namespace
