// ui/test/driver.h — runs sessions in process, the way a person uses the browser, for
// tests of screens. No HTTP, no browser, no sleeping: timers run on a virtual clock.
//
//   ui::test::Driver driver([](ui::Session& s) { s.form<TMainMenuForm>().show(); });
//   auto& s = driver.open({{"vFormato", "Carta"}});       // cookies the browser sends
//   auto f = s.open<TListadoForm>();
//   s.runDueTimers();                                       // the list loads from its timer
//   f.type("eBuscar", "ana");  f.leave("eBuscar");
//   f.grid("gListado").select(0);
//   f.click("bEliminar");
//   EXPECT_EQ(s.question(), "CONFIRMACIÓN: ...");  s.answer(true);
//
// Focus moves as in the browser: typing into or clicking a control first raises the exit
// event of the control that had the focus; a focus set by the server raises none.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "ui/grid.h"
#include "ui/session.h"
#include "ui/session_dispatch.h"

namespace ui::test {

class TestSession;

class GridDriver {
 public:
  GridDriver(TestSession& session, Grid& grid) : session_(&session), grid_(&grid) {}
  std::size_t rowCount() const { return grid_->rowCount(); }
  int row() const { return grid_->row(); }
  // A cell as the grid shows it.
  std::string text(std::size_t row, std::string_view field) const { return grid_->textAt(row, field); }
  // The rows the browser would fetch for [start, start + count), field -> text.
  std::vector<std::map<std::string, std::string>> window(std::size_t start, std::size_t count);
  void select(std::size_t row);
  void click(std::size_t row);
  void doubleClick(std::size_t row);
  void press(Key key);
  void sort(std::string_view field, bool descending = false);
  // A click on a column's header, as the browser sends it: the server turns the order over.
  void clickHeader(std::string_view field);
  // Edits a cell; false when the server refused the edit (the row stays in edit).
  bool edit(std::size_t row, std::string_view field, std::string_view text);
  Grid& widget() const { return *grid_; }

 private:
  void rowEvent(const char* kind, std::size_t row);
  TestSession* session_;
  Grid* grid_;
};

class FormDriver {
 public:
  FormDriver(TestSession& session, std::string className)
      : session_(&session), className_(std::move(className)) {}
  const std::string& className() const { return className_; }
  Form& form() const;
  bool visible() const { return form().visible(); }
  std::string caption() const { return form().caption(); }

  // The browser's view of a control's text: edit text, label or button caption, combo text.
  std::string text(std::string_view name) const;
  bool enabled(std::string_view name) const { return widget(name).enabled(); }
  bool visible(std::string_view name) const { return widget(name).shown(); }
  Widget& widget(std::string_view name) const;
  template <class W>
  W& widget(std::string_view name) const {
    auto* w = dynamic_cast<W*>(&widget(name));
    if (!w) throw std::logic_error(std::string(name) + " is not of the requested kind");
    return *w;
  }

  // Focuses the control and replaces its text, as typing does (change events included).
  void type(std::string_view name, std::string_view text);
  void focus(std::string_view name);
  // The focus leaves the control (its exit event, carrying the value).
  void leave(std::string_view name);
  void click(std::string_view name);
  void doubleClick(std::string_view name);
  // A key on a control: its own key handler, else Enter moves to the next control.
  void press(std::string_view name, Key key);
  // A key with no control of the form focused (key preview; Esc asks to close).
  void press(Key key);
  void pick(std::string_view combo, std::string_view item);
  void pickIndex(std::string_view combo, int index);
  void check(std::string_view checkBox, bool checked);
  void select(std::string_view listBox, std::vector<int> indexes);
  void activate(std::string_view tabs, int index);
  void upload(std::string_view name, std::string fileName, std::string bytes);
  // A named event from a script (form-level, or of an HTML frame when name is given).
  void raise(std::string_view event, const Params& params = {}, std::string_view frame = {});
  // The window's close button.
  void close();
  GridDriver grid(std::string_view name);

