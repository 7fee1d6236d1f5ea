// common/date_box_text.h — dates between DATE columns and date boxes (dd/MM/yyyy).
//
//   dateFecha.setText(common::dateBoxText(h.text("Fecha")));   // "2026-12-14" -> "14/12/2026"
//   common::isoDate("14/12/2026");                              // "2026-12-14"
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace common {

// "" for an empty or zero date.
std::string dateBoxText(std::string_view isoDate);
// nullopt unless the box holds a real date as dd/MM/yyyy.
std::optional<std::string> isoDate(std::string_view boxText);

}  // namespace common
