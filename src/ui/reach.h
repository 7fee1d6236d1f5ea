// ui/reach.h — what the user can touch now: the one rule the protocol applies to events and
// values, and the test driver to what it lets a test do.
//
//   ui::Reach reach(session);
//   if (!reach.control(button)) ...   // hidden, disabled, on another tab, under a modal
//                                     // window or behind a message box
//
// A control is reachable when it and every container up to its window (panels, group boxes,
// tab sheets, forms and the forms hosting them) are visible and enabled, a tab sheet is the
// active one of its page control, its window is the modal window on top or opened above it,
// and no message box or question waits for an answer. Internal to ui/.
#pragma once
#include <map>

#include "ui/form.h"

namespace ui {

class Tabs;
class Timer;

class Reach {
 public:
  explicit Reach(const Session& session) : session_(session) {}

  // A tab switch the request makes among its values, judged before the event it carries.
  void assumeActive(const Tabs& tabs, int index) { active_[&tabs] = index; }

  // The window takes close requests and keys.
  bool form(const Form& form) const;
  // The control takes events.
  bool control(const Widget& widget) const;
  // The control's value may change. Any sheet the user can switch to counts: a value typed
  // there may arrive after the user has moved to another sheet.
  bool input(const Widget& widget) const;
  // The timer counts: enabled and visible with its containers, whatever window is on top.
  static bool timer(const Timer& timer);

 private:
  enum class Sheets { Active, Any };
  bool path(const Widget& widget, Sheets sheets) const;
  bool onTop(const Form& form) const;
  int activeIndex(const Tabs& tabs) const;

  const Session& session_;
  std::map<const Tabs*, int> active_;
};

}  // namespace ui
