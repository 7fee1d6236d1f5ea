/*
 * Splits memo text once into literal runs and bracketed expressions, then expands them on each
 * print. parseMemoText finds each bracket with matchingClose and passes its inner text to
 * parseBracket, which splits off an inline " #" format and parses the expression, keeping any
 * parse error instead of throwing. expand appends each literal and the value that evaluatePart
 * gives, trying the trimmed text as a scope name first. Budget overruns propagate; other failures
 * warn and print empty.
 */
#include "report/memo_text.h"

#include "report/budget.h"
#include "report/display_format.h"
#include "report/error.h"

namespace report {
namespace {

// Index of the bracket closing the one opened at `start`, or npos.
std::size_t matchingClose(const std::string& text, std::size_t start, const std::string& open, const std::string& close) {
  // Depth counts from the opening delimiter at start, so "[a[b]c]" scanned from 0 reaches depth 2
  // at index 2 and returns 6.
  int depth = 0;
  char quote = 0;
  for (std::size_t i = start; i < text.size(); ++i) {
    const char c = text[i];
    if (quote) {
      if (c == quote) quote = 0;
      continue;
    }
    // Quotes only count once a bracket is open, and inside a quote no delimiter is matched.
    if (depth > 0 && (c == '\'' || c == '"')) {
      quote = c;
      continue;
    }
    if (text.compare(i, open.size(), open) == 0) {
      ++depth;
      // Skips the rest of a multi-character delimiter. An unterminated quote or bracket falls
      // through to npos.
      i += open.size() - 1;
    } else if (text.compare(i, close.size(), close) == 0) {
      if (--depth == 0) return i;
      i += close.size() - 1;
    }
  }
  return std::string::npos;
}

}  // namespace

TextPart parseBracket(std::string inner) {
  TextPart part;
  part.hasExpression = true;
  const std::size_t hash = inner.find(" #");
  // The format is split off only when no ')' follows " #", so "Sum(x) #abc" splits but "F(a #b)"
  // stays whole.
  if (hash != std::string::npos && inner.find(')', hash) == std::string::npos) {
    part.format = inlineFormat(std::string_view(inner).substr(hash + 2));
    inner.resize(hash);
  }
  part.source = inner;
  // A text that does not parse is kept with its error, because evaluatePart may still resolve it
  // as a name.
  try {
    part.expr = parseExpression(inner);
  } catch (const Error& e) {
    part.parseError = e.what();
  }
  return part;
}

bool MemoText::hasExpressions() const {
  for (const TextPart& part : parts)
    if (part.hasExpression) return true;
  return false;
}

MemoText parseMemoText(const std::string& text, const std::string& open, const std::string& close) {
  MemoText memo;
  std::string literal;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t start = text.find(open, i);
    // With no opening delimiter left, end stays npos, so both cases end in the literal branch.
    const std::size_t end = start == std::string::npos ? start : matchingClose(text, start, open, close);
    if (end == std::string::npos) {
      literal += text.substr(i);
      break;
    }
    literal += text.substr(i, start - i);
    TextPart part = parseBracket(text.substr(start + open.size(), end - start - open.size()));
    part.literal = std::move(literal);
    memo.parts.push_back(std::move(part));
    literal.clear();
    // Scanning resumes after the closing delimiter, and expanded values are never rescanned.
    i = end + close.size();
  }
  // Keeps a trailing literal and guarantees at least one part, so empty text yields one empty
  // literal part.
  if (!literal.empty() || memo.parts.empty()) {
    TextPart tail;
    tail.literal = std::move(literal);
    memo.parts.push_back(std::move(tail));
  }
  return memo;
}

Value evaluatePart(const TextPart& part, TextScope& scope, const std::string& owner) {
  std::string name = part.source;
  while (!name.empty() && name.front() == ' ') name.erase(0, 1);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  if (auto value = scope.lookup(name)) return *value;
  if (!part.expr) {
    scope.warn(owner + ": " + part.parseError);
    return std::string();
  }
  try {
    return evaluate(*part.expr, scope);
  } catch (const BudgetExceeded&) {
    throw;  // the print stops; a failing expression only prints empty
  } catch (const Error& e) {
    scope.warn(owner + ": [" + part.source + "]: " + e.what());
    return std::string();
  }
}

std::string expand(const MemoText& text, TextScope& scope, const DisplayFormat& format, const std::string& owner,
                   Value* lastValue, bool hideZeros) {
  std::string out;
  for (const TextPart& part : text.parts) {
    out += part.literal;
    if (!part.hasExpression) continue;
    const Value value = evaluatePart(part, scope, owner);
    // Set for every bracket, hidden zeros included, so it ends up holding the last bracket's
    // value.
    if (lastValue) *lastValue = value;
    // Only a numeric zero is hidden; the literal before it has already been appended.
    if (hideZeros && value.isNumber() && value.toDouble() == 0) continue;
    out += formatValue(value, part.format ? *part.format : format, scope.locale());
  }
  return out;
}

// Pre-order: a call is listed before the calls nested in its arguments. The pointers stay valid
// only as long as expr does.
void collectCalls(const Expr& expr, std::vector<const Expr*>& calls) {
  if (expr.kind == Expr::Kind::Call) calls.push_back(&expr);
  for (const auto& arg : expr.args) collectCalls(*arg, calls);
}

}  // namespace report
