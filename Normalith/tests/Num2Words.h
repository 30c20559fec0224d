#pragma once

// Numbers spelt by python3-num2words, an outside speller, for the readings to give back.
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace normalith::testing {

struct SpeltValue {
    long long value = 0;
    std::vector<std::string> spellings;  // one per language asked for, in that order
};

// The spellings of every value in each language ("en", "fr", "ja", ...); fewer rows than
// values when num2words cannot be run.
inline std::vector<SpeltValue> spell(const std::vector<long long>& values, const std::vector<std::string>& languages) {
    std::string languageList;
    for (const auto& language : languages) languageList += "\"" + language + "\",";
    std::string command =
        "/usr/bin/python3 -c 'import sys\n"
        "from num2words import num2words\n"
        "for v in sys.argv[1:]:\n"
        "    print(v, *(num2words(int(v), lang=l) for l in [" + languageList + "]), sep=\"\\t\")'";
    for (long long value : values) command += " " + std::to_string(value);
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return {};
    std::string output;
    char buffer[4096];
    while (const std::size_t read = std::fread(buffer, 1, sizeof buffer, pipe.get())) output.append(buffer, read);

    std::vector<SpeltValue> rows;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string value;
        if (!std::getline(fields, value, '\t')) continue;
        SpeltValue row{std::stoll(value), {}};
        for (std::string spelling; std::getline(fields, spelling, '\t');) row.spellings.push_back(spelling);
        if (row.spellings.size() == languages.size()) rows.push_back(row);
    }
    return rows;
}

// `count` values from 0 to bound - 1, the same on every run for a given seed.
inline std::vector<long long> sampledValues(unsigned long long seed, int count, long long bound) {
    std::vector<long long> values;
    for (int i = 0; i < count; ++i) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        values.push_back(static_cast<long long>((seed >> 33) % static_cast<unsigned long long>(bound)));
    }
    return values;
}

}  // namespace normalith::testing
