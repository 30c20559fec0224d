#include "DigitString.h"

#include <charconv>

namespace normalith {

std::optional<double> readFraction(const std::vector<int>& digits) {
    if (digits.empty() || digits.size() > maximumDigitStringLength) return std::nullopt;
    std::string text = "0.";
    for (int digit : digits) text += static_cast<char>('0' + digit);
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

}  // namespace normalith
