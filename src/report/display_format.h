// report/display_format.h — a value as the text a memo shows, per its DisplayFormat.
//
//   formatValue(1234.5, {FormatKind::Numeric, "#,##0.00"}, locale) == "1.234,50"
//
// A value the format cannot take prints as plain text instead.
#pragma once
#include <string>

#include "report/locale.h"
#include "report/model.h"
#include "report/value.h"

namespace report {

std::string formatValue(const Value& value, const DisplayFormat& format, const Locale& locale);

// The inline format of a bracket (`[expr #n%2,2f]`): kind letter, then the format.
DisplayFormat inlineFormat(std::string_view pattern);

}  // namespace report
