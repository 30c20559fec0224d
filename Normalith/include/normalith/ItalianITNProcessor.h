#pragma once

#include <normalith/ITNLanguageProcessor.h>

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace normalith {

namespace romance {
class RomanceFrame;
}

// Italian numbers in digits, compounds included («duemilaventi» is «2020»), euro and dollar
// amounts with their symbols, clock times («le tre e mezza» is «le 3:30») and dates («il primo
// maggio» is «1° maggio»). Matching ignores letter case.
class ItalianITNProcessor : public ITNLanguageProcessor {
public:
    // One piece a number word is made of: "vent" + "otto", "due" + "mila" + "venti".
    struct NumberPiece {
        std::string word;
        double value = 0;
        bool isMultiplier = false;

        bool operator==(const NumberPiece&) const = default;
    };
    using WordSet = std::unordered_set<std::string>;

    ItalianITNProcessor();
    ~ItalianITNProcessor() override;

    std::string normalize(std::string_view text) const override;

    const std::vector<NumberPiece> tokensList;
    const std::vector<NumberPiece> sortedTokens;  // tokensList, longest word first, otherwise in its order
    const std::vector<std::string> months;  // "gennaio" to "dicembre"
    const WordSet articleWords;  // "un", "uno", "una": never a number on their own

private:
    std::unique_ptr<const romance::RomanceFrame> frame_;  // patterns compiled once
};

}  // namespace normalith
