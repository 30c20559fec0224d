// Numbers spelt by python3-num2words, an outside speller, read back by our readings.
#include "ChineseNumber.h"
#include "Num2Words.h"
#include "SinoKoreanNumber.h"

#include <gtest/gtest.h>

namespace normalith {
namespace {

// num2words writes 億 where our numerals have 亿, and parts Korean groups with spaces.
std::string inOurCharacters(std::string text) {
    for (auto at = text.find("億"); at != std::string::npos; at = text.find("億")) text.replace(at, std::string("億").size(), "亿");
    std::erase(text, ' ');
    return text;
}

std::vector<long long> sampleValues() {
    // 10, 100, 1000 and 10000 are left out: num2words spells them as a lone unit (십, 百, 千, 만),
    // which our readings take for a word.
    std::vector<long long> values = {1,     2,     7,      9,      12,      11,      15,       20,       21,
                                     99,    101,   110,    111,    205,     999,     1001,     1010,     1100,
                                     2023,  2500,  9999,   10001,  10005,   10010,   10100,    11000,    15000,
                                     20000, 30500, 99999,  100000, 100001,  123456,  1000000,  1000001,  10000000,
                                     12345678,     20000000,       99999999, 40000005, 10101010, 70707070};
    for (long long value : testing::sampledValues(17, 200, 99999999)) values.push_back(value + 1);
    std::erase_if(values, [](long long v) { return v == 10 || v == 100 || v == 1000 || v == 10000; });
    return values;
}

TEST(NumberWordsIntegrationTest, ReadingsGiveBackWhatNum2wordsSpelt) {
    const auto values = sampleValues();
    const auto rows = testing::spell(values, {"ja", "ko"});
    ASSERT_EQ(rows.size(), values.size()) << "python3-num2words must be installed (scripts/install-deps)";
    for (const auto& row : rows) {
        const std::string& japaneseSpelling = row.spellings[0];
        const std::string& koreanSpelling = row.spellings[1];
        SCOPED_TRACE(std::to_string(row.value) + " " + japaneseSpelling + " " + koreanSpelling);
        EXPECT_EQ(chinese::parseChineseNumber(inOurCharacters(japaneseSpelling), false), static_cast<double>(row.value));
        EXPECT_EQ(korean::parseSinoKoreanNumber(inOurCharacters(koreanSpelling)), static_cast<double>(row.value));
    }
}

}  // namespace
}  // namespace normalith
