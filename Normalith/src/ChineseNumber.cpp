#include "ChineseNumber.h"

#include "DigitString.h"
#include "PlaceValueNumeral.h"
#include "ReplaceRegex.h"

#include <base/Text.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace normalith::chinese {
namespace {

constexpr std::array<std::pair<std::string_view, double>, 5> units = {{
    {"亿", 1e8}, {"万", 1e4}, {"千", 1e3}, {"百", 1e2}, {"十", 1e1},
}};
constexpr std::array<std::string_view, 1> zeros = {"零"};
constexpr PlaceValueNumeral numeral{units, chineseDigitValue, zeros};

std::optional<double> parseWithoutPoint(const std::vector<std::string>& characters, bool allowOmittedUnit) {
    if (numeral.holdsUnitFrom(characters, 10)) {
        // No spoken number begins with 万 or 亿 (万一 is "just in case").
        if (characters.front() == "万" || characters.front() == "亿") return std::nullopt;
        return parseRecursive(characters, std::nullopt, allowOmittedUnit);
    }
    return readDigitString(characters, chineseDigitValue);
}

// The digits after 点 and the power of ten of the units that close the number (一点五万 is
// 1.5 × 10^4, 三点二千万 3.2 × 10^7): rising units that end in 万 or 亿. None for anything else
// after the point: a unit between digits (三点十五), a second 点, no digit.
struct FractionPiece {
    std::string digits;
    int exponent = 0;
};

std::optional<FractionPiece> readFractionPiece(std::vector<std::string>::const_iterator begin,
                                               std::vector<std::string>::const_iterator end) {
    FractionPiece piece;
    auto c = begin;
    for (; c != end; ++c) {
        const auto digit = chineseDigitValue(*c);
        if (!digit) break;
        piece.digits += static_cast<char>('0' + *digit);
    }
    if (piece.digits.empty()) return std::nullopt;
    double previousUnit = 1;
    for (; c != end; ++c) {
        const auto unit = numeral.unitValue(*c);
        if (!unit || *unit <= previousUnit) return std::nullopt;
        piece.exponent += static_cast<int>(std::lround(std::log10(*unit)));
        previousUnit = *unit;
    }
    if (previousUnit != 1 && previousUnit < 1e4) return std::nullopt;
    return piece;
}

}  // namespace

std::optional<int> chineseDigitValue(std::string_view character) {
    static constexpr std::array<std::pair<std::string_view, int>, 16> digits = {{
        {"零", 0}, {"〇", 0}, {"洞", 0}, {"一", 1}, {"幺", 1}, {"二", 2}, {"两", 2}, {"兩", 2},
        {"三", 3}, {"四", 4}, {"五", 5}, {"六", 6}, {"七", 7}, {"拐", 7}, {"八", 8}, {"九", 9},
    }};
    for (const auto& [digit, value] : digits) {
        if (character == digit) return value;
    }
    return std::nullopt;
}

std::optional<double> parseChineseNumber(std::string_view text, bool allowOmittedUnit) {
    const std::string trimmed = base::trimmed(text);
    if (trimmed.empty() || trimmed == "万" || trimmed == "亿" || trimmed == "千" || trimmed == "百") return std::nullopt;
    const auto all = characters(trimmed);
    const auto point = std::find(all.begin(), all.end(), "点");
    if (point == all.end()) return parseWithoutPoint(all, allowOmittedUnit);

    if (point == all.begin() || point + 1 == all.end()) return std::nullopt;
    const auto fraction = readFractionPiece(point + 1, all.end());
    if (!fraction) return std::nullopt;
    // An integer part that reads as nothing counts as 0 (百点五 is 0.5).
    const auto integerPart = parseChineseNumber(trimmed.substr(0, trimmed.find("点")), allowOmittedUnit);
    return readDecimal(integerPart.value_or(0), fraction->digits, fraction->exponent);
}

std::optional<double> parseRecursive(const std::vector<std::string>& characters, std::optional<double> lastUnit,
                                     bool allowOmittedUnit) {
    return numeral.read(characters, lastUnit, allowOmittedUnit);
}

}  // namespace normalith::chinese
