#pragma once

// Words that are numbers written in digits, as the Latin-script processors read them.
#include <optional>
#include <string>
#include <string_view>

namespace normalith {

// The value of a word that the C-locale strtod reads whole ("5", "-5", "2.5", "1e3", "0x10"),
// or none. A word with leading white space, or whose value is not finite ("inf", "nan", "1e999"),
// is no numeral.
std::optional<double> numeralValue(std::string_view word);

// The decimal form of a word of an optional sign and ASCII digits whose value fits a signed
// 64-bit integer: no "+", no leading zeros ("+7" and "007" give "7", "-3" gives "-3"); else none.
std::optional<std::string> integerWordDecimal(std::string_view word);

}  // namespace normalith
