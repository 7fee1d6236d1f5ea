// report_fuzz — random and mutated expressions, script snippets, pictures and small templates
// through the report engine. A template is data an account administrator edits, so whatever
// it holds must end in a value, a warning or a report::Error, never in the end of the process.
//
//   report_fuzz                     # the short run ctest makes, fixed seed
//   report_fuzz 200000 12345        # iterations and seed, for a longer run by hand
//
// Exits 1 with the failing input when an expression or a script throws anything but
// report::Error; a crash ends the run (and fails ctest) by itself.
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <typeinfo>
#include <vector>

#include "report/budget.h"
#include "report/engine.h"
#include "report/error.h"
#include "report/expression.h"
#include "report/image.h"
#include "report/node.h"
#include "report/picture_check.h"
#include "report/qr_image.h"
#include "report/script.h"

namespace {

using report::Value;

// Seed expressions for every mutation; case 6 of mutate also splices them in whole. They read the
// references <A>, <B>, <Total>, <Fecha> and <Texto>, which FuzzScope answers, and <Nulo>, which it
// leaves as an empty Value.
const std::vector<std::string> kExpressions = {
    "1 + 2 * 3",
    "(<A> = 1) or (<B> = 5)",
    "IIF(<A> = 1, 'uno', 'otro')",
    "FormatFloat('#,##0.00;(#,##0.00);cero', <Total>)",
    "Format('%2.2m %d %s %x %e %g %n', [<Total>, 12, 'x', 255, 1.5, 2.5, 3.5])",
    "FormatDateTime('dddd d \"de\" mmmm yyyy hh:nn:ss am/pm', <Fecha>)",
    "Copy(<Texto>, 2, 3) + UpperCase(Trim(<Texto>)) + NameCase('ana maría')",
    "Pos('a', <Texto>) * Length(<Texto>) div 2 mod 3",
    "1 shl 3 shr 1 xor 5 and 7",
    "not (<A> in [1, 2, 3])",
    "Round(<Total> / 3) + Trunc(-2.5) + Int(2.7) + Frac(2.5) + Abs(-3)",
    "StrToInt('12') + StrToFloat('1,5') + Ord('A') + Sqrt(16)",
    "DateToStr(EncodeDate(2024, 3, 9)) + TimeToStr(EncodeTime(14, 5, 7))",
    "DayOf(<Fecha>) + MonthOf(<Fecha>) + YearOf(<Fecha>) + DayOfWeek(<Fecha>) + DaysInMonth(<Fecha>)",
    "<Fecha> + 30 - <Fecha>",
    "Chr(65) + IntToStr(42) + FloatToStr(0.1) + VarToStr(Null)",
    "ValidInt('x') or ValidFloat('1.5') or ValidDate('31/02/2024') or VarIsNull(<Nulo>)",
    "CompareText('a', 'B') + StrToDate('09/03/24')",
};

// Seed scripts. They define the procedures Add, R and F, which script() calls after the main block
// if a mutation leaves them in. One script also writes Memo1.Visible, which FuzzScope::assign
// drops.
const std::vector<std::string> kScripts = {
    "var i, s: Integer;\nbegin\n  s := 0;\n  for i := 1 to 10 do s := s + i;\n  Set('Total', s);\nend.",
    "var t: String;\nprocedure Add(x); begin t := t + x; end;\nbegin\n  t := '';\n  while Length(t) < 20 do Add('ab');\nend.",
    "procedure R(n); begin if n > 0 then R(n - 1); end;\nbegin R(10); end.",
    "var x;\nbegin\n  if <A> = 1 then x := 'uno' else if <A> = 2 then x := 'dos' else x := Null;\n  "
    "for x := 10 downto 1 do begin x := x; end;\nend.",
    "function F(a, b): Integer; begin Result := a * b; end;\nbegin Set('P', F(6, 7)); Memo1.Visible := False; end.",
};

// Pieces a mutation inserts: operators, brackets and the values that broke the engine before.
const std::vector<std::string> kSpecials = {
    "(", ")", "[", "]", ",", "'", "<", ">", "<>", ":=", ";", "+", "-", "*", "/", "div", "mod", "shl", "shr",
    "not", "and", "or", "xor", "in", "begin", "end", "if", "then", "else", "while", "do", "for", "to", "downto",
    "Sqrt(-1)", "1e308 * 10", "-1e308 * 10", "9223372036854775807", "-9223372036854775808",
    "(-9223372036854775807 - 1)", "64", "-1", "0", "0.5", "1e-320", "$FFFFFFFFFFFFFFFF", "#0", "#1114112",
    "<Nulo>", "<Huge>", "<NaN>", "<Fecha>", "<Texto>", "FormatFloat('0.00E+00', ", "Format('%*.*f', [",
    "Copy(", "IIF(", "Chr(", "EncodeDate(", "Round(", "R(", "Add(", "'%999999999d'", "'0.####################'",
};

// One generator makes every random choice. A given seed replays the same inputs only while the
// calls to it keep the same order as in main.
class Fuzzer {
public:
  explicit Fuzzer(std::uint32_t seed) : random_(seed) {}

