// Expressions, memo brackets and the Colombian display formats.
#include <gtest/gtest.h>

#include <map>

#include "report/display_format.h"
#include "report/error.h"
#include "report/format.h"
#include "report/memo_text.h"
#include "report/node.h"

namespace {

// FakeScope is a scope with fixed names and no custom functions. It records warnings so the tests
// can check that clean text raises none.
class FakeScope : public report::TextScope {
public:
  std::map<std::string, report::Value> names{
      {"A", 1},
      {"B", 2},
      {"Papel", "Carta"},
      {"Maestro.\"Numero\"", 12},
      {"Maestro.\"Estado\"", "Anulada"},
      {"Fecha", report::DateTime::fromDate(2024, 3, 9)},
      {"Nulo", report::Value()},
  };
  std::vector<std::string> warnings;
  report::Locale colombia = report::Locale::colombia();

  const report::Locale& locale() const override { return colombia; }
  // Matches names without regard to case by scanning the whole map, so "papel" finds Papel.
  std::optional<report::Value> lookup(const std::string& name) override {
    for (const auto& [key, value] : names)
      if (report::equalsIgnoreCase(key, name)) return value;
    return std::nullopt;
  }
  report::Value reference(const std::string& name) override {
    if (auto v = lookup(name)) return *v;
    // An unknown name reads as an empty string with no warning, which is why "[Desconocida]"
    // expands silently.
    return std::string();
  }
  // Only the first part of a dotted path is used. The names map stores the dataset fields whole,
  // for example Maestro."Numero".
  report::Value name(const std::vector<std::string>& path) override { return reference(path[0]); }
  // Returning nullopt adds no functions of its own, so every call in these tests must be one the
  // engine knows.
  std::optional<report::Value> call(const report::Expr&, report::Scope&) override { return std::nullopt; }
  void warn(const std::string& message) override { warnings.push_back(message); }
};

std::string expandText(const std::string& text, FakeScope& scope) {
  // Splits the text at "[" and "]" and expands each part against the scope. Memo1 is the memo name
  // passed along with it.
  return report::expand(report::parseMemoText(text, "[", "]"), scope, {}, "Memo1");
}

// Every case must also raise no warnings.
TEST(MemoText, ExpandsBracketsWithPascalRules) {
  const std::pair<const char*, const char*> cases[] = {
      {"[1 + 2 * 3]", "7"},
      {"[(1 + 2) * 3]", "9"},
      {"[IIF(<A> = 1, 'uno', 'otro')]", "uno"},
      {"[(<A> = 1) or (<B> = 5)]", "True"},
      {"[<A> < <B>]", "True"},
      {"[<Papel> <> '']", "True"},
      {"[not (<A> = 1)]", "False"},
      {"Factura No. [Maestro.\"Numero\"]", "Factura No. 12"},
      {"[<Maestro.\"Numero\"> + 1]", "13"},
      {"[IIF(<Maestro.\"Estado\"> = 'Registrada', '', <Maestro.\"Estado\">)]", "Anulada"},
      {"[Fecha]", "09/03/2024"},
      {"[Nulo]|[Desconocida]", "|"},
      {"['a[b]c' + 'd']", "a[b]cd"},
      {"[IIF(<A> = 1, '[x]', 'y')]", "[x]"},
      {"sin [cerrar", "sin [cerrar"},
      {"[1234.5 #n%2,2f]", "1234,50"},
      {"[<Fecha> #dmmmm yyyy]", "marzo 2024"},
      {"[True #bNo,Si]", "Si"},
      {"[Round(2.5)] [Round(3.5)] [Trunc(-2.7)]", "2 4 -2"},
      {"[10 div 3] [10 mod 3] [7 / 2]", "3 1 3,5"},
      {"[Copy('Panadería', 1, 8)] [Length('año')] [Pos('d', 'nada')]", "Panaderí 3 3"},
      {"[UpperCase('año')] [LowerCase('ÁRBOL')]", "AÑO árbol"},
      {"['It''s'+#33]", "It's!"},
      {"[FormatFloat('#,##0.00', 1234.5)]", "1.234,50"},
      {"[Format('%2.2m', [1234.5])]", "$ 1.234,50"},
      {"[Format('%s-%d', ['FV', 7])]", "FV-7"},
      {"[FormatDateTime('dddd d \"de\" mmmm \"de\" yyyy', <Fecha>)]", "sábado 9 de marzo de 2024"},
      {"[DayOf(<Fecha>)]/[MonthOf(<Fecha>)]/[YearOf(<Fecha>)]", "9/3/2024"},
      {"[IntToStr(3) + 'x']", "3x"},
      {"[$10 + 1]", "17"},
  };
  for (const auto& [text, expected] : cases) {
    FakeScope scope;
    EXPECT_EQ(expandText(text, scope), expected) << text;
    EXPECT_TRUE(scope.warnings.empty()) << text << ": " << (scope.warnings.empty() ? "" : scope.warnings[0]);
  }
}

// A syntax error, an unknown function, division by zero and an unclosed parenthesis each expand to
// nothing and give exactly one warning.
TEST(MemoText, BadExpressionsPrintNothingAndWarnOnce) {
  for (const char* text : {"[1 +]", "[Nada(1)]", "[1 / 0]", "[(1]"}) {
    FakeScope scope;
    EXPECT_EQ(expandText(text, scope), "") << text;
    EXPECT_EQ(scope.warnings.size(), 1u) << text;
  }
}

TEST(Expression, ComparisonsWithNullAreFalseExceptUnequal) {
  FakeScope scope;
  // Null compared with =, < or >= is false, and <> is true.
  for (const auto& [op, expected] : {std::pair{"=", false}, {"<>", true}, {"<", false}, {">=", false}})
    EXPECT_EQ(report::evaluate(*report::parseExpression(std::string("Null ") + op + " 1"), scope).toBool(), expected) << op;
}

TEST(FormatFloat, FollowsDelphiPatternsWithColombianSeparators) {
  const report::Locale co = report::Locale::colombia();
  const std::tuple<const char*, double, const char*> cases[] = {
      {"#,##0.00", 1234.5, "1.234,50"},
      {"#,##0.00", -1234.567, "-1.234,57"},
      {"#,##0.00", 1234567.891, "1.234.567,89"},
      {"0.00", 2.675, "2,68"},
      {"0.00", 1.005, "1,01"},
      {"#,##0", 0.4, "0"},
      {"$ #,##0.00", 1500, "$ 1.500,00"},
      {"$ #,##0.00", -1500, "-$ 1.500,00"},
      {"#,##0.00;(#,##0.00);'cero'", -5, "(5,00)"},
      {"#,##0.00;(#,##0.00);'cero'", 0.001, "cero"},
      {"0.##", 1.5, "1,5"},
      {"0.##", 2, "2"},
      {"000", 7, "007"},
      {"#.##", 0.5, ",5"},
      {"0.00E+00", 12345, "1,23E+04"},
      {"#,##0.00 'und'", 3, "3,00 und"},
      {"", 0.1, "0,1"},
  };
  for (const auto& [format, value, expected] : cases)
    EXPECT_EQ(report::formatFloat(format, value, co), expected) << format << " " << value;
}

// Covers width, left alignment with "-", precision that zero-pads integers, locale-aware n and m,
// uppercase hex, "%%" and indexed arguments such as "%1:s". A missing argument or unknown
// conversion throws.
TEST(FormatText, FollowsDelphiFormat) {
  const report::Locale co = report::Locale::colombia();
  using V = std::vector<report::Value>;
  const std::tuple<const char*, V, const char*> cases[] = {
      {"%d", V{42}, "42"},
      {"%5d|", V{42}, "   42|"},
      {"%-5d|", V{42}, "42   |"},
      {"%.3d", V{7}, "007"},
      {"%2.2f", V{3.14159}, "3,14"},
      {"%n", V{1234567.5}, "1.234.567,50"},
      {"%2.2m", V{-1234.5}, "-$ 1.234,50"},
      {"%m", V{0.0}, "$ 0,00"},
      {"%s y %s", V{"uno", "dos"}, "uno y dos"},
      {"%x", V{255}, "FF"},
      {"100%%", V{}, "100%"},
      {"%1:s %0:s", V{"a", "b"}, "b a"},
  };
  for (const auto& [format, args, expected] : cases)
    EXPECT_EQ(report::formatText(format, args, co), expected) << format;
  EXPECT_THROW(report::formatText("%d %d", {1}, co), report::Error);
  EXPECT_THROW(report::formatText("%q", {1}, co), report::Error);
}

TEST(FormatDateTime, UsesSpanishNames) {
  const report::Locale co = report::Locale::colombia();
  const report::DateTime when = report::DateTime::fromParts(2024, 3, 9, 14, 5, 7);
  const std::pair<const char*, const char*> cases[] = {
      {"dd/mm/yyyy hh:nn:ss", "09/03/2024 14:05:07"},
      {"d 'de' mmmm 'de' yyyy", "9 de marzo de 2024"},
      {"ddd dd-mmm-yy", "sáb 09-mar-24"},
      {"dddd", "sábado"},
      {"hh:mm", "14:05"},
      {"h:nn am/pm", "2:05 pm"},
      {"dd-mm-yy hh-nn-ss", "09-03-24 14-05-07"},
      {"c", "09/03/2024 14:05:07"},
  };
  for (const auto& [format, expected] : cases) EXPECT_EQ(report::formatDateTime(format, when, co), expected) << format;
  // 1 January 2024 checks that the weekday name is worked out, not taken from the fixed sample
  // date.
  EXPECT_EQ(report::formatDateTime("dddd", report::DateTime::fromDate(2024, 1, 1), co), "lunes");
}

TEST(DisplayFormat, AppliesKindsAndSeparatorOverrides) {
  const report::Locale co = report::Locale::colombia();
  using report::FormatKind;
  const std::tuple<report::Value, report::DisplayFormat, const char*> cases[] = {
      {1234.5, {FormatKind::Numeric, "#,##0.00", "", ""}, "1.234,50"},
      {1234.5, {FormatKind::Numeric, "#,##0.00", ".", ","}, "1,234.50"},
      {1234.5, {FormatKind::Numeric, "%2.2m", "", ""}, "$ 1.234,50"},
      {7.0, {FormatKind::Numeric, "%3d", "", ""}, "  7"},
      {"abc", {FormatKind::Numeric, "#,##0.00", "", ""}, "abc"},
      {report::Value(), {FormatKind::Numeric, "#,##0.00", "", ""}, ""},
      {true, {FormatKind::Boolean, "No,Si", "", ""}, "Si"},
      {report::DateTime::fromDate(2024, 12, 31), {FormatKind::DateTime, "mmmm yyyy", "", ""}, "diciembre 2024"},
      {0.1 + 0.2, {FormatKind::Text, "", "", ""}, "0,3"},
      {1e20, {FormatKind::Text, "", "", ""}, "1E20"},
      {std::int64_t{42}, {FormatKind::Text, "", "", ""}, "42"},
  };
  for (const auto& [value, format, expected] : cases)
    EXPECT_EQ(report::formatValue(value, format, co), expected) << expected;
}

}  // namespace
