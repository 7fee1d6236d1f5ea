// What a template can do to the process that prints it: extreme numbers, integer edge cases
// and deep nesting end in a value or a report::Error that says where, never in a crash.
#include <gtest/gtest.h>

#include "pdf_probe.h"
#include "report/error.h"
#include "report/expression.h"
#include "report/fr3_reader.h"
#include "report/model.h"
#include "report/prop_data.h"
#include "report/script.h"

namespace report {
namespace {

// A minimal script host with a Colombian locale. Every reference and name evaluates to an empty
// string, no host function is supplied (call returns nullopt), assignments are ignored, and
// warnings are collected so tests can inspect them.
class PlainScope : public ScriptHost {
public:
  Locale colombia = Locale::colombia();
  std::vector<std::string> warnings;

  const Locale& locale() const override { return colombia; }
  Value reference(const std::string&) override { return std::string(); }
  Value name(const std::vector<std::string>&) override { return std::string(); }
  std::optional<Value> call(const Expr&, Scope&) override { return std::nullopt; }
  void assign(const std::vector<std::string>&, const Value&) override {}
  void warn(const std::string& message) override { warnings.push_back(message); }
};

// Each call uses a fresh scope; report::Error from parsing or evaluating propagates to the caller.
Value eval(const std::string& text) {
  PlainScope scope;
  return evaluate(*parseExpression(text), scope);
}

std::string repeat(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// Limits of the 64-bit integers that the cases below expect results to wrap around.
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

// FormatFloat and Format of NaN or infinity read through a null pointer.
TEST(TemplateLimits, NotANumberAndInfinityFormatAsDelphiWritesThem) {
  // Sqrt(-1) yields NaN and 1e308 * 10 overflows to infinity. The negative case in a three-section
  // format must still print -INF, not the parenthesised section.
  const std::pair<const char*, const char*> cases[] = {
      {"FormatFloat('#,##0.00', Sqrt(-1))", "NAN"},
      {"FormatFloat('0.00', 1e308 * 10)", "INF"},
      {"FormatFloat('0.00;(0.00);cero', -1e308 * 10)", "-INF"},
      {"FormatFloat('0.00E+00', Sqrt(-1))", "NAN"},
      {"Format('%n', [Sqrt(-1)])", "NAN"},
      {"Format('%m', [1e308 * 10])", "INF"},
      {"Format('%2.2f', [-1e308 * 10])", "-INF"},
      {"Format('%e', [Sqrt(-1)])", "NAN"},
      {"FloatToStr(Sqrt(-1))", "NAN"},
  };
  for (const auto& [expression, expected] : cases) {
    // The catch turns a thrown Error into a failure that names the expression, so the remaining
    // cases still run.
    try {
      EXPECT_EQ(eval(expression).toText(Locale::colombia()), expected) << expression;
    } catch (const Error& e) {
      ADD_FAILURE() << expression << ": " << e.what();
    }
  }
}

// The smallest integer divided by -1 raised SIGFPE; shifts of 64 or more were undefined.
TEST(TemplateLimits, IntegerEdgeCasesWrapAsPascalIntegersDo) {
  // Results wrap like two's complement: kMax + 1 gives kMin, and kMax * 2 = 2^64 - 2, which wraps
  // to -2. Abs(kMin) stays kMin, and shifts of 64 or more give 0. shr is logical, so -1 shr 60
  // leaves four one bits, which is 15. div truncates toward zero (7 div -2 = -3), and mod takes
  // the dividend's sign (7 - (-3)(-2) = 1).
  const std::pair<const char*, std::int64_t> cases[] = {
      {"(-9223372036854775808) div -1", kMin},
      {"(-9223372036854775808) mod -1", 0},
      {"9223372036854775807 + 1", kMin},
      {"(-9223372036854775807 - 1) div -1", kMin},
      {"(-9223372036854775807 - 1) - 1", kMax},
      {"9223372036854775807 * 2", -2},
      {"-(-9223372036854775807 - 1)", kMin},
      {"Abs(-9223372036854775807 - 1)", kMin},
      {"1 shl 63", kMin},
      {"1 shl 64", 0},
      {"1 shl 1000", 0},
      {"-1 shr 60", 15},
      {"-1 shr 64", 0},
      {"7 div -2", -3},
      {"7 mod -2", 1},
  };
  for (const auto& [expression, expected] : cases) {
    try {
      EXPECT_EQ(eval(expression), Value(expected)) << expression;
    } catch (const Error& e) {
      ADD_FAILURE() << expression << ": " << e.what();
    }
  }
}

// A byte outside ASCII in a date format matched nothing and the formatter never advanced.
TEST(TemplateLimits, DateFormatsWithLettersOutsideAsciiEnd) {
  // The UTF-8 bytes of € and ñ are copied through unchanged after the year.
  EXPECT_EQ(eval("FormatDateTime('yyyy€ñ', EncodeDate(2024, 3, 9))"), Value("2024€ñ"));
}

TEST(TemplateLimits, ValuesNoIntegerHoldsAreRefused) {
  // Each expression asks for a value outside what the target type holds (negative shift, division
  // by zero, NaN or overflowing floats converted to integers, out-of-range dates and times, a huge
  // field width), so each must throw Error.
  for (const char* expression : {"1 shl -1", "1 div 0", "IntToStr(Sqrt(-1))", "Round(1e300)", "Trunc(-1e19)",
                                 "Format('%d', [1e308 * 10])", "Chr(-1)", "EncodeDate(2147483647, 1, 1)",
                                 "EncodeTime(2147483647, 0, 0)", "Format('%999999999s', ['x'])"})
    EXPECT_THROW(eval(expression), Error) << expression;
}

TEST(TemplateLimits, TextCannotGrowWithoutBound) {
  // s doubles on every pass (8, 16, 32, ...) in an endless loop. runMain must return normally,
  // leaving exactly one warning that mentions the text length limit.
  const Script script = Script::parse("var s: String; begin s := 'xxxxxxxx'; while True do s := s + s; end.");
  PlainScope host;
  ScriptRunner(script).runMain(host);
  ASSERT_EQ(host.warnings.size(), 1u);
  EXPECT_NE(host.warnings[0].find("text longer than"), std::string::npos) << host.warnings[0];
}

// About 10,000 nested parentheses overflowed the stack of the parser.
TEST(TemplateLimits, DeepExpressionsAreRefusedWithWhereTheyAre) {
  // Each case exceeds the depth limit: parentheses, chains of prefix operators, 200000
  // left-associated additions, nested calls and nested brackets.
  const std::string cases[] = {
      repeat("(", 100000) + "1" + repeat(")", 100000),
      repeat("(", 10000) + "1" + repeat(")", 10000),
      repeat("-", 100000) + "1",
      repeat("not ", 100000) + "True",
      "1" + repeat(" + 1", 200000),
      repeat("Copy(", 50000) + "'x'" + repeat(", 1, 1)", 50000),
      repeat("[", 100000) + repeat("]", 100000),
  };
  for (const std::string& text : cases) {
    try {
      parseExpression(text);
      ADD_FAILURE() << text.substr(0, 20) << " parsed";
    } catch (const Error& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find("nested deeper than"), std::string::npos) << message.substr(0, 200);
      // A message under 300 bytes proves only the start of the expression is quoted.
      EXPECT_LT(message.size(), 300u) << "the message quotes the start of the expression only";
    }
  }
  // One hundred levels must still parse, so the limit lies above 100 for both parentheses and
  // additions.
  EXPECT_EQ(eval(repeat("(", 100) + "1" + repeat(")", 100)), Value(1)) << "real nesting still parses";
  EXPECT_EQ(eval("1" + repeat(" + 1", 100)), Value(101));
}

TEST(TemplateLimits, DeepScriptsAreRefusedWithTheirLine) {
  const std::string cases[] = {
      "begin\n" + repeat("begin ", 100000) + repeat("end; ", 100000) + "\nend.",
      "begin\n" + repeat("if True then ", 100000) + "x := 1;\nend.",
      "begin\n" + repeat("while False do ", 100000) + "x := 1;\nend.",
  };
  for (const std::string& text : cases) {
    try {
      Script::parse(text);
      ADD_FAILURE() << text.substr(0, 30) << " parsed";
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()).rfind("script: statements nested deeper than", 0), 0u) << e.what();
      EXPECT_NE(std::string(e.what()).find("at line 2"), std::string::npos) << e.what();
    }
  }
}