  // Returns a value in 0..n-1. For n of zero it returns 0, so it never builds a distribution whose
  // upper bound n - 1 would wrap to the largest size_t.
  std::size_t below(std::size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(random_); }
  // True for the given percentage of draws: below(100) yields 0..99, so chance(10) holds for the
  // ten values 0..9.
  bool chance(int percent) { return below(100) < static_cast<std::size_t>(percent); }
  template <class T> const T& pick(const std::vector<T>& list) { return list[below(list.size())]; }

  // Tokens as a Pascal scanner would see them, blanks included, so joining gives the text back.
  static std::vector<std::string> tokens(const std::string& text) {
    std::vector<std::string> out;
    // Each pass takes one token starting at i. It is a quoted string up to and including its
    // closing quote, or to the end if it never closes; a run of letters, digits, '_' and '.'; a
    // run of blanks; or else one character. For example "IIF(<A> = 1" gives IIF, (, <, A, >,
    // blank, =, blank, 1.
    for (std::size_t i = 0; i < text.size();) {
      std::size_t end = i + 1;
      // '.' counts as a word character, so "1.5", "end." and "Memo1.Visible" each stay one token.
      const auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.'; };
      if (text[i] == '\'') {
        end = text.find('\'', i + 1);
        end = end == std::string::npos ? text.size() : end + 1;
      } else if (word(text[i])) {
        while (end < text.size() && word(text[end])) ++end;
      } else if (std::isspace(static_cast<unsigned char>(text[i]))) {
        while (end < text.size() && std::isspace(static_cast<unsigned char>(text[end]))) ++end;
      }
      out.push_back(text.substr(i, end - i));
      i = end;
    }
    return out;
  }

  // Applies one to four random edits to the token list and joins it back. The result is the seed
  // text with tokens inserted, removed, repeated, replaced, wrapped or extended.
  std::string mutate(const std::string& text) {
    std::vector<std::string> t = tokens(text);
    const std::size_t rounds = 1 + below(4);
    for (std::size_t r = 0; r < rounds; ++r) {
      // The seven cases: 0 inserts a special, 1 deletes a token, 2 repeats a span, 3 wraps the
      // whole text, 4 appends a long string literal, 5 overwrites a token, 6 (default) inserts a
      // whole seed expression.
      switch (below(7)) {
        // below(size + 1) lets the insertion also land after the last token.
        case 0: t.insert(t.begin() + static_cast<long>(below(t.size() + 1)), pick(kSpecials)); break;
        case 1: if (!t.empty()) t.erase(t.begin() + static_cast<long>(below(t.size()))); break;
        case 2: {
          if (t.empty()) break;
          // count is at least 1 and at most size - from, so the span never runs past the end. With
          // 5 tokens and from = 3, count is 1 or 2.
          const std::size_t from = below(t.size()), count = 1 + below(std::min<std::size_t>(8, t.size() - from));
          const std::vector<std::string> span(t.begin() + static_cast<long>(from), t.begin() + static_cast<long>(from + count));
          // One time in ten the span is copied up to 3000 times before the same position, which
          // can grow the text to thousands of tokens.
          const std::size_t copies = chance(10) ? 1 + below(3000) : 1;
          for (std::size_t c = 0; c < copies; ++c) t.insert(t.begin() + static_cast<long>(from), span.begin(), span.end());
          break;
        }
        case 3: {  // deep nesting, sometimes past the limits
          // Half the time the depth is below 300; otherwise it is below 20000.
          const std::size_t depth = chance(50) ? below(300) : below(20000);
          const std::string open = pick(std::vector<std::string>{"(", "-", "not ", "Abs(", "[", "begin "});
          // Each opener gets its matching closer: "(" and "Abs(" take ")", "[" takes "]", and
          // "begin " takes " end". The prefix operators "-" and "not " need none.
          const std::string close = open == "(" || open == "Abs(" ? ")" : open == "[" ? "]" : open == "begin " ? " end" : "";
          std::string wrapped;
          for (std::size_t d = 0; d < depth; ++d) wrapped += open;
          wrapped += join(t);
          for (std::size_t d = 0; d < depth; ++d) wrapped += close;
          // The wrapped text is tokenized again, so later rounds can edit the new brackets as
          // separate tokens.
          t = tokens(wrapped);
          break;
        }
        // The appended literal holds up to 1999999 'x' characters and is joined to the text with "
        // + ".
        case 4: t.push_back(" + '" + std::string(below(2'000'000), 'x') + "'"); break;
        case 5: if (!t.empty()) t[below(t.size())] = pick(kSpecials); break;
        default: t.insert(t.begin() + static_cast<long>(below(t.size() + 1)), pick(kExpressions)); break;
      }
    }
    return join(t);
  }

