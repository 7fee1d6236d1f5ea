/*
 * Keeps a running sum, count, min and max for each aggregate call in a template, keyed by the
 * call's expression. accumulate folds one row of a source band into the aggregates fed from it,
 * reset clears those shown in a band, and value turns the totals into the function's result.
 */
#include "report/aggregates.h"

#include "report/budget.h"
#include "report/error.h"
#include "report/expression.h"

namespace report {

bool Aggregates::isAggregate(const std::string& function) {
  return function == "sum" || function == "avg" || function == "min" || function == "max" || function == "count";
}

const Aggregate* Aggregates::find(const Expr* call) const {
  const auto found = byCall_.find(call);
  return found == byCall_.end() ? nullptr : &found->second;
}

void Aggregates::accumulate(const Band* source, bool visible, Scope& scope, Log& log) {
  for (auto& [call, a] : byCall_) {
    // Rows of bands that are not visible count only for aggregates with flag bit 1. count grows
    // for each accepted row, even when there is no argument or it is null.
    if (a.source != source || (!visible && !(a.flags & 1))) continue;
    ++a.count;
    if (!a.argument) continue;
    Value v;
    try {
      v = evaluate(*a.argument, scope);
    } catch (const BudgetExceeded&) {
      throw;
    } catch (const Error& e) {
      log.warn(a.shownIn->name + ": " + a.function + " of a row of " + source->name + ": " + e.what());
      continue;
    }
    // A null counts toward count but not toward valueCount, so avg divides by the non-null values
    // only: 2, null, 4 gives count 3 and avg 3.
    if (v.isNull()) continue;
    ++a.valueCount;
    a.sum += v.toDouble();
    if (a.min.isNull() || applyBinary("<", v, a.min).toBool()) a.min = v;
    if (a.max.isNull() || applyBinary(">", v, a.max).toBool()) a.max = v;
  }
}

void Aggregates::reset(const Band* shownIn) {
  for (auto& [call, a] : byCall_) {
    // Aggregates with flag bit 2 are never cleared here and keep running across bands.
    if (a.shownIn != shownIn || (a.flags & 2)) continue;
    a.sum = 0;
    a.count = a.valueCount = 0;
    a.min = a.max = Value();
  }
}

Value Aggregates::value(const Aggregate& a) {
  if (a.function == "count") return a.count;
  if (a.function == "sum") return a.sum;
  // avg of no values gives 0.0 rather than dividing by zero, while min and max of no values stay
  // null.
  if (a.function == "avg") return a.valueCount ? a.sum / static_cast<double>(a.valueCount) : 0.0;
  return a.function == "min" ? a.min : a.max;
}

}  // namespace report
