/*
 * Drives the product editor form through a FormDriver, as a user would, and checks what it shows,
 * the session's messages, the stored rows and the audit rows. Each test logs in, opens the editor
 * through the fixture's editor() in create or edit mode, types into boxes and leaves them so their
 * exit checks run, then clicks buttons. The driver, the session and the database are shared across
 * the steps of one test, so messages are cleared before the step whose messages are checked.
 */
#include "common/permissions.h"
#include "masterdata/TListadoProductosForm.h"
#include "products_fixture.h"

using testing::ElementsAre;
using testing::StartsWith;
using Modo = TFormularioProductosForm::Modo;

namespace {

// Adds to the products fixture a way to fill the three boxes a new product needs, and to read a
// stored product back by PLU.
class ProductEditorTest : public ProductsTest {
 protected:
  // Each box is left after typing, so its on-leave handling runs just as it would for a user.
  void fillNew(ui::test::FormDriver& f, const std::string& plu, const std::string& nombre) {
    f.pick("cTipo", "Producto terminado");
    f.type("ePlu", plu);
    f.leave("ePlu");
    f.type("eNombre", nombre);
    f.leave("eNombre");
  }
  db::Row product(const std::string& plu) {
    return db().query("SELECT * FROM productos WHERE Plu = :Plu").bind("Plu", plu).one();
  }
};

TEST_F(ProductEditorTest, ANewProductIsSavedWithItsKindFlagsPricesAndAuditRow) {
  auto& s = loginMaster();
  auto f = editor(s, Modo::Creando);
  EXPECT_EQ(f.text("kTitulo"), "Crear nuevo producto");
  fillNew(f, "100", "Arroz Diana 500 g");
  // The kind is changed after fillNew, so the saved row must carry the flags of Servicio: shown to
  // the public but without stock.
  f.pick("cTipo", "Servicio");
  // "1.000,00" is read in the regional form as 1000. A 30% margin then gives 1000 × 1.30 = 1300 as
  // public price, and a credit price of 1250 gives (1250 − 1000) / 1000 = 25% credit margin.
  f.type("eCosto", "1.000,00");
  f.leave("eCosto");
  f.type("eMargenPublico", "30");
  f.leave("eMargenPublico");
  f.type("ePrecioCredito", "1.250");
  f.leave("ePrecioCredito");
  EXPECT_EQ(f.text("ePrecioPublico"), "1.300,00");
  EXPECT_EQ(f.text("eMargenCredito"), "25,00");
  f.click("bGuardar");
  EXPECT_THAT(s.messages(), ElementsAre("INFO: Datos guardatos exitosamente."));
  auto row = product("100");
  EXPECT_EQ(row.text("Tipo"), "Servicio");
  EXPECT_EQ(row.integer("MostrarPublico"), 1);
  EXPECT_EQ(row.integer("ManejaStock"), 0);
  EXPECT_EQ(row.number("PrecioPublico"), 1300);
  EXPECT_EQ(row.number("MargenCredito"), 25);
  // Empty bar code and reference boxes are stored as NULL, not as empty text.
  EXPECT_TRUE(row.isNull("CodigoBarras"));
  EXPECT_TRUE(row.isNull("Referencia"));
  EXPECT_THAT(audit(), ElementsAre("CREA NUEVO PRODUCTO 100-Arroz Diana 500 g"));
  // The editor goes on with the stored product: saving again edits it.
  EXPECT_EQ(f.text("kTitulo"), "Editar producto");
  // The name is typed without leaving the box, and the save still uses it. The count stays at one
  // because the second save updates the row the first save created.
  f.type("eNombre", "Arroz Diana 1 kg");
  f.click("bGuardar");
  EXPECT_EQ(count("SELECT COUNT(*) FROM productos"), 1);
  EXPECT_THAT(audit(), ElementsAre(StartsWith("CREA"), "EDITA PRODUCTO 100-Arroz Diana 1 kg"));
}

TEST_F(ProductEditorTest, KindsSetBothFlags) {
  struct Case {
    const char* tipo;
    bool mostrar, stock;
  };
  auto& s = loginMaster();
  auto f = editor(s, Modo::Creando);
  // Picking each kind sets both check boxes at once: whether the product is shown to the public
  // and whether it keeps stock.
  for (const Case& c : {Case{"Producto terminado", true, true}, Case{"Componente no venta", false, false},
                        Case{"Intangible", true, false}, Case{"Ingrediente venta", true, true},
                        Case{"Ingrediente no venta", false, false}, Case{"Producto de alquiler", true, true}}) {
    f.pick("cTipo", c.tipo);
    EXPECT_EQ(f.widget<ui::CheckBox>("chMostrarPublico").checked(), c.mostrar) << c.tipo;
    EXPECT_EQ(f.widget<ui::CheckBox>("chManejaStock").checked(), c.stock) << c.tipo;
  }
}

TEST_F(ProductEditorTest, ChangingTheCostMovesEveryPriceAndAZeroCostKeepsTheMargins) {
  addProduct("P1", "Aceite", 2000);
  db().query("UPDATE productos SET MargenPublico = 50, MargenCredito = 25, MargenMayorista = 10").execute();
  auto& s = loginMaster();
  auto f = editor(s, Modo::Editando, "P1");
  // With margins 50, 25 and 10, a cost of 3000 gives 3000 × 1.5 = 4500, 3000 × 1.25 = 3750 and
  // 3000 × 1.1 = 3300.
  f.type("eCosto", "3000");
  f.leave("eCosto");
  EXPECT_EQ(f.text("ePrecioPublico"), "4.500,00");
  EXPECT_EQ(f.text("ePrecioCredito"), "3.750,00");
  EXPECT_EQ(f.text("ePrecioMayorista"), "3.300,00");
  // Once the cost is zero, no margin can be derived from a price, so typing 999 as public price
  // leaves the public margin at 50.
  f.type("eCosto", "0");
  f.leave("eCosto");
  f.type("ePrecioPublico", "999");
  f.leave("ePrecioPublico");
  EXPECT_EQ(f.text("eMargenPublico"), "50,00");
  // A margin that is not a number is refused with a message quoting the typed text.
  f.type("eMargenCredito", "abc");
  f.leave("eMargenCredito");
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: El valor \"abc\" no es un número válido."));
}

