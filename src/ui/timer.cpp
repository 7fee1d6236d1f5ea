/*
 * Keeps the interval and the session-clock time of the last arm, and sends the interval with an
 * arm count under one change bit. Each arm bumps the count, so the browser restarts its count even
 * when the interval is unchanged. A tick is taken only once the interval has passed, and taking it
 * moves the arm time to now.
 */
#include "ui/timer.h"

#include <nlohmann/json.hpp>

#include "ui/session.h"

namespace ui {

Timer::Timer(Container& parent, std::string name, std::chrono::milliseconds interval,
             Initial initial)
    : Widget(parent, std::move(name), "timer"), interval_(interval.count()) {
  // Calls the base setter, not the override, so creation arms only once, in the rearm below.
  Widget::setEnabled(initial == Enabled);
  rearm();
}

void Timer::setInterval(std::chrono::milliseconds interval) {
  if (interval_ == interval.count()) return;
  interval_ = interval.count();
  rearm();
}

void Timer::setEnabled(bool enabled) {
  if (enabled == this->enabled()) return;
  Widget::setEnabled(enabled);
  // Disabling leaves the arm time as it is; enabling counts from now.
  if (enabled) rearm();
}

void Timer::restart() { rearm(); }

void Timer::rearm() {
  armedAt_ = session().now();
  ++generation_;
  changed(kTiming);
}

void Timer::writeProps(nlohmann::json& out, std::uint32_t props) const {
  Widget::writeProps(out, props);
  if (props & kTiming) {
    out["int"] = interval_;
    out["arm"] = generation_;
  }
}

bool Timer::checkEvent(Event event, const nlohmann::json& args) const {
  if (event != Event::Timer) return Widget::checkEvent(event, args);
  // Example: armed at 1000 with a 250 interval, a tick reported at 1200 is refused and one at 1260
  // is taken.
  return handles(Event::Timer) && session().now() >= dueAt();
}

void Timer::dispatch(Event event, Key key, const nlohmann::json& args) {
  // Interval semantics: the next tick counts from this one, whatever the handler does.
  armedAt_ = session().now();
  Widget::dispatch(event, key, args);
}

}  // namespace ui
