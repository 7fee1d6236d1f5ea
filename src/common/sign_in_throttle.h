// common/sign_in_throttle.h — how often one e-mail or one client address may try to sign in,
// ask for a reset mail or create an account. Kept in the memory of the one server process
// and shared by every session; thread-safe; the number of e-mails and addresses it follows is
// bounded.
//
//   if (auto refusal = site.signIn->beginLogin(correo, address)) return ui::error(*this, *refusal);
//   if (!passwordOk) return ...;                 // the attempt already counts as a failure
//   site.signIn->loginSucceeded(correo, address);
//
// Refusals are the Spanish text to show, without "ERROR: ". Nothing here sleeps: a caller
// that must wait is told for how long. An empty address (a test driver, no transport) is not
// followed.
#pragma once
#include <chrono>
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace common {

struct SignInLimits {
  // Failed logins answered at once; after them each new try waits firstWait, doubling with
  // every further failure (never longer than lock).
  int freeFailuresPerEmail = 3;
  int freeFailuresPerAddress = 10;
  // Failed logins that lock the e-mail or address for `lock`.
  int lockFailuresPerEmail = 10;
  int lockFailuresPerAddress = 30;
  std::chrono::seconds firstWait{2};
  std::chrono::minutes lock{15};  // also how long a failure is remembered
  int resetMailsPerHour = 5;      // per address
  int signUpsPerHour = 3;         // per address
  std::size_t maxTracked = 10000;  // e-mails and addresses followed at once
};

class SignInThrottle {
 public:
  using Clock = std::chrono::steady_clock;
  explicit SignInThrottle(SignInLimits limits = {});

  // Before the password is checked. A refusal when the e-mail or the address must wait or is
  // locked; otherwise the attempt is counted as a failure right away (so parallel tries from
  // many sessions cannot slip past the count) until loginSucceeded takes it back.
  std::optional<std::string> beginLogin(std::string_view email, std::string_view address,
                                        Clock::time_point now = Clock::now());
  // The e-mail's failures are forgotten; the address gets back the attempt beginLogin counted.
  void loginSucceeded(std::string_view email, std::string_view address);
  // The password could not be checked (server busy): the attempt is taken back from both.
  void loginAbandoned(std::string_view email, std::string_view address);

  // A refusal once the address used up its hourly allowance; otherwise the request counts.
  std::optional<std::string> resetMail(std::string_view address, Clock::time_point now = Clock::now());
  std::optional<std::string> signUp(std::string_view address, Clock::time_point now = Clock::now());

  std::size_t tracked() const;
  const SignInLimits& limits() const { return limits_; }

 private:
  struct Entry {
    int count = 0;
    Clock::time_point first;  // of the current hourly window
    Clock::time_point last;   // the latest failure
  };
  Entry& entry(const std::string& key, Clock::time_point now);
  void makeRoom(Clock::time_point now);
  bool expired(const std::string& key, const Entry& e, Clock::time_point now) const;
  std::optional<std::string> loginRefusal(const std::string& key, int freeFailures, int lockFailures,
                                          Clock::time_point now);
  std::optional<std::string> hourly(char kind, std::string_view address, int allowed, Clock::time_point now);
  void takeBack(const std::string& key, bool all);

  SignInLimits limits_;
  mutable std::mutex mutex_;
  std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace common
