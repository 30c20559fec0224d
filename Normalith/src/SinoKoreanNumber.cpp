#include "SinoKoreanNumber.h"

#include "DigitString.h"
#include "PlaceValueNumeral.h"
#include "ReplaceRegex.h"

#include <base/Text.h>

#include <array>
#include <utility>

namespace normalith::korean {
namespace {

constexpr std::array<std::pair<std::string_view, double>, 5> units = {{
    {"억", 1e8}, {"만", 1e4}, {"천", 1e3}, {"백", 1e2}, {"십", 1e1},
}};
constexpr std::array<std::string_view, 2> zeros = {"영", "공"};
constexpr PlaceValueNumeral numeral{units, sinoDigitValue, zeros};

}  // namespace

std::optional<int> sinoDigitValue(std::string_view character) {
    static constexpr std::array<std::pair<std::string_view, int>, 11> digits = {{
        {"영", 0}, {"공", 0}, {"일", 1}, {"이", 2}, {"삼", 3}, {"사", 4},
        {"오", 5}, {"육", 6}, {"칠", 7}, {"팔", 8}, {"구", 9},
    }};
    for (const auto& [digit, value] : digits) {
        if (character == digit) return value;
    }
    return std::nullopt;
}

std::optional<double> sinoUnitValue(std::string_view character) { return numeral.unitValue(character); }

std::optional<double> parseSinoKoreanNumber(std::string_view text) {
    const auto all = characters(base::trimmed(text));
    if (all.empty()) return std::nullopt;
    if (all.size() == 1 && sinoUnitValue(all.front())) return std::nullopt;
    if (numeral.holdsUnitFrom(all, 10)) return parseRecursive(all);
    return readDigitString(all, sinoDigitValue);
}

std::optional<double> parseRecursive(const std::vector<std::string>& characters) {
    return numeral.read(characters, std::nullopt, false);
}

}  // namespace normalith::korean
