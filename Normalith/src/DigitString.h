#pragma once

// Numerals read one digit after another (二〇二三, 이공이삼).
#include <optional>
#include <string>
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

// The value of "0." followed by the digits; none when there are none or too many.
std::optional<double> readFraction(const std::vector<int>& digits);

}  // namespace normalith