 private:
  nlohmann::json event(const char* kind, std::string_view name) const;
  TestSession* session_;
  std::string className_;
};

struct Download {
  std::string url;
  std::string name;
};

class TestSession {
 public:
  TestSession(std::unique_ptr<Session> session, std::map<std::string, std::string> cookies);
  Session& session() { return *session_; }
  // The browser's side of the session, for protocol-level tests.
  SessionDispatch dispatch() { return SessionDispatch(*session_); }

  template <class T>
  FormDriver open() {
    perform([this] { session_->form<T>().show(); });
    return form(session_->form<T>().className());
  }
  // A form of the session by class name; throws when there is none.
  FormDriver form(std::string_view className);
  // Runs server code as an event (what a menu click would do).
  void perform(const Handler& action);

  // Plain messages shown, oldest first, since the last clearMessages().
  const std::vector<std::string>& messages() const { return messages_; }
  void clearMessages() { messages_.clear(); }
  // The oldest unanswered Yes/No question.
  std::optional<std::string> question() const;
  void answer(bool yes);

  // Fires the timers that fall due within the next `within` milliseconds, in time order.
  void runDueTimers(std::int64_t within = 1000);
  void advance(std::int64_t milliseconds);

  // The browser's cookies (name -> value) and the writes received, in order.
  const std::map<std::string, std::string>& cookies() const { return cookies_; }
  const std::vector<nlohmann::json>& cookieWrites() const { return cookieWrites_; }
  const std::vector<Download>& downloads() const { return downloads_; }
  const std::vector<std::string>& openedUrls() const { return opened_; }
  // Bytes of a published URL (/ui/r/...) as the browser would fetch them.
  std::string fetch(std::string_view url) const;
  // "TForm.control" of the focused control, empty when none.
  std::string focused() const;
  bool restarted() const { return restarted_; }
  // The server page shown after the session ended ("/ui/terminated"), if any.
  const std::string& page() const { return page_; }
  bool ended() const { return session_->ended(); }
  // The last response, for protocol-level assertions.
  const nlohmann::json& lastResponse() const { return last_; }

  // Sends one browser request: pending values plus this event.
  void send(nlohmann::json event, const UploadedFile* upload = nullptr);
  void setValue(const Widget& widget, nlohmann::json value);
  void moveFocus(Widget* to);
  Widget* focusedWidget() const;
  void setFocusedQuietly(Widget* widget);

 private:
  struct Box {
    std::uint64_t id;
    std::string text;
    bool ask;
  };
  void acknowledgeMessages();
  friend class Driver;
  void apply(const nlohmann::json& response);
  void applyOp(const nlohmann::json& op);
  void expire();

  std::unique_ptr<Session> session_;
  std::map<std::string, std::string> cookies_;
  std::vector<nlohmann::json> cookieWrites_;
  nlohmann::json values_ = nlohmann::json::array();
  nlohmann::json last_;
  std::vector<std::string> messages_;
  // Message boxes and questions the browser would show, oldest first.
  std::vector<Box> boxes_;
  std::vector<Download> downloads_;
  std::vector<std::string> opened_;
  std::string focusForm_, focusWidget_;
  std::string page_;
  std::uint64_t seq_ = 0;
  bool restarted_ = false;
  std::int64_t* clock_ = nullptr;
};

class Driver {
 public:
  explicit Driver(std::function<void(Session&)> start = {});
  // Settings shared by the sessions (time-outs, texts); change before open().
  App& app() { return app_; }
  // A new browser session with these cookies, after its first event.
  TestSession& open(std::map<std::string, std::string> cookies = {}, int screenWidth = 1366,
                    int screenHeight = 768, std::string pageQuery = {});
  std::int64_t now() const { return clock_; }

 private:
  App app_;
  std::int64_t clock_ = 1'000'000;
  std::vector<std::unique_ptr<TestSession>> sessions_;
  int nextId_ = 0;
};

}  // namespace ui::test
