// report/scalars.h — the scalar spellings of template attributes: Delphi floats with "," or
// ".", True/False or 0/1, enumerations by name or ordinal, sets as bitmask or "[a,b]",
// TColor integers. Each parser takes the declared default for text it cannot read.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace report {

// 0xRRGGBB; no value = transparent (clNone).
using Color = std::optional<std::uint32_t>;

double parseNumber(std::string_view text, double fallback);
std::int64_t parseInteger(std::string_view text, std::int64_t fallback);
bool parseBool(std::string_view text, bool fallback);
// Position of `text` in `names` (case-insensitive), or its ordinal written as digits.
int parseEnum(std::string_view text, std::initializer_list<std::string_view> names, int fallback);
// A set property: integer bitmask, or "[ftLeft,ftTop]" with the names of bits 0, 1, 2...
int parseSet(std::string_view text, std::initializer_list<std::string_view> bitNames, int fallback);
// A TColor (signed 0x00BBGGRR, system colours, clNone) or a colour constant name.
Color parseColor(std::string_view text, Color fallback, bool forText);
Color colorFromTColor(std::int64_t value, bool forText);
std::optional<std::int64_t> colorConstant(std::string_view name);  // clRed -> $0000FF

// Shortest text that reads back to the same double, with "." (how we write floats).
std::string formatNumber(double value);

}  // namespace report
