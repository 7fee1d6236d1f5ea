// The browser's side of a session: checks a request completely, then applies its values,
// runs its event and answers with the ordered list of operations for the browser.
#include <algorithm>

#include <nlohmann/json.hpp>

#include "ui/params.h"
#include "ui/placeholder_form.h"
#include "ui/reach.h"
#include "ui/session_dispatch.h"
#include "ui/session_pending.h"
#include "ui/tabs.h"
#include "ui/timer.h"

namespace ui {

using nlohmann::json;

// Where resolve sends a request. form, widget, event and key are filled only for the kinds that
// use them, and run reads each only in the matching case.
struct SessionDispatch::Target {
  enum Kind { Start, Answer, Close, Resize, FormEvent, WidgetEvent } kind;
  Form* form = nullptr;
  Widget* widget = nullptr;
  Event event = Event::Click;
  Key key = Key::Enter;
};

namespace {

// Every check throws through here. Checks run before any state changes, so a refused request
// leaves the session as it was.
[[noreturn]] void refuse(const std::string& why) { throw ProtocolError(why); }

// Returns a reference into the request JSON, which stays valid only as long as the request does.
const std::string& text(const json& object, const char* field) {
  auto it = object.find(field);
  if (it == object.end() || !it->is_string()) refuse(std::string("missing text field ") + field);
  return it->get_ref<const std::string&>();
}

int number(const json& object, const char* field) {
  auto it = object.find(field);
  if (it == object.end() || !it->is_number_integer()) refuse(std::string("missing number ") + field);
  return it->get<int>();
}

Key keyOf(const json& event) {
  auto key = keyFromName(text(event, "key"));
  if (!key) refuse("unknown key");
  return *key;
}

}  // namespace

void SessionDispatch::checkValues(const json& values) const {
  if (!values.is_array()) refuse("values must be a list");
  for (const auto& entry : values) {
    if (!entry.is_array() || entry.size() != 3 || !entry[0].is_string() || !entry[1].is_string())
      refuse("a value must be [form, control, value]");
    // Only the shape and the control's existence are checked here; whether the control takes the
    // value is decided in sortValues.
    Form* form = session_.findForm(entry[0].get_ref<const std::string&>());
    Widget* widget = form ? form->find(entry[1].get_ref<const std::string&>()) : nullptr;
    if (!widget) refuse("value for an unknown control");
  }
}

Widget& SessionDispatch::valueTarget(const json& entry) const {
  // Dereferences without checking, so it may only be given entries that already passed
  // checkValues.
  return *session_.findForm(entry[0].get_ref<const std::string&>())->find(entry[1].get_ref<const std::string&>());
}

// Controls the user cannot reach, and read-only ones, keep what the server gave them. A value
// the control refuses (too long, out of range after the server changed the list) is set
// apart: the browser must not send it again and again.
SessionDispatch::Values SessionDispatch::sortValues(const json& values, Reach& reach) const {
  Values sorted;
  for (const auto& entry : values) {
    Widget& widget = valueTarget(entry);
    // Skipped entries are neither taken nor refused: the control keeps its server value and no
    // message is shown.
    if (!widget.acceptsInput() || !reach.input(widget)) continue;
    if (!widget.checkValue(entry[2])) {
      sorted.refused.push_back(&widget);
      continue;
    }
    // The tab index is given to reach as soon as it is accepted, so later entries and the event
    // are checked after reach has it; the order of entries matters.
    if (auto* tabs = dynamic_cast<const Tabs*>(&widget)) reach.assumeActive(*tabs, entry[2].get<int>());
    sorted.taken.push_back({&widget, &entry[2]});
  }
  return sorted;
}

// The event does not run on data the user did not mean (a save without the refused text);
// an answer still closes its box, which the browser has closed already, and rows only read.
void SessionDispatch::refuseValues(const std::vector<Widget*>& refused) {
  // One message covers all refused controls, then each refused control is asked to send its value
  // again.
  session_.message(session_.app().valueRefusedText);
  for (Widget* widget : refused) widget->resendValue();
}

SessionDispatch::Target SessionDispatch::resolve(const json& event, const UploadedFile* upload, const Reach& reach) const {
  const std::string& kind = text(event, "k");
  if (kind == "start") {
    // start is accepted only once; every other kind needs a started session.
    if (session_.started_) refuse("session already started");
    return {Target::Start};
  }
  if (!session_.started_) refuse("session not started");
  if (kind == "answer") {
    auto it = event.find("id");
    if (it == event.end() || !isCount(*it) || !event.contains("yes") ||
        !event["yes"].is_boolean())
      refuse("an answer needs id and yes");
    // Boxes show one at a time, in order: only the oldest can be answered.
    if (session_.questions_.empty() || session_.questions_.front().id != it->get<std::uint64_t>())
      refuse("answer to no pending message");
    return {Target::Answer};
  }
  Form* form = session_.findForm(text(event, "f"));
  if (!form) refuse("unknown form");
  if (!form->shown()) refuse("event for a hidden form");
  if (kind == "close") {
    // Only secondary windows can be closed from the browser, and only when the user can reach
    // them.
    if (form->isMainWindow()) refuse("the main window cannot be closed");
    if (!reach.form(*form)) refuse("the window is out of the user's reach");
    return {Target::Close, form};
  }
  if (kind == "resize") {
    if (!form->isMainWindow()) refuse("only the main window reports its size");
    // Both sizes are checked as integers here, so run can read them with get<int> without checking
    // again.
    number(event, "pw");
    number(event, "ph");
    return {Target::Resize, form};
  }
  auto type = eventFromName(kind);
  if (!type) refuse("unknown event " + kind);
  if (*type == Event::Custom && !scalarParams(event)) refuse("parameters must be plain values");
  if (!event.contains("w")) {
    // Scripts of the page (it is being closed) speak whatever window is on top.
    if (*type == Event::Custom) {
      if (!form->handlesCustom(text(event, "name"))) refuse("no handler for this event");
      return {Target::FormEvent, form, nullptr, *type};
    }
    if (*type != Event::Key) refuse("event needs a control");
    if (!reach.form(*form)) refuse("the window is out of the user's reach");
    Key key = keyOf(event);
    // Escape on a secondary window passes without a handler of its own; on the main window a bound
    // handler is required.
    if (!form->handlesKey(key) && !(key == Key::Esc && !form->isMainWindow()))
      refuse("no handler for this key");
    return {Target::FormEvent, form, nullptr, *type, key};
  }
  Widget* widget = form->find(text(event, "w"));
  if (!widget) refuse("unknown control");
  if (!reachable(*widget, *type, reach))
    refuse("event for " + form->className() + "." + widget->name() + ", out of the user's reach");
  // An uploaded file must come with exactly an Upload event, and an Upload event must bring a
  // file.
  if ((*type == Event::Upload) != (upload != nullptr)) refuse("upload out of place");
  Key key = Key::Enter;
  if (*type == Event::Key) {
    key = keyOf(event);
    if (!widget->handlesKey(key)) refuse("no handler for this key");
  }
  if (!widget->checkEvent(*type, event)) refuse("the control does not take this event");
  return {Target::WidgetEvent, form, widget, *type, key};
}

// Rows a grid shows and timer ticks are the page's own work, not the user's touch: they
// need only a visible control, whatever window is on top.
bool SessionDispatch::reachable(const Widget& widget, Event event, const Reach& reach) {
  if (event == Event::Rows) return widget.shown();
  // Only a Timer event on a timer is judged by Reach::timer; any other event on a timer falls
  // through to the control check.
  if (auto* timer = dynamic_cast<const Timer*>(&widget); timer && event == Event::Timer)
    return Reach::timer(*timer);
  return reach.control(widget);
}

void SessionDispatch::startSession(const json& event) {
  // value() gives 0 for any size the browser left out.
  session_.screenWidth_ = event.value("sw", 0);
  session_.screenHeight_ = event.value("sh", 0);
  session_.pageWidth_ = event.value("pw", 0);
  session_.pageHeight_ = event.value("ph", 0);
  session_.started_ = true;
  if (session_.app().start) session_.app().start(session_);
  const auto& forms = session_.forms_;
  // The placeholder appears only when the start callback left no visible form, so the page never
  // comes up empty.
  bool anyShown = std::any_of(forms.begin(), forms.end(), [](const auto& f) { return f->visible(); });
  if (!anyShown) session_.form<PlaceholderForm>().show();
}

void SessionDispatch::run(const Target& target, const json& event) {
  switch (target.kind) {
    case Target::Start:
      startSession(event);
      break;
    case Target::Answer: {
      // resolve already matched this id against the oldest question, so find_if finds it.
      auto id = event["id"].get<std::uint64_t>();
      auto it = std::find_if(session_.questions_.begin(), session_.questions_.end(),
                             [&](const Session::Question& q) { return q.id == id; });
      // The handler is moved out before erase destroys the question; it runs afterwards, so a new
      // question it asks is queued without the answered one.
      Handler handler = event["yes"].get<bool>() ? std::move(it->yes) : std::move(it->no);
      session_.questions_.erase(it);
      if (handler) handler();
      break;
    }
    case Target::Close:
      // The form is asked to close rather than removed here, so the form decides.
      target.form->requestClose();
      break;
    case Target::Resize:
      session_.pageWidth_ = event["pw"].get<int>();
      session_.pageHeight_ = event["ph"].get<int>();
      target.form->resized(session_.pageWidth_, session_.pageHeight_);
      break;
    case Target::FormEvent:
      if (target.event == Event::Custom) {
        target.form->runCustom(event["name"].get<std::string>(), paramsOf(event));
      } else {
        target.form->dispatch(target.event, target.key, event);
      }
      break;
    case Target::WidgetEvent:
      target.widget->dispatch(target.event, target.key, event);
      break;
  }
}

void SessionDispatch::handle(const json& request, json& response, const UploadedFile* upload) {
  if (session_.ended_) refuse("session ended");
  if (!request.is_object()) refuse("request is not a JSON object");
  auto seqIt = request.find("seq");
  if (seqIt == request.end() || !isCount(*seqIt)) refuse("request without seq");
  const auto seq = seqIt->get<std::uint64_t>();
  // With seq_ at 7, a repeated 7 gets the stored answer again, 8 is processed, and 9 or anything
  // else is refused.
  if (seq == session_.seq_ && session_.lastResponse_) {
    // The browser lost our answer and sent the same request again.
    response = *session_.lastResponse_;
    return;
  }
  if (seq != session_.seq_ + 1) refuse("request out of sequence");
  auto eventIt = request.find("e");
  if (eventIt == request.end() || !eventIt->is_object()) refuse("request without event");
  static const json kNoValues = json::array();
  auto valuesIt = request.find("v");
  const json& values = valuesIt == request.end() ? kNoValues : *valuesIt;
  // Values and the event are fully checked before anything is applied.
  checkValues(values);
  Reach reach(session_);
  const Values sorted = sortValues(values, reach);
  Target target = resolve(*eventIt, upload, reach);

  // Sequence and idle deadline move only once the request is accepted, so a refused request does
  // not keep the session alive.
  session_.seq_ = seq;
  session_.idleSince_ = session_.now();
  session_.deadline_ = session_.idleSince_ + session_.app().idleTimeoutMs;
  // Values are applied before the event runs, so handlers read what the user typed.
  for (const auto& [widget, value] : sorted.taken) widget->takeValue(*value);
  // A refused value stops a Click or a Key from running, but an answer still runs, and a grid's
  // Rows request still fetches.
  const bool runs = sorted.refused.empty() || target.kind == Target::Answer ||
                    (target.kind == Target::WidgetEvent && target.event == Event::Rows);
  if (!sorted.refused.empty()) refuseValues(sorted.refused);
  // The upload is visible to handlers only while the event runs.
  session_.pending_->upload = upload;
  if (runs) run(target, *eventIt);
  session_.pending_->upload = nullptr;
  // Forms closed by the handler are destroyed before flush, so their removal goes out in this
  // response.
  destroyPending();
  // Read before flush because flush resets the pending state.
  bool endAfter = session_.pending_->endAfter;
  flush(seq, response);
  // This copy is what a repeated sequence number gets back.
  session_.lastResponse_ = std::make_unique<json>(response);
  if (endAfter) end();
}

// Runs server-side work outside any request; it reuses the current sequence number and stores no
// response for replay.
void SessionDispatch::perform(const Handler& action, json& response) {
  if (session_.ended_) refuse("session ended");
  action();
  destroyPending();
  bool endAfter = session_.pending_->endAfter;
  flush(session_.seq_, response);
  if (endAfter) end();
}

void SessionDispatch::destroyPending() {
  Session& s = session_;
  // doomed_ is emptied before the loop.
  for (Form* form : std::exchange(s.doomed_, {})) {
    // Questions owned by the dying form are dropped, so no answer can reach it.
    std::erase_if(s.questions_, [&](const Session::Question& q) { return q.owner == form; });
    auto created = std::find(s.created_.begin(), s.created_.end(), form);
    // A form created and destroyed in the same round was never sent, so it gets neither a form op
    // nor a remove op.
    if (created != s.created_.end())
      s.created_.erase(created);
    else
      s.pending_->removed.push_back(form->className());
    std::erase_if(s.forms_, [&](const auto& f) { return f.get() == form; });
  }
}

void SessionDispatch::flush(std::uint64_t seq, json& response) {
  constexpr std::uint32_t kAll = 0xffffffffu;
  json ops = json::array();
  // Ops go out as removals first, then new forms, then changed properties, then ops queued by
  // handlers.
  for (const auto& name : session_.pending_->removed) ops.push_back({{"op", "remove"}, {"f", name}});
  for (Form* form : std::exchange(session_.created_, {})) {
    json props = json::object();
    form->writeProps(props, kAll);
    // Taking the dirty bits here clears them, so these forms and widgets are skipped by the bits
    // == 0 check below.
    form->takeDirty();
    json widgets = json::array();
    for (Widget* w : form->widgets()) {
      json p = json::object();
      w->writeProps(p, kAll);
      w->takeDirty();
      Widget* parent = w->parent();
      widgets.push_back({{"w", w->name()},
                         {"k", w->kind()},
                         {"in", parent == form ? std::string() : parent->name()},
                         {"p", std::move(p)}});
    }
    ops.push_back({{"op", "form"}, {"f", form->className()}, {"p", std::move(props)},
                   {"ws", std::move(widgets)}});
  }
  for (Widget* w : std::exchange(session_.dirty_, {})) {
    std::uint32_t bits = w->takeDirty();
    if (bits == 0) continue;
    json props = json::object();
    w->writeProps(props, bits);
    json op = {{"op", "set"}, {"f", w->form().className()}};
    // When the changed object is the form itself, the op carries no "w".
    if (w != &w->form()) op["w"] = w->name();
    op["p"] = std::move(props);
    ops.push_back(std::move(op));
  }
  for (auto& op : session_.pending_->ops) ops.push_back(std::move(op));
  response = json::object();
  response["seq"] = seq;
  response["ops"] = std::move(ops);
  if (!session_.pending_->cookies.empty()) response["cookies"] = std::move(session_.pending_->cookies);
  // Reply entries are copied to the top level of the response, beside seq and ops.
  for (auto& [key, value] : session_.pending_->reply.items()) response[key] = std::move(value);
  *session_.pending_ = Session::Pending{};
}

}  // namespace ui
