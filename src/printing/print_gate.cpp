/*
 * Limits how many prints run at once. A Turn waits until fewer than capacity are running and
 * counts itself in; its destructor counts it out and wakes one waiter. Raising the capacity wakes
 * every waiter.
 */
#include "printing/print_gate.h"

namespace printing {

void PrintGate::setCapacity(int capacity) {
  std::lock_guard lock(mutex_);
  capacity_ = capacity;
  freed_.notify_all();
}

PrintGate::Turn::Turn(PrintGate& gate) : gate_(gate) {
  std::unique_lock lock(gate_.mutex_);
  gate_.freed_.wait(lock, [&] { return gate_.running_ < gate_.capacity_; });
  ++gate_.running_;
}

PrintGate::Turn::~Turn() {
  std::lock_guard lock(gate_.mutex_);
  --gate_.running_;
  gate_.freed_.notify_one();
}

PrintGate& printGate() {
  static PrintGate gate(1);
  return gate;
}

}  // namespace printing
