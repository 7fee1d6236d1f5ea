// Events as a person raises them in the gallery: exit before click, server focus, message
// queue, Yes/No callbacks, keys, timers on the virtual clock, dialogs that refuse to close.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "gallery_form.h"
#include "ui/test/driver.h"

using gallery::TGalleryForm;
using testing::ElementsAre;

namespace {

class EventsTest : public testing::Test {
 protected:
  // The one-shot tCargar fires here, so every test starts with "tCargar" in the log and the grid
  // loaded.
  void SetUp() override { s.runDueTimers(); }
  // Members initialize in this order: the session comes from the driver, and the form drivers and
  // the form come from that session.
  ui::test::Driver driver{gallery::start};
  ui::test::TestSession& s = driver.open();
  ui::test::FormDriver f = s.form("TGalleryForm");
  TGalleryForm& form = s.session().form<TGalleryForm>();
};

TEST_F(EventsTest, ExitCarriesTheTypedValueAndTheAnswerComesBack) {
  f.type("eNombre", "Ana");
  f.leave("eNombre");
  EXPECT_EQ(f.text("kEco"), "Hola, Ana");
  EXPECT_TRUE(s.messages().empty());
}

// Clicking another button fires eNombre's exit first. The failed exit turns the box red, posts its
// error and takes the focus back. The click still runs, and its two messages follow the exit's
// error.
TEST_F(EventsTest, AFailedExitShowsTheErrorAndTakesTheFocusBack) {
  f.type("eNombre", "");
  f.click("bMensajes");
  EXPECT_EQ(s.focused(), "TGalleryForm.eNombre");
  EXPECT_EQ(f.widget("eNombre").fontColor(), "#c00000");
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: Escriba un nombre.", "INFORMACIÓN: primero",
                                        "ERROR: segundo"));
}

TEST_F(EventsTest, TheExitOfTheLeftBoxReachesTheServerBeforeTheClick) {
  f.type("eCodigo", "ab1");
  f.click("bPreguntar");
  // eCodigo upper-cases its text, so the typed "ab1" reaches the exit handler as "AB1", logged
  // before the click.
  EXPECT_THAT(form.log, ElementsAre("tCargar", "eCodigo.exit:AB1", "bPreguntar.click"));
}

TEST_F(EventsTest, YesAndNoRunTheirOwnCallbacks) {
  for (bool yes : {true, false}) {
    f.click("bPreguntar");
    // After each answer the question is cleared, so the second round in the loop asks anew.
    ASSERT_EQ(s.question(), "CONFIRMACIÓN: ¿Continuar?");
    s.answer(yes);
    EXPECT_EQ(f.text("kEco"), yes ? "Respuesta: Sí" : "Respuesta: No");
    EXPECT_FALSE(s.question());
  }
}

TEST_F(EventsTest, AnAnswerCannotBeGivenTwice) {
  f.click("bPreguntar");
  // The question's id is taken from the last op of the last response and sent back a second time;
  // the server rejects this with ProtocolError and leaves the first answer's effect.
  auto id = s.lastResponse()["ops"].back()["id"];
  s.answer(true);
  EXPECT_THROW(s.send({{"k", "answer"}, {"id", id}, {"yes", false}}), ui::ProtocolError);
  EXPECT_EQ(f.text("kEco"), "Respuesta: Sí");
}

TEST_F(EventsTest, EnterMovesToTheNextControlUnlessTheServerSetsTheFocus) {
  f.type("eNombre", "Ana");
  // Enter moves to the next control, eCodigo. With an empty name the exit handler's own focus call
  // wins, and the focus stays on eNombre.
  f.press("eNombre", ui::Key::Enter);
  EXPECT_EQ(s.focused(), "TGalleryForm.eCodigo");
  f.type("eNombre", "");
  f.press("eNombre", ui::Key::Enter);
  EXPECT_EQ(s.focused(), "TGalleryForm.eNombre") << "the failed exit took the focus back";
  // F6 is a form-level key, so its message follows the earlier exit error.
  f.press(ui::Key::F6);
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: Escriba un nombre.", "F6"));
}

TEST_F(EventsTest, ADialogThatRefusesToCloseStaysOpenUntilAllowed) {
  f.click("bDialogo");
  auto dialog = s.form("TGalleryDialogForm");
  ASSERT_TRUE(dialog.visible());
  // The dialog's close query returns false while the checkbox is clear and posts the error, so Esc
  // leaves the dialog open.
  dialog.press(ui::Key::Esc);
  EXPECT_TRUE(dialog.visible());
  EXPECT_THAT(s.messages(), ElementsAre("ERROR: Marque Permitir cerrar."));
  dialog.check("chkPermitir", true);
  dialog.close();
  EXPECT_FALSE(dialog.visible());
  f.click("bDialogo");
  // bDialogo shows the session's single instance of the dialog, so the checkbox keeps its earlier
  // state.
  EXPECT_TRUE(dialog.widget<ui::CheckBox>("chkPermitir").checked()) << "reopened with its state";
}

TEST_F(EventsTest, TimersRunOnTheVirtualClockAndOnlyWhileEnabled) {
  s.perform([&] { form.tReloj.setEnabled(true); });
  // tReloj fires every 1000 ms, so 3500 ms gives 3 entries. Once it is disabled, 5000 more ms add
  // none. tCargar logs once because its handler disables it.
  s.advance(3500);
  EXPECT_EQ(std::count(form.log.begin(), form.log.end(), "tReloj"), 3);
  s.perform([&] { form.tReloj.setEnabled(false); });
  s.advance(5000);
  EXPECT_EQ(std::count(form.log.begin(), form.log.end(), "tReloj"), 3);
  EXPECT_EQ(std::count(form.log.begin(), form.log.end(), "tCargar"), 1) << "one-shot";
}

TEST_F(EventsTest, ATimerOfAHiddenFormWaitsUntilItIsShown) {
  auto& dialog = s.session().form<gallery::TGalleryDialogForm>();
  s.advance(1000);
  EXPECT_EQ(dialog.ticks, 0);
  s.perform([&] { dialog.show(); });
  // tDialogo's 100 ms start counting only once the dialog is shown: 99 ms give no tick and the
  // 100th ms gives one.
  s.advance(99);
  EXPECT_EQ(dialog.ticks, 0);
  s.advance(1);
  EXPECT_EQ(dialog.ticks, 1);
}

TEST_F(EventsTest, ScriptEventsOfAnHtmlFrameReachTheirHandler) {
  // Sheet 1 (tsMarcos) is activated before the event is raised. An event name with no registered
  // handler, such as "otro", is refused with ProtocolError.
  f.activate("pcDatos", 1);  // the frame's sheet
  f.raise("saludo", {{"texto", "hola"}}, "fHtml");
  EXPECT_EQ(f.text("kEco"), "Saludo: hola");
  EXPECT_THROW(f.raise("otro", {}, "fHtml"), ui::ProtocolError);
}

}  // namespace
