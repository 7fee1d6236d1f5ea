// ui/timer.h — a timer of a form; its handler runs as an event of the session.
//
//   ui::Timer tCargar{*this, "tCargar", 250ms};                        // enabled at creation
//   ui::Timer timerAuxiliar{*this, "timerAuxiliar", 250ms, ui::Timer::Disabled};
//   tCargar.onTimer([this] { tCargar.setEnabled(false); cargar(); });  // one-shot use
//
// The browser counts the interval while the form is shown; showing the form, enabling the
// timer or restart() starts the count again. The test driver counts on a virtual clock.
#pragma once
#include <chrono>
#include <cstdint>

#include "ui/widget.h"

namespace ui {

class Timer : public Widget {
 public:
  enum Initial { Enabled, Disabled };
  Timer(Container& parent, std::string name, std::chrono::milliseconds interval,
        Initial initial = Enabled);

  void onTimer(Handler handler) { bind(Event::Timer, std::move(handler)); }
  std::chrono::milliseconds interval() const { return std::chrono::milliseconds(interval_); }
  void setInterval(std::chrono::milliseconds interval);
  void setEnabled(bool enabled) override;
  // Counts the interval again from now.
  void restart();
  // Session clock time at which the next tick is due.
  std::int64_t dueAt() const { return armedAt_ + interval_; }

  void rearm();
  void writeProps(nlohmann::json& out, std::uint32_t props) const override;
  bool acceptsInput() const override { return false; }
  // A tick is taken only once its interval has passed on the session's clock.
  bool checkEvent(Event event, const nlohmann::json& args) const override;
  void dispatch(Event event, Key key, const nlohmann::json& args) override;

 private:
  enum : std::uint32_t { kTiming = kOwnFirst };
  std::int64_t interval_;
  std::int64_t armedAt_ = 0;
  std::uint32_t generation_ = 0;
};

}  // namespace ui
