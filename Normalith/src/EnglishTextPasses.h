#pragma once

// The English processor's passes over the whole text: spoken addresses and digit words before
// the token walk, telephone numbers after it. Patterns are compiled once, with the processor.
#include <base/Regex.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace normalith {

class EnglishTextPasses {
public:
    EnglishTextPasses();

    // «h t t p s colon slash slash» is "https://", «john at example dot com» is
    // "john@example.com", «www dot example dot com» "www.example.com", «1 dot 2» "1.2", and
    // «hyphen», «dash», «slash», «colon» next to an address or a number become punctuation.
    std::string preprocessElectronic(std::string_view text) const;
    // «double five» is "5 5", «triple oh» "0 0 0", and a spoken zero between or after digit
    // words is "0" («five oh two» is «five 0 two»); the digit words themselves stay.
    std::string preprocessDigitWords(std::string_view text) const;
    // Runs of single digits grouped as a telephone number («555-123-4567»), a social security
    // number after "ssn", or joined; «+ 44» is "+44".
    std::string formatTelephone(std::string_view text) const;

    // The keys of «double five» and the like, each a group, longest first; their written forms.
    struct RepeatTable {
        base::Regex keys;
        std::vector<std::string> writtenForms;  // by group
    };

    // Spoken words (lower case, ASCII), the case-insensitive pattern that finds them, and what
    // one of their occurrences becomes.
    struct Rewrite {
        std::string spoken;
        base::Regex pattern;
        std::string written;
    };

private:
    // None of the patterns reads a sentence mark, so that each pass searches the text stretch by
    // stretch (PassText.h).
    std::vector<Rewrite> schemes;
    base::Regex email;
    base::Regex web;
    base::Regex numberDot;
    base::Regex dotBetweenWords;
    std::vector<Rewrite> separatorWords;

    RepeatTable doubleTable;
    RepeatTable tripleTable;
    base::Regex zeroBetweenDigits;
    base::Regex zeroAfterDigit;
    std::vector<Rewrite> zeroNextToDot;

    base::Regex digitRun;
    base::Regex plusPrefix;
    base::Regex countryCode;
};

}  // namespace normalith