  // Makes one to eight edits at random positions: overwrite with a random byte, erase up to 16
  // bytes (string::erase stops at the end), insert a run of 1 to 16 copies of one random byte, or
  // overwrite with 0xFF. It stops early once the string is empty.
  std::string bytes(std::string b) {
    for (std::size_t n = 1 + below(8); n > 0 && !b.empty(); --n) {
      const std::size_t at = below(b.size());
      switch (below(4)) {
        case 0: b[at] = static_cast<char>(below(256)); break;
        case 1: b.erase(at, 1 + below(16)); break;
        case 2: b.insert(at, std::string(1 + below(16), static_cast<char>(below(256)))); break;
        default: b[at] = '\xFF'; break;
      }
    }
    return b;
  }

private:
  std::mt19937 random_;

  static std::string join(const std::vector<std::string>& t) {
    std::string out;
    for (const std::string& piece : t) out += piece;
    return out;
  }
};

// Host with fixed answers for expressions and scripts. A fresh one is made for each input, so
// nothing one input does carries over to the next.
class FuzzScope : public report::ScriptHost {
public:
  report::Locale colombia = report::Locale::colombia();
  // Returned for <Huge>: 1 << 20 is 1048576 characters.
  std::string huge = std::string(1 << 20, 'x');

  const report::Locale& locale() const override { return colombia; }
  // Names match without regard to case. Any other name gets an empty Value, which is what <Nulo>
  // reads.
  Value reference(const std::string& name) override {
    if (report::equalsIgnoreCase(name, "A")) return 1;
    if (report::equalsIgnoreCase(name, "B")) return 2.5;
    if (report::equalsIgnoreCase(name, "Total")) return 1234567.891;
    if (report::equalsIgnoreCase(name, "Fecha")) return report::DateTime::fromDate(2024, 3, 9);
    if (report::equalsIgnoreCase(name, "Texto")) return "  Panadería Sol  ";
    if (report::equalsIgnoreCase(name, "Huge")) return huge;
    if (report::equalsIgnoreCase(name, "NaN")) return std::nan("");
    return Value();
  }
  // A dotted name resolves by its first part only, so Memo1.Visible reads like <Memo1>.
  Value name(const std::vector<std::string>& path) override { return reference(path[0]); }
  std::optional<Value> call(const report::Expr& call, report::Scope& caller) override {
    // Only Set is answered here. Its arguments are evaluated for their effects and errors, and the
    // call yields an empty Value. For any other name, nullopt means the host does not answer it.
    if (!report::equalsIgnoreCase(call.text, "Set")) return std::nullopt;
    for (const auto& arg : call.args) report::evaluate(*arg, caller);
    return Value();
  }
  // Property writes and warnings are dropped; the run checks only that nothing escapes except
  // report::Error.
  void assign(const std::vector<std::string>&, const Value&) override {}
  void warn(const std::string&) override {}
};

// Prints the exception's runtime type name, its message, the input's size and its first 400 bytes,
// then ends the whole run with status 1.
[[noreturn]] void failed(const std::string& what, const std::string& input, const std::exception& e) {
  std::cerr << "report_fuzz: " << what << " threw " << typeid(e).name() << ": " << e.what() << "\ninput ("
            << input.size() << " bytes): " << input.substr(0, 400) << "\n";
  std::exit(1);
}

void expression(Fuzzer& fuzz) {
  const std::string text = fuzz.mutate(fuzz.pick(kExpressions));
  try {
    FuzzScope scope;
    // toText also formats the result with the locale, so a value that fails only when printed is
    // caught as well.
    report::evaluate(*report::parseExpression(text), scope).toText(scope.colombia);
  } catch (const report::Error&) {
  } catch (const std::exception& e) {
    failed("expression", text, e);
  }
}

void script(Fuzzer& fuzz) {
  const std::string text = fuzz.mutate(fuzz.pick(kScripts));
  try {
    // Parse failures count the same as runtime ones: report::Error is accepted and anything else
    // fails.
    const report::Script parsed = report::Script::parse(text);
    report::PrintBudget budget;
    // The step and time limits bound mutated loops and deep recursion, such as repeated calls to
    // R. Hitting a limit must surface as report::Error to pass.
    budget.scriptSteps = 20'000;
    budget.wallTime = std::chrono::seconds(5);
    report::BudgetMeter meter(budget);
    report::ScriptRunner runner(parsed, &meter);
    FuzzScope host;
    runner.runMain(host);
    // Each procedure still defined is called once with the same host, after the main block has
    // run.
    for (const char* procedure : {"Add", "R", "F"})
      if (runner.hasProcedure(procedure)) runner.call(procedure, host);
  } catch (const report::Error&) {
  } catch (const std::exception& e) {
    failed("script", text, e);
  }
}

// Builds a short header that declares the given dimensions and carries no image data. Each
// dimension is two big-endian bytes, height first; 40000 becomes 0x9C then 0x40.
std::string jpegHeader(int width, int height) {
  std::string j = "\xFF\xD8\xFF\xC0";
  j += std::string("\x00\x0B\x08", 3);
  for (int v : {height, width}) j += static_cast<char>((v >> 8) & 0xFF), j += static_cast<char>(v & 0xFF);
  j += std::string("\x01\x01\x11\x00\xFF\xD9", 6);
  return j;
}

void picture(Fuzzer& fuzz) {
  // Seeds: a qrImage with a second argument of 1 to 3, two headers declaring 40000 by 10 and 7000
  // by 7000, and two bare signature prefixes with nothing after them. One is picked and damaged by
  // bytes().
  const std::vector<std::string> seeds = {report::qrImage("FV-12", 1 + static_cast<int>(fuzz.below(3))),
                                          jpegHeader(40000, 10), jpegHeader(7000, 7000), "\x89PNG\r\n\x1A\n", "GIF89a"};
  const std::string bytes = fuzz.bytes(fuzz.pick(seeds));
  try {
    // Both calls run on every input whatever pictureProblem reports, so the decoder also sees
    // bytes the check would flag.
    report::pictureProblem(bytes);
    report::decodeImage(bytes);
  } catch (const report::Error&) {
  } catch (const std::exception& e) {
    failed("picture", bytes, e);
  }
}

// Writes ", <, > and & as numeric character references, so script and expression text fits inside
// a double-quoted XML attribute. A newline becomes the pair for carriage return and line feed; a<b
// becomes a&#60;b.
std::string escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '"') out += "&#34;";
    else if (c == '<') out += "&#60;";
    else if (c == '>') out += "&#62;";
    else if (c == '&') out += "&#38;";
    else if (c == '\n') out += "&#13;&#10;";
    else out += c;
  }
  return out;
}