TEST_F(ProductEditorTest, MissingFieldsAreNamedAndNothingIsSaved) {
  auto& s = loginMaster();
  auto f = editor(s, Modo::Creando);
  // The three missing fields are reported together, in the order kind, PLU, name, and no row is
  // inserted.
  f.click("bGuardar");
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: Tipo es obligatorio.", "ERROR: Código PLU es obligatorio.",
                                        "ERROR: El nombre es obligatorio."));
  EXPECT_EQ(count("SELECT COUNT(*) FROM productos"), 0);
}

TEST_F(ProductEditorTest, DuplicateCodesAreRefusedBoxByBox) {
  addProduct("P1", "Arroz");
  db().query("UPDATE productos SET CodigoBarras = '7700000001238', Referencia = 'R-1'").execute();
  struct Case {
    const char* box;
    const char* value;
    const char* message;
    bool emptied;  // a taken code is removed; a malformed one stays to be corrected
  };
  auto& s = loginMaster();
  auto f = editor(s, Modo::Creando);
  f.type("ePlu", "P2");
  // Each case types into one box and leaves it, so the box is checked against P1's stored codes on
  // leave. 7700000001237 differs from P1's bar code only in its check digit, so it is refused as
  // malformed rather than as taken.
  for (const Case& c : {Case{"eCodigoBarras", "7700000001238",
                             "ERROR: Ya existe un producto registrado con este código de barras. Verifique e intente "
                             "de nuevo.",
                             true},
                        Case{"eCodigoBarras", "7700000001237", "ERROR: El código de barras debe tener 13 dígitos",
                             false},
                        Case{"eReferencia", "R-1",
                             "ERROR: Ya existe un producto registrado con esta referencia. Verifique e intente de nuevo.",
                             true},
                        Case{"ePlu", "P1",
                             "ERROR: Ya existe un producto registrado con este código PLU. Verifique e intente de nuevo.",
                             true}}) {
    s.clearMessages();
    f.type(c.box, c.value);
    f.leave(c.box);
    EXPECT_THAT(s.messages(), ElementsAre(StartsWith(c.message))) << c.box << " " << c.value;
    EXPECT_EQ(f.text(c.box).empty(), c.emptied) << c.box << " " << c.value;
    // The box is emptied before the next case, so a value kept by a malformed case does not carry
    // over.
    f.type(c.box, "");
  }
}

