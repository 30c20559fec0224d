// Numbers spelt in English by python3-num2words, an outside speller, read back by the processor.
#include "EnglishReading.h"
#include "Num2Words.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace normalith::english {
namespace {

// num2words writes «one hundred and twenty-three thousand, four hundred»: commas go, hyphens part words.
Words spokenWords(std::string spelling) {
    std::erase(spelling, ',');
    std::replace(spelling.begin(), spelling.end(), '-', ' ');
    Words words;
    std::istringstream stream(spelling);
    for (std::string word; stream >> word;) words.push_back(word);
    return words;
}

std::vector<long long> sampleValues() {
    std::vector<long long> values = {0,    1,    9,    10,    11,    13,    19,     20,     21,     99,     100,    101,
                                     110,  115,  999,  1000,  1001,  1005,  1010,   1100,   1999,   2000,   2024,   9999,
                                     10000, 10001, 12345, 20020, 99999, 100000, 100001, 110000, 123456, 500000, 700007, 999999};
    for (long long value : normalith::testing::sampledValues(18, 300, 1000000)) values.push_back(value);
    return values;
}

TEST(EnglishNumberWordsIntegrationTest, ReadsBackWhatNum2wordsSpelt) {
    static const EnglishITNProcessor english;
    const auto values = sampleValues();
    const auto rows = normalith::testing::spell(values, {"en"});
    ASSERT_EQ(rows.size(), values.size()) << "python3-num2words must be installed (scripts/install-deps)";
    for (const auto& row : rows) {
        const std::string& spelling = row.spellings[0];
        EXPECT_EQ(parseEnglishNumber(english, spokenWords(spelling)), static_cast<double>(row.value)) << spelling;
    }
}

}  // namespace
}  // namespace normalith::english
