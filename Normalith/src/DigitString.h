#pragma once

// Numerals read one digit after another (二〇二三, 이공이삼).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace normalith {

// More digits than a double holds exactly would come out altered (an identity number).
constexpr std::size_t maximumDigitStringLength = 15;

// The number the characters' digits spell, or none when one has no digit value, there are
// none, or there are more than maximumDigitStringLength.
template <typename DigitValue>
std::optional<double> readDigitString(const std::vector<std::string>& characters, DigitValue digitValue) {
    if (characters.empty() || characters.size() > maximumDigitStringLength) return std::nullopt;
    double value = 0;
    for (const auto& character : characters) {
        const std::optional<int> digit = digitValue(character);
        if (!digit) return std::nullopt;
        value = value * 10 + *digit;
    }
    return value;
}

// The value of the decimal a speaker said: the whole part, a point, the fraction's digits (ASCII)
// and the power of ten of a unit after them (一点五万). Read from its decimal text as one
// literal, so «one point eight four» is the double nearest 1.84, not 1 + 0.84 with the error
// of the sum (1.8399999999999999). None when there are no fraction digits, more than
// maximumDigitStringLength of them, or a whole part that is no integer of 64 bits.
std::optional<double> readDecimal(double wholePart, std::string_view fractionDigits, int exponent = 0);

}  // namespace normalith
