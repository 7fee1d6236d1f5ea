/*
 * Tests for the product lookup window and the photo forms. The fixture seeds warehouse Norte with
 * its stock column, and four products: P1 and P2 are active goods, P3 is inactive with an extra
 * code, and P4 is an active service. P2 and P3 also get extra codes in productos_codigos.
 * consulta() opens the lookup with opener "Documentos" and a callback that records the picked code
 * and name in elegido, then runs timers so the grid is filled.
 */
#include "masterdata/TConsultaProductosForm.h"
#include "masterdata/TFotoCaptureForm.h"
#include "masterdata/TFotoShowForm.h"
#include "products_fixture.h"
#include "support/test_pictures.h"

using testing::ElementsAre;
using testing::UnorderedElementsAre;

namespace {

class ProductConsultaTest : public ProductsTest {
 protected:
  ProductConsultaTest() {
    db().runScript(
        "INSERT INTO bodegas (Nombre, Empresa) VALUES ('Norte', 'Comercial Andina');"
        "ALTER TABLE productos ADD COLUMN Norte DOUBLE(100,2) DEFAULT 0;"
        "INSERT INTO productos (Plu, CodigoBarras, Referencia, Nombre, Marca, Grupo, Tipo, Activo, Norte) VALUES "
        "('P1', NULL, NULL, 'Arroz Diana', 'Diana', 'Granos', 'Producto terminado', 1, 3), "
        "('P2', '7700000000026', 'R2', 'Aceite Premier', 'Premier', 'Aceites', 'Producto terminado', 1, 0), "
        "('P3', NULL, NULL, 'Celular viejo', 'Nokia', 'Equipos', 'Producto terminado', 0, 0), "
        "('P4', NULL, NULL, 'Instalacion', '', 'Servicios', 'Servicio', 1, 0);"
        "INSERT INTO productos_codigos (Plu, Codigo, Unico) VALUES ('P3', 'IMEI-3', 1), ('P2', 'IMEI-2A', 1), "
        "('P2', 'IMEI-2B', 1);");
  }
  ui::test::FormDriver consulta(ui::test::TestSession& s, TConsultaProductosForm::Precio precio) {
    // The lookup is opened by calling abrir inside s.perform rather than by a click. The callback
    // stores "plu nombre" in elegido.
    s.perform([&] {
      s.session().form<TConsultaProductosForm>().abrir("Documentos", precio,
                                                       [this](const std::string& plu, const std::string& nombre) {
                                                         elegido = plu + " " + nombre;
                                                       });
    });
    s.runDueTimers();
    return s.form("TConsultaProductosForm");
  }
  static std::vector<std::string> plus(ui::test::FormDriver& f) {
    std::vector<std::string> out;
    auto grid = f.grid("gProductos");
    for (std::size_t i = 0; i < grid.rowCount(); ++i) out.push_back(grid.text(i, "Plu"));
    return out;
  }
  static bool columnVisible(ui::test::FormDriver& f, const std::string& field) {
    // Also returns false when no column has that field.
    for (const ui::Column& c : f.grid("gProductos").widget().columns())
      if (c.field == field) return c.visible;
    return false;
  }
  std::string elegido;
};

TEST_F(ProductConsultaTest, SearchesActiveProductsByAnyWordAndInactiveOnesByTheirExtraCode) {
  struct Case {
    const char* text;
    std::vector<std::string> plus;
  };
  auto& s = loginMaster();
  auto f = consulta(s, TConsultaProductosForm::Precio::Venta);
  // By name; the inactive P3 comes in through its extra code, which the empty pattern matches.
  EXPECT_EQ(plus(f), (std::vector<std::string>{"P2", "P1", "P3", "P4"}));
  // "R2" matches P2's reference, "00026" part of its barcode, and "servicios" P4's group. "viejo"
  // matches only the inactive P3's name and finds nothing, while "IMEI" reaches P2 and P3 through
  // their extra codes.
  for (const Case& c : {Case{"diana", {"P1"}}, Case{"R2", {"P2"}}, Case{"00026", {"P2"}}, Case{"IMEI", {"P2", "P3"}}, Case{"IMEI-3", {"P3"}},
                        Case{"viejo", {}}, Case{"servicios", {"P4"}}}) {
    f.type("eBuscar", c.text);
    // Pressing Enter in the search box runs the search.
    f.press("eBuscar", ui::Key::Enter);
    EXPECT_EQ(plus(f), c.plus) << c.text;
  }
}

TEST_F(ProductConsultaTest, FiltersNarrowByKindBrandAndGroup) {
  auto& s = loginMaster();
  auto f = consulta(s, TConsultaProductosForm::Precio::Costo);
  // Each filter starts at "Seleccione", which means no filter. Picking it again on cTipo clears
  // that filter before cGrupo narrows the list to P1.
  EXPECT_EQ(f.text("cMarca"), "Seleccione");
  f.pick("cTipo", "Servicio");
  EXPECT_EQ(plus(f), (std::vector<std::string>{"P4"}));
  f.pick("cTipo", "Seleccione");
  f.pick("cGrupo", "Granos");
  EXPECT_EQ(plus(f), (std::vector<std::string>{"P1"}));
}

TEST_F(ProductConsultaTest, ThePriceModeChoosesTheColumnAndWarehousesAreShown) {
  auto& s = loginMaster();
  auto venta = consulta(s, TConsultaProductosForm::Precio::Venta);
  EXPECT_FALSE(columnVisible(venta, "Costo"));
  EXPECT_TRUE(columnVisible(venta, "PrecioPublico"));
  // Row 1 is P1, since the order is P2, P1, and its Norte stock of 3 shows as "3,00".
  EXPECT_EQ(venta.grid("gProductos").text(1, "Norte"), "3,00");
  auto costo = consulta(s, TConsultaProductosForm::Precio::Costo);
  EXPECT_TRUE(columnVisible(costo, "Costo"));
  EXPECT_FALSE(columnVisible(costo, "PrecioPublico"));
}

TEST_F(ProductConsultaTest, PickingHandsThePluToTheOpenerAndCloses) {
  auto& s = loginMaster();
  auto f = consulta(s, TConsultaProductosForm::Precio::Venta);
  // Double-clicking row 1, which is P1, hands its code and name to the opener and closes the
  // lookup.
  f.grid("gProductos").doubleClick(1);
  EXPECT_EQ(elegido, "P1 Arroz Diana");
  EXPECT_FALSE(f.visible());
  auto g = consulta(s, TConsultaProductosForm::Precio::Venta);
  // bElegir picks the selected row, here row 0, which is P2.
  g.grid("gProductos").select(0);
  g.click("bElegir");
  EXPECT_EQ(elegido, "P2 Aceite Premier");
}

TEST_F(ProductConsultaTest, ThePhotoViewerShowsTheFirstPhotoOrSaysThereIsNone) {
  db().query("INSERT INTO fotografias (Modulo, Enlace, Imagen, Tipo) VALUES ('Productos', 'P1', :I, 'Foto')")
      .bind("I", db::Blob{png()})
      .execute();
  auto& s = loginMaster();
  auto f = consulta(s, TConsultaProductosForm::Precio::Venta);
  // P1 has a stored photo, so kSinFoto stays hidden. P2 has none, so the reopened viewer shows
  // kSinFoto.
  f.grid("gProductos").select(1);
  f.click("bFoto");
  auto foto = s.form("TFotoShowForm");
  EXPECT_EQ(foto.caption(), "Foto de producto");
  EXPECT_FALSE(foto.visible("kSinFoto"));
  foto.close();
  f.grid("gProductos").select(0);
  f.click("bFoto");
  EXPECT_TRUE(foto.visible("kSinFoto"));
}

TEST_F(ProductConsultaTest, AWebcamPictureIsStoredAsAPhotoOfTheProduct) {
  auto& s = loginMaster();
  auto e = editor(s, TFormularioProductosForm::Modo::Editando, "P1");
  e.click("bCapturarFoto");
  auto cam = s.form("TFotoCaptureForm");
  // closeapp from hCamara closes the capture window without storing anything.
  cam.raise("closeapp", {}, "hCamara");
  EXPECT_FALSE(cam.visible());
  e.click("bCapturarFoto");
  ASSERT_TRUE(cam.visible());
  // A data URL of type text/html is refused with an error, and the window stays open.
  cam.raise("saveimg", {{"img", "data:text/html;base64,PHNjcmlwdD4="}}, "hCamara");
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: La imágen recibida de la cámara no es válida."));
  // A PNG data URL is stored and closes the window.
  cam.raise("saveimg", {{"img", std::string("data:image/png;base64,") + test::kTinyPngBase64}}, "hCamara");
  EXPECT_FALSE(cam.visible());
  auto fotos = db().query("SELECT Imagen FROM fotografias WHERE Modulo = 'Productos' AND Enlace = 'P1' "
                          "AND Tipo = 'Foto'").all();
  ASSERT_EQ(fotos.size(), 1u);
  // The stored bytes equal png(), so the base64 payload is stored decoded.
  EXPECT_EQ(fotos[0].text("Imagen"), png());
}

}  // namespace
