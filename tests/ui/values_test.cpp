// Values as controls hold and show them: display formats, dates, upper case, combos,
// list boxes, pictures, uploads, cookies.
#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "gallery_form.h"
#include "ui/cell.h"
#include "ui/date_box.h"
#include "ui/image.h"
#include "ui/test/driver.h"
#include "ui/text.h"

using gallery::TGalleryForm;
using testing::ElementsAre;

namespace {

TEST(CellFormat, RegionalSeparatorsUnderEachPattern) {
  struct Case {
    ui::Cell cell;
    const char* format;
    const char* shown;
  };
  const Case cases[] = {
      {1234567.891, "$#,##0.00", "$1.234.567,89"},
      {std::int64_t{0}, "$#,##0.00", "$0,00"},
      {-1500.5, "$#,##0.00", "-$1.500,50"},
      {-0.001, "$#,##0.00", "$0,00"},
      {19.5, "##,##%", "19,50%"},
      {1234.5, "$##,##", "$1234,50"},
      {std::string("2024-03-01"), "dd/MM/yyyy", "01/03/2024"},
      {std::string("2024-03-01 10:20:00"), "dd/MM/yyyy", "01/03/2024"},
      {std::string("texto"), "$#,##0.00", "texto"},
      {ui::Cell{}, "$#,##0.00", ""},
      {std::int64_t{42}, "", "42"},
  };
  for (const auto& c : cases) EXPECT_EQ(ui::formatCell(c.cell, c.format), c.shown) << c.shown;
}

// Only dd/MM/yyyy with two-digit day and month and a real calendar day parses. 29/02/2024 is a
// leap day. ISO order, single digits, empty text, letters, 29/02/2023 and 31/04/2024 all fail.
TEST(DateText, OnlyRealDatesInDayMonthYear) {
  EXPECT_EQ(ui::parseDate("29/02/2024"), std::chrono::year(2024) / 2 / 29);
  for (const char* bad : {"29/02/2023", "2024-02-01", "1/2/2024", "", "31/04/2024", "aa/bb/cccc"})
    EXPECT_FALSE(ui::parseDate(bad)) << bad;
  // Formatting pads day and month, so 2 March 2015 gives 02/03/2015.
  EXPECT_EQ(ui::formatDate(std::chrono::year(2015) / 3 / 2), "02/03/2015");
}

TEST(UpperCase, SpanishLettersToo) {
  // Accented vowels, ñ and ü change case like ASCII letters; ÷ and digits stay as they are.
  EXPECT_EQ(ui::upperCase("año ñandú ü ÷ x1"), "AÑO ÑANDÚ Ü ÷ X1");
}

// The type comes from the leading signature alone, so bytes after it don't matter. An unknown
// kind, such as a GIF header, gives empty text.
TEST(Pictures, KnownByTheirFirstBytes) {
  EXPECT_EQ(ui::pictureType("\xFF\xD8\xFF\xE0rest"), "image/jpeg");
  EXPECT_EQ(ui::pictureType(std::string("\x89PNG\r\n\x1A\n", 8) + "x"), "image/png");
  EXPECT_EQ(ui::pictureType("BM0123456789abcdef"), "image/bmp");
  EXPECT_EQ(ui::pictureType("GIF89a"), "");
}

// Members are built in declaration order and each one uses the member above it, so that order must
// stay. The session opens with the browser already holding the cookie vGaleria=guardado.
class ValuesTest : public testing::Test {
 protected:
  ui::test::Driver driver{gallery::start};
  ui::test::TestSession& s = driver.open({{"vGaleria", "guardado"}});
  ui::test::FormDriver f = s.form("TGalleryForm");
  TGalleryForm& form = s.session().form<TGalleryForm>();
};

TEST_F(ValuesTest, ListOnlyCombosTakeOnlyTheirItemsEditableOnesAnyText) {
  f.pick("cEstado", "Anulada");
  EXPECT_EQ(f.text("kEco"), "Estado: Anulada");
  // Text that matches no item leaves the list-only combo with no selection and empty text, whereas
  // cCiudad below keeps any text.
  s.perform([&] { form.cEstado.setText("Otra"); });
  EXPECT_EQ(form.cEstado.itemIndex(), -1);
  EXPECT_EQ(form.cEstado.text(), "");
  s.perform([&] { form.cCiudad.setText("PUEBLO NUEVO"); });
  EXPECT_EQ(form.cCiudad.text(), "PUEBLO NUEVO");
  // A browser value arrives as an index and a text and is applied with the next event. Index -1
  // with an item's exact text still resolves to that item, here item 1.
  s.setValue(form.cCiudad, {-1, "BOGOTA - Bogota D. C."});
  f.click("bMensajes");
  EXPECT_EQ(form.cCiudad.itemIndex(), 1);
}

TEST_F(ValuesTest, ListBoxesKeepTheChosenItems) {
  // The browser's order 2,0 is not kept: the selection comes back in ascending order, and
  // itemIndex is its first entry.
  f.select("lPermisos", {2, 0});
  f.click("bMensajes");
  EXPECT_THAT(form.lPermisos.selected(), ElementsAre(0, 2));
  EXPECT_EQ(form.lPermisos.itemIndex(), 0);
}

TEST_F(ValuesTest, PasswordMaskIsSwitchedByTheServer) {
  EXPECT_TRUE(form.eClave.password());
  f.click("kVerClave");
  EXPECT_FALSE(form.eClave.password());
  // The change reaches the browser as the first op of the response, with pw set to false.
  EXPECT_EQ(s.lastResponse()["ops"][0]["p"]["pw"], false);
}

TEST_F(ValuesTest, PicturesAreServedOnlyThroughTheSession) {
  std::string png = std::string("\x89PNG\r\n\x1A\n", 8) + "data";
  s.perform([&] { EXPECT_TRUE(form.iLogo.setPicture(png)); });
  const std::string url = form.iLogo.url();
  EXPECT_TRUE(url.starts_with("/ui/r/"));
  EXPECT_EQ(s.fetch(url), png);
  s.perform([&] { EXPECT_FALSE(form.iLogo.setPicture("not a picture")); });
  EXPECT_EQ(form.iLogo.url(), url) << "the old picture stays";
  s.perform([&] { form.iLogo.setUrl("/StartImages/Logo Color.png"); });
  EXPECT_THROW(s.fetch(url), std::logic_error) << "the replaced picture is no longer served";
}

TEST_F(ValuesTest, UploadsOverTheLimitNeverReachTheHandler) {
  f.upload("uArchivo", "datos.csv", std::string(1024, 'x'));
  EXPECT_EQ(f.text("kEco"), "Recibido: datos.csv (1024 bytes)");
  // One byte over 1024 is refused before the handler runs. So kEco still shows the earlier upload,
  // and only the size error is posted.
  f.upload("uArchivo", "grande.csv", std::string(1025, 'x'));
  EXPECT_EQ(f.text("kEco"), "Recibido: datos.csv (1024 bytes)");
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: El archivo supera el tamaño máximo permitido."));
}

TEST_F(ValuesTest, CookiesAreReadFromTheBrowserAndWrittenBack) {
  EXPECT_EQ(s.session().cookie("vGaleria"), "guardado");
  f.type("eNombre", "Luz");
  f.click("bCookie");
  EXPECT_EQ(s.cookies().at("vGaleria"), "Luz");
  // The cookie is written for 30 days, and the session's own copy is updated at once.
  EXPECT_EQ(s.cookieWrites().back()["days"], 30);
  EXPECT_EQ(s.session().cookie("vGaleria"), "Luz");
  // A name containing a semicolon is rejected with invalid_argument, since the semicolon separates
  // cookies.
  EXPECT_THROW(s.perform([&] { s.session().setCookie("a;b", "x", 1); }), std::invalid_argument);
}

TEST_F(ValuesTest, DownloadsAreOfferedUnderASessionUrl) {
  f.click("bDescargar");
  ASSERT_EQ(s.downloads().size(), 1u);
  EXPECT_EQ(s.downloads()[0].name, "saludo.txt");
  EXPECT_EQ(s.fetch(s.downloads()[0].url), "hola");
}

}  // namespace

