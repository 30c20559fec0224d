/*
 * Turns a raw transcript into clean text. The clean method strips invisible characters, then
 * removes stutters and fillers, puts dictionary terms in their proper spelling, and evens out
 * whitespace; after that come autocorrection, number and text normalisation and Chinese script
 * conversion, as the stored settings ask. Dictionary work tries exact spoken forms first and then
 * fuzzy matching over groups of words. Calling prepare beforehand loads patterns and tables that
 * the first clean would otherwise load.
 */
#include <sonatra/runtime/TranscriptCleanupEngine.h>

#include "Spellmora.h"

#include <sonatra/runtime/PromptOutputParser.h>

#include <mirelunestorage/SonatraSettingsPersistence.h>

#include <keelbase/settings/SonatraSettings.h>

#include <hanzary/OpenCC.h>
#include <normalith/Normalith.h>

#include <base/Error.h>
#include <base/RawValues.h>
#include <base/Regex.h>
#include <base/Text.h>

#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace sonatra {
namespace {

// The patterns of every clean, compiled once: the first compilation also loads ICU's character
// property data, which takes milliseconds.
struct Patterns {
    // Requires a space or hyphen between the repeats, so "haha" stays. "the the the cat" becomes
    // "the cat" and "I-I" becomes "I". The closing \b keeps "go gone" whole, and the first
    // spelling wins: "The the" becomes "The".
    base::Regex stutter{R"(\b([\p{L}\p{N}]{1,24})(?:[\s-]+\1)+\b)", {.caseInsensitive = true}};
    base::Regex nonAlphanumeric{R"([^\p{L}\p{N}])"};
    base::Regex whitespace{R"(\s+)"};
    base::Regex punctuationEdges{R"(^\p{P}+|\p{P}+$)"};
    base::Regex lastPunctuation{R"(\p{P}$)"};
};

const Patterns& patterns() {
    static const Patterns compiled;
    return compiled;
}

// A regex failure costs only this step: the text comes back unchanged and the rest of the cleanup
// goes on.
std::string collapseStutters(const std::string& text) {
    try {
        return patterns().stutter.replacingAll(text, "$1");
    } catch (const base::Error&) {
        return text;
    }
}

// The lower-cased text without anything that is neither a letter nor a number.
std::string normalize(std::string_view text) { return base::lowercased(patterns().nonAlphanumeric.replacingAll(text, "")); }

std::string collapsedWhitespace(std::string_view text) { return base::trimmed(patterns().whitespace.replacingAll(text, " ")); }

// With keepEmpty, two spaces in a row yield an empty piece between them, so joined restores the
// exact spacing: "a  b" splits into "a", "" and "b". Without it, an empty text yields no pieces at
// all.
std::vector<std::string> split(std::string_view text, bool keepEmpty) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        auto space = text.find(' ', start);
        auto piece = text.substr(start, space == std::string_view::npos ? std::string_view::npos : space - start);
        if (keepEmpty || !piece.empty()) pieces.emplace_back(piece);
        if (space == std::string_view::npos) return pieces;
        start = space + 1;
    }
}

std::string joined(const std::vector<std::string>& pieces) {
    std::string text;
    for (std::size_t i = 0; i < pieces.size(); ++i) text += (i ? " " : "") + pieces[i];
    return text;
}

std::string trimmedPunctuation(std::string_view piece) { return patterns().punctuationEdges.replacingAll(piece, ""); }

bool endsInPunctuation(std::string_view piece) { return patterns().lastPunctuation.contains(piece); }

// "like" only counts as a filler where punctuation sets it off, so the verb stays.
std::string removeFillers(std::string_view text) {
    const auto pieces = split(text, true);
    std::vector<std::string> kept;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const auto bare = trimmedPunctuation(pieces[i]);
        const auto word = base::lowercased(bare);
        bool filler = TranscriptCleanupEngine::fillerWords().contains(word);
        if (filler && word == "like") filler = bare != pieces[i] || (i > 0 && endsInPunctuation(pieces[i - 1]));
        if (!filler) kept.push_back(pieces[i]);
    }
    return joined(kept);
}

