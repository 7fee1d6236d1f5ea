// documents/editor_text.h — dates between the header's columns and the editor's date boxes.
//
//   dateFecha.setText(documents::dateBoxText(h.text("Fecha")));   // "2026-12-14" -> "14/12/2026"
//   documents::isoDate("14/12/2026");                              // "2026-12-14"
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace documents {

// "" for an empty or zero date.
std::string dateBoxText(std::string_view isoDate);
// nullopt unless the box holds a real date as dd/MM/yyyy.
std::optional<std::string> isoDate(std::string_view boxText);

}  // namespace documents
