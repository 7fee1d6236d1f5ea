/*
 * Implements one session's form registry, cookie list, published files and the operations queued
 * for the browser. form<T>() either finds a live form by type or builds one and hands it to adopt,
 * which makes forms_ its owner and also lists it in created_. Every look-up except mainForm skips
 * forms listed in doomed_. Browser operations (restart, page, download, open, msg) are appended as
 * JSON to pending_->ops, and cookie writes to pending_->cookies. Published files sit in resources_
 * under a random token and are reached as "/ui/r/<token>".
 */
#include "ui/session.h"

#include "ui/cookies.h"

#include <cxxabi.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <chrono>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "ui/random.h"
#include "ui/session_pending.h"
#include "ui/text.h"

namespace ui {

// App's default clock. It counts from the steady clock's own epoch, so its values only make sense
// compared with each other.
std::int64_t steadyMillis() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// With latin1Text off every text is taken; with it on, only text that fitsLatin1 accepts.
bool App::takesText(std::string_view text) const { return !latin1Text || fitsLatin1(text); }

namespace {

constexpr std::string_view kResourcePrefix = "/ui/r/";

// Name rule for setCookie: not empty, and only letters, digits, '_', '-' and '.'. The unsigned
// char parameter keeps isalnum defined for bytes above 127.
bool isCookieName(std::string_view name) {
  if (name.empty()) return false;
  return std::all_of(name.begin(), name.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '_' || c == '-' || c == '.';
  });
}

// Class name without namespaces, as written in the screen's source.
std::string plainName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle allocates its result with malloc, so std::free releases it; on failure the raw
  // type name is used instead.
  std::unique_ptr<char, decltype(&std::free)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  // For "app::forms::TMainMenuForm" the last "::" is found and "TMainMenuForm" is kept.
  auto colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace

Session::Session(std::string id, const App& app)
    : id_(std::move(id)), app_(&app), pending_(std::make_unique<Pending>()) {
  // The idle clock starts at creation, so the first deadline is idleTimeoutMs later (600000 ms by
  // default).
  idleSince_ = now();
  deadline_ = idleSince_ + app_->idleTimeoutMs;
}

Session::~Session() {
  // These lists hold raw pointers to forms that forms_ owns, so they are emptied before the forms
  // are destroyed.
  questions_.clear();
  doomed_.clear();
  created_.clear();
  // Forms first: their controls unregister from the lists below.
  forms_.clear();
}

void Session::adopt(std::unique_ptr<Form> form, const std::type_info& type) {
  // The name is set before the check; if the check throws, the unique_ptr still owns the form, so
  // it is destroyed and nothing is registered.
  form->className_ = plainName(type);
  form->type_ = type;
  // Forms are kept by type; the browser names them by class name only, so two classes of one
  // name in different namespaces would answer for each other.
  for (const auto& other : forms_)
    if (other->className_ == form->className_ && other->type_ != form->type_)
      throw std::logic_error("two form classes named " + form->className_);
  created_.push_back(form.get());
  forms_.push_back(std::move(form));
}

// Doomed forms are skipped, so form<T>() called after a destroy in the same event builds a new
// instance.
Form* Session::findByType(const std::type_info& type) const {
  for (const auto& f : forms_)
    if (f->type_ == type && !doomed(*f)) return f.get();
  return nullptr;
}

Form* Session::findForm(std::string_view className) const {
  for (const auto& f : forms_)
    if (f->className() == className && !doomed(*f)) return f.get();
  return nullptr;
}

// Destroyed in this event: gone for every look-up, removed once the event ends.
bool Session::doomed(const Form& form) const {
  return std::find(doomed_.begin(), doomed_.end(), &form) != doomed_.end();
}

// Unlike the finders, this does not skip doomed forms.
Form* Session::mainForm() const {
  for (const auto& f : forms_)
    if (f->isMainWindow()) return f.get();
  return nullptr;
}

// A missing cookie and a cookie set to "" both return "".
std::string Session::cookie(std::string_view name) const {
  for (const auto& [n, value] : cookies_)
    if (n == name) return value;
  return {};
}

std::string Session::pageParameter(std::string_view key) const { return queryValue(pageQuery_, key); }

// A bad name throws before anything changes. Each call also queues its own write, so setting one
// cookie twice sends both writes.
void Session::setCookie(std::string name, std::string value, int days) {
  if (!isCookieName(name)) throw std::invalid_argument("bad cookie name: " + name);
  auto it = std::find_if(cookies_.begin(), cookies_.end(),
                         [&](const auto& c) { return c.first == name; });
  if (it != cookies_.end())
    it->second = value;
  else
    cookies_.emplace_back(name, value);
  pending_->cookies.push_back({{"name", name}, {"value", value}, {"days", days}});
}

void Session::restart() {
  pushOp({{"op", "restart"}});
  pending_->endAfter = true;
}

void Session::terminate() {
  pushOp({{"op", "page"}, {"url", "/ui/terminated"}});
  pending_->endAfter = true;
}

// touchedAt starts at publication, so expiry counts from there; the result is the prefix plus the
// token.
std::string Session::publish(Resource resource) {
  std::string id = randomToken();
  resource.touchedAt = now();
  resources_.emplace(id, std::move(resource));
  return std::string(kResourcePrefix) + id;
}

void Session::unpublish(std::string_view url) {
  // Addresses outside "/ui/r/" and unknown tokens are ignored; for "/ui/r/abc" the key looked up
  // is "abc".
  if (!url.starts_with(kResourcePrefix)) return;
  auto it = resources_.find(url.substr(kResourcePrefix.size()));
  if (it != resources_.end()) resources_.erase(it);
}

const Resource* Session::resource(std::string_view id) const {
  auto it = resources_.find(id);
  // The pointer stays valid until that entry is erased, for instance by unpublish or expiry.
  return it == resources_.end() ? nullptr : &it->second;
}

void Session::download(Resource resource) {
  // The name is copied first because the resource is moved into publish.
  std::string name = resource.downloadName;
  std::string url = publish(std::move(resource));
  pushOp({{"op", "download"}, {"url", url}, {"name", name}});
}

void Session::openUrl(std::string url) { pushOp({{"op", "open"}, {"url", std::move(url)}}); }

void Session::message(std::string text) {
  // A box waits for its OK like a question for its answer: nothing else is taken meanwhile.
  std::uint64_t id = ++nextQuestion_;
  questions_.push_back({id, nullptr, {}, {}});
  pushOp({{"op", "msg"}, {"id", id}, {"text", std::move(text)}, {"buttons", {app_->okText}}});
}

void Session::question(Form& owner, std::string text, Handler yes, Handler no) {
  std::uint64_t id = ++nextQuestion_;
  questions_.push_back({id, &owner, std::move(yes), std::move(no)});
  pushOp({{"op", "msg"},
          {"id", id},
          {"text", std::move(text)},
          {"ask", true},
          {"buttons", {app_->yesText, app_->noText}}});
}

void Session::pushOp(nlohmann::json op) { pending_->ops.push_back(std::move(op)); }

}  // namespace ui
