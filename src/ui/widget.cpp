/*
 * Implements the state every control shares and the way its changes reach the browser. Setters
 * compare with the current value and call changed() only on a change. On the widget's first dirty
 * bit, changed() registers it with the session's change tracker, then ORs in the bits. takeDirty()
 * hands the bits to the protocol side and clears them, and writeProps() writes just the properties
 * those bits name. Handlers are a list of bindings, one per event and one per bound key, and
 * adding a binding resends the event list.
 */
#include "ui/widget.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "ui/change_tracker.h"
#include "ui/form.h"
#include "ui/reach.h"
#include "ui/session.h"

namespace ui {

struct Widget::Style {
  std::string fontColor;
  std::string color;
  std::string hoverColor;
  int fontSize = 0;
  bool bold = false;
};

Widget::Widget(Container& parent, std::string name, const char* kind)
    : name_(std::move(name)), kind_(kind), form_(parent.form_), parent_(&parent) {
  // Checked before registering, so a nameless control never enters its form.
  if (name_.empty()) throw std::logic_error("a control needs a name");
  form_->add(*this);
}

// The root of a form gets no parent and no form pointer here, unlike every named control.
Widget::Widget(RootTag, Session&, const char* kind) : kind_(kind), form_(nullptr) {}

Widget::~Widget() {
  // Only a widget with pending bits is known to the tracker, so only such a widget is forgotten.
  if (dirty_ != 0) ChangeTracker(session()).forget(*this);
  if (form_ != this) form_->remove(*this);
}

Session& Widget::session() const { return form_->session(); }

void Widget::changed(std::uint32_t props) {
  // Registering on the first bit only keeps each widget once in the tracker until takeDirty()
  // clears its bits.
  if (dirty_ == 0) ChangeTracker(session()).markDirty(*this);
  dirty_ |= props;
}

std::uint32_t Widget::takeDirty() {
  auto dirty = dirty_;
  dirty_ = 0;
  return dirty;
}

void Widget::setVisible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  changed(kVisible);
}

bool Widget::shown() const {
  // Walks up through the parents. At the form, a hosted form counts as shown only if its host is,
  // so a hidden host hides every control of the forms it holds.
  for (const Widget* w = this; w; w = w->parent_) {
    if (!w->visible_) return false;
    if (w == form_) {
      const Form* host = form_->host();
      return !host || host->shown();
    }
  }
  // Reached only when the parent chain ends without meeting the form.
  return true;
}

void Widget::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  changed(kEnabled);
}

void Widget::setHint(std::string hint) {
  if (hint_ == hint) return;
  hint_ = std::move(hint);
  changed(kHint);
}

void Widget::setBounds(int left, int top, int width, int height) {
  if (left_ == left && top_ == top && width_ == width && height_ == height) return;
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  changed(kBounds);
}

void Widget::setPosition(int left, int top) { setBounds(left, top, width_, height_); }
void Widget::setSize(int width, int height) { setBounds(left_, top_, width, height); }

const Widget::Style& Widget::style() const {
  // Widgets that never set a style share this default and allocate nothing.
  static const Style kDefault;
  return style_ ? *style_ : kDefault;
}

Widget::Style& Widget::editStyle() {
  // Marks kStyle on every call, so the setters call this only after comparing with style().
  if (!style_) style_ = std::make_unique<Style>();
  changed(kStyle);
  return *style_;
}

void Widget::setFontColor(std::string color) {
  if (style().fontColor != color) editStyle().fontColor = std::move(color);
}
void Widget::setColor(std::string color) {
  if (style().color != color) editStyle().color = std::move(color);
}
void Widget::setHoverColor(std::string color) {
  if (style().hoverColor != color) editStyle().hoverColor = std::move(color);
}
void Widget::setBold(bool bold) {
  if (style().bold != bold) editStyle().bold = bold;
}
void Widget::setFontSize(int points) {
  if (style().fontSize != points) editStyle().fontSize = points;
}
const std::string& Widget::fontColor() const { return style().fontColor; }
const std::string& Widget::color() const { return style().color; }

void Widget::setBusyText(std::string text) {
  if (busyText_ == text) return;
  busyText_ = std::move(text);
  changed(kBusy);
}

void Widget::focus() { ChangeTracker(session()).requestFocus(*this); }

void Widget::bind(Event event, Handler handler) {
  for (auto& b : handlers_)
    if (b.event == event && event != Event::Key) {
      b.handler = std::move(handler);
      return;
    }
  // Key::Enter fills the key slot, which is read only for Event::Key.
  handlers_.push_back({event, Key::Enter, std::move(handler)});
  changed(kEvents);
}

void Widget::onKey(Key key, Handler handler) {
  for (auto& b : handlers_)
    if (b.event == Event::Key && b.key == key) {
      b.handler = std::move(handler);
      return;
    }
  handlers_.push_back({Event::Key, key, std::move(handler)});
  changed(kEvents);
}

bool Widget::handles(Event event) const {
  for (const auto& b : handlers_)
    if (b.event == event) return true;
  return false;
}

bool Widget::handlesKey(Key key) const {
  for (const auto& b : handlers_)
    if (b.event == Event::Key && b.key == key) return true;
  return false;
}

// Runs the first binding for the event, and for Event::Key only the one bound to that key; with
// none bound, nothing runs.
void Widget::runHandler(Event event, Key key) {
  for (const auto& b : handlers_)
    if (b.event == event && (event != Event::Key || b.key == key)) {
      // A copy: the handler may rebind itself.
      Handler handler = b.handler;
      handler();
      return;
    }
}

void Widget::writeProps(nlohmann::json& out, std::uint32_t props) const {
  if (props & kVisible) out["vis"] = visible_;
  if (props & kEnabled) out["en"] = enabled_;
  if (props & kHint) out["hint"] = hint_;
  if (props & kBounds) out["box"] = {left_, top_, width_, height_};
  if (props & kStyle) {
    const Style& s = style();
    out["fc"] = s.fontColor;
    out["bg"] = s.color;
    out["hc"] = s.hoverColor;
    out["b"] = s.bold;
    out["fs"] = s.fontSize;
  }
  if (props & kBusy) out["busy"] = busyText_;
  if (props & kEvents) {
    auto events = nlohmann::json::array();
    auto keys = nlohmann::json::array();
    // Key bindings go out by key name and every other binding by event name, each list in binding
    // order.
    for (const auto& b : handlers_) {
      if (b.event == Event::Key)
        keys.push_back(keyName(b.key));
      else
        events.push_back(eventName(b.event));
    }
    out["ev"] = std::move(events);
    out["keys"] = std::move(keys);
  }
}

bool Widget::checkValue(const nlohmann::json&) const { return false; }
void Widget::takeValue(const nlohmann::json&) {}
// Both parts must agree: the control accepts input, and the session's reach rules let the user get
// to it.
bool Widget::takesInput() const { return acceptsInput() && Reach(session()).input(*this); }

bool Widget::checkEvent(Event event, const nlohmann::json&) const {
  // A key event passes here whatever its key; a key with no binding finds none in runHandler and
  // runs nothing.
  return event == Event::Key ? true : handles(event);
}

void Widget::dispatch(Event event, Key key, const nlohmann::json&) { runHandler(event, key); }

}  // namespace ui
