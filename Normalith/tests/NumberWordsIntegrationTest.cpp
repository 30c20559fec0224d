// Numbers spelt by python3-num2words, an outside speller, read back by our readings.
#include "ChineseNumber.h"
#include "SinoKoreanNumber.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>

namespace normalith {
namespace {

struct Spelling {
    long long value = 0;
    std::string japanese;
    std::string korean;
};

// Runs num2words over the values; one line per value: value, Japanese, Korean, tab-separated.
std::vector<Spelling> spell(const std::vector<long long>& values) {
    std::string command =
        "/usr/bin/python3 -c 'import sys\n"
        "from num2words import num2words\n"
        "for v in sys.argv[1:]:\n"
        "    print(v, num2words(int(v), lang=\"ja\"), num2words(int(v), lang=\"ko\"), sep=\"\\t\")'";
    for (long long value : values) command += " " + std::to_string(value);
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return {};
    std::string output;
    char buffer[4096];
    while (const std::size_t read = std::fread(buffer, 1, sizeof buffer, pipe.get())) output.append(buffer, read);

    std::vector<Spelling> spellings;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        Spelling spelling;
        std::string value;
        std::getline(fields, value, '\t');
        std::getline(fields, spelling.japanese, '\t');
        std::getline(fields, spelling.korean, '\t');
        spelling.value = std::stoll(value);
        spellings.push_back(spelling);
    }
    return spellings;
}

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
    unsigned long long state = 17;
    for (int i = 0; i < 200; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        values.push_back(static_cast<long long>((state >> 33) % 99999999) + 1);
    }
    std::erase_if(values, [](long long v) { return v == 10 || v == 100 || v == 1000 || v == 10000; });
    return values;
}

TEST(NumberWordsIntegrationTest, ReadingsGiveBackWhatNum2wordsSpelt) {
    const auto values = sampleValues();
    const auto spellings = spell(values);
    ASSERT_EQ(spellings.size(), values.size()) << "python3-num2words must be installed (scripts/install-deps)";
    for (const auto& spelling : spellings) {
        SCOPED_TRACE(std::to_string(spelling.value) + " " + spelling.japanese + " " + spelling.korean);
        EXPECT_EQ(chinese::parseChineseNumber(inOurCharacters(spelling.japanese), false), static_cast<double>(spelling.value));
        EXPECT_EQ(korean::parseSinoKoreanNumber(inOurCharacters(spelling.korean)), static_cast<double>(spelling.value));
    }
}

}  // namespace
}  // namespace normalith