// A procedure that recurses through deep expressions runs out of its allowance, not of stack.
TEST(TemplateLimits, RecursionThroughExpressionsStopsAtTheEvaluationLimit) {
  // Again always calls itself inside 200 parentheses, so the recursion never ends by itself. It
  // must end with a "nested too deep" warning as the last one, not a thrown error.
  const std::string deep = repeat("(", 200) + "Again(n + 1)" + repeat(")", 200);
  const Script script = Script::parse("procedure Again(n); begin x := " + deep + "; end;\nbegin Again(0); end.");
  PlainScope host;
  ScriptRunner(script).runMain(host);
  ASSERT_FALSE(host.warnings.empty());
  EXPECT_NE(host.warnings.back().find("nested too deep"), std::string::npos) << host.warnings.back();
}

TEST(TemplateLimits, DeepTemplateFilesAreRefusedWithTheirLine) {
  const std::string xml = "<TfrxReport>\n" + repeat("<TfrxChild>", 100000) + repeat("</TfrxChild>", 100000) +
                          "</TfrxReport>";
  try {
    parseTemplate(xml);
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), "template XML unreadable at line 2: elements nested deeper than 64 levels");
  }
}

// Binary PropData values nest lists inside lists; the decoder recursed once per level.
TEST(TemplateLimits, DeepPropDataIsRefused) {
  std::string hex = "0444617461";  // the property name "Data"
  // 200000 repetitions of the same byte after the name make a nesting far deeper than any limit,
  // so decodePropData must throw.
  hex += repeat("01", 200000);
  EXPECT_THROW(decodePropData(hex), Error);
  Log log;
  try {
    // When the model is built from the same bytes inside a PropData attribute, the damage must go
    // to the log as a warning; any thrown Error counts as a failure.
    buildModel(parseTemplate("<TfrxReport PropData=\"" + hex + "\"/>"), log);
  } catch (const Error& e) {
    ADD_FAILURE() << "a damaged collection is a warning: " << e.what();
  }
}

