#pragma once

// Reading Sino-Korean numerals (이천이십삼, 공공칠) into values.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace normalith::korean {

// 영 공 0, 일 1, 이 2, 삼 3, 사 4, 오 5, 육 6, 칠 7, 팔 8, 구 9; none for any other character.
std::optional<int> sinoDigitValue(std::string_view character);
// 십 10, 백 100, 천 1000, 만 10000, 억 100000000; none for any other character.
std::optional<double> sinoUnitValue(std::string_view character);

// The value of the numeral the trimmed text holds: with units, or digit by digit (이공이삼 is
// 2023). None for a unit alone, digits side by side after a unit (이삼십), a part not smaller
// than the unit before it (천천), a character that is no numeral, or more than 15 digits read
// one by one.
std::optional<double> parseSinoKoreanNumber(std::string_view text);

// The value of characters that hold a unit.
std::optional<double> parseRecursive(const std::vector<std::string>& characters);

}  // namespace normalith::korean