// A duplicate bar code once typed and then removed used to block the save for good.
TEST_F(ProductEditorTest, AnEmptiedBarCodeNoLongerBlocksTheSave) {
  addProduct("P1", "Arroz");
  db().query("UPDATE productos SET CodigoBarras = '7700000001238'").execute();
  auto& s = loginMaster();
  auto f = editor(s, Modo::Creando);
  fillNew(f, "P2", "Aceite");
  f.type("eCodigoBarras", "7700000001238");
  f.leave("eCodigoBarras");
  f.type("eCodigoBarras", "");
  f.leave("eCodigoBarras");
  // Messages from the refused code are cleared, so only the save's own message is checked, and it
  // must be the success message.
  s.clearMessages();
  f.click("bGuardar");
  EXPECT_THAT(s.messages(), ElementsAre("INFO: Datos guardatos exitosamente."));
}

TEST_F(ProductEditorTest, TheSaveChecksAgainWhatAnotherSessionTookMeanwhile) {
  auto& s = loginMaster();
  auto f = editor(s, Modo::Creando);
  fillNew(f, "P9", "Panela");
  f.type("eReferencia", "R-9");
  f.leave("eReferencia");
  // P8 takes the reference R-9 after the leave check has passed, as another session could. The
  // save repeats the uniqueness check, refuses with one combined message and inserts nothing.
  addProduct("P8", "Otra");
  db().query("UPDATE productos SET Referencia = 'R-9' WHERE Plu = 'P8'").execute();
  s.clearMessages();
  f.click("bGuardar");
  EXPECT_THAT(s.messages(),
              ElementsAre("ERROR: Ya existe un producto registrado con estos datos, Verifique e intente de nuevo."));
  EXPECT_EQ(count("SELECT COUNT(*) FROM productos WHERE Plu = 'P9'"), 0);
}

TEST_F(ProductEditorTest, ThePluIsLockedOnceAnotherTableNamesIt) {
  addProduct("P1", "Arroz");
  addProduct("P2", "Aceite");
  // The components table names P1 as the child of P9, which has no product row of its own. That
  // reference alone makes P1's PLU box read-only.
  db().query("INSERT INTO componentes (Padre, Hijo, Cantidad) VALUES ('P9', 'P1', 1)").execute();
  auto& s = loginMaster();
  auto f = editor(s, Modo::Editando, "P1");
  EXPECT_TRUE(f.widget<ui::Edit>("ePlu").readOnly());
  auto g = editor(s, Modo::Editando, "P2");
  EXPECT_FALSE(g.widget<ui::Edit>("ePlu").readOnly());
  // Named after the box was unlocked: the save still refuses the rename.
  db().query("INSERT INTO productos_codigos (Plu, Codigo) VALUES ('P2', 'X-2')").execute();
  // The new PLU is typed without leaving the box, so only the save checks it. The save finds the
  // extra-code row, refuses the rename and leaves the P2 row unchanged.
  g.type("ePlu", "P3");
  s.clearMessages();
  g.click("bGuardar");
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: El código PLU P2 ya está en uso y no se puede cambiar."));
  EXPECT_EQ(count("SELECT COUNT(*) FROM productos WHERE Plu = 'P2'"), 1);
}

