#include "ChineseNumber.h"

#include "DigitString.h"
#include "PlaceValueNumeral.h"
#include "ReplaceRegex.h"

#include <base/Text.h>

#include <algorithm>
#include <array>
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
    // Characters of the fraction without a digit value (a unit, a second 点) are skipped.
    std::vector<int> fractionDigits;
    for (auto c = point + 1; c != all.end(); ++c) {
        if (const auto digit = chineseDigitValue(*c)) fractionDigits.push_back(*digit);
    }
    const auto fraction = readFraction(fractionDigits);
    if (!fraction) return std::nullopt;
    // An integer part that reads as nothing counts as 0 (百点五 is 0.5).
    const auto integerPart = parseChineseNumber(trimmed.substr(0, trimmed.find("点")), allowOmittedUnit);
    return integerPart.value_or(0) + *fraction;
}

std::optional<double> parseRecursive(const std::vector<std::string>& characters, std::optional<double> lastUnit,
                                     bool allowOmittedUnit) {
    return numeral.read(characters, lastUnit, allowOmittedUnit);
}

}  // namespace normalith::chinese
