#include "inventory/kardex_progress.h"

#include "common/session_context.h"
#include "db/error.h"

#include <algorithm>

namespace inventory::kardex {

void KardexProgress::start(std::unique_ptr<Build> build, Done done) {
  build_ = std::move(build);
  done_ = std::move(done);
  next_ = 0;
  announce();
  timer_.setEnabled(true);
}

// The browser shows the caption while the next tick runs: it names the step that tick takes.
void KardexProgress::announce() {
  const auto& steps = build_->steps();
  std::string paso = next_ < steps.size() ? steps[next_].nombre : "preparando el informe";
  progreso_.setCaption(std::string(kConsultando) + " Paso " + std::to_string(std::min(next_ + 1, steps.size() + 1)) +
                       " de " + std::to_string(steps.size() + 1) + ": " + paso + ".");
}

void KardexProgress::tick() {
  if (!build_) return timer_.setEnabled(false);
  db::Lease c = common::context(form_.session()).company();
  const auto& steps = build_->steps();
  try {
    if (next_ < steps.size()) {
      steps[next_++].run(*c);
      return announce();
    }
    finish(*c);
  } catch (const db::Error&) {
    // The dispatcher shows the failure; the half-built tables must not outlive it.
    cancel();
    throw;
  }
}

void KardexProgress::finish(db::Connection& c) {
  timer_.setEnabled(false);
  progreso_.setCaption("");
  auto build = std::move(build_);
  Done done = std::move(done_);
  done(*build, c);
  build->drop(c);
}

void KardexProgress::cancel() {
  timer_.setEnabled(false);
  progreso_.setCaption("");
  if (!build_) return;
  auto build = std::move(build_);
  build->drop(*common::context(form_.session()).company());
}

}  // namespace inventory::kardex
