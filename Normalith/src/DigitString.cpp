/*
 * Writes the number as decimal text and parses that text once.
 */
#include "DigitString.h"

#include "FormatDouble.h"

#include <charconv>

namespace normalith {

std::optional<double> readDecimal(double wholePart, std::string_view fractionDigits, int exponent) {
    if (fractionDigits.empty() || fractionDigits.size() > maximumDigitStringLength) return std::nullopt;
    const auto whole = formatInteger(wholePart);
    if (!whole) return std::nullopt;
    // A whole part of 3, the digits "2" and the exponent 7 give "3.2e7", which is 32000000.
    const std::string text = *whole + "." + std::string(fractionDigits) + "e" + std::to_string(exponent);
    double value = 0;
    const auto read = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars reports a value outside a double's range as an error.
    if (read.ec != std::errc() || read.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace normalith
