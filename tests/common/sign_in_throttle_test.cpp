/*
 * Checks SignInThrottle, which counts failed logins per e-mail and per address and answers each
 * try with either nothing (go ahead) or a message to wait. Each test passes fixed clock points, so
 * every wait is exact. A try that beginLogin lets through counts as a failure until loginSucceeded
 * or loginAbandoned takes it back. Hourly allowances for reset mails and sign-ups, the table's
 * size bound and counting under many threads are checked too.
 */
#include "common/sign_in_throttle.h"

#include <gmock/gmock.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using testing::HasSubstr;
using testing::Optional;

namespace {

using Clock = common::SignInThrottle::Clock;

// Small limits keep the traces short: two free failures per e-mail, a lock at the fourth, five
// free per address, and a first wait of 2 s.
common::SignInLimits small() {
  common::SignInLimits l;
  l.freeFailuresPerEmail = 2;
  l.lockFailuresPerEmail = 4;
  l.freeFailuresPerAddress = 5;
  l.lockFailuresPerAddress = 6;
  l.firstWait = 2s;
  l.lock = 15min;
  l.resetMailsPerHour = 2;
  l.signUpsPerHour = 1;
  l.maxTracked = 50;
  return l;
}

TEST(SignInThrottle, FailuresOfOneEmailWaitLongerEachTimeThenLockForTheSetMinutes) {
  common::SignInThrottle t(small());
  Clock::time_point now{};
  // Two failures are answered at once.
  EXPECT_EQ(t.beginLogin("ana@x.co", "", now), std::nullopt);
  EXPECT_EQ(t.beginLogin("ana@x.co", "", now), std::nullopt);
  // Then 2 s, then 4 s; the count is not case-sensitive.
  EXPECT_THAT(t.beginLogin("ANA@x.co", "", now + 1s), Optional(HasSubstr("Espere 1 segundos")));
  EXPECT_EQ(t.beginLogin("ana@x.co", "", now + 2s), std::nullopt);
  EXPECT_THAT(t.beginLogin("ana@x.co", "", now + 5s), Optional(HasSubstr("Espere 1 segundos")));
  // This pass at 6 s is the fourth failure, so the 15-minute lock runs from here; at 10 min, 5 min
  // 6 s are left, which the message rounds up to 6 minutes.
  EXPECT_EQ(t.beginLogin("ana@x.co", "", now + 6s), std::nullopt);
  // The fourth failure locks: the message names the lock's length and the time left.
  EXPECT_THAT(t.beginLogin("ana@x.co", "", now + 10min),
              Optional(std::string("Demasiados intentos fallidos: el acceso queda bloqueado por 15 minutos. "
                                   "Intente de nuevo en 6 minutos.")));
  EXPECT_EQ(t.beginLogin("otra@x.co", "", now + 10min), std::nullopt) << "other e-mails are not held up";
  // The lock began at 6 s, so it is over exactly 15 minutes later.
  EXPECT_EQ(t.beginLogin("ana@x.co", "", now + 6s + 15min), std::nullopt) << "the lock ends";
}

TEST(SignInThrottle, ASuccessForgetsTheEmailButNotTheOtherFailuresOfItsAddress) {
  common::SignInThrottle t(small());
  Clock::time_point now{};
  // Four different e-mails each stay under the per-e-mail limit, but all four count against
  // 10.0.0.7.
  for (const char* email : {"a@x.co", "b@x.co", "c@x.co", "d@x.co"})
    ASSERT_EQ(t.beginLogin(email, "10.0.0.7", now), std::nullopt);
  ASSERT_EQ(t.beginLogin("e@x.co", "10.0.0.7", now), std::nullopt);
  t.loginSucceeded("e@x.co", "10.0.0.7");  // its own try is taken back from the address
  // Because e's try was taken back, f is the fifth counted failure of the address, which reaches
  // freeFailuresPerAddress.
  ASSERT_EQ(t.beginLogin("f@x.co", "10.0.0.7", now), std::nullopt);
  // Five failures from the address: the sixth try waits, from any e-mail, on that address only.
  EXPECT_THAT(t.beginLogin("g@x.co", "10.0.0.7", now), Optional(HasSubstr("Espere 2 segundos")));
  EXPECT_EQ(t.beginLogin("g@x.co", "10.0.0.8", now), std::nullopt);
  EXPECT_EQ(t.beginLogin("g@x.co", "10.0.0.7", now + 2s), std::nullopt);
  EXPECT_EQ(t.beginLogin("h@x.co", "10.0.0.7", now + 1h), std::nullopt) << "old failures are forgotten";
}

TEST(SignInThrottle, ABusyServerGivesTheAttemptBack) {
  common::SignInThrottle t(small());
  Clock::time_point now{};
  // Each try is given back at once, so none of the five counts, none waits and no entry is left
  // behind.
  for (int i = 0; i < 5; ++i) {
    ASSERT_EQ(t.beginLogin("a@x.co", "10.0.0.7", now), std::nullopt) << i;
    t.loginAbandoned("a@x.co", "10.0.0.7");
  }
  EXPECT_EQ(t.tracked(), 0u);
}

TEST(SignInThrottle, ResetMailsAndSignUpsHaveAnHourlyAllowancePerAddress) {
  common::SignInThrottle t(small());
  Clock::time_point now{};
  // Two reset mails per hour pass; the third at 20 min is refused, and its 40 minutes are counted
  // from the first mail at 0.
  EXPECT_EQ(t.resetMail("10.0.0.7", now), std::nullopt);
  EXPECT_EQ(t.resetMail("10.0.0.7", now + 1min), std::nullopt);
  EXPECT_THAT(t.resetMail("10.0.0.7", now + 20min),
              Optional(std::string("Se alcanzó el límite de 2 solicitudes por hora desde esta dirección. "
                                   "Intente de nuevo en 40 minutos.")));
  EXPECT_EQ(t.signUp("10.0.0.7", now + 20min), std::nullopt) << "each kind counts on its own";
  // signUpsPerHour is 1, so a second sign-up one minute later is refused.
  EXPECT_NE(t.signUp("10.0.0.7", now + 21min), std::nullopt);
  EXPECT_EQ(t.resetMail("10.0.0.8", now + 20min), std::nullopt);
  EXPECT_EQ(t.resetMail("10.0.0.7", now + 1h), std::nullopt);
  EXPECT_EQ(t.resetMail("", now), std::nullopt) << "no address, nothing to count by";
}

// One attacker spraying e-mails must not grow the table without end.
TEST(SignInThrottle, TheTableStaysWithinItsBoundAndKeepsTheNewestEntries) {
  common::SignInThrottle t(small());
  Clock::time_point now{};
  // The test sends 500 distinct, very long e-mails at rising times; the table must drop entries to
  // stay within maxTracked.
  for (int i = 0; i < 500; ++i) t.beginLogin(std::to_string(i) + std::string(100000, 'x') + "@x.co", "", now + i * 1ms);
  EXPECT_LE(t.tracked(), small().maxTracked);
  t.beginLogin("ana@x.co", "", now + 1s);
  t.beginLogin("ana@x.co", "", now + 1s);
  // Ana's two free failures followed by a third at the same instant must wait, which shows the
  // newest entry was kept and counted.
  EXPECT_NE(t.beginLogin("ana@x.co", "", now + 1s), std::nullopt);
}

// Many sessions at once: no more tries pass than the count allows.
TEST(SignInThrottle, ParallelTriesCannotSlipPastTheCount) {
  common::SignInLimits limits = small();
  // With a one-hour first wait and a single fixed time point, every try after the free ones is
  // held, out of 800 tries from 16 threads.
  limits.firstWait = 1h;
  common::SignInThrottle t(limits);
  std::atomic<int> passed = 0;
  std::vector<std::thread> threads;
  for (int i = 0; i < 16; ++i)
    threads.emplace_back([&] {
      for (int k = 0; k < 50; ++k)
        if (!t.beginLogin("ana@x.co", "", Clock::time_point{})) ++passed;
    });
  for (auto& thread : threads) thread.join();
  // Exactly the free failures pass; any more would mean two threads read the same count before
  // either recorded its try.
  EXPECT_EQ(passed, limits.freeFailuresPerEmail);
}

}  // namespace
