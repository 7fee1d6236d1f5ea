// The browser's side of a session: checks a request completely, then applies its values,
// runs its event and answers with the ordered list of operations for the browser.
#include <algorithm>

#include <nlohmann/json.hpp>

#include "ui/params.h"
#include "ui/placeholder_form.h"
#include "ui/reach.h"
#include "ui/session.h"
#include "ui/session_pending.h"
#include "ui/tabs.h"
#include "ui/timer.h"

namespace ui {

using nlohmann::json;

struct Session::Target {
  enum Kind { Start, Answer, Close, Resize, FormEvent, WidgetEvent } kind;
  Form* form = nullptr;
  Widget* widget = nullptr;
  Event event = Event::Click;
  Key key = Key::Enter;
};

namespace {

[[noreturn]] void refuse(const std::string& why) { throw ProtocolError(why); }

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

const UploadedFile* Session::currentUpload() const { return pending_->upload; }

void Session::checkValues(const json& values) const {
  if (!values.is_array()) refuse("values must be a list");
  for (const auto& entry : values) {
    if (!entry.is_array() || entry.size() != 3 || !entry[0].is_string() || !entry[1].is_string())
      refuse("a value must be [form, control, value]");
    Form* form = findForm(entry[0].get_ref<const std::string&>());
    Widget* widget = form ? form->find(entry[1].get_ref<const std::string&>()) : nullptr;
    if (!widget) refuse("value for an unknown control");
  }
}

Widget& Session::valueTarget(const json& entry) const {
  return *findForm(entry[0].get_ref<const std::string&>())->find(entry[1].get_ref<const std::string&>());
}

// Controls the user cannot reach, and read-only ones, keep what the server gave them. A value
// the control refuses (too long, out of range after the server changed the list) is set
// apart: the browser must not send it again and again.
Session::Values Session::sortValues(const json& values, Reach& reach) const {
  Values sorted;
  for (const auto& entry : values) {
    Widget& widget = valueTarget(entry);
    if (!widget.acceptsInput() || !reach.input(widget)) continue;
    if (!widget.checkValue(entry[2])) {
      sorted.refused.push_back(&widget);
      continue;
    }
    if (auto* tabs = dynamic_cast<const Tabs*>(&widget)) reach.assumeActive(*tabs, entry[2].get<int>());
    sorted.taken.push_back({&widget, &entry[2]});
  }
  return sorted;
}

// The event does not run on data the user did not mean (a save without the refused text);
// an answer still closes its box, which the browser has closed already, and rows only read.
void Session::refuseValues(const std::vector<Widget*>& refused) {
  message(app_->valueRefusedText);
  for (Widget* widget : refused) widget->resendValue();
}

Session::Target Session::resolve(const json& event, const UploadedFile* upload, const Reach& reach) const {
  const std::string& kind = text(event, "k");
  if (kind == "start") {
    if (started_) refuse("session already started");
    return {Target::Start};
  }
  if (!started_) refuse("session not started");
  if (kind == "answer") {
    auto it = event.find("id");
    if (it == event.end() || !isCount(*it) || !event.contains("yes") ||
        !event["yes"].is_boolean())
      refuse("an answer needs id and yes");
    // Boxes show one at a time, in order: only the oldest can be answered.
    if (questions_.empty() || questions_.front().id != it->get<std::uint64_t>())
      refuse("answer to no pending message");
    return {Target::Answer};
  }
  Form* form = findForm(text(event, "f"));
  if (!form) refuse("unknown form");
  if (!form->shown()) refuse("event for a hidden form");
  if (kind == "close") {
    if (form->isMainWindow()) refuse("the main window cannot be closed");
    if (!reach.form(*form)) refuse("the window is out of the user's reach");
    return {Target::Close, form};
  }
  if (kind == "resize") {
    if (!form->isMainWindow()) refuse("only the main window reports its size");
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
    if (!form->handlesKey(key) && !(key == Key::Esc && !form->isMainWindow()))
      refuse("no handler for this key");
    return {Target::FormEvent, form, nullptr, *type, key};
  }
  Widget* widget = form->find(text(event, "w"));
  if (!widget) refuse("unknown control");
  if (!reachable(*widget, *type, reach))
    refuse("event for " + form->className() + "." + widget->name() + ", out of the user's reach");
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
bool Session::reachable(const Widget& widget, Event event, const Reach& reach) {
  if (event == Event::Rows) return widget.shown();
  if (auto* timer = dynamic_cast<const Timer*>(&widget); timer && event == Event::Timer)
    return Reach::timer(*timer);
  return reach.control(widget);
}

void Session::startSession(const json& event) {
  screenWidth_ = event.value("sw", 0);
  screenHeight_ = event.value("sh", 0);
  pageWidth_ = event.value("pw", 0);
  pageHeight_ = event.value("ph", 0);
  started_ = true;
  if (app_->start) app_->start(*this);
  bool anyShown = std::any_of(forms_.begin(), forms_.end(), [](const auto& f) { return f->visible(); });
  if (!anyShown) form<PlaceholderForm>().show();
}

void Session::run(const Target& target, const json& event) {
  switch (target.kind) {
    case Target::Start:
      startSession(event);
      break;
    case Target::Answer: {
      auto id = event["id"].get<std::uint64_t>();
      auto it = std::find_if(questions_.begin(), questions_.end(),
                             [&](const Question& q) { return q.id == id; });
      Handler handler = event["yes"].get<bool>() ? std::move(it->yes) : std::move(it->no);
      questions_.erase(it);
      if (handler) handler();
      break;
    }
    case Target::Close:
      target.form->requestClose();
      break;
    case Target::Resize:
      pageWidth_ = event["pw"].get<int>();
      pageHeight_ = event["ph"].get<int>();
      target.form->resized(pageWidth_, pageHeight_);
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

void Session::handle(const json& request, json& response, const UploadedFile* upload) {
  if (ended_) refuse("session ended");
  if (!request.is_object()) refuse("request is not a JSON object");
  auto seqIt = request.find("seq");
  if (seqIt == request.end() || !isCount(*seqIt)) refuse("request without seq");
  const auto seq = seqIt->get<std::uint64_t>();
  if (seq == seq_ && lastResponse_) {
    // The browser lost our answer and sent the same request again.
    response = *lastResponse_;
    return;
  }
  if (seq != seq_ + 1) refuse("request out of sequence");
  auto eventIt = request.find("e");
  if (eventIt == request.end() || !eventIt->is_object()) refuse("request without event");
  static const json kNoValues = json::array();
  auto valuesIt = request.find("v");
  const json& values = valuesIt == request.end() ? kNoValues : *valuesIt;
  checkValues(values);
  Reach reach(*this);
  const Values sorted = sortValues(values, reach);
  Target target = resolve(*eventIt, upload, reach);

  seq_ = seq;
  idleSince_ = now();
  deadline_ = idleSince_ + app_->idleTimeoutMs;
  for (const auto& [widget, value] : sorted.taken) widget->takeValue(*value);
  const bool runs = sorted.refused.empty() || target.kind == Target::Answer ||
                    (target.kind == Target::WidgetEvent && target.event == Event::Rows);
  if (!sorted.refused.empty()) refuseValues(sorted.refused);
  pending_->upload = upload;
  if (runs) run(target, *eventIt);
  pending_->upload = nullptr;
  destroyPending();
  bool endAfter = pending_->endAfter;
  flush(seq, response);
  lastResponse_ = std::make_unique<json>(response);
  if (endAfter) end();
}

void Session::perform(const Handler& action, json& response) {
  if (ended_) refuse("session ended");
  action();
  destroyPending();
  bool endAfter = pending_->endAfter;
  flush(seq_, response);
  if (endAfter) end();
}

void Session::flush(std::uint64_t seq, json& response) {
  constexpr std::uint32_t kAll = 0xffffffffu;
  json ops = json::array();
  for (const auto& name : pending_->removed) ops.push_back({{"op", "remove"}, {"f", name}});
  for (Form* form : std::exchange(created_, {})) {
    json props = json::object();
    form->writeProps(props, kAll);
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
  for (Widget* w : std::exchange(dirty_, {})) {
    std::uint32_t bits = w->takeDirty();
    if (bits == 0) continue;
    json props = json::object();
    w->writeProps(props, bits);
    json op = {{"op", "set"}, {"f", w->form().className()}};
    if (w != &w->form()) op["w"] = w->name();
    op["p"] = std::move(props);
    ops.push_back(std::move(op));
  }
  for (auto& op : pending_->ops) ops.push_back(std::move(op));
  response = json::object();
  response["seq"] = seq;
  response["ops"] = std::move(ops);
  if (!pending_->cookies.empty()) response["cookies"] = std::move(pending_->cookies);
  for (auto& [key, value] : pending_->reply.items()) response[key] = std::move(value);
  *pending_ = Pending{};
}

}  // namespace ui
