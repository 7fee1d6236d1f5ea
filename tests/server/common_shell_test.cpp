/*
 * Checks three text helpers: the Spanish long date, the elapsed-session duration and Spanish
 * upper-casing.
 */
#include <gtest/gtest.h>

#include "common/date_text.h"
#include "common/text_case.h"
#include "server/session_register.h"

using namespace std::chrono;

TEST(SpanishDate, ReadsAsTheInformationLineWritesIt) {
  // Weekday capitalized, day padded to two digits and month in lower case.
  const std::pair<year_month_day, const char*> cases[] = {
      {2015y / March / 2, "Lunes 02 de marzo de 2015"},
      {2024y / December / 31, "Martes 31 de diciembre de 2024"},
      {2023y / January / 4, "Miércoles 04 de enero de 2023"},
      {2022y / October / 1, "Sábado 01 de octubre de 2022"},
  };
  for (auto [date, text] : cases) EXPECT_EQ(common::spanishDate(date), text) << text;
}

TEST(SessionDuration, CountsHoursPastOneDay) {
  // Hours do not wrap at a day: 90000 seconds is 25 hours, and 3661 is 1 hour, 1 minute and 1
  // second.
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "00:00:00"}, {59, "00:00:59"}, {600, "00:10:00"}, {3661, "01:01:01"}, {90000, "25:00:00"}};
  for (auto [seconds, text] : cases) EXPECT_EQ(server::formatDuration(seconds), text) << seconds;
}

TEST(TextCase, UpperCasesSpanishLetters) {
  // Accented vowels, ñ and ü are upper-cased as well as plain letters.
  EXPECT_EQ(common::upperCase("Aviso de pagó: año nuevo, pingüino"), "AVISO DE PAGÓ: AÑO NUEVO, PINGÜINO");
}
