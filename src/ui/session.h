// ui/session.h — one browser session: its forms (one per class), cookies, messages and
// questions, published files, the logged-in flag and the idle time-out hook.
//
//   auto& lista = session.form<TListadoForm>();   // created on first use, then reused
//   lista.show();
//   session.setCookie("vFormato", "Carta", 365);
//
// Everything here runs on the session's event thread, one event at a time; nothing is
// shared between sessions but the App they were made from. This is what a screen uses; the
// browser's requests reach the session through ui::SessionDispatch (ui/session_dispatch.h).
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "ui/form.h"

namespace ui {

class Reach;
class Session;

// Milliseconds of a monotonic clock.
std::int64_t steadyMillis();

// What every session of one server or test driver shares.
struct App {
  // Called once per session, on its first event: opens the main window and installs hooks.
  std::function<void(Session&)> start;
  // Milliseconds now; the test driver replaces it with a virtual clock.
  std::function<std::int64_t()> clock = steadyMillis;
  std::int64_t idleTimeoutMs = 600000;
  // No time-out hook may keep an idle session longer than this.
  std::int64_t idleCapMs = 3600000;
  // Shown by the placeholder page when start() opens no window.
  std::string title = "Velquor NET";
  // Captions of the message boxes' buttons.
  std::string okText = "Aceptar";
  std::string yesText = "Sí";
  std::string noText = "No";
  // Nesting allowed in a request's JSON; deeper requests are refused unread.
  int maxJsonDepth = 32;
  // Characters an edit or memo takes unless the screen sets its own limit.
  std::size_t maxTextLength = 65535;
  // Typed text (not passwords) must fit Latin-1, the character set of the stored data; other
  // text is refused like any value that is not valid.
  bool latin1Text = false;
  // Whether typed text may be taken under that rule.
  bool takesText(std::string_view text) const;
  // Shown when a value the user entered is refused (too long, or out of a list that changed).
  std::string valueRefusedText =
      "ERROR: Un dato ingresado no es válido o es demasiado largo y no se tomó. Revíselo y repita "
      "la operación.";
  // Message for an upload over its control's limit.
  std::string uploadTooLargeText = "ERROR: El archivo supera el tamaño máximo permitido.";
  // Shown by the browser when the server refused a request for its size before reading it.
  std::string requestTooLargeText =
      "ERROR: Los datos enviados superan el tamaño máximo permitido y no se tomaron. Revíselos y "
      "repita la operación.";
};

// A file or picture the browser may fetch through the session (never by path).
struct Resource {
  std::string contentType;
  std::string path;                          // read from disk when set
  std::shared_ptr<const std::string> bytes;  // otherwise served from memory
  std::string downloadName;                  // non-empty: offered as a download
  // Withdrawn by its owner (the picture of an Image widget), so it never expires.
  bool owned = false;
  std::int64_t touchedAt = 0;  // set by publish() and by every fetch
  // Kept while the resource is published and let go when it is withdrawn (sent, expired, or
  // the session ended): the remover of a file that exists only to be sent, for instance.
  std::shared_ptr<const void> lease;
};

struct UploadedFile {
  std::string name;
  std::string bytes;
};

class Session {
 public:
  Session(std::string id, const App& app);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  const std::string& id() const { return id_; }
  const App& app() const { return *app_; }
  std::int64_t now() const { return app_->clock(); }

  template <class T>
  T& form();
  template <class T>
  T* find() const;
  Form* findForm(std::string_view className) const;
  Form* mainForm() const;

  // The browser's screen (not page) size, known from the first event on.
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  // The browser page's size (the main window's client area).
  int pageWidth() const { return pageWidth_; }
  int pageHeight() const { return pageHeight_; }

  // Cookies of the browser as of its last request, with this session's own writes.
  std::string cookie(std::string_view name) const;
  // A parameter of the address the page was opened with ("/?restablecer=..."), "" when absent.
  std::string pageParameter(std::string_view key) const;
  // The browser's network address as the server saw it ("" in tests unless set), for
  // throttles and per-address limits.
  const std::string& clientAddress() const { return clientAddress_; }
  // Path "/", HttpOnly, SameSite=Strict; days 0 removes it.
  void setCookie(std::string name, std::string value, int days);

  bool loggedIn() const { return loggedIn_; }
  void setLoggedIn(bool loggedIn) { loggedIn_ = loggedIn; }
  // Runs when the session has been idle for the time-out; returns milliseconds to extend it
  // by, 0 to let it end.
  void onTimeout(std::function<int(Session&)> hook) { timeoutHook_ = std::move(hook); }
  // Runs once when the session ends, whatever ends it.
  void onEnd(Handler handler) { onEnd_.push_back(std::move(handler)); }
  // Ends this session; the browser reloads into a new one at the start.
  void restart();
  // Ends this session; the browser shows the session-terminated page.
  void terminate();
  bool ended() const { return ended_; }

  // Publishes a file or bytes under an unguessable URL that only this session can fetch.
  std::string publish(Resource resource);
  void unpublish(std::string_view url);
  const Resource* resource(std::string_view id) const;
  // Offers a file to the browser as a download.
  void download(Resource resource);
  // Opens an address in a new browser tab.
  void openUrl(std::string url);

  // Used by ui::info, ui::error, ui::confirm and friends (ui/message.h).
  void message(std::string text);
  void question(Form& owner, std::string text, Handler yes, Handler no);

 private:
  // The browser's side (ui/session_dispatch.h), the change tracking of widgets and forms
  // (ui/change_tracker.h) and the interactivity rule (ui/reach.h) work on the state below.
  friend class SessionDispatch;
  friend class ChangeTracker;
  friend class Reach;
  struct Pending;
  struct Question {
    std::uint64_t id;
    Form* owner;
    Handler yes;
    Handler no;
  };
  void adopt(std::unique_ptr<Form> form, const std::type_info& type);
  Form* findByType(const std::type_info& type) const;
  bool doomed(const Form& form) const;
  void pushOp(nlohmann::json op);

  std::string id_;
  const App* app_;
  std::vector<std::unique_ptr<Form>> forms_;
  std::vector<Widget*> dirty_;
  std::vector<Form*> created_;
  std::vector<Form*> doomed_;
  std::vector<Question> questions_;
  std::vector<std::pair<std::string, std::string>> cookies_;
  std::string pageQuery_;
  std::string clientAddress_;
  std::map<std::string, Resource, std::less<>> resources_;
  std::vector<Handler> onEnd_;
  std::function<int(Session&)> timeoutHook_;
  std::unique_ptr<Pending> pending_;
  std::unique_ptr<nlohmann::json> lastResponse_;
  std::int64_t deadline_ = 0;
  std::uint64_t seq_ = 0;
  std::uint64_t nextQuestion_ = 0;
  std::int64_t idleSince_ = 0;
  int screenWidth_ = 0;
  int screenHeight_ = 0;
  int pageWidth_ = 0;
  int pageHeight_ = 0;
  int z_ = 0;
  bool loggedIn_ = false;
  bool started_ = false;
  bool ended_ = false;
};

template <class T>
T& Session::form() {
  if (auto* existing = find<T>()) return *existing;
  auto created = std::make_unique<T>(*this);
  T& result = *created;
  adopt(std::move(created), typeid(T));
  return result;
}

template <class T>
T* Session::find() const {
  return static_cast<T*>(findByType(typeid(T)));
}

}  // namespace ui