namespace {

// An application whose stored text is Latin-1 refuses other text wherever it is typed, with the
// message of any refused value; Latin-1 letters and passwords pass.
TEST(Latin1Text, TextBeyondLatin1IsRefusedInEditsCombosAndGridCellsButNotInPasswords) {
  ui::test::Driver driver{gallery::start};
  driver.app().latin1Text = true;
  auto& s = driver.open();
  s.runDueTimers();
  auto f = s.form("TGalleryForm");
  auto& form = s.session().form<TGalleryForm>();
  const std::string refused = driver.app().valueRefusedText;

  // Two refused values in one event: one message, and neither is taken.
  s.setValue(form.eNombre, "caf\xC3\xA9 \xE2\x86\x92");  // "café →"
  s.setValue(form.cCiudad, nlohmann::json::array({-1, "PUEBLO \xE2\x98\x95"}));
  f.click("bMensajes");
  // Counting the messages shows that two refusals in one event merge into a single message.
  EXPECT_EQ(std::count(s.messages().begin(), s.messages().end(), refused), 1);
  EXPECT_EQ(form.eNombre.text(), "");
  EXPECT_EQ(form.cCiudad.text(), "");

  // Cleared so the count below sees only this event's messages.
  s.clearMessages();
  s.setValue(form.eNombre, "Pe\xC3\xB1" "a \xC3\x91" "and\xC3\xBA");  // "Peña Ñandú"
  s.setValue(form.eClave, "clave\xE2\x86\x92");
  f.click("bMensajes");
  EXPECT_EQ(std::count(s.messages().begin(), s.messages().end(), refused), 0);
  EXPECT_EQ(form.eNombre.text(), "Pe\xC3\xB1" "a \xC3\x91" "and\xC3\xBA");
  EXPECT_EQ(form.eClave.text(), "clave\xE2\x86\x92");

  auto g = f.grid("gDatos");
  // Kept to show that a refused edit leaves the cell as it was.
  const std::string before = g.text(5, "Nombre");
  s.clearMessages();
  EXPECT_FALSE(g.edit(5, "Nombre", "Tornillo \xE2\x86\x92"));
  EXPECT_THAT(s.messages(), ElementsAre(refused));
  EXPECT_EQ(g.text(5, "Nombre"), before);
}

}  // namespace
