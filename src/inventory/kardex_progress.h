// inventory/kardex_progress.h — runs a kardex build on a screen: one step per tick of the
// screen's timer, so the progress line says which step runs, the screen takes other events
// between steps and the user can stop the run.
//
//   KardexProgress progreso{*this, tPaso, labelProgreso};
//   tPaso.onTimer([this] { progreso.tick(); });
//   progreso.start(std::move(build), [this](Build& b, db::Connection& c) { imprimir(b, c); });
//   bCancelar.onClick([this] { progreso.cancel(); });
#pragma once
#include <functional>
#include <memory>

#include "inventory/kardex.h"
#include "ui/ui.h"

namespace inventory::kardex {

inline constexpr std::string_view kConsultando =
    "Consultando... Esto puede tardar algunos minutos dependiendo de la cantidad de transacciones. Por favor "
    "espere...";

class KardexProgress {
 public:
  using Done = std::function<void(Build&, db::Connection&)>;
  KardexProgress(ui::Form& form, ui::Timer& timer, ui::Label& progreso) : form_(form), timer_(timer), progreso_(progreso) {}

  // `done` runs after the last step, on the built tables; they are dropped afterwards.
  void start(std::unique_ptr<Build> build, Done done);
  void tick();
  // Stops between two steps and drops the work tables; nothing is printed.
  void cancel();
  bool running() const { return build_ != nullptr; }

 private:
  void announce();
  void finish(db::Connection& c);

  ui::Form& form_;
  ui::Timer& timer_;
  ui::Label& progreso_;
  std::unique_ptr<Build> build_;
  Done done_;
  std::size_t next_ = 0;
};

}  // namespace inventory::kardex