TEST_F(ProductEditorTest, TheBarCodeButtonComputesTheEanAndStoresItsQrImage) {
  addProduct("123", "Arroz");
  auto& s = loginMaster();
  auto f = editor(s, Modo::Editando, "123");
  // The button derives the EAN from PLU 123, fills the bar code box, and stores a QR picture as a
  // fotografias row linked to the PLU. The stored image starts with the bitmap signature BM.
  f.click("bCalcularEan");
  EXPECT_EQ(f.text("eCodigoBarras"), "7700000001238");
  auto qr = db().query("SELECT Imagen FROM fotografias WHERE Modulo = 'Productos' AND Enlace = '123' AND Tipo = 'QR'")
                .all();
  ASSERT_EQ(qr.size(), 1u);
  EXPECT_EQ(qr[0].text("Imagen").substr(0, 2), "BM");
  // A second click must replace the QR row, so exactly one QR row remains.
  f.click("bCalcularEan");
  EXPECT_EQ(count("SELECT COUNT(*) FROM fotografias WHERE Tipo = 'QR'"), 1);  // replaced, not added

  // The QR image alone does not lock the PLU; it follows the new one.
  EXPECT_FALSE(f.widget<ui::Edit>("ePlu").readOnly());
  // Saving under PLU 124 moves the QR row's link to the new PLU.
  f.type("ePlu", "124");
  f.click("bGuardar");
  EXPECT_EQ(count("SELECT COUNT(*) FROM fotografias WHERE Tipo = 'QR' AND Enlace = '124'"), 1);

  auto g = editor(s, Modo::Creando);
  s.clearMessages();
  // With no PLU, and then with a PLU that is not all digits, the button only reports an error; the
  // first message asks for the PLU.
  g.click("bCalcularEan");
  g.type("ePlu", "12-A");
  g.click("bCalcularEan");
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: Primero debe diitar el código PLU", StartsWith("ERROR: El código")));
}

TEST_F(ProductEditorTest, ExtraCodesAreUniqueOverTheWholeTable) {
  addProduct("P1", "Arroz");
  addProduct("P2", "Aceite");
  db().query("INSERT INTO productos_codigos (Plu, Codigo) VALUES ('P2', 'IMEI-2')").execute();
  auto& s = loginMaster();
  auto f = editor(s, Modo::Editando, "P1");
  // Page 1 of pcDatos holds the extra-codes grid; each code is typed and then added with the
  // button.
  f.activate("pcDatos", 1);
  // SER-1 is added. IMEI-2 is refused because P2 holds it, and the second SER-1 is refused as
  // well, so the grid keeps one row.
  for (const char* codigo : {"SER-1", "IMEI-2", "SER-1"}) {
    f.type("eNuevoCodigo", codigo);
    f.click("bAgregarCodigo");
  }
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: Este código yá se encuentra asociado a otro producto!",
                                        "ERROR: Este código yá se encuentra asociado a otro producto!"));
  auto grid = f.grid("gCodigos");
  ASSERT_EQ(grid.rowCount(), 1u);
  // Marking the row as a unit is allowed, while renaming it to a code P2 holds is refused. The
  // accepted grid edit reaches the table at once, as the count below shows.
  EXPECT_TRUE(grid.edit(0, "Unico", "1"));
  EXPECT_FALSE(grid.edit(0, "Codigo", "IMEI-2"));
  EXPECT_EQ(count("SELECT COUNT(*) FROM productos_codigos WHERE Plu = 'P1' AND Codigo = 'SER-1' AND Unico = 1"), 1);

  auto g = editor(s, Modo::Creando);
  g.activate("pcDatos", 1);
  s.clearMessages();
  // A product not yet given a PLU cannot take extra codes.
  g.click("bAgregarCodigo");
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: Digite primero el código PLU de este producto para poder ingresar "
                                        "códigos asociados!"));
}

