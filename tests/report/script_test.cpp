// The script subset: the invoice's page choice, half-letter page and state stamp.
#include <gtest/gtest.h>

#include <map>

#include "report/error.h"
#include "report/node.h"
#include "report/script.h"

namespace {

// The invoice script: three event procedures the tests call by name, and a main block that sets
// Veces to 0. SelloEstadoOnBeforePrint puts a division by zero between two statements, so the
// tests can see whether the runner goes on after it.
const char* const kInvoiceScript = R"(
var
  Veces: Integer;

procedure ReporteOnStartReport(Sender: TfrxComponent);
begin
  if (<Papel> = 'Carta') or (<Papel> = 'Media Carta') then
  begin
    PaginaCarta.Visible := True;
    PaginaPos.Visible := False;
  end
  else if <Papel> = 'Pos' then
  begin
    PaginaCarta.Visible := False;
    PaginaPos.Visible := True;
  end;
end;

procedure PaginaCartaOnBeforePrint(Sender: TfrxComponent);
begin
  if <Papel> = 'Media Carta' then
    PaginaCarta.PaperHeight := PaginaCarta.PaperHeight / 2;
end;

{ the stamp shows every state but the live one }
procedure SelloEstadoOnBeforePrint(Sender: TfrxComponent);
var i: Integer;
begin
  SelloEstado.Visible := <Maestro."Estado"> <> 'Registrada';
  for i := 1 to 3 do Veces := Veces + i;  // 6
  Desconocido.Visible := 1 / 0;
  Set('Total', Veces);
end;

begin
  Veces := 0;
end.
)";

// Records what the script does: property writes keyed by the path joined with '.', Set calls in
// variables, and warnings in order.
class FakeHost : public report::ScriptHost {
public:
  // PaginaCarta.PaperHeight starts at 279.4, so the half-page procedure has a height to read.
  std::map<std::string, report::Value> properties{{"PaginaCarta.PaperHeight", 279.4}};
  std::map<std::string, report::Value> variables;
  std::vector<std::string> warnings;
  report::Locale co;

  const report::Locale& locale() const override { return co; }
  // An unset name reads as an empty string. With Papel unset, <Papel> matches none of Carta, Media
  // Carta or Pos.
  report::Value reference(const std::string& name) override {
    return variables.count(name) ? variables[name] : report::Value(std::string());
  }
  // operator[] gives a default Value for a path never written, so a read never fails.
  report::Value name(const std::vector<std::string>& path) override { return properties[join(path)]; }
  std::optional<report::Value> call(const report::Expr& call, report::Scope& caller) override {
    if (!report::equalsIgnoreCase(call.text, "Set")) return std::nullopt;
    // Set(name, value): the first argument is evaluated and turned into text for the key, and the
    // second is stored as evaluated. Set('Total', Veces) stores 6 under Total.
    variables[report::evaluate(*call.args[0], caller).toText(co)] = report::evaluate(*call.args[1], caller);
    return report::Value();
  }
  void assign(const std::vector<std::string>& path, const report::Value& value) override {
    properties[join(path)] = value;
  }
  void warn(const std::string& message) override { warnings.push_back(message); }

private:
  static std::string join(const std::vector<std::string>& path) {
    std::string out;
    for (const auto& p : path) out += (out.empty() ? "" : ".") + p;
    return out;
  }
};

// For each paper, runMain runs and then the start event. Carta and Media Carta show PaginaCarta;
// Pos shows PaginaPos.
TEST(Script, ChoosesThePagesByPaper) {
  const report::Script script = report::Script::parse(kInvoiceScript);
  for (const auto& [papel, carta, pos] : {std::tuple{"Carta", true, false}, {"Media Carta", true, false},
                                          {"Pos", false, true}}) {
    FakeHost host;
    host.variables["Papel"] = papel;
    report::ScriptRunner runner(script);
    runner.runMain(host);
    runner.call("ReporteOnStartReport", host);
    EXPECT_EQ(host.properties["PaginaCarta.Visible"], report::Value(carta)) << papel;
    EXPECT_EQ(host.properties["PaginaPos.Visible"], report::Value(pos)) << papel;
  }
  // With no Papel neither branch of the if runs, so the property is never written.
  FakeHost unanswered;
  report::ScriptRunner runner(script);
  runner.call("ReporteOnStartReport", unanswered);
  EXPECT_EQ(unanswered.properties.count("PaginaCarta.Visible"), 0u);
}

TEST(Script, HalvesTheLetterPageForMediaCarta) {
  const report::Script script = report::Script::parse(kInvoiceScript);
  FakeHost host;
  host.variables["Papel"] = "Media Carta";
  report::ScriptRunner(script).call("PaginaCartaOnBeforePrint", host);
  // 279.4 halved is 139.7.
  EXPECT_DOUBLE_EQ(host.properties["PaginaCarta.PaperHeight"].toDouble(), 139.7);
}

TEST(Script, SkipsAFailingStatementAndRunsTheNext) {
  const report::Script script = report::Script::parse(kInvoiceScript);
  FakeHost host;
  host.variables["Maestro.\"Estado\""] = "Anulada";
  report::ScriptRunner runner(script);
  // runMain must come first: it sets Veces to 0, and the event then adds 1 + 2 + 3.
  runner.runMain(host);
  runner.call("SelloEstadoOnBeforePrint", host);
  // Anulada differs from Registrada, so the stamp is visible.
  EXPECT_EQ(host.properties["SelloEstado.Visible"], report::Value(true));
  EXPECT_EQ(host.variables["Total"].toInteger(), 6);
  ASSERT_EQ(host.warnings.size(), 1u);
  EXPECT_EQ(host.warnings[0], "script line 31: division by zero");
  // Calling a procedure that does not exist adds a second warning instead of throwing.
  runner.call("NoExiste", host);
  EXPECT_EQ(host.warnings.size(), 2u);
}

TEST(Script, RejectsTextOutsideTheSubsetWithItsLine) {
  try {
    report::Script::parse("begin\n  x := 1;\n  case x of 1: y := 2; end;\nend.");
    FAIL();
  } catch (const report::Error& e) {
    EXPECT_STREQ(e.what(), "script: expected ';' at line 3");
  }
  // Carriage-return line endings and blank lines parse.
  EXPECT_NO_THROW(report::Script::parse("begin\r\n\r\nend."));
}

}  // namespace
