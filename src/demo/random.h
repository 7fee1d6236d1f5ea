// demo/random.h — the generator behind every demo value. A fixed seed gives the same data on
// every machine: the engine is specified by the standard, and the draws below use no library
// distribution (their results differ between standard libraries).
//
//   demo::Random random(42);
//   int units = random.between(1, 6);
//   const auto& city = random.pick(common::cityList());
#pragma once
#include <cstdint>
#include <random>
#include <stdexcept>

namespace demo {

class Random {
public:
  explicit Random(std::uint64_t seed) : engine_(seed) {}

  // Uniform in [low, high]; throws std::invalid_argument when high < low.
  std::int64_t between(std::int64_t low, std::int64_t high) {
    if (high < low) throw std::invalid_argument("empty range");
    auto span = static_cast<std::uint64_t>(high - low) + 1;
    return low + static_cast<std::int64_t>(engine_() % span);
  }
  // True about `percent` times in a hundred.
  bool chance(int percent) { return between(1, 100) <= percent; }

  template <class Container> const auto& pick(const Container& items) {
    if (std::size(items) == 0) throw std::invalid_argument("nothing to pick from");
    return *(std::begin(items) + between(0, static_cast<std::int64_t>(std::size(items)) - 1));
  }

private:
  std::mt19937_64 engine_;
};

}  // namespace demo
