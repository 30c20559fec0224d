/*
 * Checks how Chinese and Sino-Korean numerals are read into doubles and how doubles are written
 * back as text. The reading tests walk tables that pair an input with its expected value, an empty
 * optional standing for text that is no number. Comparisons are exact, so a reader has to land on
 * the same double as the literal in the table. The formatting test covers the opposite direction,
 * where an empty optional means there is nothing to write.
 */
#include "ChineseNumber.h"
#include "FormatDouble.h"
#include "SinoKoreanNumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace normalith {
namespace {

// Takes a string rather than a char because one of these numerals fills several bytes in UTF-8. A
// count of zero gives an empty string.
std::string repeated(const std::string& character, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += character;
    return text;
}

TEST(ChineseReadingTest, ReadsUnitsDecimalsAndDigitStrings) {
    struct Case {
        std::string text;
        std::optional<double> withOmittedUnit;  // isChinese true
        // With the flag false, a last digit after a unit counts ones: 一万五 is 10000 + 5 = 10005,
        // where the other reading gives 15000.
        std::optional<double> withoutOmittedUnit;
    };
    const std::optional<double> none;
    // The fifteen nines stay below 2^53 (9007199254740992), up to which a double holds whole
    // numbers exactly. The eighteen ones lie above it and are expected to give no number.
    const Case cases[] = {
        {"十", 10, 10},
        {"十五", 15, 15},
        {"二十", 20, 20},
        {"十万", 100000, 100000},
        {"一亿二", 120000000, 100000002},
        {"一万五", 15000, 10005},
        {"两百五", 250, 205},
        {"一万五千", 15000, 15000},
        {"一百零五", 105, 105},
        {"一千零一十", 1010, 1010},
        {"三万零五百", 30500, 30500},
        {"两千", 2000, 2000},
        {"兩", 2, 2},
        {"两", 2, 2},
        {"幺洞拐", 107, 107},
        {"二〇二三", 2023, 2023},
        {"零零七", 7, 7},
        {" 三十 \n", 30, 30},
        {"百万", 1000000, 1000000},
        {"三点一四", 3.14, 3.14},
        {"一点八四", 1.84, 1.84},  // the spoken digits, not 1 + 0.84
        {"四点六九", 4.69, 4.69},
        // Units after the fraction's digits scale the decimal; anything else there is no decimal.
        {"一点五万", 15000, 15000},
        {"十二点五万", 125000, 125000},
        {"三点二亿", 320000000, 320000000},
        {"一点二千万", 12000000, 12000000},
        {"一点五万亿", 1.5e12, 1.5e12},
        {"一点五千", none, none},
        {"一点五亿万", none, none},
        {"三点五万五", none, none},
        {"三点十五", none, none},
        {"一点二点三", none, none},
        {"百点五", 0.5, 0.5},    // the integer part reads as nothing and counts 0
        {"万", none, none},
        {"亿", none, none},
        {"千", none, none},
        {"百", none, none},
        {"", none, none},
        {"点", none, none},
        {"点五", none, none},
        {"三点", none, none},
        {"三a", none, none},
        // Readings that would drop digits give no number.
        {"一万二三", none, none},
        {"三十二五", none, none},
        {"十六七", none, none},
        {"十a", none, none},
        {"十十", none, none},
        {"千千", none, none},
        {"三万五千万", none, none},
        {"万一", none, none},
        {"万万", none, none},
        {"一点点", none, none},
        {repeated("九", 15), 999999999999999, 999999999999999},
        {repeated("一", 18), none, none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // With true, a last digit after a unit fills the place just below that unit: 两百五 is 2 ×
        // 100 + 5 × 10 = 250, and 一亿二 is 100000000 + 2 × 10000000 = 120000000.
        EXPECT_EQ(chinese::parseChineseNumber(c.text, true), c.withOmittedUnit);
        EXPECT_EQ(chinese::parseChineseNumber(c.text, false), c.withoutOmittedUnit);
    }
}

TEST(ChineseReadingTest, DigitValues) {
    EXPECT_EQ(chinese::chineseDigitValue("〇"), 0);
    EXPECT_EQ(chinese::chineseDigitValue("拐"), 7);
    EXPECT_EQ(chinese::chineseDigitValue("九"), 9);
    // 十 is a unit and not a digit, so it has no value here, although parseChineseNumber reads it
    // alone as 10.
    EXPECT_EQ(chinese::chineseDigitValue("十"), std::nullopt);
    EXPECT_EQ(chinese::chineseDigitValue("9"), std::nullopt);
}

TEST(KoreanReadingTest, ReadsSinoKoreanNumerals) {
    struct Case {
        std::string text;
        std::optional<double> value;
    };
    const std::optional<double> none;
    // A unit may lack its digit inside a longer numeral: 만이천 is 10000 + 2 × 1000 = 12000, and 천만
    // is 1000 × 10000. Alone, 십, 만 and 억 give no number, unlike the Chinese 十.
    const Case cases[] = {
        {"십일", 11},
        {"일", 1},
        {" 삼십 ", 30},
        {"공공칠", 7},
        {"이공이삼", 2023},
        {"영칠", 7},
        {"영십", 0},
        {"만이천", 12000},
        {"천만", 10000000},
        {"이천이십삼", 2023},
        {"천구백구십", 1990},
        {"십오", 15},
        {"백일", 101},
        {"삼만오천", 35000},
        {"이억", 200000000},
        {"천사", 1004},
        {"십", none},
        {"만", none},
        {"억", none},
        {"", none},
        {"삼a", none},
        // Readings that would drop digits give no number.
        {"십a", none},
        {"이삼십", none},
        {"천천", none},
        {"십십", none},
        {repeated("구", 15), 999999999999999},
        {repeated("구", 20), none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(korean::parseSinoKoreanNumber(c.text), c.value);
    }
    EXPECT_EQ(korean::sinoDigitValue("공"), 0);
    EXPECT_EQ(korean::sinoDigitValue("십"), std::nullopt);
}

TEST(FormatDoubleTest, WholeValuesAsIntegersOthersAsShortestText) {
    struct Case {
        double value;
        std::optional<std::string> written;
    };
    // 2^63 is 9223372036854775808, one past the largest signed 64-bit integer, so that row sits
    // exactly on the refused side of the limit, while 9.2e18 is still written in full. Negative
    // zero loses its sign.
    const Case cases[] = {
        {15000, "15000"},
        {0, "0"},
        {-0.0, "0"},
        {3.5, "3.5"},
        {0.25, "0.25"},
        {3.14, "3.14"},
        {0.0001, "0.0001"},
        {0.00001, "1e-05"},
        {1.5e-7, "1.5e-07"},
        {9.2e18, "9200000000000000000"},
        {-42, "-42"},
        // Out of the 64-bit range or not finite: nothing to write.
        {9223372036854775808.0, std::nullopt},
        {1e20, std::nullopt},
        {-1e19, std::nullopt},
        {std::numeric_limits<double>::infinity(), std::nullopt},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(formatDouble(c.value), c.written);
    }
    // The second argument is a minimum width: 5 is padded to 05, while 2023 keeps its four digits.
    EXPECT_EQ(formatInteger(5, 2), "05");
    EXPECT_EQ(formatInteger(2023, 2), "2023");
    // A fraction gives an empty result instead of being rounded or cut.
    EXPECT_EQ(formatInteger(2.5, 2), std::nullopt);
}

}  // namespace
}  // namespace normalith
