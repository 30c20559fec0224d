#pragma once

// Reading spoken Chinese numerals (also those of Japanese) into values.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace normalith::chinese {

// 零〇洞 0, 一幺 1, 二两兩 2, 三 .. 九, 拐 7; none for any other character.
std::optional<int> chineseDigitValue(std::string_view character);

// The value of a spoken numeral: units (一万五千), a decimal point (三点一四) or a digit
// string (二〇二三); units after a decimal scale it (一点五万 is 15000). With `allowOmittedUnit`
// a lone digit after a unit is the next lower place (一万五 is 15000), without it units (10005).
// None for what no speaker means as one number: a lone 万, 亿, 千 or 百, a run that begins with
// 万 or 亿, digits side by side after a unit (一万二三), a part not smaller than the unit before
// it (十十), a 点 without digits on both sides, a fraction with more than its digits and closing
// 万 or 亿 (三点十五, 一点二点三), or more than 15 digits read one by one (a double would change them).
std::optional<double> parseChineseNumber(std::string_view text, bool allowOmittedUnit);

// The value of the characters of one piece, `lastUnit` being the unit just above it.
std::optional<double> parseRecursive(const std::vector<std::string>& characters, std::optional<double> lastUnit,
                                     bool allowOmittedUnit);

}  // namespace normalith::chinese
