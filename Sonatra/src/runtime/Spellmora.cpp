/*
 * Tidies text that mixes CJK and Latin by running a fixed table of regex replacements, each
 * switched on or off by rule ID. applyRules stores the switches, and format takes a copy of them
 * and passes the text through the active rules in table order. The order matters, since each rule
 * works on the output of the one before.
 */
#include "Spellmora.h"

#include <keelbase/settings/SonatraSettings.h>

#include <base/Regex.h>

#include <unicode/unistr.h>

#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

namespace sonatra::Spellmora {
namespace {

// Scripts written without spaces between words.
const std::string cjk = "[\\p{Han}\\p{Hiragana}\\p{Katakana}\\p{Hangul}]";

struct Replacement {
    base::Regex pattern;
    std::string replacementTemplate;
};

struct Rule {
    std::string_view id;
    std::vector<Replacement> replacements;
};

constexpr std::pair<std::string_view, std::string_view> punctuationPairs[] = {
    {"，", ","}, {"。", "."}, {"！", "!"}, {"？", "?"}, {"：", ":"}, {"；", ";"}};

// Full-width , . ! ? : ; between two Latin words become ASCII and a space.
std::vector<Replacement> halfwidthPunctuation() {
    std::vector<Replacement> list;
    // The trailing \s* swallows spaces already there, so both "a，b" and "a，  b" become "a, b".
    for (auto [full, ascii] : punctuationPairs)
        list.push_back({base::Regex("(?<=[A-Za-z0-9])" + std::string(full) + "\\s*(?=[A-Za-z0-9])"), std::string(ascii) + " "});
    return list;
}

// ASCII , . ! ? : ; between two CJK characters become full-width.
std::vector<Replacement> fullwidth() {
    std::vector<Replacement> list;
    for (auto [full, ascii] : punctuationPairs)
        list.push_back({base::Regex("(?<=" + cjk + ")" + base::regexEscaped(ascii) + "\\s*(?=" + cjk + ")"), std::string(full)});
    return list;
}

// One space between CJK text and the item that follows it, and the item that precedes it.
std::vector<Replacement> spaced(const std::string& item) {
    // The lookahead leaves the neighbour unconsumed, so it can take part in the next match. With
    // words as the item, "用abc写" becomes "用 abc写" by the first pattern and "用 abc 写" by the
    // second.
    return {{base::Regex("(" + cjk + ")(?=" + item + ")"), "$1 "}, {base::Regex("(" + item + ")(?=" + cjk + ")"), "$1 "}};
}

const std::vector<Rule>& rules() {
    static const std::vector<Rule> table{
        {"halfwidth-punctuation", halfwidthPunctuation()},
        {"fullwidth", fullwidth()},
        {"space-word", spaced("[A-Za-z0-9]+")},
        {"space-punctuation", spaced("[+=%&@#]")},
        {"space-bracket", [] {
             // Takes only the outer side of each bracket: CJK before an opening one and CJK after
             // a closing one. "中(a)文" becomes "中 (a) 文", with nothing added inside.
             auto opening = spaced("[(\\[{]");
             auto closing = spaced("[)\\]}]");
             return std::vector<Replacement>{opening[0], closing[1]};
         }()},
        {"space-dash", spaced("-")},
        {"space-backticks", spaced("`[^`]+`")},
        {"space-dollar", spaced("\\$[^$]+\\$")},
    };
    return table;
}

// Full-width letters and digits (U+FF10-FF19, U+FF21-FF3A, U+FF41-FF5A) to ASCII.
std::string halfwidthWords(std::string_view text) {
    auto unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    for (int32_t i = 0; i < unicode.length(); ++i) {
        const char16_t c = unicode[i];
        // The three ranges lie at a constant distance from ASCII: U+FF21 minus 0xFEE0 is 0x41,
        // "A". They are single UTF-16 units outside the surrogate range, so going unit by unit
        // cannot split a pair.
        if ((c >= 0xFF10 && c <= 0xFF19) || (c >= 0xFF21 && c <= 0xFF3A) || (c >= 0xFF41 && c <= 0xFF5A))
            unicode.setCharAt(i, static_cast<char16_t>(c - 0xFEE0));
    }
    std::string result;
    unicode.toUTF8String(result);
    return result;
}

std::mutex rulesMutex;
std::map<std::string, bool> currentRules;

}  // namespace

void applyRules(const std::map<std::string, bool>& rules) {
    std::lock_guard lock(rulesMutex);
    currentRules = rules;
}

void prepare() { rules(); }

std::string format(std::string_view text) {
    std::map<std::string, bool> active;
    {
        // Copying under the lock keeps the slow regex work outside it, and one call sees the same
        // switches throughout.
        std::lock_guard lock(rulesMutex);
        active = currentRules;
    }
    std::string result(text);
    // Runs before the table because its patterns look for ASCII letters: "Ａ，Ｂ" has to be "A，B"
    // before the comma rule can match.
    if (keelbase::isAutocorrectRuleOn(active, "halfwidth-word")) result = halfwidthWords(result);
    for (const auto& rule : rules()) {
        if (!keelbase::isAutocorrectRuleOn(active, rule.id)) continue;
        for (const auto& replacement : rule.replacements)
            result = replacement.pattern.replacingAll(result, replacement.replacementTemplate);
    }
    return result;
}

}  // namespace sonatra::Spellmora
