// Requests the browser (or anyone else) may send: every bad one is refused whole, before
// anything changes; a repeated request gets the same answer without running twice.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "gallery_form.h"
#include "ui/request_json.h"
#include "ui/test/driver.h"

using gallery::TGalleryForm;
using nlohmann::json;

namespace {

// Builds the event object for kind k on a widget of TGalleryForm.
json on(const char* kind, const char* widget) { return {{"k", kind}, {"f", "TGalleryForm"}, {"w", widget}}; }

class ProtocolTest : public testing::Test {
 protected:
  // Hides bTerminar, disables bReiniciar and sets kEco's caption, so the refusal cases have hidden
  // and disabled controls and a caption to check.
  void SetUp() override {
    s.perform([&] {
      form.bTerminar.hide();
      form.bReiniciar.setEnabled(false);
      form.kEco.setCaption("sin cambios");
    });
  }
  json request(json event, json values = json::array()) {
    // Uses the next sequence number in order, so a request built this way is refused only for what
    // it carries.
    return {{"seq", s.dispatch().lastSeq() + 1}, {"v", std::move(values)}, {"e", std::move(event)}};
  }

  // These members are set up in the order they are declared, the session from the driver and the
  // form from the session, and reordering them would use one before it exists.
  ui::test::Driver driver{gallery::start};
  ui::test::TestSession& s = driver.open();
  TGalleryForm& form = s.session().form<TGalleryForm>();
};

TEST_F(ProtocolTest, BadRequestsAreRefusedAndChangeNothing) {
  // Each case also types into eNombre, so a refusal that still took the values would show up as a
  // changed eNombre.
  const json typed = json::array({json::array({"TGalleryForm", "eNombre", "Eva"})});
  struct Case {
    const char* why;
    json request;
  };
  const std::vector<Case> cases = {
      {"not an object", json::array({1, 2})},
      {"no sequence", {{"e", on("click", "bMensajes")}}},
      {"no event", {{"seq", s.dispatch().lastSeq() + 1}}},
      {"sequence skipped", {{"seq", s.dispatch().lastSeq() + 2}, {"e", on("click", "bMensajes")}}},
      {"unknown form", request({{"k", "click"}, {"f", "TOtraForm"}, {"w", "bMensajes"}}, typed)},
      {"unknown control", request(on("click", "bNoExiste"), typed)},
      {"unknown event", request(on("explode", "bMensajes"), typed)},
      {"value for unknown control", request(on("click", "bMensajes"), {{"TGalleryForm", "eX", "1"}})},
      {"hidden control", request(on("click", "bTerminar"), typed)},
      {"disabled control", request(on("click", "bReiniciar"), typed)},
      {"event without handler", request(on("dblclick", "bMensajes"), typed)},
      {"unbound form key", request({{"k", "key"}, {"f", "TGalleryForm"}, {"key", "F2"}}, typed)},
      {"unknown key", request({{"k", "key"}, {"f", "TGalleryForm"}, {"key", "F12"}}, typed)},
      {"hidden form", request({{"k", "key"}, {"f", "TGalleryDialogForm"}, {"key", "Escape"}}, typed)},
      {"main window close", request({{"k", "close"}, {"f", "TGalleryForm"}}, typed)},
      {"second start", request({{"k", "start"}}, typed)},
      {"too many rows", request({{"k", "rows"}, {"f", "TGalleryForm"}, {"w", "gDatos"}, {"start", 0}, {"count", 100000}})},
      {"row out of range", request({{"k", "dblclick"}, {"f", "TGalleryForm"}, {"w", "gDatos"}, {"row", 100000}})},
      {"upload without a file", request(on("upload", "uArchivo"), typed)},
      {"unknown script event", request({{"k", "custom"}, {"f", "TGalleryForm"}, {"name", "x"}})},
  };
  // Creates the dialog form without showing it, so the hidden-form case names a form that exists.
  s.perform([&] { s.session().form<gallery::TGalleryDialogForm>(); });
  const auto seq = s.dispatch().lastSeq();
  for (const auto& c : cases) {
    json response;
    EXPECT_THROW(s.dispatch().handle(c.request, response), ui::ProtocolError) << c.why;
    EXPECT_EQ(form.eNombre.text(), "") << c.why;
    EXPECT_EQ(form.kEco.caption(), "sin cambios") << c.why;
    // The sequence stays the same too, so a refused request uses no number and the next good one
    // needs no gap.
    EXPECT_EQ(s.dispatch().lastSeq(), seq) << c.why;
  }
}

// The user reaches a control only when it and every container are shown and enabled, its
// sheet is the active one, no modal window is above it and no message waits for its OK.
TEST(ProtocolReach, EventsOutOfTheUsersReachAreRefusedAndChangeNothing) {
  using Setup = std::function<void(TGalleryForm&)>;
  // Opens the modal dialog above TGalleryForm.
  auto showDialog = [](TGalleryForm& g) { g.session().form<gallery::TGalleryDialogForm>().show(); };
  struct Case {
    const char* why;
    Setup setup;
    json event;
  };
  const std::vector<Case> cases = {
      {"group disabled", [](TGalleryForm& g) { g.gOpciones.setEnabled(false); }, on("click", "bMensajes")},
      {"group hidden", [](TGalleryForm& g) { g.gOpciones.hide(); }, on("click", "bMensajes")},
      {"window disabled", [](TGalleryForm& g) { g.setEnabled(false); }, on("click", "bMensajes")},
      {"sheet not active", [](TGalleryForm& g) { g.pcDatos.setActiveIndex(1); },
       {{"k", "dblclick"}, {"f", "TGalleryForm"}, {"w", "gDatos"}, {"row", 0}}},
      {"frame on a sheet not active", {},
       {{"k", "custom"}, {"f", "TGalleryForm"}, {"w", "fHtml"}, {"name", "saludo"}, {"params", {{"texto", "x"}}}}},
      {"under a modal window", showDialog, on("click", "bMensajes")},
      {"form key under a modal window", showDialog, {{"k", "key"}, {"f", "TGalleryForm"}, {"key", "F6"}}},
      {"question pending", [](TGalleryForm& g) { ui::confirm(g, "¿Seguir?", [] {}); }, on("click", "bMensajes")},
      {"message pending", [](TGalleryForm& g) { ui::error(g, "Falla."); }, on("click", "bMensajes")},
      {"answer before the older box", [](TGalleryForm& g) { ui::error(g, "Falla."); ui::confirm(g, "¿Seguir?", [] {}); },
       {{"k", "answer"}, {"id", 2}, {"yes", true}}},
      {"timer disabled", {}, on("timer", "tReloj")},
      {"timer before its interval", [](TGalleryForm& g) { g.tReloj.setEnabled(true); }, on("timer", "tReloj")},
  };
  // Each case gets its own driver, so the setup of one case never leaks into the next.
  for (const auto& c : cases) {
    ui::test::Driver driver{gallery::start};
    auto& t = driver.open();
    auto& g = t.session().form<TGalleryForm>();
    g.kEco.setCaption("sin cambios");
    if (c.setup) t.perform([&] { c.setup(g); });
    const auto seq = t.dispatch().lastSeq();
    // If the log length stays the same, no handler ran.
    const auto logged = g.log.size();
    json response;
    // Every case sends the same typed value, and if eNombre stays empty the values were refused
    // together with the event.
    json req = {{"seq", seq + 1}, {"v", {{"TGalleryForm", "eNombre", "Eva"}}}, {"e", c.event}};
    EXPECT_THROW(t.dispatch().handle(req, response), ui::ProtocolError) << c.why;
    EXPECT_EQ(g.eNombre.text(), "") << c.why;
    EXPECT_EQ(g.kEco.caption(), "sin cambios") << c.why;
    EXPECT_EQ(g.log.size(), logged) << c.why;
    EXPECT_EQ(t.dispatch().lastSeq(), seq) << c.why;
  }
}

TEST(ProtocolReach, TheDriverGetsTheSameRefusals) {
  ui::test::Driver driver{gallery::start};
  auto& t = driver.open();
  auto f = t.form("TGalleryForm");
  // bDialogo opens the modal dialog, and the two calls after it are refused under that dialog.
  f.click("bDialogo");
  EXPECT_THROW(f.click("bMensajes"), ui::ProtocolError) << "under the modal dialog";
  EXPECT_THROW(f.type("eNombre", "Eva"), ui::ProtocolError) << "under the modal dialog";
  auto dialog = t.form("TGalleryDialogForm");
  dialog.type("eDialogo", "hola");
  dialog.check("chkPermitir", true);
  dialog.close();
  // Closing the dialog keeps what was typed in it.
  EXPECT_EQ(dialog.text("eDialogo"), "hola");
  // Sheet 1 becomes active, which puts gDatos out of reach.
  f.activate("pcDatos", 1);
  EXPECT_THROW(f.grid("gDatos").doubleClick(0), ui::ProtocolError) << "on the sheet not shown";
}

TEST(ProtocolReach, ValuesOutOfReachAreIgnoredAndATabSwitchReachesItsSheet) {
  ui::test::Driver driver{gallery::start};
  auto& t = driver.open();
  auto& g = t.session().form<TGalleryForm>();
  t.runDueTimers();
  t.perform([&] { g.pcDatos.setActiveIndex(1); });
  json response;
  // The tab switch and a double-click on the sheet it shows travel in one request.
  t.dispatch().handle({{"seq", t.dispatch().lastSeq() + 1},
                      {"v", {{"TGalleryForm", "pcDatos", 0}}},
                      {"e", {{"k", "dblclick"}, {"f", "TGalleryForm"}, {"w", "gDatos"}, {"row", 0}}}},
                     response);
  EXPECT_EQ(g.pcDatos.activeIndex(), 0);
  EXPECT_THAT(g.kEco.caption(), testing::StartsWith("Abrir: "));
  t.perform([&] { t.session().form<gallery::TGalleryDialogForm>().show(); });
  // Under the modal dialog, the value for TGalleryForm is dropped, while the dialog's own value is
  // taken.
  t.dispatch().handle({{"seq", t.dispatch().lastSeq() + 1},
                      {"v", {{"TGalleryForm", "eNombre", "Eva"}, {"TGalleryDialogForm", "eDialogo", "hola"}}},
                      {"e", {{"k", "close"}, {"f", "TGalleryDialogForm"}}}},
                     response);
  EXPECT_EQ(g.eNombre.text(), "") << "under the modal dialog";
  EXPECT_EQ(t.session().form<gallery::TGalleryDialogForm>().eDialogo.text(), "hola");
}

// Fifty ticks sent at one instant ran the handler fifty times.
TEST(ProtocolReach, ATimerFiresAtMostOncePerIntervalOfTheServersClock) {
  ui::test::Driver driver{gallery::start};
  auto& t = driver.open();
  auto& g = t.session().form<TGalleryForm>();
  t.perform([&] { g.tReloj.setEnabled(true); });
  // After 1000 ms of the server's clock the timer has run once.
  t.advance(1000);
  ASSERT_EQ(std::count(g.log.begin(), g.log.end(), "tReloj"), 1);
  for (int i = 0; i < 50; ++i) {
    json response;
    json req = {{"seq", t.dispatch().lastSeq() + 1}, {"e", on("timer", "tReloj")}};
    // Ticks sent before the next interval are refused, whatever the browser sends.
    EXPECT_THROW(t.dispatch().handle(req, response), ui::ProtocolError);
  }
  EXPECT_EQ(std::count(g.log.begin(), g.log.end(), "tReloj"), 1);
  t.advance(1000);
  EXPECT_EQ(std::count(g.log.begin(), g.log.end(), "tReloj"), 2);
}

// Nested arrays 100,000 deep: dumping them to text overflowed the stack, before any login.
json nestedArrays(int depth) {
  // The nesting is built in a loop, so building it needs no recursion, and each level is moved in
  // rather than copied.
  json value = "x";
  for (int i = 0; i < depth; ++i) {
    json outer = json::array();
    outer.push_back(std::move(value));
    value = std::move(outer);
  }
  return value;
}

TEST_F(ProtocolTest, ScriptEventsWithNestedParametersAreRefused) {
  bool ran = false;
  s.perform([&] { form.onEvent("Cerrado", [&](const ui::Params&) { ran = true; }); });
  // Depth 1 is refused too, so any nested value in params is refused, not only very deep ones.
  for (int depth : {1, 100000}) {
    json event = {{"k", "custom"}, {"f", "TGalleryForm"}, {"name", "Cerrado"}};
    event["params"] = json::object();
    event["params"]["x"] = nestedArrays(depth);
    json req = {{"seq", s.dispatch().lastSeq() + 1}};
    req["e"] = std::move(event);
    json response;
    EXPECT_THROW(s.dispatch().handle(req, response), ui::ProtocolError) << depth;
  }
  EXPECT_FALSE(ran);
  // A flat string parameter reaches the same handler.
  s.form("TGalleryForm").raise("Cerrado", {{"x", "1"}});
  EXPECT_TRUE(ran);
}

TEST(RequestJson, RefusesTextNestedBeyondTheLimit) {
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  // The second argument is the nesting limit, and text nested past it is discarded before a tree
  // is built.
  EXPECT_TRUE(ui::parseRequest(deep, 32).is_discarded());
  // Here the limit is 5: the outer object, e and params count three levels, so three arrays make 6
  // and are refused, while two arrays make 5 and pass.
  EXPECT_TRUE(ui::parseRequest(R"({"e":{"params":{"x":[[[1]]]}}})", 5).is_discarded());
  EXPECT_EQ(ui::parseRequest(R"({"e":{"params":{"x":[[1]]}}})", 5)["e"]["params"]["x"][0][0], 1);
  EXPECT_TRUE(ui::parseRequest("{\"seq\":", 32).is_discarded());
}

// The browser sent a refused value again with every later request, and each was refused.
TEST_F(ProtocolTest, ARefusedValueIsDroppedWithAMessageAndTheEventWaits) {
  s.perform([&] { form.eNombre.setMaxLength(5); });
  // The three refusals are a text longer than the limit of 5 (seven characters), a number where
  // text is expected, and an array for the combo.
  for (const json& bad : {json{"TGalleryForm", "eNombre", "seis ch"}, json{"TGalleryForm", "eNombre", 5},
                          json{"TGalleryForm", "cEstado", {7, "x"}}}) {
    s.clearMessages();
    s.perform([&] { form.eCodigo.clear(); });
    json response;
    s.dispatch().handle(request(on("click", "bMensajes"), {bad, {"TGalleryForm", "eCodigo", "abc"}}), response);
    EXPECT_EQ(form.eNombre.text(), "") << bad;
    EXPECT_EQ(form.cEstado.itemIndex(), -1) << bad;
    // Only the refused value is dropped; eCodigo is taken and stored upper-cased.
    EXPECT_EQ(form.eCodigo.text(), "ABC") << bad << ": the other values are taken";
    const auto& ops = response["ops"];
    // The refused control gets a set op back with the server's value, so the browser does not send
    // the bad value again.
    EXPECT_TRUE(std::any_of(ops.begin(), ops.end(), [&](const json& op) { return op.value("w", "") == bad[1]; }))
        << bad << ": the browser gets the server's value back";
    EXPECT_EQ(ops.back()["text"], driver.app().valueRefusedText) << bad;
    // Exactly one message op means only the refusal box appeared and bMensajes did not run.
    EXPECT_EQ(std::count_if(ops.begin(), ops.end(), [](const json& op) { return op["op"] == "msg"; }), 1)
        << bad << ": bMensajes did not run";
    json ok;  // the user's OK to the message box
    // The box is answered first, since with a message pending every later event would be refused.
    s.dispatch().handle(request({{"k", "answer"}, {"id", ops.back()["id"]}, {"yes", true}}), ok);
  }
  json response;
  // Once the bad values are gone, a good value and the click both go through.
  s.dispatch().handle(request(on("click", "bMensajes"), {{"TGalleryForm", "eNombre", "Eva"}}), response);
  EXPECT_EQ(form.eNombre.text(), "Eva");
  EXPECT_EQ(response["ops"].back()["text"], "ERROR: segundo");
}

TEST_F(ProtocolTest, AFileSentWithAnotherEventIsRefused) {
  ui::UploadedFile file{"a.txt", "x"};
  json response;
  // A file is accepted only with an upload event.
  EXPECT_THROW(s.dispatch().handle(request(on("click", "bMensajes")), response, &file), ui::ProtocolError);
}

TEST_F(ProtocolTest, ValuesOfReadOnlyOrDisabledControlsAreIgnored) {
  s.perform([&] {
    form.eNombre.setText("servidor");
    form.eNombre.setReadOnly(true);
    form.eClave.setEnabled(false);
  });
  json response;
  s.dispatch().handle(request(on("click", "bMensajes"), {{"TGalleryForm", "eNombre", "navegador"},
                                                        {"TGalleryForm", "eClave", "secreto"},
                                                        {"TGalleryForm", "eCodigo", "abc"}}),
                     response);
  // The server's text stays in place of what the browser sent, and the disabled eClave stays
  // empty.
  EXPECT_EQ(form.eNombre.text(), "servidor");
  EXPECT_EQ(form.eClave.text(), "");
  EXPECT_EQ(form.eCodigo.text(), "ABC");
}

TEST_F(ProtocolTest, ARepeatedRequestGetsTheSameAnswerWithoutRunningAgain) {
  json first, second;
  json click = request(on("click", "bPreguntar"));
  // The same request with the same sequence number is sent twice, and the second gets the stored
  // answer.
  s.dispatch().handle(click, first);
  s.dispatch().handle(click, second);
  EXPECT_EQ(first, second);
  EXPECT_EQ(std::count(form.log.begin(), form.log.end(), "bPreguntar.click"), 1);
}

TEST_F(ProtocolTest, TextIsSentAsTextAndChangesOnlyOnce) {
  s.perform([&] { form.kEco.setCaption("<b>negrita</b>"); });
  const auto& ops = s.lastResponse()["ops"];
  ASSERT_EQ(ops.size(), 1u);
  EXPECT_EQ(ops[0], json({{"op", "set"}, {"f", "TGalleryForm"}, {"w", "kEco"},
                          {"p", {{"cap", "<b>negrita</b>"}}}}));
  // Setting the same caption again makes no op.
  s.perform([&] { form.kEco.setCaption("<b>negrita</b>"); });
  EXPECT_TRUE(s.lastResponse()["ops"].empty());
}

TEST_F(ProtocolTest, TheFirstResponseCreatesTheWindowWithEveryControl) {
  ui::test::Driver fresh{gallery::start};
  auto& t = fresh.open();
  const auto& ops = t.lastResponse()["ops"];
  ASSERT_FALSE(ops.empty());
  EXPECT_EQ(ops[0]["op"], "form");
  EXPECT_EQ(ops[0]["f"], "TGalleryForm");
  // The first op lists as many widgets as the form has, starting with kEco.
  EXPECT_EQ(ops[0]["ws"].size(), form.widgets().size());
  EXPECT_EQ(ops[0]["ws"][0]["w"], "kEco");
}

TEST_F(ProtocolTest, RestartAndTerminateEndTheSession) {
  for (const char* button : {"bReiniciar", "bTerminar"}) {
    // Each button gets a new session from the fixture's driver, where bReiniciar is enabled and
    // bTerminar shown again.
    auto& t = driver.open();
    auto& g = t.session().form<TGalleryForm>();
    t.perform([&] {
      g.bReiniciar.setEnabled(true);
      g.bTerminar.show();
    });
    bool ended = false;
    t.session().onEnd([&] { ended = true; });
    t.form("TGalleryForm").click(button);
    EXPECT_TRUE(ended) << button;
    EXPECT_TRUE(std::string(button) == "bReiniciar" ? t.restarted() : t.page() == "/ui/terminated")
        << button;
    // Once the session has ended, any further event is refused.
    EXPECT_THROW(t.form("TGalleryForm").click("bMensajes"), ui::ProtocolError) << button;
  }
}

TEST_F(ProtocolTest, ASessionWithoutWindowsShowsThePlaceholderPage) {
  // A driver built without a start function opens no window of its own, so the session shows
  // PlaceholderForm.
  ui::test::Driver empty;
  auto& t = empty.open();
  auto page = t.form("PlaceholderForm");
  EXPECT_TRUE(page.visible());
  EXPECT_EQ(page.text("kTitulo"), "Velquor NET");
}

}  // namespace