// Returns the text of one capture group per match, with group 0 being the whole match. Matches in
// which the group took no part are skipped, and a regex error ends the search with what was found
// so far.
std::vector<std::string> matches(std::string_view text, std::string_view pattern, std::size_t group) {
    std::vector<std::string> found;
    try {
        for (const auto& match : base::Regex(pattern).allMatches(text))
            if (auto captured = group < match.groups.size() ? match.groups[group] : std::nullopt) found.push_back(*captured);
    } catch (const base::Error&) {
    }
    return found;
}

std::vector<std::string> contextDictionaryTerms(const std::optional<std::string>& context) {
    if (!context || base::isBlank(*context)) return {};
    auto terms = matches(*context, R"(["'`](.+?)["'`])", 1);
    // Picks capitalised words that have a second capital, such as "NASA" or "JsonParser". An
    // ordinary name like "Paris" has only one and isn't taken.
    for (auto& word : matches(*context, R"(\b(?:[A-Z]{2,}|[A-Z][A-Za-z0-9]*[A-Z][A-Za-z0-9]*)\b)", 0)) terms.push_back(std::move(word));
    return terms;
}

// Configured terms come before those from the context, and the first of two equal terms is kept,
// so a configured spelling wins. Equality ignores case, spaces and punctuation: "Json Parser" and
// "jsonparser" share one key.
std::vector<std::string> normalizedDictionaryTerms(const TranscriptCleanupConfiguration& configuration) {
    auto candidates = configuration.dictionaryTerms;
    for (auto& term : contextDictionaryTerms(configuration.dictionaryContext)) candidates.push_back(std::move(term));
    std::vector<std::string> terms;
    std::set<std::string> keys;
    for (const auto& candidate : candidates) {
        auto term = collapsedWhitespace(candidate);
        if (term.empty() || !keys.insert(normalize(term)).second) continue;
        terms.push_back(std::move(term));
    }
    return terms;
}

// Lists the ways a recogniser may write a term: as it stands, split where a capital follows a
// small letter or digit ("JsonParser" gives "Json Parser"), and spelled out when its letters are
// all capitals ("URL" gives "U R L").
std::set<std::string> spokenForms(const std::string& term) {
    std::set<std::string> forms{term, base::Regex("([a-z0-9])([A-Z])").replacingAll(term, "$1 $2")};
    std::string letters;
    bool allUpper = true;
    for (const auto& letter : matches(term, R"(\p{L})", 0)) {
        // Comparing with the lower case as well rules out letters without case, such as Han
        // characters, which equal their own upper case.
        allUpper = allUpper && letter == base::uppercased(letter) && letter != base::lowercased(letter);
        letters += (letters.empty() ? "" : " ") + letter;
    }
    if (!letters.empty() && allUpper) forms.insert(letters);
    return forms;
}

// Offsets are bytes into UTF-8 text. The result is negative at the start of the text or on
// malformed bytes, and touches and isCJK both treat a negative value as no character.
UChar32 codePointBefore(std::string_view text, std::size_t offset) {
    if (offset == 0) return U_SENTINEL;
    int32_t index = static_cast<int32_t>(offset);
    UChar32 c;
    U8_PREV(reinterpret_cast<const uint8_t*>(text.data()), 0, index, c);
    return c;
}

UChar32 codePointAt(std::string_view text, std::size_t offset) {
    if (offset >= text.size()) return U_SENTINEL;
    int32_t index = static_cast<int32_t>(offset);
    UChar32 c;
    U8_NEXT(reinterpret_cast<const uint8_t*>(text.data()), index, static_cast<int32_t>(text.size()), c);
    return c;
}

bool isCJK(UChar32 c) {
    if (c < 0) return false;
    UErrorCode status = U_ZERO_ERROR;
    const auto script = uscript_getScript(c, &status);
    return script == USCRIPT_HAN || script == USCRIPT_HIRAGANA || script == USCRIPT_KATAKANA || script == USCRIPT_HANGUL;
}

// A word character outside the form touches it, unless one side is CJK, written without spaces.
bool touches(UChar32 outside, UChar32 edge) { return outside >= 0 && u_isalnum(outside) && !isCJK(outside) && !isCJK(edge); }

// Every case-insensitive occurrence of the form that stands as whole words becomes the term.
std::string replaceWholeWords(const std::string& text, const std::string& form, const std::string& term) {
    const base::Regex pattern(base::regexEscaped(form), {.caseInsensitive = true});
    std::string result;
    std::size_t copied = 0;
    for (const auto& match : pattern.allMatches(text)) {
        // Checks both ends of the match. For the form "api", the hit inside "rapid" is skipped
        // because "r" touches it, but "用api写" passes because its neighbours are CJK.
        if (touches(codePointBefore(text, match.begin), codePointAt(text, match.begin)) ||
            touches(codePointAt(text, match.end), codePointBefore(text, match.end)))
            continue;
        // Appends the untouched text since the last replacement, then the term. A skipped match
        // leaves copied where it was, so its text is carried over by a later append.
        result.append(text, copied, match.begin - copied).append(term);
        copied = match.end;
    }
    return result.append(text, copied);
}

std::vector<std::string> graphemes(std::string_view text) {
    std::vector<std::string> characters;
    const auto boundaries = base::graphemeBoundaries(text);
    // Neighbouring boundaries enclose one grapheme. Writing the test as i + 1 avoids unsigned
    // wraparound when there are no boundaries.
    for (std::size_t i = 0; i + 1 < boundaries.size(); ++i)
        characters.emplace_back(text.substr(boundaries[i], boundaries[i + 1] - boundaries[i]));
    return characters;
}

// Counts the fewest insertions, deletions and substitutions that turn a into b, by grapheme. Only
// two rows of the table are kept; after the swap, previous holds the row just finished, which is
// why the result is read from it.
std::size_t levenshtein(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    if (a.empty()) return b.size();
    if (b.empty()) return a.size();
    std::vector<std::size_t> previous(b.size() + 1), current(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        current[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j)
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
        std::swap(previous, current);
    }
    return previous[b.size()];
}

double similarity(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    // Avoids dividing zero by zero.
    if (a.empty() && b.empty()) return 1.0;
    // Scales the distance by the longer length, giving 0 to 1. "cat" and "cart" are one edit apart
    // over four characters, so they score 0.75.
    return 1.0 - double(levenshtein(a, b)) / double(std::max(a.size(), b.size()));
}

// Walks through the words and replaces a group that sounds out the term with the term itself. For
// "JsonParser", the words "jason parser" become "jasonparser", one edit away over eleven
// characters, so they score about 0.91 and are replaced at a threshold of 0.85.
std::string replaceNGramApproximations(const std::string& text, const std::string& term, double threshold) {
    const auto words = split(text, false);
    if (words.empty()) return text;
    const auto b = graphemes(normalize(term));
    const std::size_t length = b.size();
    // A group's normal form is its words' normal forms one after the other (spaces are dropped).
    std::vector<std::vector<std::string>> normalWords;
    for (const auto& word : words) normalWords.push_back(graphemes(normalize(word)));
    std::vector<std::string> output;
    for (std::size_t i = 0; i < words.size();) {
        std::size_t matched = 0;
        // Tries the longest group first, up to six words, and stops at the first that matches. The
        // outer loop's bound ensures that at least one word is left, so n starts at 1 or more.
        for (std::size_t n = std::min<std::size_t>(6, words.size() - i); n >= 1 && !matched; --n) {
            std::vector<std::string> a;
            for (std::size_t k = i; k < i + n; ++k) a.insert(a.end(), normalWords[k].begin(), normalWords[k].end());
            // Subtracts the smaller from the larger because the sizes are unsigned.
            const std::size_t d = a.size() > length ? a.size() - length : length - a.size();
            // The edit distance can't be smaller than the difference in length, so groups far off
            // in length skip the costly comparison. A term of five characters allows a difference
            // of up to three, and one of ten allows up to five.
            const bool considered = length <= 5 ? d < 4 : d <= length / 2;
            if (considered && similarity(a, b) >= threshold) matched = n;
        }
        output.push_back(matched ? term : words[i]);
        // Continues after the whole group, so no word is used in two matches.
        i += matched ? matched : 1;
    }
    return joined(output);
}

std::string applyDictionaryTerms(std::string text, std::vector<std::string> terms, double threshold) {
    // Longer terms go first, so they can claim their words before a shorter term changes part of
    // them. The stable sort keeps the given order among terms of equal length.
    std::stable_sort(terms.begin(), terms.end(),
                     [](const std::string& a, const std::string& b) { return base::graphemeCount(a) > base::graphemeCount(b); });
    for (const auto& term : terms) {
        for (const auto& form : spokenForms(term))
            if (!form.empty()) text = replaceWholeWords(text, form, term);
        text = replaceNGramApproximations(text, term, threshold);
    }
    return text;
}

double clampedThreshold(double threshold) {
    // NaN needs its own test, since it compares false with everything. At 1 only groups equal to
    // the term in normal form match; at 0 any group that passes the length check does.
    if (std::isnan(threshold) || threshold < 0) return 0;
    return std::min(threshold, 1.0);
}

}  // namespace

TranscriptCleanupEngine::TranscriptCleanupEngine(const platform::UserDefaults& defaults, platform::Scheduler& scheduler)
    : defaults_(defaults), scheduler_(scheduler) {}

const std::set<std::string, std::less<>>& TranscriptCleanupEngine::fillerWords() {
    static const std::set<std::string, std::less<>> words{"um", "uh", "erm", "ah", "like"};
    return words;
}

std::string TranscriptCleanupEngine::clean(std::string_view input, const TranscriptCleanupConfiguration& configuration,
                                           const std::optional<std::string>& language,
                                           const std::function<void(std::int64_t)>& onAutocorrectDuration,
                                           const std::function<void(platform::Duration)>& onNormalisationDuration) const {
    std::string text = PromptOutputParser::stripInvisibleCharacters(input);
    const auto terms = normalizedDictionaryTerms(configuration);
    const double threshold = clampedThreshold(configuration.wordCorrectionThreshold);
    if (configuration.collapsesStutters) text = collapseStutters(text);
    if (configuration.removesFillers) text = removeFillers(text);
    if (!terms.empty()) text = applyDictionaryTerms(text, terms, threshold);
    // A second pass, because removing a filler can bring repeats together: "the um the cat" has
    // become "the the cat" by now and ends as "the cat".
    if (configuration.collapsesStutters) text = collapseStutters(text);
    text = collapsedWhitespace(text);

    // Loaded on each call, so a changed setting takes effect with the next transcript.
    const auto settings = mirelunestorage::SonatraSettingsPersistence::load(defaults_);
    if (settings.autocorrectEnabled) {
        const auto started = scheduler_.uptime();
        // The rule map is shared by the whole process, so it's set right before formatting to
        // reflect the settings just loaded.
        Spellmora::applyRules(settings.autocorrectRules);
        text = Spellmora::format(text);
        const auto elapsed = std::chrono::duration<double, std::milli>(scheduler_.uptime() - started);
        // Reports whole milliseconds with the fraction cut off: 1.9 becomes 1. Neither duration
        // callback is called when its step is switched off, and both may be empty.
        if (onAutocorrectDuration) onAutocorrectDuration(static_cast<std::int64_t>(elapsed.count()));
    }
    if (settings.itnEnabled) {
        const auto started = scheduler_.uptime();
        // Without a given language, the normaliser is told "auto".
        text = normalith::Normalith::normalize(text, language.value_or("auto"));
        if (onNormalisationDuration) onNormalisationDuration(scheduler_.uptime() - started);
    }
    return convertChinese(text, settings.openccMode);
}

// Loads only what these settings would use. The results are thrown away; what counts is that
// patterns and tables stay loaded for later cleans.
void TranscriptCleanupEngine::prepare(const keelbase::SonatraSettings& settings) {
    patterns();
    if (settings.autocorrectEnabled) Spellmora::prepare();
    if (settings.itnEnabled) normalith::Normalith::prepare();
    // A conversion loads its mode's tables on first use.
    convertChinese({}, settings.openccMode);
}

std::string TranscriptCleanupEngine::convertChinese(std::string_view text, std::string_view openccMode) {
    const auto mode = base::fromRawValue<hanzary::OpenCCMode>(openccMode);
    // A mode string that matches no known mode is treated like none, and the text comes back
    // unchanged.
    if (!mode || *mode == hanzary::OpenCCMode::none) return std::string(text);
    return hanzary::OpenCC::shared().convert(text, *mode);
}

std::string TranscriptCleanupEngine::normalizeLanguageCode(std::string_view code, bool forLocalEngine) {
    if (code.empty()) return "auto";
    // Local engines get one code for both Chinese scripts; other engines keep the distinction.
    if (forLocalEngine && (code == "zh-Hans" || code == "zh-Hant")) return "zh";
    return std::string(code);
}

}  // namespace sonatra
