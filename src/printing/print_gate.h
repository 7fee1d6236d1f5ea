// printing/print_gate.h — how many prints run at once in the process. A print takes a core
// for tens of milliseconds; on a small server, prints waiting their turn keep the other
// sessions' typing quick.
//
//   printing::printGate().setCapacity(1);          // at start, from Control.ini
//   printing::PrintGate::Turn turn(printing::printGate());   // around one print
#pragma once
#include <condition_variable>
#include <mutex>

namespace printing {

class PrintGate {
 public:
  explicit PrintGate(int capacity) : capacity_(capacity) {}
  void setCapacity(int capacity);

  class Turn {
   public:
    explicit Turn(PrintGate& gate);
    ~Turn();
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;

   private:
    PrintGate& gate_;
  };

 private:
  std::mutex mutex_;
  std::condition_variable freed_;
  int capacity_;
  int running_ = 0;
};

PrintGate& printGate();

}  // namespace printing
