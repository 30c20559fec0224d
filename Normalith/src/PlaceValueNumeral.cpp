/*
 * Reads a numeral by recursion: it splits at the largest unit present, reads both sides the same
 * way and combines them, until a side is empty, a lone digit or led by a zero. A side without a
 * reading makes the whole numeral unreadable.
 */
#include "PlaceValueNumeral.h"

#include <algorithm>

namespace normalith {

std::optional<double> PlaceValueNumeral::unitValue(std::string_view character) const {
    for (const auto& [unit, value] : units) {
        if (character == unit) return value;
    }
    return std::nullopt;
}

bool PlaceValueNumeral::holdsUnitFrom(const std::vector<std::string>& characters, double smallest) const {
    return std::any_of(characters.begin(), characters.end(), [&](const std::string& c) {
        const auto value = unitValue(c);
        return value && *value >= smallest;
    });
}

std::optional<double> PlaceValueNumeral::read(const std::vector<std::string>& characters, std::optional<double> lastUnit,
                                              bool allowOmittedUnit) const {
    if (characters.empty()) return 0;
    for (const auto& [unit, value] : units) {
        // The order of `units` decides the split: 一千万 must split at 万, giving 1000 × 10000, and
        // not at 千.
        const auto at = std::find(characters.begin(), characters.end(), unit);
        if (at == characters.end()) continue;
        const std::vector<std::string> left(characters.begin(), at);
        const std::vector<std::string> right(at + 1, characters.end());
        if (holdsUnitFrom(right, value)) return std::nullopt;  // 十十, 천천
        // A unit with nothing before it counts once, so 十五 is 1 × 10 + 5. The left side gets no
        // last unit, because a multiplier digit is never scaled.
        const auto multiplier = left.empty() ? std::optional<double>(1) : read(left, std::nullopt, allowOmittedUnit);
        const auto rest = read(right, value, allowOmittedUnit);
        if (!multiplier || !rest) return std::nullopt;
        return *multiplier * value + *rest;
    }
    if (characters.size() == 1) {
        const auto digit = digitValue(characters.front());
        if (!digit) return std::nullopt;
        // With omitted units allowed, the 五 of 一万五 is 10000 / 10 × 5, making 15000; otherwise the
        // result is 10005.
        return allowOmittedUnit && lastUnit ? *lastUnit / 10 * *digit : *digit;
    }
    // The digit after a zero is never scaled: 一百零五 is 105.
    if (std::find(zeros.begin(), zeros.end(), characters.front()) != zeros.end()) {
        return read(std::vector<std::string>(characters.begin() + 1, characters.end()), std::nullopt, allowOmittedUnit);
    }
    return std::nullopt;
}

}  // namespace normalith
