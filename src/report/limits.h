// report/limits.h — how deep a template may nest and how long a text may grow. They keep
// parsing and evaluation within the stack and memory of the printing thread, so they are
// constants rather than settings: raising them brings back the crash they prevent.
#pragma once
#include <cstddef>

namespace report {

constexpr int kMaxExpressionDepth = 256;   // operators, brackets and calls inside one expression
constexpr int kMaxEvaluationDepth = 512;   // expressions evaluated inside one another (procedures, variables)
constexpr int kMaxStatementDepth = 128;    // begin/if/while/for inside one another in a script
constexpr int kMaxTemplateDepth = 64;      // XML elements, and PropData values, inside one another in a template
constexpr std::size_t kMaxTextBytes = 16u << 20;  // one text value built by an expression
constexpr int kMaxFormatWidth = 1024;      // width and precision of a Format conversion

}  // namespace report