// A small template whose memos, script and sizes come from the mutators; sometimes its bytes
// are damaged too.
std::string templateXml(Fuzzer& fuzz) {
  // Sizes include zero, a negative, an overflowing number, a non-number and a comma decimal.
  const std::vector<std::string> sizes = {"20", "0", "-5", "1e308", "nan", "400", "99999999999999999999", "0,5"};
  // Row counts include zero, a negative, 2147483648 (one past the largest 32-bit signed value) and
  // an exponent form.
  const std::vector<std::string> counts = {"3", "0", "-1", "100000", "2147483648", "1e300"};
  // Half the templates carry a mutated script; the rest get an empty ScriptText.
  const std::string script = fuzz.chance(50) ? fuzz.mutate(fuzz.pick(kScripts)) : "";
  // The Child links include the band itself (Hija to Hija), a cycle (Titulo to Hija to Titulo) and
  // a name no band has (Nada). Both memo texts wrap a mutated expression in square brackets.
  std::string xml = "<TfrxReport ScriptText.Text=\"" + escaped(script) +
                    "\" EngineOptions.DoublePass=\"" + (fuzz.chance(30) ? "True" : "False") + "\">"
                    "<TfrxReportPage Name=\"Page1\" PaperHeight=\"" + fuzz.pick(std::vector<std::string>{"297", "nan", "-1", "1e308", "5"}) + "\">"
                    "<TfrxReportTitle Name=\"Titulo\" Height=\"" + fuzz.pick(sizes) + "\" Width=\"700\" Child=\"" +
                    fuzz.pick(std::vector<std::string>{"", "Hija", "Titulo", "Nada"}) + "\">"
                    "<TfrxMemoView Name=\"Memo1\" Width=\"300\" Height=\"20\" StretchMode=\"smActualHeight\" Text=\"[" +
                    escaped(fuzz.mutate(fuzz.pick(kExpressions))) + "]\"/></TfrxReportTitle>"
                    "<TfrxChild Name=\"Hija\" Top=\"30\" Height=\"" + fuzz.pick(sizes) + "\" Width=\"700\" Child=\"" +
                    fuzz.pick(std::vector<std::string>{"", "Hija", "Titulo"}) + "\"/>"
                    "<TfrxMasterData Name=\"Datos\" Top=\"60\" Height=\"" + fuzz.pick(sizes) + "\" Width=\"700\" "
                    "DataSetName=\"Fotos\" RowCount=\"" + fuzz.pick(counts) + "\">"
                    "<TfrxPictureView Name=\"Foto\" Width=\"60\" Height=\"60\" AutoSize=\"" + (fuzz.chance(50) ? "True" : "False") +
                    "\" DataSetName=\"Fotos\" DataField=\"Imagen\"/>"
                    "<TfrxMemoView Name=\"Memo2\" Left=\"80\" Width=\"" + fuzz.pick(sizes) + "\" Height=\"20\" Text=\"[" +
                    escaped(fuzz.mutate(fuzz.pick(kExpressions))) + "] [Fotos.&#34;Nombre&#34;]\"/>"
                    "</TfrxMasterData></TfrxReportPage></TfrxReport>";
  // One template in five is also damaged byte by byte, which can break the XML itself.
  return fuzz.chance(20) ? fuzz.bytes(xml) : xml;
}