// Two child bands that name each other recursed until the stack ran out.
TEST(TemplateLimits, ChildBandsThatFormALoopPrintOnce) {
  test::Scratch scratch;
  // The summary band's child is HijaA, HijaA's child is HijaB, and HijaB's child is HijaA again,
  // which forms a cycle. M2 also sums over HijaB.
  const std::string xml =
      "<TfrxReport><TfrxReportPage Name=\"P\">"
      "<TfrxReportSummary Name=\"Resumen\" Height=\"20\" Width=\"700\" Child=\"HijaA\">"
      "<TfrxMemoView Name=\"M0\" Width=\"300\" Height=\"20\" Text=\"Resumen\"/></TfrxReportSummary>"
      "<TfrxChild Name=\"HijaA\" Top=\"40\" Height=\"20\" Width=\"700\" Child=\"HijaB\">"
      "<TfrxMemoView Name=\"M1\" Width=\"300\" Height=\"20\" Text=\"Primera\"/></TfrxChild>"
      "<TfrxChild Name=\"HijaB\" Top=\"80\" Height=\"20\" Width=\"700\" Child=\"HijaA\">"
      "<TfrxMemoView Name=\"M2\" Width=\"300\" Height=\"20\" Text=\"Segunda [Sum(1, HijaB)]\"/></TfrxChild>"
      "</TfrxReportPage></TfrxReport>";
  const PrintResult result = test::printXml(scratch, xml);
  ASSERT_TRUE(result.ok) << result.error;
  const std::string text = test::PdfProbe(scratch.path("out.pdf")).text();
  EXPECT_NE(text.find("Primera"), std::string::npos) << text;
  // Equal first and last positions mean "Primera" is printed exactly once.
  EXPECT_EQ(text.find("Primera"), text.rfind("Primera")) << text;
  // At least one warning must mention the loop.
  EXPECT_NE(std::find_if(result.warnings.begin(), result.warnings.end(),
                         [](const std::string& w) { return w.find("loop") != std::string::npos; }),
            result.warnings.end());
}

}  // namespace
}  // namespace report
