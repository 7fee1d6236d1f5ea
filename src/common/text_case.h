// common/text_case.h — upper case of Spanish text in UTF-8 (accented vowels, ñ and ü too).
#pragma once
#include <string>
#include <string_view>

namespace common {

std::string upperCase(std::string_view text);

}  // namespace common
