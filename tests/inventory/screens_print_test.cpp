/*
 * For each of the four movement kinds, builds a one-line document, types observations, presses F7
 * and reads the PDF that the viewer opened. The text must hold the uppercase title, the product,
 * the observations just typed (which F7 saved first) and the document key. The viewer title must
 * end in " No.1".
 */
#include <cctype>

#include "printing/TReportForm.h"
#include "report/pdf_probe.h"
#include "screens_fixture.h"

using testing::HasSubstr;
using testing::IsEmpty;

namespace {

TEST_F(MovementScreensTest, EachKindPrintsItsTemplateAfterSavingTheHeader) {
  auto& s = clerk();
  for (auto [menu, lista, editor, titulo, codigo] :
       {std::tuple{"Entrada de productos", "TListadoEntradasForm", "TFormularioEntradasForm", "Entrada de productos",
                   "EP"},
        {"Salida de productos", "TListadoSalidasForm", "TFormularioSalidasForm", "Salida de productos", "SP"},
        {"Ajustes de inventario", "TListadoAjustesForm", "TFormularioAjustesForm", "Ajuste de inventario", "AJ"},
        {"Traslados entre almacenes y bodegas", "TListadoTrasladosForm", "TFormularioTrasladosForm",
         "Traslado de productos", "TR"}}) {
    auto l = listing(s, menu, lista);
    auto f = nuevo(s, l, editor);
    f.pickIndex("comboConcepto", 1);
    f.pick("comboBodega", "Norte");
    if (std::string(editor) == "TFormularioTrasladosForm") f.pick("comboDestino", "Sur");
    linea(f, "P1", "2");
    f.type("memoObservaciones", "Revisado por bodega");
    f.press(ui::Key::F7);
    EXPECT_THAT(s.messages(), IsEmpty()) << titulo;
    auto* viewer = s.session().find<TReportForm>();
    ASSERT_NE(viewer, nullptr);
    std::string text = report::test::PdfProbe(viewer->entrada().archivo).text();
    std::string mayusculas = titulo;
    // Each char is cast to unsigned char before toupper, since passing a negative char to it is
    // undefined.
    for (char& ch : mayusculas) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_THAT(text, HasSubstr(mayusculas));
    EXPECT_THAT(text, HasSubstr("Arroz Diana"));
    // Printing saved the observations typed just before.
    EXPECT_THAT(text, HasSubstr("Revisado por bodega"));
    EXPECT_THAT(text, HasSubstr(std::string("(EMP)Comercial Andina(SUC)Principal(NUM)1(DOC)") + codigo));
    EXPECT_EQ(viewer->entrada().titulo, std::string(titulo) + " No.1");
    // The viewer is closed inside perform, then Esc closes the editor, so the next kind starts
    // again from the menu.
    s.perform([&] { viewer->close(); });
    f.press(ui::Key::Esc);
  }
}

}  // namespace
