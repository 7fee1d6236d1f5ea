// common/date_text.h — dates as the information line writes them.
//
//   common::spanishDate(2015y / 3 / 2)   // "Lunes 02 de marzo de 2015"
#pragma once
#include <chrono>
#include <string>

namespace common {

std::string spanishDate(std::chrono::year_month_day date);
// Today in the server's local time zone.
std::chrono::year_month_day today();

}  // namespace common
