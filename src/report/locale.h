// report/locale.h — the regional settings formatting follows, passed explicitly so the C
// library locale never matters. `Locale::colombia()` is the system's convention.
#pragma once
#include <array>
#include <string>

namespace report {

// The defaults are the Colombian convention: decimal comma, thousands dot and day-first dates.
// That is why colombia() only returns a default-constructed value.
struct Locale {
  std::string decimalSeparator = ",";
  std::string thousandSeparator = ".";
  std::string dateSeparator = "/";
  std::string timeSeparator = ":";
  std::string shortDateFormat = "dd/mm/yyyy";
  // The quoted parts of the format, such as ' de ', are literal text placed between the day, month
  // and year.
  std::string longDateFormat = "dddd, d' de 'mmmm' de 'yyyy";
  std::string shortTimeFormat = "hh:nn";
  std::string longTimeFormat = "hh:nn:ss";
  std::string currencyString = "$";
  // The number of decimals shown for currency amounts.
  int currencyDecimals = 2;
  std::string timeAm = "a.m.", timePm = "p.m.";
  // Indexed from January at 0 through December at 11.
  std::array<std::string, 12> longMonthNames{"enero", "febrero", "marzo", "abril", "mayo", "junio",
                                            "julio", "agosto", "septiembre", "octubre", "noviembre",
                                            "diciembre"};
  std::array<std::string, 12> shortMonthNames{"ene", "feb", "mar", "abr", "may", "jun",
                                             "jul", "ago", "sep", "oct", "nov", "dic"};
  // Day names are ordered with Sunday first.
  std::array<std::string, 7> longDayNames{"domingo", "lunes", "martes", "miércoles",
                                         "jueves", "viernes", "sábado"};
  std::array<std::string, 7> shortDayNames{"dom", "lun", "mar", "mié", "jue", "vie", "sáb"};

  static Locale colombia() { return {}; }
};

}  // namespace report
