// report/aggregates.h — SUM, AVG, MIN, MAX and COUNT in footers and summaries: each bound to
// the data band whose printed rows it accumulates and to the band that shows it, which resets
// it after printing (unless flag 2, a running total).
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>

#include "report/expression.h"
#include "report/log.h"
#include "report/model.h"

namespace report {

struct Aggregate {
  std::string function;           // lower case: sum, avg, min, max, count
  const Expr* argument = nullptr;  // null for COUNT
  const Band* source = nullptr;    // the data band whose rows count
  const Band* shownIn = nullptr;   // the footer that prints it
  int flags = 0;                   // 1: rows of an invisible band too; 2: never reset
  double sum = 0;
  std::int64_t count = 0, valueCount = 0;
  Value min, max;
};

class Aggregates {
public:
  static bool isAggregate(const std::string& function);
  void add(const Expr* call, Aggregate aggregate) { byCall_[call] = std::move(aggregate); }
  const Aggregate* find(const Expr* call) const;
  // A row of `source` printed (or skipped while invisible): every aggregate on it takes the row.
  // An argument that fails on a row is logged and that row left out of it.
  void accumulate(const Band* source, bool visible, Scope& scope, Log& log);
  void reset(const Band* shownIn);
  static Value value(const Aggregate& aggregate);

private:
  std::unordered_map<const Expr*, Aggregate> byCall_;
};

}  // namespace report
