/*
 * Turns doubles into text, with exactInteger as the gate to the integer path: whole values are
 * printed from a 64-bit integer and others by std::to_chars.
 */
#include "FormatDouble.h"

#include <charconv>
#include <cmath>

namespace normalith {

std::optional<std::int64_t> exactInteger(double value) {
    constexpr double limit = 9223372036854775808.0;  // 2^63
    if (!std::isfinite(value) || value != std::nearbyint(value)) return std::nullopt;
    // The two limits differ because -2^63 fits in the type and 2^63 does not.
    if (value >= limit || value < -limit) return std::nullopt;
    return static_cast<std::int64_t>(value);
}

std::optional<std::string> formatDouble(double value) {
    // A whole value never reaches the scientific form: 1e20 gives none, not "1e+20".
    if (std::isfinite(value) && value == std::nearbyint(value)) return formatInteger(value);
    if (!std::isfinite(value)) return std::nullopt;
    // Fixed notation for decimal exponents -4 to 15, as a double prints; otherwise "1e-05".
    const double magnitude = std::fabs(value);
    const auto format = magnitude >= 1e-4 && magnitude < 1e16 ? std::chars_format::fixed : std::chars_format::scientific;
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, format);
    return std::string(buffer, written.ptr);
}

std::optional<std::string> formatInteger(double value, int minimumDigits) {
    const auto integer = exactInteger(value);
    if (!integer) return std::nullopt;
    // Negating as unsigned wraps instead of overflowing, which gives -2^63 its magnitude
    // 9223372036854775808.
    std::string digits = std::to_string(*integer < 0 ? -static_cast<std::uint64_t>(*integer) : static_cast<std::uint64_t>(*integer));
    // The sign is not counted: -5 with two digits gives "-05".
    if (static_cast<int>(digits.size()) < minimumDigits) digits.insert(0, static_cast<std::size_t>(minimumDigits) - digits.size(), '0');
    return *integer < 0 ? "-" + digits : digits;
}

}  // namespace normalith
