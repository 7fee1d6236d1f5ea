/*
 * Decides reachability by walking from a widget up through its parents and the forms hosting them,
 * requiring each to be visible and enabled and, when asked, each tab sheet to be the active one.
 * It then requires that no question is pending and that no visible, unhosted modal form outranks
 * the widget's outermost window. Indexes recorded by assumeActive override a page control's own
 * active index.
 */
#include "ui/reach.h"

#include "ui/session.h"
#include "ui/tabs.h"
#include "ui/timer.h"

namespace ui {
namespace {

// Follows host() to the outermost form, whose rank onTop compares with modal windows.
const Form& windowOf(const Form& form) {
  const Form* window = &form;
  while (window->host()) window = window->host();
  return *window;
}

// A form's container is the form hosting it; any other widget's is its parent.
const Widget* containerOf(const Widget& widget) {
  if (&widget == &widget.form()) return widget.form().host();
  return widget.parent();
}

}  // namespace

int Reach::activeIndex(const Tabs& tabs) const {
  auto it = active_.find(&tabs);
  return it == active_.end() ? tabs.activeIndex() : it->second;
}

bool Reach::path(const Widget& widget, Sheets sheets) const {
  for (const Widget* w = &widget; w; w = containerOf(*w)) {
    if (!w->visible() || !w->enabled()) return false;
    auto* sheet = dynamic_cast<const TabSheet*>(w);
    if (sheet && sheets == Sheets::Active) {
      const auto& all = sheet->tabs().sheets();
      const int index = activeIndex(sheet->tabs());
      // An index out of range, or one pointing at another sheet, cuts the path.
      if (index < 0 || index >= static_cast<int>(all.size()) || all[index] != sheet) return false;
    }
  }
  return true;
}

bool Reach::onTop(const Form& form) const {
  // Nothing is reachable behind an open message box or question.
  if (!session_.questions_.empty()) return false;
  const int rank = windowOf(form).rank();
  for (const auto& other : session_.forms_)
    if (other->modal() && other->visible() && !other->host() && other->rank() > rank) return false;
  return true;
}

bool Reach::form(const Form& form) const { return path(form, Sheets::Active) && onTop(form); }

bool Reach::control(const Widget& widget) const {
  return path(widget, Sheets::Active) && onTop(widget.form());
}

bool Reach::input(const Widget& widget) const {
  return path(widget, Sheets::Any) && onTop(widget.form());
}

// Takes no Reach state, so session, modal windows and questions do not matter.
bool Reach::timer(const Timer& timer) { return timer.enabled() && timer.shown(); }

}  // namespace ui
