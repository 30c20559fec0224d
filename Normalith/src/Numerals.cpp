#include "Numerals.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <locale.h>

namespace normalith {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Made once and never freed: strtod_l reads it from any thread.
locale_t cLocale() {
    static const locale_t locale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
    return locale;
}

}  // namespace

std::optional<double> numeralValue(std::string_view word) {
    if (word.empty()) return std::nullopt;
    // What strtod reads begins with a digit, a sign, a point, or "inf" or "nan": most words
    // are turned away here, before they are copied.
    const char first = word.front();
    const bool mayRead = isDigit(first) || first == '+' || first == '-' || first == '.' || first == 'i' || first == 'I' || first == 'n' || first == 'N';
    if (!mayRead) return std::nullopt;
    const std::string terminated(word);  // strtod reads up to a NUL
    char* end = nullptr;
    const double value = strtod_l(terminated.c_str(), &end, cLocale());
    if (end != terminated.c_str() + terminated.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<std::string> integerWordDecimal(std::string_view word) {
    std::string_view digits = word;
    const bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
    if (digits.empty()) return std::nullopt;
    for (char c : digits) {
        if (!isDigit(c)) return std::nullopt;
    }
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    constexpr std::uint64_t largest = static_cast<std::uint64_t>(INT64_MAX);
    if (magnitude > largest + (negative ? 1 : 0)) return std::nullopt;
    const std::string decimal = std::to_string(magnitude);
    return negative && magnitude != 0 ? "-" + decimal : decimal;
}

}  // namespace normalith
