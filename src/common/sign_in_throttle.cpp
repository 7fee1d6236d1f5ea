/*
 * Counts sign-in failures and hourly requests in one map keyed by a kind letter and the lowercased
 * text: 'c' and 'd' for the e-mail and the address of a login, 'r' and 's' for reset mails and
 * sign-ups per address. Each public method takes mutex_ first, and the private helpers assume it
 * is held. A login entry lives until lock has passed since its latest failure, and an hourly entry
 * until an hour has passed since its window began. New entries come only from entry(), which calls
 * makeRoom so the map stays within maxTracked.
 */
#include "common/sign_in_throttle.h"

#include <algorithm>
#include <cctype>

namespace common {

namespace {

using std::chrono::duration_cast;
using std::chrono::seconds;

constexpr std::chrono::hours kWindow{1};
// An e-mail box is far shorter; a longer text from a browser must not grow the table.
constexpr std::size_t kMaxKeyBytes = 320;

std::string key(char kind, std::string_view text) {
  std::string out{kind, ':'};
  for (char c : text.substr(0, kMaxKeyBytes)) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Whole units, rounded up, so "0 minutos" is never shown.
template <class Unit>
long long upTo(SignInThrottle::Clock::duration left) {
  auto units = duration_cast<Unit>(left);
  // duration_cast truncates, so a part unit is added back: 90 s in minutes casts to 1, which is
  // below 90 s, and becomes 2.
  if (units < left) ++units;
  return std::max<long long>(1, units.count());
}

}  // namespace

SignInThrottle::SignInThrottle(SignInLimits limits) : limits_(limits) {}

bool SignInThrottle::expired(const std::string& k, const Entry& e, Clock::time_point now) const {
  // Login keys expire lock after their latest failure, so a lock ends exactly when its entry does;
  // the others expire kWindow after first.
  bool login = k[0] == 'c' || k[0] == 'd';
  return login ? now - e.last >= limits_.lock : now - e.first >= kWindow;
}

void SignInThrottle::makeRoom(Clock::time_point now) {
  // Below capacity nothing is swept; stale entries stay until the map fills or their key is looked
  // up.
  if (entries_.size() < limits_.maxTracked) return;
  std::erase_if(entries_, [&](const auto& item) { return expired(item.first, item.second, now); });
  if (entries_.size() < limits_.maxTracked || entries_.empty()) return;
  // Still full of live entries: the one idle longest goes.
  auto oldest = std::min_element(entries_.begin(), entries_.end(),
                                 [](const auto& a, const auto& b) { return a.second.last < b.second.last; });
  entries_.erase(oldest);
}

SignInThrottle::Entry& SignInThrottle::entry(const std::string& k, Clock::time_point now) {
  auto it = entries_.find(k);
  // An expired entry is dropped so the new one starts at count 0 with its window beginning now.
  if (it != entries_.end() && expired(k, it->second, now)) {
    entries_.erase(it);
    it = entries_.end();
  }
  if (it != entries_.end()) return it->second;
  makeRoom(now);
  return entries_[k] = Entry{0, now, now};
}

std::optional<std::string> SignInThrottle::loginRefusal(const std::string& k, int freeFailures, int lockFailures,
                                                        Clock::time_point now) {
  auto it = entries_.find(k);
  // A stale entry refuses nothing; it is left for entry() to replace when the attempt is counted.
  if (it == entries_.end() || expired(k, it->second, now)) return std::nullopt;
  const Entry& e = it->second;
  if (e.count >= lockFailures) {
    long long left = upTo<std::chrono::minutes>(e.last + limits_.lock - now);
    return "Demasiados intentos fallidos: el acceso queda bloqueado por " + std::to_string(limits_.lock.count()) +
           " minutos. Intente de nuevo en " + std::to_string(left) + " minutos.";
  }
  if (e.count < freeFailures) return std::nullopt;
  // Capping the doublings keeps the shift in range. With 3 free failures and firstWait 2 s, count
  // 5 gives 2 × 4 = 8 s, and the wait never goes beyond lock.
  int doublings = std::min(e.count - freeFailures, 30);
  auto wait = std::min<Clock::duration>(limits_.firstWait * (1LL << doublings), limits_.lock);
  if (now >= e.last + wait) return std::nullopt;
  return "Demasiados intentos fallidos. Espere " + std::to_string(upTo<seconds>(e.last + wait - now)) +
         " segundos e intente de nuevo.";
}

std::optional<std::string> SignInThrottle::beginLogin(std::string_view email, std::string_view address,
                                                      Clock::time_point now) {
  std::string byEmail = key('c', email), byAddress = key('d', address);
  std::lock_guard lock(mutex_);
  // Both the e-mail and the address are checked before either is counted, so a refused attempt
  // adds nothing.
  if (auto refusal = loginRefusal(byEmail, limits_.freeFailuresPerEmail, limits_.lockFailuresPerEmail, now))
    return refusal;
  if (!address.empty())
    if (auto refusal = loginRefusal(byAddress, limits_.freeFailuresPerAddress, limits_.lockFailuresPerAddress, now))
      return refusal;
  for (const std::string* k : {&byEmail, &byAddress}) {
    if (k == &byAddress && address.empty()) continue;
    Entry& e = entry(*k, now);
    ++e.count;
    e.last = now;
  }
  return std::nullopt;
}

void SignInThrottle::takeBack(const std::string& k, bool all) {
  auto it = entries_.find(k);
  if (it == entries_.end()) return;
  // With all set, the entry is dropped. Otherwise one attempt is taken back, and an entry that
  // reaches zero is erased. A key that has already expired or been evicted is left alone.
  if (all || --it->second.count <= 0) entries_.erase(it);
}

void SignInThrottle::loginSucceeded(std::string_view email, std::string_view address) {
  std::lock_guard lock(mutex_);
  takeBack(key('c', email), true);
  if (!address.empty()) takeBack(key('d', address), false);
}

void SignInThrottle::loginAbandoned(std::string_view email, std::string_view address) {
  std::lock_guard lock(mutex_);
  takeBack(key('c', email), false);
  if (!address.empty()) takeBack(key('d', address), false);
}

std::optional<std::string> SignInThrottle::hourly(char kind, std::string_view address, int allowed,
                                                  Clock::time_point now) {
  if (address.empty()) return std::nullopt;
  std::lock_guard lock(mutex_);
  Entry& e = entry(key(kind, address), now);
  // A refused request is not counted, so the wait is measured from the window's start and is not
  // pushed back.
  if (e.count >= allowed)
    return "Se alcanzó el límite de " + std::to_string(allowed) +
           " solicitudes por hora desde esta dirección. Intente de nuevo en " +
           std::to_string(upTo<std::chrono::minutes>(e.first + kWindow - now)) + " minutos.";
  ++e.count;
  e.last = now;
  return std::nullopt;
}

std::optional<std::string> SignInThrottle::resetMail(std::string_view address, Clock::time_point now) {
  return hourly('r', address, limits_.resetMailsPerHour, now);
}

std::optional<std::string> SignInThrottle::signUp(std::string_view address, Clock::time_point now) {
  return hourly('s', address, limits_.signUpsPerHour, now);
}

std::size_t SignInThrottle::tracked() const {
  std::lock_guard lock(mutex_);
  return entries_.size();
}

}  // namespace common
