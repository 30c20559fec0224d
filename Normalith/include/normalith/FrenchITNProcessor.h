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

// French numbers in digits («quatre-vingt-dix-sept» is «97»), euro and dollar amounts with
// their symbols («vingt euros» is «20 €»), clock times («trois heures et demie» is «3h30») and
// dates («le premier mai» is «1er mai»). Matching ignores letter case.
class FrenchITNProcessor : public ITNLanguageProcessor {
public:
    using ValueTable = std::unordered_map<std::string, double>;
    using WordSet = std::unordered_set<std::string>;

    FrenchITNProcessor();
    ~FrenchITNProcessor() override;

    std::string normalize(std::string_view text) const override;

    const ValueTable numberWords;  // "zéro" to "nonante", with the joined "soixantedix" and "quatrevingt"
    const ValueTable multipliers;  // "cent" to "milliards"
    const std::vector<std::string> months;  // "janvier" to "décembre"
    const WordSet articleWords;  // "un", "une", "uns", "unes": never a number on their own

private:
    std::unique_ptr<const romance::RomanceFrame> frame_;  // patterns compiled once
};

}  // namespace normalith
