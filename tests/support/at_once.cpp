/*
 * Starts count threads that wait at a latch until all have arrived, so every action starts at
 * nearly the same moment. Each thread writes only its own slot of the result vector, so no lock is
 * needed, and join finishes before the vector is returned. An exception thrown by an action is
 * stored as "threw: " plus its message instead.
 */
#include "support/at_once.h"

#include <exception>
#include <latch>
#include <thread>

namespace vq::test {

std::vector<std::string> atOnce(int count, const std::function<std::string(int)>& action) {
  std::latch start(count);
  std::vector<std::string> results(static_cast<std::size_t>(count));
  std::vector<std::thread> threads;
  for (int i = 0; i < count; ++i)
    threads.emplace_back([&, i] {
      start.arrive_and_wait();
      try {
        results[static_cast<std::size_t>(i)] = action(i);
      } catch (const std::exception& e) {
        results[static_cast<std::size_t>(i)] = std::string("threw: ") + e.what();
      }
    });
  for (auto& t : threads) t.join();
  return results;
}

}  // namespace vq::test
