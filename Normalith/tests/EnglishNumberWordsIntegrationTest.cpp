// Numbers spelt in English by python3-num2words, an outside speller, read back by the processor.
#include "EnglishReading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sstream>

namespace normalith::english {
namespace {

// One line per value: the value, a tab, its English spelling.
std::vector<std::pair<long long, std::string>> spell(const std::vector<long long>& values) {
    std::string command =
        "/usr/bin/python3 -c 'import sys\n"
        "from num2words import num2words\n"
        "for v in sys.argv[1:]:\n"
        "    print(v, num2words(int(v)), sep=\"\\t\")'";
    for (long long value : values) command += " " + std::to_string(value);
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return {};
    std::string output;
    char buffer[4096];
    while (const std::size_t read = std::fread(buffer, 1, sizeof buffer, pipe.get())) output.append(buffer, read);

    std::vector<std::pair<long long, std::string>> spellings;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        const auto tab = line.find('\t');
        if (tab == std::string::npos) continue;
        spellings.emplace_back(std::stoll(line.substr(0, tab)), line.substr(tab + 1));
    }
    return spellings;
}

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
    unsigned long long state = 18;
    for (int i = 0; i < 300; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        values.push_back(static_cast<long long>((state >> 33) % 1000000));
    }
    return values;
}

TEST(EnglishNumberWordsIntegrationTest, ReadsBackWhatNum2wordsSpelt) {
    static const EnglishITNProcessor english;
    const auto values = sampleValues();
    const auto spellings = spell(values);
    ASSERT_EQ(spellings.size(), values.size()) << "python3-num2words must be installed (scripts/install-deps)";
    for (const auto& [value, spelling] : spellings) {
        EXPECT_EQ(parseEnglishNumber(english, spokenWords(spelling)), static_cast<double>(value)) << spelling;
    }
}

}  // namespace
}  // namespace normalith::english
