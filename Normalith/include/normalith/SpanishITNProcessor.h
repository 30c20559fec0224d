#pragma once

#include <normalith/ITNLanguageProcessor.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace normalith {

namespace romance {
class RomanceFrame;
}

// Spanish numbers in digits («mil novecientos noventa y nueve» is «1999»), euro and dollar
// amounts with their symbols, clock times («las tres y media» is «las 3:30») and dates
// («el primero de mayo» is «1º de mayo»). Matching ignores letter case.
class SpanishITNProcessor : public ITNLanguageProcessor {
public:
    using ValueTable = std::unordered_map<std::string, double>;
    using WordSet = std::unordered_set<std::string>;

    SpanishITNProcessor();
    ~SpanishITNProcessor() override;

    std::string normalize(std::string_view text) const override;

    const ValueTable numberWords;  // "cero" to "novecientas"; the hundreds are added, not multiplied
    const ValueTable multipliers;  // "mil" to "billones"; a "billón" counts 10^9
    const std::vector<std::string> months;  // "enero" to "diciembre"
    const WordSet articleWords;  // "un", "una", "uno", "unos", "unas": never a number on their own

private:
    std::unique_ptr<const romance::RomanceFrame> frame_;  // patterns compiled once
};

}  // namespace normalith