// A marked unit is named by its movement's line: voiding the movement clears the mark by that code.
TEST_F(ProductEditorTest, ASerialUnitWithMovementsKeepsItsCode) {
  addProduct("P1", "Celular");
  // IMEI-1 has both an entry and an exit movement; IMEI-2 has neither.
  db().query("INSERT INTO productos_codigos (Plu, Codigo, Unico, Entrada, Salida) VALUES "
             "('P1', 'IMEI-1', 1, 'EP-12', 'FV-3'), ('P1', 'IMEI-2', 1, '', '')")
      .execute();
  auto& s = loginMaster();
  auto f = editor(s, Modo::Editando, "P1");
  f.activate("pcDatos", 1);
  auto grid = f.grid("gCodigos");
  ASSERT_EQ(grid.rowCount(), 2u);
  const std::string refusal =
      "ERROR: Este código ya tiene movimientos (EP-12, FV-3); no se puede modificar ni eliminar.";
  // Changing the code, clearing the unit mark and deleting the row each give the same refusal,
  // listing both movements, and the row stays marked.
  EXPECT_FALSE(grid.edit(0, "Codigo", "IMEI-9"));
  EXPECT_FALSE(grid.edit(0, "Unico", "0"));
  f.click("bEliminarCodigo");
  s.answer(true);
  EXPECT_THAT(s.messages(), ElementsAre(refusal, refusal, refusal));
  EXPECT_EQ(count("SELECT COUNT(*) FROM productos_codigos WHERE Codigo = 'IMEI-1' AND Unico = 1"), 1);

  EXPECT_TRUE(grid.edit(1, "Codigo", "IMEI-3"));  // an unmarked unit may still be corrected
  EXPECT_EQ(count("SELECT COUNT(*) FROM productos_codigos WHERE Codigo = 'IMEI-3'"), 1);
}

TEST_F(ProductEditorTest, PhotosArePicturesStoredInTheDatabaseAndCanBeDeleted) {
  addProduct("P1", "Arroz");
  auto& s = loginMaster();
  auto f = editor(s, Modo::Editando, "P1");
  // A file with a path-like name and text content is refused for its format. Both PNG uploads are
  // stored as Foto rows in the database, and none is written under the upload folder.
  f.upload("bCargarFoto", "../../Control.ini", "[Servidor]\nClave=x");
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: La imágen debe estar en formatos JPG, BMP ó PNG."));
  f.upload("bCargarFoto", "uno.png", png());
  f.upload("bCargarFoto", "dos.png", png() + "2");
  EXPECT_EQ(count("SELECT COUNT(*) FROM fotografias WHERE Modulo = 'Productos' AND Enlace = 'P1' AND Tipo = 'Foto'"),
            2);
  EXPECT_FALSE(std::filesystem::exists(site->startFolder / "UploadFolder" / "uno.png"));
  // Stepping back selects the first photo. After the confirmed deletion, only the second one,
  // whose bytes end in "2", is left.
  f.click("bFotoAnterior");
  f.click("bFotoEliminar");
  EXPECT_EQ(s.question().value_or(""), "CONFIRMACIÓN: Desea eliminar esta foto del producto?");
  s.answer(true);
  auto left = db().query("SELECT Imagen FROM fotografias WHERE Tipo = 'Foto'").all();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].text("Imagen"), png() + "2");

  auto g = editor(s, Modo::Creando);
  s.clearMessages();
  // An editor in create mode refuses photos until the product has been saved.
  g.upload("bCargarFoto", "uno.png", png());
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: Guarde primero los datos del producto."));
}

TEST_F(ProductEditorTest, ADocumentOpenerGetsTheNewPluAndTheEditorCloses) {
  auto& s = loginMaster();
  std::string recibido;
  // The editor is opened with the documents opener, PLU 777 and a callback. Timers due after
  // opening are run before the form is read.
  s.perform([&] {
    s.session().form<TFormularioProductosForm>().abrir(Modo::Creando, {},
                                                       TFormularioProductosForm::Opener::FormularioDocumentos, "777",
                                                       [&](const std::string& plu) { recibido = plu; });
  });
  s.runDueTimers();
  auto f = s.form("TFormularioProductosForm");
  EXPECT_EQ(f.text("ePlu"), "777");
  // The PLU comes from the opener and the kind is preset, so only the name is needed to save.
  EXPECT_EQ(f.text("cTipo"), "Producto terminado");
  f.type("eNombre", "Gaseosa");
  f.click("bGuardar");
  // On save, the callback receives the stored PLU and the editor hides itself.
  EXPECT_EQ(recibido, "777");
  EXPECT_FALSE(f.visible());
}

}  // namespace
