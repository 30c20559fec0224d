// French, Italian and Spanish numbers spelt by python3-num2words, read back by the readers.
#include "Num2Words.h"
#include "RomanceReading.h"

#include <gtest/gtest.h>

namespace normalith::romance {
namespace {

// That speller elides the "o" of "cento" before "otto" and "ottanta" (centotto, centottanta) and
// writes 118 «centodicotto»: pieces no Italian table holds, so those words stay words.
bool isElidedItalian(const std::string& spelling) {
    return spelling.find("centott") != std::string::npos || spelling.find("centodicotto") != std::string::npos;
}

TEST(RomanceNumberWordsIntegrationTest, ReadersGiveBackWhatNum2wordsSpelt) {
    static const FrenchITNProcessor french;
    static const ItalianITNProcessor italian;
    static const SpanishITNProcessor spanish;
    std::vector<long long> values = {0,    1,     16,    17,    21,    22,    71,     80,     81,     91,     97,     99,
                                     100,  101,   108,   118,   180,   200,   201,    999,    1000,   1001,   1100,   1999,
                                     2020, 21000, 21021, 80000, 99999, 100000, 181181, 200000, 700007, 999999};
    for (long long value : testing::sampledValues(19, 400, 1000000)) values.push_back(value);
    const auto rows = testing::spell(values, {"fr", "it", "es"});
    ASSERT_EQ(rows.size(), values.size()) << "python3-num2words must be installed (scripts/install-deps)";
    int elided = 0;
    for (const auto& row : rows) {
        const auto expected = static_cast<double>(row.value);
        const auto& [fr, it, es] = std::tie(row.spellings[0], row.spellings[1], row.spellings[2]);
        EXPECT_EQ(parseFrenchNumber(french, fr), expected) << fr;
        EXPECT_EQ(parseSpanishNumber(spanish, es), expected) << es;
        if (isElidedItalian(it)) {
            ++elided;
            EXPECT_EQ(parseItalianNumber(italian, it), std::nullopt) << it;
        } else {
            EXPECT_EQ(parseItalianNumber(italian, it), expected) << it;
        }
    }
    EXPECT_LT(elided, static_cast<int>(rows.size()) / 4);  // the exception stays an exception
}

}  // namespace
}  // namespace normalith::romance
