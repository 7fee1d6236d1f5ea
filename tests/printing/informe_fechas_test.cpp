// The date-range selector: its ranges for a given today, and the dialog handing them to its
// opener.
#include <gmock/gmock.h>

#include <optional>

#include "printing/TSelectorFechasForm.h"
#include "printing/date_ranges.h"
#include "printing_fixture.h"
#include "ui/date_box.h"

using namespace std::chrono;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

TEST(DateRanges, WeeksRunMondayToSundayAndMonthsToTheirLastDay) {
  struct Case {
    year_month_day hoy;
    printing::DateRange semana, mes;
  };
  const Case cases[] = {
      // A Thursday whose week runs into the next month and year.
      {2026y / 12 / 31, {2026y / 12 / 28, 2027y / 1 / 3}, {2026y / 12 / 1, 2026y / 12 / 31}},
      // Monday and Sunday are the ends of their own week.
      {2026y / 12 / 14, {2026y / 12 / 14, 2026y / 12 / 20}, {2026y / 12 / 1, 2026y / 12 / 31}},
      {2026y / 12 / 20, {2026y / 12 / 14, 2026y / 12 / 20}, {2026y / 12 / 1, 2026y / 12 / 31}},
      // February of a leap year, of a common year, and of a century that is not a leap year.
      {2028y / 2 / 10, {2028y / 2 / 7, 2028y / 2 / 13}, {2028y / 2 / 1, 2028y / 2 / 29}},
      {2026y / 2 / 28, {2026y / 2 / 23, 2026y / 3 / 1}, {2026y / 2 / 1, 2026y / 2 / 28}},
      {2100y / 2 / 1, {2100y / 2 / 1, 2100y / 2 / 7}, {2100y / 2 / 1, 2100y / 2 / 28}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(printing::today(c.hoy), (printing::DateRange{c.hoy, c.hoy})) << ui::formatDate(c.hoy);
    EXPECT_EQ(printing::thisWeek(c.hoy), c.semana) << ui::formatDate(c.hoy);
    EXPECT_EQ(printing::thisMonth(c.hoy), c.mes) << ui::formatDate(c.hoy);
  }
}

class SelectorFechasTest : public PrintingTest {
 protected:
  // Opens the selector as the pending receivables screen does, on a fixed today.
  ui::test::FormDriver abrir(ui::test::TestSession& s) {
    s.perform([&] {
      s.session().form<TSelectorFechasForm>().abrir(
          "CarteraPendiente", [this](year_month_day desde, year_month_day hasta) { elegido = {desde, hasta}; },
          [] { return 2026y / 12 / 31; });
    });
    return s.form("TSelectorFechasForm");
  }
  std::optional<printing::DateRange> elegido;
};

TEST_F(SelectorFechasTest, EachButtonHandsItsRangeToTheOpenerAndCloses) {
  auto& s = clerk();
  struct Case {
    const char* boton;
    printing::DateRange rango;
  };
  const Case cases[] = {{"botonHoy", {2026y / 12 / 31, 2026y / 12 / 31}},
                        {"botonSemana", {2026y / 12 / 28, 2027y / 1 / 3}},
                        {"botonMes", {2026y / 12 / 1, 2026y / 12 / 31}}};
  for (const Case& c : cases) {
    elegido.reset();
    auto f = abrir(s);
    EXPECT_EQ(f.caption(), "Seleccionar rango de fechas");
    EXPECT_EQ(s.session().form<TSelectorFechasForm>().opener(), "CarteraPendiente");
    f.click(c.boton);
    EXPECT_EQ(elegido, c.rango) << c.boton;
    EXPECT_FALSE(f.visible()) << c.boton;
  }
}

TEST_F(SelectorFechasTest, CustomDatesShowTheBoxesAndApplyWhatTheyHold) {
  auto& s = clerk();
  auto f = abrir(s);
  EXPECT_FALSE(f.visible("dateDesde"));
  EXPECT_FALSE(f.visible("botonAplicar"));
  f.click("botonPersonalizar");
  EXPECT_TRUE(f.visible("dateDesde"));
  EXPECT_TRUE(f.visible("dateHasta"));
  EXPECT_EQ(f.form().height(), 350);
  EXPECT_EQ(f.text("dateDesde"), "31/12/2026");

  f.type("dateDesde", "");
  f.click("botonAplicar");
  EXPECT_THAT(s.messages(), ElementsAre(HasSubstr("fecha válida")));
  EXPECT_FALSE(elegido);
  EXPECT_TRUE(f.visible());

  f.type("dateDesde", "15/11/2026");
  f.type("dateHasta", "20/12/2026");
  f.click("botonAplicar");
  EXPECT_EQ(elegido, (printing::DateRange{2026y / 11 / 15, 2026y / 12 / 20}));
  EXPECT_FALSE(f.visible());

  // Opened again, the boxes are put away until asked for; Esc leaves with no range.
  elegido.reset();
  f = abrir(s);
  EXPECT_FALSE(f.visible("dateDesde"));
  f.press(ui::Key::Esc);
  EXPECT_FALSE(f.visible());
  EXPECT_FALSE(elegido);
}

}  // namespace
