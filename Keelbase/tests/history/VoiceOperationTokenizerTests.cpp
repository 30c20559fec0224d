#include <keelbase/history/VoiceOperationTokenizer.h>

#include <gtest/gtest.h>

namespace {

using keelbase::VoiceOperationTokenizer::wordCount;
using keelbase::VoiceOperationTokenizer::words;
using Words = std::vector<std::string>;

TEST(VoiceOperationTokenizerTest, CountsWordsByOneRule) {
    struct Case {
        const char* text;
        Words expected;
    };
    const Case cases[] = {
        {"", {}},
        {"The cat and THE dog.", {"cat", "dog"}},
        {"I think so", {"think", "so"}},
        {"Room 7 of 42 floors", {"room", "42", "floors"}},
        {"猫", {"猫"}},
        {"的", {}},
        {"나는", {"나는"}},
        {"는", {}},
        {"echo echo", {"echo", "echo"}},
        {"Ünïcode ÉCOLE", {"ünïcode", "école"}},
        {"  ,;  !!  ", {}},
        {"x y z", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(words(c.text), c.expected) << c.text;
        EXPECT_EQ(wordCount(c.text), static_cast<std::int64_t>(c.expected.size())) << c.text;
    }
}

TEST(VoiceOperationTokenizerTest, TokensWithACJKCharacterSkipTheLengthRule) {
    // The segmenter splits unspaced Chinese into dictionary words; every piece counts except the particles.
    const auto chinese = words("我喜欢猫和狗");
    EXPECT_FALSE(chinese.empty());
    for (const auto& word : chinese) {
        EXPECT_NE(word, "和");
        EXPECT_NE(word, "的");
    }
    // A one-character token that mixes a CJK scalar with a combining mark is judged as CJK.
    EXPECT_EQ(words("猫\u0301"), (Words{"猫\u0301"}));
    // Japanese particles between words are dropped.
    for (const auto& word : words("私は猫が好きです")) {
        EXPECT_NE(word, "は");
        EXPECT_NE(word, "が");
    }
}

TEST(VoiceOperationTokenizerTest, LowerCasingIgnoresTheUsersLocale) {
    // Turkish rules would turn "I" into a dotless ı; the root locale gives "i".
    EXPECT_EQ(words("INFO"), (Words{"info"}));
}

}  // namespace
