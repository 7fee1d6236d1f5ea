/*
 * Plays the browser for in-process tests: each user action becomes a JSON event, which
 * TestSession::send wraps with the pending control values and the next sequence number and hands
 * to SessionDispatch::handle. apply then records what the response asks of the browser: cookies,
 * message boxes, focus, downloads and pages. FormDriver keeps only a class name and GridDriver a
 * grid pointer, both with their TestSession, so a form is looked up anew on each call. Focus is
 * tracked on the test side, and every session of a Driver reads the driver's one virtual clock,
 * which advance moves forward one timer at a time.
 */
#include "ui/test/driver.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/combo.h"
#include "ui/date_box.h"
#include "ui/edit.h"
#include "ui/label.h"
#include "ui/panel.h"
#include "ui/reach.h"
#include "ui/tabs.h"
#include "ui/timer.h"

namespace ui::test {

using nlohmann::json;

namespace {

// Decided by the kind string alone; a click on a control of any other kind clears the focus
// instead of moving it.
bool takesFocus(const Widget& w) {
  static constexpr std::string_view kKinds[] = {"edit", "memo", "combo", "check", "date",
                                                "list", "button", "grid", "upload"};
  return std::find(std::begin(kKinds), std::end(kKinds), w.kind()) != std::end(kKinds);
}

}  // namespace

// ---- Driver

Driver::Driver(std::function<void(Session&)> start) {
  app_.start = std::move(start);
  // Capturing this ties every session's time to clock_, so each change advance makes is seen by
  // the server at once.
  app_.clock = [this] { return clock_; };
}

TestSession& Driver::open(std::map<std::string, std::string> cookies, int screenWidth,
                          int screenHeight, std::string pageQuery) {
  // Ids count up per driver: the first session is test-1, the next test-2.
  auto session = std::make_unique<Session>("test-" + std::to_string(++nextId_), app_);
  // A temporary dispatch is enough because it only views the session; the query is set before the
  // start event is sent.
  SessionDispatch(*session).setPageQuery(std::move(pageQuery));
  sessions_.push_back(std::make_unique<TestSession>(std::move(session), std::move(cookies)));
  TestSession& s = *sessions_.back();
  s.clock_ = &clock_;
  // The page area is reported 100 pixels shorter than the screen; with the defaults 1366x768 that
  // gives pw 1366 and ph 668.
  s.send({{"k", "start"}, {"sw", screenWidth}, {"sh", screenHeight}, {"pw", screenWidth},
          {"ph", screenHeight - 100}});
  return s;
}

// ---- TestSession

TestSession::TestSession(std::unique_ptr<Session> session, std::map<std::string, std::string> cookies)
    : session_(std::move(session)), cookies_(std::move(cookies)) {}

FormDriver TestSession::form(std::string_view className) {
  if (!session_->findForm(className)) throw std::logic_error("no form " + std::string(className));
  return FormDriver(*this, std::string(className));
}

void TestSession::perform(const Handler& action) {
  json response;
  dispatch().perform(action, response);
  apply(response);
}

void TestSession::send(json event, const UploadedFile* upload) {
  // Answers skip this step, which also keeps acknowledgeMessages, whose own requests are answers,
  // from calling back into itself.
  if (event["k"] != "answer") acknowledgeMessages();
  // Cookies go with every request, so writes applied from earlier responses are seen by this one.
  dispatch().setBrowserCookies({cookies_.begin(), cookies_.end()});
  // seq is one past the last accepted request, and seq_ advances only after handle returns; the
  // pending values leave values_ here and go with this request.
  json request = {{"seq", seq_ + 1}, {"v", std::exchange(values_, json::array())}, {"e", std::move(event)}};
  json response;
  dispatch().handle(request, response, upload);
  ++seq_;
  apply(response);
}

void TestSession::apply(const json& response) {
  // Kept whole so that GridDriver::window and GridDriver::edit can read rows or refused from it.
  last_ = response;
  if (auto it = response.find("cookies"); it != response.end())
    for (const auto& c : *it) {
      cookieWrites_.push_back(c);
      // A write with days of zero or less deletes the cookie; any other write stores its value for
      // the following requests.
      if (c["days"].get<int>() <= 0)
        cookies_.erase(c["name"].get<std::string>());
      else
        cookies_[c["name"].get<std::string>()] = c["value"].get<std::string>();
    }
  for (const auto& op : response["ops"]) applyOp(op);
}

void TestSession::applyOp(const json& op) {
  const auto& kind = op["op"].get_ref<const std::string&>();
  if (kind == "msg") {
    // Every box is queued for acknowledgement; only plain messages, not questions, are added to
    // messages().
    const bool ask = op.value("ask", false);
    boxes_.push_back({op["id"].get<std::uint64_t>(), op["text"].get<std::string>(), ask});
    if (!ask) messages_.push_back(op["text"].get<std::string>());
  } else if (kind == "focus") {
    focusForm_ = op["f"].get<std::string>();
    focusWidget_ = op["w"].get<std::string>();
  } else if (kind == "download") {
    downloads_.push_back({op["url"].get<std::string>(), op["name"].get<std::string>()});
  } else if (kind == "open") {
    opened_.push_back(op["url"].get<std::string>());
  } else if (kind == "restart") {
    restarted_ = true;
  } else if (kind == "page") {
    page_ = op["url"].get<std::string>();
  } else if (kind == "remove" && focusForm_ == op["f"].get<std::string>()) {
    focusForm_.clear();
    focusWidget_.clear();
  }
}

std::optional<std::string> TestSession::question() const {
  for (const auto& box : boxes_)
    if (box.ask) return box.text;
  return std::nullopt;
}

void TestSession::answer(bool yes) {
  // Plain messages at the front are acknowledged first, so while the session lasts, the box
  // answered is the question that question() reported.
  acknowledgeMessages();
  if (boxes_.empty()) throw std::logic_error("no question to answer");
  auto id = boxes_.front().id;
  // Removed before sending, since the answer's response can append further boxes behind the rest.
  boxes_.erase(boxes_.begin());
  send({{"k", "answer"}, {"id", id}, {"yes", yes}});
}

// The user reads each message and presses its button before doing anything else, as the
// browser's boxes demand; a question stops this until the test answers it.
void TestSession::acknowledgeMessages() {
  // Also stops once the session has ended, since no further answer can be taken then.
  while (!boxes_.empty() && !boxes_.front().ask && !session_->ended()) {
    auto id = boxes_.front().id;
    boxes_.erase(boxes_.begin());
    send({{"k", "answer"}, {"id", id}, {"yes", true}});
  }
}

void TestSession::setValue(const Widget& widget, json value) {
  acknowledgeMessages();
  // The browser lets nobody type where the user cannot reach; a test doing so is wrong.
  if (!Reach(*session_).input(widget))
    throw ProtocolError(widget.form().className() + "." + widget.name() + " is out of the user's reach");
  // A later value for the same control replaces the one still pending, so a request carries at
  // most one [form, name, value] entry per control.
  for (auto& entry : values_)
    if (entry[0] == widget.form().className() && entry[1] == widget.name()) {
      entry[2] = std::move(value);
      return;
    }
  values_.push_back({widget.form().className(), widget.name(), std::move(value)});
}

Widget* TestSession::focusedWidget() const {
  // Resolved by name each time, so a form or control that is gone reads as no focus.
  Form* form = session_->findForm(focusForm_);
  return form ? form->find(focusWidget_) : nullptr;
}

// Records the focus without sending exit or enter, the way a focus set by the server behaves.
void TestSession::setFocusedQuietly(Widget* widget) {
  focusForm_ = widget ? widget->form().className() : std::string();
  focusWidget_ = widget ? widget->name() : std::string();
}

std::string TestSession::focused() const {
  return focusForm_.empty() ? std::string() : focusForm_ + "." + focusWidget_;
}

void TestSession::moveFocus(Widget* to) {
  Widget* from = focusedWidget();
  if (from == to) return;
  // Set before the events go out, so a focus op in their responses overrides this move.
  setFocusedQuietly(to);
  // Exit goes only to a control the user can still reach and that is bound to exit; enter follows
  // it under the same rule.
  if (from && Reach(*session_).control(*from) && from->handles(Event::Exit))
    send({{"k", "exit"}, {"f", from->form().className()}, {"w", from->name()}});
  if (to && Reach(*session_).control(*to) && to->handles(Event::Enter))
    send({{"k", "enter"}, {"f", to->form().className()}, {"w", to->name()}});
}

void TestSession::runDueTimers(std::int64_t within) { advance(within); }

void TestSession::advance(std::int64_t milliseconds) {
  // The target is fixed up front, so a timer that reschedules itself inside the window runs again,
  // but never past it.
  const std::int64_t target = *clock_ + milliseconds;
  for (;;) {
    Timer* next = nullptr;
    // Finds the reachable timer bound to its event with the earliest due time; on a tie, the first
    // one in form order wins.
    for (const auto& form : dispatch().forms())
      for (Widget* w : form->widgets())
        if (auto* t = dynamic_cast<Timer*>(w); t && Reach::timer(*t) && t->handles(Event::Timer))
          if (!next || t->dueAt() < next->dueAt()) next = t;
    // For example, at clock 1000000, advance(1000) fires the timers due up to 1001000, one per
    // pass, each after the clock has moved to its due time.
    if (!next || next->dueAt() > target || session_->ended()) break;
    *clock_ = std::max(*clock_, next->dueAt());
    // The idle check runs before each timer, so a session that is idle past its deadline ends
    // before that timer fires.
    expire();
    if (session_->ended()) return;
    send({{"k", "timer"}, {"f", next->form().className()}, {"w", next->name()}});
  }
  *clock_ = target;
  expire();
}

void TestSession::expire() {
  // expireIfIdle is called only once the clock reaches the deadline; the hook there may extend the
  // session instead of ending it.
  if (*clock_ >= dispatch().idleDeadline()) dispatch().expireIfIdle();
}

std::string TestSession::fetch(std::string_view url) const {
  // Only session resource URLs resolve; the resource id is whatever follows the prefix.
  constexpr std::string_view kPrefix = "/ui/r/";
  if (!url.starts_with(kPrefix)) throw std::logic_error("not a session URL");
  const Resource* r = session_->resource(url.substr(kPrefix.size()));
  if (!r) throw std::logic_error("no such resource");
  // Bytes held in memory are returned directly; otherwise the file at path is read whole in binary
  // mode.
  if (r->bytes) return *r->bytes;
  std::ifstream in(r->path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// ---- FormDriver

Form& FormDriver::form() const {
  // Looked up by class name on each call, so a FormDriver held after its form is gone throws a
  // clear error.
  Form* f = session_->session().findForm(className_);
  if (!f) throw std::logic_error("form " + className_ + " no longer exists");
  return *f;
}

Widget& FormDriver::widget(std::string_view name) const {
  Widget* w = form().find(name);
  if (!w) throw std::logic_error("no control " + std::string(name) + " in " + className_);
  return *w;
}

// Kinds are tried in a fixed order and the first match wins; a control of any other kind throws.
std::string FormDriver::text(std::string_view name) const {
  Widget& w = widget(name);
  if (auto* e = dynamic_cast<Edit*>(&w)) return e->text();
  if (auto* l = dynamic_cast<Label*>(&w)) return l->caption();
  if (auto* b = dynamic_cast<Button*>(&w)) return b->caption();
  if (auto* c = dynamic_cast<Combo*>(&w)) return c->text();
  if (auto* d = dynamic_cast<DateBox*>(&w)) return d->text();
  if (auto* c = dynamic_cast<CheckBox*>(&w)) return c->caption();
  if (auto* g = dynamic_cast<GroupBox*>(&w)) return g->caption();
  if (auto* t = dynamic_cast<TabSheet*>(&w)) return t->caption();
  throw std::logic_error(std::string(name) + " has no text");
}

json FormDriver::event(const char* kind, std::string_view name) const {
  return {{"k", kind}, {"f", className_}, {"w", name}};
}

void FormDriver::focus(std::string_view name) { session_->moveFocus(&widget(name)); }

void FormDriver::type(std::string_view name, std::string_view text) {
  Widget& w = widget(name);
  // Focusing first sends the previous control its exit before the text is queued; without a bound
  // change, the text reaches the server with the next request.
  focus(name);
  session_->setValue(w, std::string(text));
  if (w.handles(Event::Change)) session_->send(event("change", name));
}

void FormDriver::leave(std::string_view name) {
  // Focuses this control first when needed, so the exit goes to it rather than to whichever
  // control held the focus.
  if (session_->focusedWidget() != &widget(name)) focus(name);
  session_->moveFocus(nullptr);
}

void FormDriver::click(std::string_view name) {
  Widget& w = widget(name);
  if (takesFocus(w))
    focus(name);
  else
    session_->moveFocus(nullptr);
  session_->send(event("click", name));
}

void FormDriver::doubleClick(std::string_view name) {
  // As the browser does, the first click is reported only to a control bound to it.
  if (widget(name).handles(Event::Click))
    click(name);
  else if (takesFocus(widget(name)))
    focus(name);
  session_->send(event("dblclick", name));
}

void FormDriver::press(std::string_view name, Key key) {
  Widget& w = widget(name);
  focus(name);
  // A control bound to this key gets it as a key event, and nothing else happens.
  if (w.handlesKey(key)) {
    json e = event("key", name);
    e["key"] = keyName(key);
    session_->send(std::move(e));
    return;
  }
  // Any other unbound key goes to the form as a key event with no control.
  if (key != Key::Enter) return press(key);
  // Enter moves to the next control that can take the focus, in form order.
  const auto& all = form().widgets();
  auto at = std::find(all.begin(), all.end(), &w);
  Reach reach(session_->session());
  // Only controls after this one are searched, and unreachable ones are skipped; past the last
  // control the focus is dropped rather than wrapping to the first.
  auto next = std::find_if(at + 1, all.end(), [&](Widget* c) { return takesFocus(*c) && reach.control(*c); });
  session_->moveFocus(next == all.end() ? nullptr : *next);
}

void FormDriver::press(Key key) {
  session_->send({{"k", "key"}, {"f", className_}, {"key", keyName(key)}});
}

void FormDriver::pick(std::string_view combo, std::string_view item) {
  auto& c = widget<Combo>(combo);
  const auto& items = c.items();
  auto it = std::find(items.begin(), items.end(), item);
  if (it == items.end()) throw std::logic_error("no item " + std::string(item) + " in " + std::string(combo));
  pickIndex(combo, static_cast<int>(it - items.begin()));
}

void FormDriver::pickIndex(std::string_view combo, int index) {
  auto& c = widget<Combo>(combo);
  focus(combo);
  // The value is [index, item text]; a negative index sends empty text, and at() throws for an
  // index past the items.
  session_->setValue(c, json::array({index, index < 0 ? std::string() : c.items().at(index)}));
  if (c.handles(Event::Change)) session_->send(event("change", combo));
}

void FormDriver::check(std::string_view checkBox, bool checked) {
  auto& c = widget<CheckBox>(checkBox);
  focus(checkBox);
  session_->setValue(c, checked);
  if (c.handles(Event::Change)) session_->send(event("change", checkBox));
  // When both are bound, change is sent before click, so the pending value travels with the
  // change.
  if (c.handles(Event::Click)) session_->send(event("click", checkBox));
}

void FormDriver::select(std::string_view listBox, std::vector<int> indexes) {
  Widget& w = widget(listBox);
  focus(listBox);
  session_->setValue(w, indexes);
  if (w.handles(Event::Change)) session_->send(event("change", listBox));
  if (w.handles(Event::Click)) session_->send(event("click", listBox));
}

void FormDriver::activate(std::string_view tabs, int index) {
  Widget& w = widget(tabs);
  // Clicking a sheet's tab takes the focus first, so the control left behind gets its exit.
  session_->moveFocus(nullptr);
  // Tabs::checkValue refuses an index outside the sheets when this value reaches the server.
  session_->setValue(w, index);
  // As the browser does: sent at once, bound or not, so the sheet is reachable from now on.
  session_->send(event("change", tabs));
}

void FormDriver::upload(std::string_view name, std::string fileName, std::string bytes) {
  UploadedFile file{std::move(fileName), std::move(bytes)};
  // The file lives on this stack frame, for the one request only.
  session_->send(event("upload", name), &file);
}

void FormDriver::raise(std::string_view name, const Params& params, std::string_view frame) {
  json e = {{"k", "custom"}, {"f", className_}, {"name", name}, {"params", params}};
  // Without a frame the event is form-level; with one, the frame is named as the widget.
  if (!frame.empty()) e["w"] = frame;
  session_->send(std::move(e));
}

void FormDriver::close() { session_->send({{"k", "close"}, {"f", className_}}); }

GridDriver FormDriver::grid(std::string_view name) { return GridDriver(*session_, widget<Grid>(name)); }

// ---- GridDriver

void GridDriver::rowEvent(const char* kind, std::size_t row) {
  session_->send({{"k", kind}, {"f", grid_->form().className()}, {"w", grid_->name()}, {"row", row}});
}

std::vector<std::map<std::string, std::string>> GridDriver::window(std::size_t start, std::size_t count) {
  // The rows come from this request's response rather than from the grid, so they are what the
  // protocol delivers.
  session_->send({{"k", "rows"}, {"f", grid_->form().className()}, {"w", grid_->name()},
                  {"start", start}, {"count", count}});
  std::vector<std::map<std::string, std::string>> rows;
  for (const auto& item : session_->lastResponse()["rows"]["data"]) {
    std::map<std::string, std::string> row;
    for (const auto& [field, value] : item.items())
      if (field != "_i") row[field] = value.get<std::string>();
    rows.push_back(std::move(row));
  }
  return rows;
}

void GridDriver::select(std::size_t row) {
  session_->moveFocus(grid_);
  // No event is sent; the row reaches the server as a pending value with the next request.
  session_->setValue(*grid_, static_cast<int>(row));
}

void GridDriver::click(std::size_t row) {
  session_->moveFocus(grid_);
  // A bound click carries the row in its event; otherwise the row goes as a pending value.
  if (grid_->handles(Event::Click))
    rowEvent("click", row);
  else
    session_->setValue(*grid_, static_cast<int>(row));
}

void GridDriver::doubleClick(std::size_t row) {
  // A full click comes first, because the browser reports both the click and the double click.
  click(row);
  rowEvent("dblclick", row);
}

void GridDriver::press(Key key) {
  session_->moveFocus(grid_);
  json e = {{"k", "key"}, {"f", grid_->form().className()}, {"w", grid_->name()}, {"key", keyName(key)}};
  // The selected row is attached only when there is one, that is, when row() is 0 or more.
  if (grid_->row() >= 0) e["row"] = grid_->row();
  session_->send(std::move(e));
}

void GridDriver::sort(std::string_view field, bool descending) {
  session_->send({{"k", "sort"}, {"f", grid_->form().className()}, {"w", grid_->name()},
                  {"field", field}, {"desc", descending}});
}

void GridDriver::clickHeader(std::string_view field) {
  // Unlike sort, no desc flag is sent, so the server picks the new order.
  session_->send({{"k", "sort"}, {"f", grid_->form().className()}, {"w", grid_->name()}, {"field", field}});
}

bool GridDriver::edit(std::size_t row, std::string_view field, std::string_view text) {
  session_->moveFocus(grid_);
  session_->send({{"k", "edit"}, {"f", grid_->form().className()}, {"w", grid_->name()},
                  {"row", row}, {"field", field}, {"text", text}});
  // A refusal shows up only as a refused key in the response.
  return !session_->lastResponse().contains("refused");
}

}  // namespace ui::test
