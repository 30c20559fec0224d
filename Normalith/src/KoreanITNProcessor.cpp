/*
 * Rewrites spoken Korean numbers as digits in three stages. Native numerals are first respelled as
 * Sino-Korean ones, then the short ambiguous words are respelled where a preceding 십 or a
 * following counter shows that they count something, and last a list of patterns turns the
 * Sino-Korean spellings into dates, times, amounts and plain numbers. Each stage works on the text
 * the one before it left, so their order is fixed. The patterns and sorted tables are built once
 * in the constructor and only read by normalize.
 */
#include <normalith/KoreanITNProcessor.h>

#include "FormatDouble.h"
#include "ReplaceRegex.h"
#include "SinoKoreanNumber.h"
#include "Substrings.h"

#include <base/Regex.h>
#include <base/Text.h>

#include <algorithm>
#include <initializer_list>

namespace normalith {
namespace {

using Groups = std::vector<std::string>;

// The parentheses capture, so each use in a pattern adds one entry to the Groups a block gets,
// where g[0] is the first capture and not the whole match.
constexpr std::string_view sinoNumeral = "([일이삼사오육칠팔구십백천영공]+)";
// The counters a native numeral takes. Those that only Sino-Korean numerals take (년, 월, 일,
// 분, 초, 원) are left out: 한일, 세월 and 세 분 are words, not counts.
constexpr std::string_view nativeCounters[] = {
    "시", "개", "명", "번", "째", "시간", "달", "주", "잔", "권", "대", "마리", "그루", "송이", "채", "벌", "켤레",
};

std::string alternatives(const std::vector<std::string_view>& words) {
    std::string joined;
    for (auto word : words) joined += (joined.empty() ? "" : "|") + std::string(word);
    return joined;
}

// The rows ordered by the length of the native word, longest first, keeping table order.
KoreanITNProcessor::WordMap longestFirst(KoreanITNProcessor::WordMap rows) {
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        return base::graphemeCount(a.first) > base::graphemeCount(b.first);
    });
    return rows;
}

std::optional<std::string> sinoField(const std::string& spoken, int digits = 1) {
    const auto value = korean::parseSinoKoreanNumber(spoken);
    return value ? formatInteger(*value, digits) : std::nullopt;
}

// An ambiguous word right after 십 that ends its word (스물하나 → 이십하나 → 이십일).
base::Regex afterTenPattern(const KoreanITNProcessor::WordMap& ambiguousNativeMap) {
    const auto rows = longestFirst(ambiguousNativeMap);
    std::vector<std::string_view> words;
    for (const auto& [native, sino] : rows) words.push_back(native);
    // The lookbehind leaves 십 in place, while white space after it is matched but not captured and
    // so drops out: 이십 하나 becomes 이십일.
    return base::Regex("(?<=십)(?:\\s*)(" + alternatives(words) + ")(?![가-힣])");
}

bool holdsUnit(const std::string& numeral, std::initializer_list<std::string_view> units) {
    return std::any_of(units.begin(), units.end(), [&](auto unit) { return numeral.find(unit) != std::string::npos; });
}

}  // namespace

struct KoreanITNProcessor::Passes {
    WordMap nativeRows;  // longest first
    std::vector<std::string> numberWords;  // every word of both tables
    base::Regex hangulWord{"([가-힣]+)"};
    std::vector<std::pair<base::Regex, std::string>> beforeCounter;  // pattern, Sino-Korean spelling
    WordMap ambiguousRows;
    base::Regex afterTen;
    // Run in order, from the most specific to the plain numeral. Were the last one first, 이천이십사년
    // would already read 2024년 and the date pattern, which needs Hangul numerals, could not match.
    std::vector<std::pair<base::Regex, ReplaceBlock>> numeralPasses;

    Passes(const WordMap& nativeMap, const WordMap& ambiguousNativeMap);

    // Whether a Hangul word is nothing but numeral words, ending in at most one counter or 살.
    bool isNumberWord(std::string_view word) const;
    std::string nativeNumerals(std::string_view text) const;
    std::string ambiguousNumerals(std::string text) const;
};

KoreanITNProcessor::Passes::Passes(const WordMap& nativeMap, const WordMap& ambiguousNativeMap)
    : nativeRows(longestFirst(nativeMap)), ambiguousRows(ambiguousNativeMap), afterTen(afterTenPattern(ambiguousNativeMap)) {
    for (const auto& rows : {nativeMap, ambiguousNativeMap}) {
        for (const auto& [native, sino] : rows) numberWords.push_back(native);
    }
    const std::string counters = alternatives({std::begin(nativeCounters), std::end(nativeCounters)});
    // Right after 십 (십두 개), or standing alone with white space before the counter (세 시).
    for (const auto& [native, sino] : ambiguousNativeMap) {
        beforeCounter.emplace_back(base::Regex("(?:(?<=십)" + native + "\\s*|(?<![가-힣])" + native + "\\s+)(" + counters + ")"), sino);
    }

    const std::string n(sinoNumeral);
    // 일 is both the digit one and the word for day, so the third group first takes all of it and
    // then gives the last one back: 이십일일 is read as 이십일 and 일. Month and day are padded to two
    // digits, as in 2024년 03월 21일.
    numeralPasses.emplace_back(base::Regex(n + "\\s*년\\s*" + n + "\\s*월\\s*" + n + "\\s*일"), [](const Groups& g) -> std::optional<std::string> {
        const auto year = sinoField(g[0]), month = sinoField(g[1], 2), day = sinoField(g[2], 2);
        if (!year || !month || !day) return std::nullopt;
        return *year + "년 " + *month + "월 " + *day + "일";
    });
    numeralPasses.emplace_back(base::Regex(n + "\\s*시\\s*" + n + "\\s*분"), [](const Groups& g) -> std::optional<std::string> {
        const auto hour = sinoField(g[0]), minute = sinoField(g[1], 2);
        if (!hour || !minute) return std::nullopt;
        return *hour + ":" + *minute;
    });
    // The lookahead keeps words such as 일시적 from being read as an hour.
    numeralPasses.emplace_back(base::Regex(n + "\\s*시(?![가-힣])"), [](const Groups& g) -> std::optional<std::string> {
        const auto hour = sinoField(g[0]);
        if (!hour) return std::nullopt;
        return *hour + "시";
    });
    // A numeral without a unit is a word before 원 unless a space parts them (공원, 회사원).
    numeralPasses.emplace_back(base::Regex(n + "(\\s*)원"), [](const Groups& g) -> std::optional<std::string> {
        if (g[1].empty() && !holdsUnit(g[0], {"십", "백", "천"})) return std::nullopt;
        const auto amount = sinoField(g[0]);
        if (!amount) return std::nullopt;
        return "₩" + *amount;
    });
    // Digits without a unit spell words too often (이사, 오이, 공사) to be read as numbers.
    numeralPasses.emplace_back(base::Regex("(?<!\\d)" + n), [](const Groups& g) -> std::optional<std::string> {
        // The pattern's lookbehind leaves the 천 of 3천 alone, which would otherwise become a number
        // of its own right after the 3.
        if (!holdsUnit(g[0], {"십", "백", "천"})) return std::nullopt;
        return sinoField(g[0]);
    });
}

