// Sessions and forms over time: one form per class, destroyed forms drop their questions,
// idle time-out with its hook, the cap on extensions, end handlers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "gallery_form.h"
#include "ui/test/driver.h"

using gallery::TGalleryDialogForm;
using gallery::TGalleryForm;

namespace first {
// Two classes share the name TDuplicada and differ only in their namespace.
struct TDuplicada : ui::Form {
  using ui::Form::Form;
};
}  // namespace first
namespace second {
struct TDuplicada : ui::Form {
  using ui::Form::Form;
};
}  // namespace second

namespace {

// The browser names forms by class name: two classes of one name must not share it.
TEST(Forms, TwoClassesOfOneNameInDifferentNamespacesAreRefused) {
  ui::test::Driver driver{gallery::start};
  auto& s = driver.open();
  // The first class to claim a name keeps it.
  auto& one = s.session().form<first::TDuplicada>();
  // The second class is refused with logic_error, and the first stays registered under both
  // lookups.
  EXPECT_THROW(s.session().form<second::TDuplicada>(), std::logic_error);
  EXPECT_EQ(s.session().find<first::TDuplicada>(), &one);
  EXPECT_EQ(s.session().findForm("TDuplicada"), &one);
}

TEST(Forms, OneInstancePerClassUntilDestroyed) {
  ui::test::Driver driver{gallery::start};
  auto& s = driver.open();
  auto& first = s.session().form<TGalleryDialogForm>();
  EXPECT_EQ(&s.session().form<TGalleryDialogForm>(), &first);
  bool answered = false;
  // The form is shown, asked a question and destroyed within a single event, before any response
  // is sent.
  s.perform([&] {
    first.show();
    ui::confirm(first, "¿Seguro?", [&] { answered = true; });
    first.destroy();
  });
  EXPECT_EQ(s.session().find<TGalleryDialogForm>(), nullptr);
  // A form made and destroyed within one event leaves a single op behind, not a create and a
  // remove.
  EXPECT_EQ(s.lastResponse()["ops"].size(), 1u) << "created and destroyed within one event";
  // Destroying the form dropped its pending question, so answering it is a protocol error and the
  // callback never runs.
  EXPECT_THROW(s.answer(true), ui::ProtocolError) << "the question went with its form";
  EXPECT_FALSE(answered);
}

TEST(Forms, ADestroyedFormIsRemovedFromTheBrowser) {
  ui::test::Driver driver{gallery::start};
  auto& s = driver.open();
  s.perform([&] { s.session().form<TGalleryDialogForm>().show(); });
  s.perform([&] { s.session().form<TGalleryDialogForm>().destroy(); });
  // Showing and destroying in separate events does tell the browser, with a remove op for the
  // form's class name.
  EXPECT_EQ(s.lastResponse()["ops"][0], nlohmann::json({{"op", "remove"}, {"f", "TGalleryDialogForm"}}));
}

class TimeoutTest : public testing::Test {
 protected:
  void SetUp() override {
    // The idle time is 600000 ms, which is 10 minutes, and the cap on extensions is 3600000 ms,
    // which is 60 minutes.
    driver.app().idleTimeoutMs = 600000;
    driver.app().idleCapMs = 3600000;
  }
  // No window of its own: the placeholder page, which has no timers.
  ui::test::Driver driver{[this](ui::Session& s) {
    s.onTimeout([this](ui::Session& session) {
      ++hookCalls;
      // A hook result of 0 lets the session end, and 15000 extends it by 15 s.
      return session.loggedIn() ? 0 : 15000;
    });
    s.onEnd([this] { ++ends; });
  }};
  int hookCalls = 0;
  int ends = 0;
};

TEST_F(TimeoutTest, ALoggedInSessionEndsAfterTenIdleMinutes) {
  auto& s = driver.open();
  s.session().setLoggedIn(true);
  // The session is still open at 599999 ms, and the 600000th ms reaches the time-out.
  s.advance(599999);
  EXPECT_FALSE(s.ended());
  s.advance(1);
  EXPECT_TRUE(s.ended());
  EXPECT_EQ(hookCalls, 1);
  EXPECT_EQ(ends, 1);
}

TEST_F(TimeoutTest, ASessionNotLoggedInIsExtendedFifteenSecondsAtATime) {
  auto& s = driver.open();
  // At 600000 ms the hook runs once and extends the session, so the second call comes only at
  // 615000 ms.
  s.advance(600000);
  EXPECT_FALSE(s.ended());
  s.advance(14999);
  EXPECT_EQ(hookCalls, 1);
  s.advance(1);
  EXPECT_EQ(hookCalls, 2);
  EXPECT_FALSE(s.ended());
}

TEST_F(TimeoutTest, ExtensionsStopAtTheIdleCap) {
  auto& s = driver.open();
  // 240 steps of 15000 ms cover 3600000 ms, the whole cap.
  for (int i = 0; i < 240 && !s.ended(); ++i) s.advance(15000);
  EXPECT_TRUE(s.ended());
  EXPECT_EQ(ends, 1);
  // (3600000 − 600000) / 15000 = 200 extensions, plus the first call, gives at most 201 hook
  // calls.
  EXPECT_LE(hookCalls, 201);
}

TEST_F(TimeoutTest, ARequestRestartsTheIdleCount) {
  auto& s = driver.open();
  s.session().setLoggedIn(true);
  s.advance(500000);
  // Any accepted request resets the count, so the idle time measured at the end is 500000 ms,
  // below the 600000 limit.
  s.send({{"k", "resize"}, {"f", "PlaceholderForm"}, {"pw", 800}, {"ph", 600}});
  s.advance(500000);
  EXPECT_FALSE(s.ended());
  EXPECT_EQ(hookCalls, 0);
}

}  // namespace