// Writes one generated template to the run's folder and prints it against fixed variables and a
// Fotos row set, within limits on pages, script steps and wall time.
void wholeTemplate(Fuzzer& fuzz, const std::filesystem::path& folder) {
  report::PrintRequest request;
  request.templatePath = folder / "plantilla.fr3";
  request.outputPath = folder / "salida.pdf";
  request.now = report::DateTime::fromParts(2024, 3, 9, 14, 5, 7);
  request.budget.pages = 50;
  request.budget.scriptSteps = 50'000;
  request.budget.wallTime = std::chrono::seconds(10);
  request.variables = {{"A", 1}, {"Total", 1234.5}, {"Texto", "Panadería"}, {"NaN", std::nan("")}};
  report::Dataset fotos;
  fotos.fields = {{"Nombre", report::FieldType::Text}, {"Imagen", report::FieldType::Blob}};
  // Three rows carry damaged QR pictures as blobs. A fourth carries the header that declares a
  // picture 40000 wide, for the Foto view bound to Imagen.
  for (int i = 0; i < 3; ++i)
    fotos.rows.push_back({Value("Fila " + std::to_string(i)),
                          report::Bytes{std::make_shared<const std::string>(fuzz.bytes(report::qrImage("X", 1)))}});
  fotos.rows.push_back({Value("Ancha"), report::Bytes{std::make_shared<const std::string>(jpegHeader(40000, 10))}});
  request.rowSets = {{"Fotos", fotos}};
  const std::string xml = templateXml(fuzz);
  // Binary mode writes damaged bytes unchanged.
  std::FILE* file = std::fopen(request.templatePath.c_str(), "wb");
  // Its folder taken away from under it (a cleaner of /tmp) is a failure of the run, not of the engine.
  if (!file || std::fwrite(xml.data(), 1, xml.size(), file) != xml.size() || std::fclose(file) != 0) {
    std::cerr << "report_fuzz: cannot write " << request.templatePath << '\n';
    // Status 2 keeps a setup failure apart from an engine failure, which exits with status 1.
    std::exit(2);
  }
  report::print(request);  // ok or an error message: both fine, as long as the process lives
}

}  // namespace

int main(int argc, char** argv) {
  // With no arguments the run is 600 rounds with a fixed seed. A second argument replaces the
  // seed, cut to 32 bits by the cast.
  const long iterations = argc > 1 ? std::stol(argv[1]) : 600;
  const auto seed = static_cast<std::uint32_t>(argc > 2 ? std::stoul(argv[2]) : 20261214);
  // The seed and the process id in the folder name keep concurrent runs apart, even when they
  // share a seed.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("vq-report-fuzz-" + std::to_string(seed) + "-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  Fuzzer fuzz(seed);
  // Each round runs one expression, one script and one picture. Templates run on rounds 0, 20, 40
  // and so on, so the default 600 rounds print 30 templates.
  for (long i = 0; i < iterations; ++i) {
    expression(fuzz);
    script(fuzz);
    picture(fuzz);
    if (i % 20 == 0) wholeTemplate(fuzz, folder);
  }
  // Reached only when every round has finished without failed() ending the process.
  std::filesystem::remove_all(folder);
  std::cout << "report_fuzz: " << iterations << " rounds with seed " << seed << ", no crash\n";
  return 0;
}