bool KoreanITNProcessor::Passes::isNumberWord(std::string_view word) const {
    // reachable[k] is true when the first k bytes split into whole numeral words. All splits are
    // followed, and the word is accepted as soon as what is left is a single counter: 열두시 is 열, 두
    // and the counter 시.
    std::vector<bool> reachable(word.size() + 1, false);
    reachable[0] = true;
    for (std::size_t at = 0; at < word.size(); ++at) {
        if (!reachable[at]) continue;
        const auto rest = word.substr(at);
        if (rest == "살" || std::find(std::begin(nativeCounters), std::end(nativeCounters), rest) != std::end(nativeCounters)) return true;
        for (const auto& number : numberWords) {
            if (rest.starts_with(number)) reachable[at + number.size()] = true;
        }
    }
    return reachable[word.size()];
}

std::string KoreanITNProcessor::Passes::nativeNumerals(std::string_view text) const {
    // Composed so that syllables stored as separate jamo match the tables; the input itself comes
    // back if nothing is replaced, so other text keeps its form.
    const std::string canonical = base::nfcNormalized(text);
    bool replaced = false;
    std::string result = replaceRegex(canonical, hangulWord, [&](const Groups& g) -> std::optional<std::string> {
        if (!isNumberWord(g[0])) return std::nullopt;
        std::string spelled = g[0];
        // Longest first, so that 열하나 becomes 십일 at once and not 십하나 by way of 열.
        for (const auto& [native, sino] : nativeRows) spelled = replacingOccurrences(std::move(spelled), native, sino);
        // This holds for accepted words without a row here, such as 하나 or a lone counter.
        if (spelled == g[0]) return std::nullopt;
        replaced = true;
        return spelled;
    });
    return replaced ? result : std::string(text);
}

std::string KoreanITNProcessor::Passes::ambiguousNumerals(std::string text) const {
    for (const auto& [pattern, spelling] : beforeCounter) {
        // g[0] is the counter, as the native word is matched but not captured; the space between
        // them goes away, so 세 시 becomes 삼시.
        text = replaceRegex(text, pattern, [&sino = spelling](const Groups& g) -> std::optional<std::string> { return sino + g[0]; });
    }
    return replaceRegex(text, afterTen, [this](const Groups& g) -> std::optional<std::string> {
        for (const auto& [native, sino] : ambiguousRows) {
            if (native == g[0]) return sino;
        }
        return std::nullopt;
    });
}

// Words of the second table are replaced only after 십 or before a counter, those of the first in
// any word that isNumberWord accepts. passes_ is built from both tables, so it has to be declared
// after them.
KoreanITNProcessor::KoreanITNProcessor()
    : nativeMap{
          {"열아홉", "십구"}, {"열여덟", "십팔"}, {"열일곱", "십칠"}, {"열여섯", "십육"}, {"열다섯", "십오"},
          {"열넷", "십사"},   {"열셋", "십삼"},   {"열둘", "십이"},   {"열하나", "십일"}, {"아흔", "구십"},
          {"여든", "팔십"},   {"일흔", "칠십"},   {"예순", "육십"},   {"쉰", "오십"},     {"마흔", "사십"},
          {"서른", "삼십"},   {"스무", "이십"},   {"스물", "이십"},   {"열", "십"},       {"아홉", "구"},
          {"여덟", "팔"},     {"일곱", "칠"},     {"여섯", "육"},     {"다섯", "오"},
      },
      ambiguousNativeMap{
          {"하나", "일"}, {"한", "일"}, {"둘", "이"}, {"두", "이"}, {"셋", "삼"}, {"세", "삼"}, {"넷", "사"}, {"네", "사"},
      },
      passes_(std::make_shared<const Passes>(nativeMap, ambiguousNativeMap)) {}

KoreanITNProcessor::~KoreanITNProcessor() = default;

// 열두 시 오분 becomes 십두 시 오분, then 십이시 오분, and the hour and minute pattern makes it 12:05.
std::string KoreanITNProcessor::normalize(std::string_view text) const {
    std::string result = passes_->ambiguousNumerals(passes_->nativeNumerals(text));
    for (const auto& [pattern, block] : passes_->numeralPasses) result = replaceRegex(result, pattern, block);
    return result;
}

}  // namespace normalith
