/*
 * Implements the window class: a root container that registers its controls by name, keeps window
 * options in flagged property groups and runs show, close, resize and custom-event handlers.
 * show() takes a new stacking number from the session's ChangeTracker, makes the form visible and
 * re-arms its timers before the onShow handlers run; close() hides and runs onClose handlers, and
 * requestClose first asks the close query. Key events go to the form's own key handlers, with Esc
 * falling back to requestClose.
 */
#include "ui/form.h"

#include <algorithm>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "ui/change_tracker.h"
#include "ui/session.h"
#include "ui/timer.h"

namespace ui {

// A form is its own form and starts hidden until show().
Form::Form(Session& session) : Container(RootTag{}, session, "form"), session_(&session) {
  form_ = this;
  visible_ = false;
}

// The session forgets a changed window while it is still one: by the time the widget part is
// destroyed, the object is no longer a Form to ask for its session.
Form::~Form() {
  if (dirty_ != 0) ChangeTracker(*session_).forget(*this);
  dirty_ = 0;
}

void Form::add(Widget& widget) {
  // Names must be unique within a form, because find() returns the first match; a duplicate throws
  // before it is registered.
  if (find(widget.name()))
    throw std::logic_error("two controls named " + widget.name() + " in one form");
  widgets_.push_back(&widget);
}

void Form::remove(Widget& widget) { std::erase(widgets_, &widget); }

Widget* Form::find(std::string_view name) const {
  for (Widget* w : widgets_)
    if (w->name() == name) return w;
  return nullptr;
}

void Form::setCaption(std::string caption) {
  if (caption_ == caption) return;
  caption_ = std::move(caption);
  changed(kCaption);
}

void Form::setModal(bool modal) {
  if (modal_ == modal) return;
  modal_ = modal;
  changed(kWindow);
}

void Form::setBorderless(bool borderless) {
  if (borderless_ == borderless) return;
  borderless_ = borderless;
  changed(kWindow);
}

void Form::setOnTop(bool onTop) {
  if (onTop_ == onTop) return;
  onTop_ = onTop;
  changed(kWindow);
}

void Form::setMaximized(bool maximized) {
  if (maximized_ == maximized) return;
  maximized_ = maximized;
  changed(kWindow);
}

void Form::setMainWindow() {
  // The main window takes the page's current size.
  main_ = true;
  width_ = session_->pageWidth();
  height_ = session_->pageHeight();
  changed(kWindow);
}

void Form::embedIn(Form& host) {
  host_ = &host;
  changed(kWindow);
}

void Form::show() {
  // Taken even when already visible, so show() on an open form raises it above the others.
  z_ = ChangeTracker(*session_).nextZ();
  changed(kZ);
  if (visible_) return;
  setVisible(true);
  for (Widget* w : widgets_)
    if (auto* timer = dynamic_cast<Timer*>(w)) timer->rearm();
  // Handlers run from a copy, so one that adds another onShow handler cannot invalidate the loop.
  auto handlers = onShow_;
  for (auto& handler : handlers) handler();
}

void Form::close() {
  // The main window is never hidden, and a hidden form runs no close handlers a second time.
  if (!visible_ || main_) return;
  setVisible(false);
  runClose();
}

void Form::runClose() {
  auto handlers = onClose_;
  for (auto& handler : handlers) handler();
}

bool Form::requestClose() {
  if (main_ || !visible_) return false;
  // A close query that answers false keeps the form open.
  if (closeQuery_ && !closeQuery_()) return false;
  close();
  return true;
}

void Form::destroy() { ChangeTracker(*session_).destroyLater(*this); }

void Form::onEvent(std::string name, std::function<void(const Params&)> handler) {
  custom_.emplace_back(std::move(name), std::move(handler));
  changed(kEvents);
}

bool Form::handlesCustom(std::string_view name) const {
  return std::any_of(custom_.begin(), custom_.end(),
                     [&](const auto& entry) { return entry.first == name; });
}

void Form::runCustom(std::string_view name, const Params& params) {
  for (const auto& [n, handler] : custom_)
    if (n == name) {
      // The handler runs from a copy, so registering further events inside it cannot leave it
      // dangling.
      auto copy = handler;
      copy(params);
      return;
    }
}

void Form::resized(int width, int height) {
  width_ = width;
  height_ = height;
  if (onResize_) onResize_();
}

void Form::writeProps(nlohmann::json& out, std::uint32_t props) const {
  Widget::writeProps(out, props);
  if (props & kCaption) out["cap"] = caption_;
  if (props & kEvents) {
    auto names = nlohmann::json::array();
    for (const auto& entry : custom_) names.push_back(entry.first);
    out["custom"] = std::move(names);
  }
  if (props & kZ) out["z"] = z_;
  if (props & kWindow) {
    out["modal"] = modal_;
    out["bl"] = borderless_;
    out["top"] = onTop_;
    out["max"] = maximized_;
    out["main"] = main_;
    // The host is named by its class, as the browser knows forms.
    out["host"] = host_ ? host_->className() : std::string();
  }
}

void Form::dispatch(Event event, Key key, const nlohmann::json&) {
  if (event != Event::Key) return;
  if (handlesKey(key))
    runHandler(Event::Key, key);
  else if (key == Key::Esc)
    requestClose();
}

}  // namespace ui
