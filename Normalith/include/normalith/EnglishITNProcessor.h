#pragma once

#include <normalith/ITNLanguageProcessor.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace normalith {

class EnglishTextPasses;

// English numbers, money, percentages and ordinals in digits («thirty five dollars» is «$35»),
// with dates, clock times, telephone numbers and spoken web and e-mail addresses.
// Every word is looked up lower-cased, so matching ignores letter case.
class EnglishITNProcessor : public ITNLanguageProcessor {
public:
    using ValueTable = std::unordered_map<std::string, double>;
    using WordSet = std::unordered_set<std::string>;

    EnglishITNProcessor();
    ~EnglishITNProcessor() override;

    std::string normalize(std::string_view text) const override;

    const ValueTable numberWords;  // cardinals, and ordinals valued as their cardinal
    const ValueTable multipliers;  // "hundred" to "sextillion"
    const WordSet ordinalWords;
    const std::vector<std::string> months;  // "january" to "december"
    const WordSet currencyKeywords;
    const WordSet percentKeywords;

private:
    std::shared_ptr<const EnglishTextPasses> textPasses_;  // compiled once
};

}  // namespace normalith
