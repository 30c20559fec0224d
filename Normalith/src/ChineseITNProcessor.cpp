/*
 * Turns spoken Chinese numerals into digits by running ordered lists of regex rules over the text.
 * Fixed phrases are first swapped for placeholders; then come ranges, dates, times, quantities and
 * finally the numerals still left, and the phrases are put back at the end. Each pass works on the
 * output of the one before, so specific patterns must run before general ones. The compiled rules
 * are built once per processor and never change afterwards, while the placeholders belong to a
 * single call.
 */
#include <normalith/ChineseITNProcessor.h>

#include "ChineseNumber.h"
#include "ChineseReplaceRegex.h"
#include "ChineseWhitelist.h"
#include "FormatDouble.h"
#include "JapaneseMarks.h"
#include "Protection.h"

#include <base/Regex.h>
#include <base/Text.h>

#include <algorithm>
#include <initializer_list>

namespace normalith {
namespace {

using Groups = std::vector<std::string>;

// The block gets the captured groups without the whole match, so g[0] is the pattern's group 1,
// and an optional group that took no part is empty. Returning nullopt declines the match and
// leaves its text for later rules.
struct Rule {
    base::Regex pattern;
    ReplaceBlock block;
};

// This piece and the next three carry their own capturing parentheses, so their order in a pattern
// fixes the group indexes its block reads.
constexpr std::string_view digitClass = "([一二三四五六七八九])";
constexpr std::string_view dateNumber = "([零一二三四五六七八九十百千两]+)";
// Unlike dateNumber this takes 点, 万 and 亿, so 三十七点五摄氏度 is matched with its decimals.
constexpr std::string_view quantity = "([零一二三四五六七八九十百千两万亿点]+)";
constexpr std::string_view dayPart = "(上午|下午|早上|晚上|中午|凌晨|傍晚)?";
// Every character of a spoken numeral, and the units that a number of a quantity rule ends in.
constexpr std::string_view numeralCharacters = "[零一二三四五六七八九十百千两万亿点幺〇洞拐]";
constexpr std::string_view quantityUnits = "美元|千克|摄氏度|公里";

std::string concat(std::initializer_list<std::string_view> pieces) {
    std::string joined;
    for (auto piece : pieces) joined += piece;
    return joined;
}

// A range written from a layout in which a, b and c stand for the digits of groups 1 to 3.
ReplaceBlock rangeBlock(std::string layout) {
    return [layout = std::move(layout)](const Groups& groups) -> std::optional<std::string> {
        std::string written;
        for (char c : layout) {
            // Multi-byte characters such as 万 pass through here byte by byte: no UTF-8 byte of
            // theirs falls between 'a' and 'c'.
            if (c < 'a' || c > 'c') {
                written += c;
                continue;
            }
            // With the layout "ab-c万", 二十三四万 has the groups 二, 三 and 四 and becomes 23-4万.
            const auto digit = chinese::chineseDigitValue(groups.at(static_cast<std::size_t>(c - 'a')));
            if (!digit) return std::nullopt;
            written += static_cast<char>('0' + *digit);
        }
        return written;
    };
}

// Two neighbouring digits in one decimal place mean "one or the other": 十六七 is 16-7 and 三四十 is
// 30~40. Longer patterns come first, because the shorter ones also match inside them: run too
// early, the 十 rule would turn 二十三四 into 二13-4.
std::vector<Rule> rangeRules() {
    const auto d = digitClass;
    const std::pair<std::string, std::string> table[] = {
        {concat({d, "十", d, d, "万"}), "ab-c万"},    {concat({"十", d, d, "万"}), "1a-b万"},
        {concat({d, "十", d, d}), "ab-c"},            {concat({"十", d, d}), "1a-b"},
        {concat({d, "百", d, d, "十"}), "ab0-c0"},    {concat({d, d, "十"}), "a0~b0"},
        {concat({d, d, "万"}), "a~b万"},              {concat({d, d, "千"}), "a000~b000"},
        {concat({d, d, "百"}), "a00~b00"},            {concat({"一万", d, d}), "1a000-b000"},
        {concat({d, "万", d, d}), "ab000-c000"},
    };
    std::vector<Rule> rules;
    // Digits after 点 are a decimal's (一点二五万 is 12500), never the start of a range.
    for (const auto& [pattern, layout] : table) rules.push_back({base::Regex(concat({"(?<!点)", pattern})), rangeBlock(layout)});
    return rules;
}

// Reads and writes the numbers of one processor's rules.
struct Numbers {
    // True for Chinese and false for the Japanese copy, where 一万五 is 10005.
    bool allowOmittedUnit;

    std::optional<double> value(const std::string& spoken) const { return chinese::parseChineseNumber(spoken, allowOmittedUnit); }
    std::optional<std::string> written(const std::string& spoken) const {
        const auto read = value(spoken);
        return read ? formatDouble(*read) : std::nullopt;
    }
    // A whole field (a year, an hour) with at least `digits` digits.
    std::optional<std::string> field(const std::string& spoken, int digits = 1) const {
        // The minimum width pads with zeros: 五 with two digits is "05", with the default "5".
        const auto read = value(spoken);
        return read ? formatInteger(*read, digits) : std::nullopt;
    }
};

// The pattern consumes 公元, so it has to be written back when it was there.
std::string era(const std::string& group) { return group.empty() ? "" : "公元"; }

// The day part moves from before the time to after it, and the hour is not converted: 下午三点半
// becomes 3:30p.m. Noon (中午) counts as p.m.
std::string periodSuffix(const std::string& word) {
    if (word.empty()) return "";
    return word == "上午" || word == "早上" || word == "凌晨" ? "a.m." : "p.m.";
}

// Goes from the fullest date to the bare year. If the year rule ran first it would take the year
// and its 年 away from the full date, which could then no longer match.
std::vector<Rule> dateRules(Numbers numbers) {
    const auto n = dateNumber;
    std::vector<Rule> rules;
    rules.push_back({base::Regex(concat({"(公元)?", n, "年", n, "月", n, "([日号])"})), [numbers](const Groups& g) -> std::optional<std::string> {
        const auto year = numbers.field(g[1]), shortYear = numbers.field(g[1], 2);
        const auto month = numbers.field(g[2], 2), day = numbers.field(g[3], 2);
        if (!year || !shortYear || !month || !day) return std::nullopt;
        // A two-character year keeps two digits, so 零五年 gives "05/". A longer year is followed by
        // a slash when the day ends in 日, but by 年 when it ends in 号.
        std::string yearPart = base::graphemeCount(g[1]) == 2 ? *shortYear + "/" : *year + (g[4] == "号" ? "年" : "/");
        return era(g[0]) + yearPart + *month + "/" + *day;
    }});
    rules.push_back({base::Regex(concat({"(公元)?", n, "年", n, "月"})), [numbers](const Groups& g) -> std::optional<std::string> {
        const auto year = numbers.field(g[1]), month = numbers.field(g[2], 2);
        if (!year || !month) return std::nullopt;
        return era(g[0]) + *year + "/" + *month;
    }});
    // There is no era group here, so the month is g[0]: 五月六日 becomes 05/06.
    rules.push_back({base::Regex(concat({n, "月", n, "([日号])"})), [numbers](const Groups& g) -> std::optional<std::string> {
        const auto month = numbers.field(g[0], 2), day = numbers.field(g[1], 2);
        if (!month || !day) return std::nullopt;
        return *month + "/" + *day;
    }});
    // Lengths of time match as well: 十年 becomes 10年.
    rules.push_back({base::Regex(concat({"(公元)?", n, "年"})), [numbers](const Groups& g) -> std::optional<std::string> {
        const auto year = numbers.field(g[1]);
        if (!year) return std::nullopt;
        return era(g[0]) + *year + "年";
    }});
    return rules;
}

// A clock reading: an hour up to 24 and minutes and seconds below 60.
bool isClockHour(const std::optional<std::string>& hour) { return hour && std::stoll(*hour) <= 24; }
// Both checks are false for a missing value, so callers may dereference the field once its check
// has passed.
bool isClockMinute(const std::optional<std::string>& minute) { return minute && std::stoll(*minute) < 60; }

// The separator and the yen sign are pasted in as regex text, so each may be a character class.
// The rule with seconds comes first, since the hour and minute rule would match its beginning.
std::vector<Rule> timeRules(Numbers numbers, std::string_view hourSeparator, std::string_view yen) {
    const auto n = dateNumber;
    std::vector<Rule> rules;
    rules.push_back({base::Regex(concat({dayPart, n, hourSeparator, n, "分?", n, "秒"})), [numbers](const Groups& g) -> std::optional<std::string> {
        const auto hour = numbers.field(g[1]), minute = numbers.field(g[2], 2), second = numbers.field(g[3], 2);
        if (!isClockHour(hour) || !isClockMinute(minute) || !isClockMinute(second)) return std::nullopt;
        return *hour + ":" + *minute + ":" + *second + periodSuffix(g[0]);
    }});
    rules.push_back({base::Regex(concat({dayPart, n, hourSeparator, "半"})), [numbers](const Groups& g) -> std::optional<std::string> {
        const auto hour = numbers.field(g[1]);
        if (!isClockHour(hour)) return std::nullopt;
        return *hour + ":30" + periodSuffix(g[0]);
    }});
    // Without 分 the digits after the hour may be a decimal: 三点五 is 3.5 and 一点八四 1.84 (no
    // minute 84), and so is every reading inside a quantity (百分之三点一四, 三点一四元,
    // 一点二五万) or one that goes on in numerals. Only two digits (三点一四) or a count of tens
    // (三点二十五) read as minutes there.
    const std::string notInQuantity = concat({"(?<!", numeralCharacters, "|分之)"});
    // Listing the numerals here also stops backtracking: in 三点十五美元 the minutes cannot shrink to 十
    // to get past the unit, because 五 follows.
    const std::string decimalGoesOn = concat({"(?!", numeralCharacters, "|", yen, "|", quantityUnits, ")"});
    rules.push_back({base::Regex(concat({notInQuantity, dayPart, n, hourSeparator, n, "(?:(分)|", decimalGoesOn, ")"})),
                     [numbers](const Groups& g) -> std::optional<std::string> {
        const std::size_t length = base::graphemeCount(g[2]);
        const bool tens = g[2].find("十") != std::string::npos;
        // An empty g[3] means 分 was not spoken. 三点五 (one character) and 三点一四一 (three without 十)
        // are then left as decimals, while 三点一四 goes on as 3:14.
        if (g[3].empty() && (length < 2 || (length > 2 && !tens))) return std::nullopt;
        // Midnight is written with two digits, 零点十五分 as 00:15, though other hours are not padded.
        const auto hour = g[1] == "零" ? std::optional<std::string>("00") : numbers.field(g[1]);
        const auto minute = numbers.field(g[2], 2);
        if (!isClockHour(hour) || !isClockMinute(minute)) return std::nullopt;
        return *hour + ":" + *minute + periodSuffix(g[0]);
    }});
    return rules;
}

// A rule that writes the value of group 1 between a prefix and a suffix.
Rule valueRule(const std::string& pattern, Numbers numbers, std::string prefix, std::string suffix) {
    return {base::Regex(pattern), [numbers, prefix = std::move(prefix), suffix = std::move(suffix)](const Groups& g) -> std::optional<std::string> {
        const auto written = numbers.written(g[0]);
        if (!written) return std::nullopt;
        return prefix + *written + suffix;
    }};
}

// Percentages must come before fractions: otherwise 百分之五十 would match as 百 分之 五十 and be written as
// a fraction.
std::vector<Rule> quantityRules(Numbers numbers, std::string_view yen) {
    const auto q = quantity;
    std::vector<Rule> rules;
    // After a numeral 百分之 closes a fraction's denominator: 一百分之一 is 1/100.
    rules.push_back(valueRule(concat({"(?<!", numeralCharacters, ")百分之", q}), numbers, "", "%"));
    // A分之B is B over A.
    rules.push_back({base::Regex(concat({q, "分之", q})), [numbers](const Groups& g) -> std::optional<std::string> {
        // The denominator is spoken first, so it is g[0]: 三分之一 becomes 1/3.
        const auto numerator = numbers.written(g[1]), denominator = numbers.written(g[0]);
        if (!numerator || !denominator) return std::nullopt;
        return *numerator + "/" + *denominator;
    }});
    rules.push_back(valueRule(concat({q, "美元"}), numbers, "$", ""));
    rules.push_back(valueRule(concat({q, yen}), numbers, "¥", ""));
    rules.push_back(valueRule(concat({q, "千克"}), numbers, "", "kg"));
    rules.push_back(valueRule(concat({q, "摄氏度"}), numbers, "", "°C"));
    rules.push_back(valueRule(concat({"每小时", q, "公里"}), numbers, "", "km/h"));
    return rules;
}

// Each rule sweeps the whole text before the next starts. Digits already written no longer match
// the numeral classes, so later rules see only the numerals left over.
std::string applyRules(std::string text, const std::vector<Rule>& rules) {
    for (const auto& rule : rules) text = chinese::replaceRegex(text, rule.pattern, rule.block);
    return text;
}

// The protected words, longest first; words of one length keep the list's order.
const std::vector<std::string_view>& phrasesLongestFirst() {
    // Sorted once, on first use, which the language makes thread-safe. Longest first matters where
    // one phrase contains another: the shorter would otherwise be hidden first and break up the
    // longer.
    static const std::vector<std::string_view> sorted = [] {
        std::vector<std::string_view> phrases(ChineseWhitelist::phrases.begin(), ChineseWhitelist::phrases.end());
        std::stable_sort(phrases.begin(), phrases.end(), [](std::string_view a, std::string_view b) {
            return base::graphemeCount(a) > base::graphemeCount(b);
        });
        return phrases;
    }();
    return sorted;
}

std::string protectWhitelist(std::string text, Protection& protection) {
    for (auto phrase : phrasesLongestFirst()) {
        // The search resumes at the placeholder just written. An empty phrase in the list would
        // match there for ever, so phrases must not be empty.
        for (auto at = text.find(phrase); at != std::string::npos; at = text.find(phrase, at)) {
            text.replace(at, phrase.size(), protection.hide(std::string(phrase)));
        }
    }
    return text;
}

}  // namespace

struct ChineseITNProcessor::Rules {
    Numbers numbers;
    std::vector<Rule> ranges;
    std::vector<Rule> datesTimesAndQuantities;
    // Must stay declared above the three patterns, whose initialisers read it; members are
    // initialised in declaration order.
    const std::string numeral = concat({"(", numeralCharacters, "+)"});
    base::Regex protectedOrdinal{concat({"第", numeral, "次"})};
    base::Regex ordinal{concat({"第", numeral})};
    base::Regex bareNumeral{numeral};

    explicit Rules(bool isChinese) : numbers{isChinese} {
        // For Japanese the list stays empty, and applying it returns the text unchanged.
        if (isChinese) ranges = rangeRules();
        const std::string hourSeparator = isChinese ? "点" : concat({"[点", hourMark, "]"});
        const std::string yen = isChinese ? "元" : concat({"[元", yenMark, "]"});
        // Elements of an initializer list are const, so each pass is copied and its rules are
        // moved out of the copy.
        for (auto pass : {dateRules(numbers), timeRules(numbers, hourSeparator, yen), quantityRules(numbers, yen)}) {
            for (auto& rule : pass) datesTimesAndQuantities.push_back(std::move(rule));
        }
    }

    // Runs last because numeralCharacters includes 点: a clock time such as 三点二十五 would be taken
    // here as one numeral.
    std::string processGeneralNumbers(std::string text, bool isChinese) const {
        // These marks differ from the ones in normalize, whose placeholders are still in the text,
        // so restoring ordinals does not touch the hidden phrases.
        Protection ordinals("\uE003", "\uE004");
        if (isChinese) {
            // 第一次 to 第十次 ("the first time") keep their Chinese form.
            text = chinese::replaceRegex(text, protectedOrdinal, [&](const Groups& g) -> std::optional<std::string> {
                const auto value = numbers.value(g[0]);
                // 第十次 is hidden, while 第十一次 is over the limit and becomes 第11次 in the next step.
                if (!value || *value > 10) return std::nullopt;
                return ordinals.hide("第" + g[0] + "次");
            });
        }
        // Comes before the bare numerals, which leave a lone digit alone: 第三章 would otherwise keep
        // its 三 instead of becoming 第3章.
        text = chinese::replaceRegex(text, ordinal, [&](const Groups& g) -> std::optional<std::string> {
            const auto written = numbers.written(g[0]);
            if (!written) return std::nullopt;
            return "第" + *written;
        });
        text = chinese::replaceRegex(text, bareNumeral, [&](const Groups& g) -> std::optional<std::string> {
            // A lone digit (三本书, 两个) stays a word.
            static constexpr std::string_view units[] = {"十", "百", "千", "万", "亿", "点"};
            const bool holdsUnit = std::any_of(std::begin(units), std::end(units), [&](auto unit) { return g[0].find(unit) != std::string::npos; });
            // 三 stays as it is, but 十 counts as a unit and is converted although it is a single
            // character.
            if (!holdsUnit && base::graphemeCount(g[0]) < 2) return std::nullopt;
            return numbers.written(g[0]);
        });
        return ordinals.restore(std::move(text));
    }
};

ChineseITNProcessor::ChineseITNProcessor(bool isChinese) : isChinese_(isChinese), rules_(std::make_shared<const Rules>(isChinese)) {}
ChineseITNProcessor::~ChineseITNProcessor() = default;
// Copies share one rule set, which is safe to share because it is const. Declaring the copy
// operations also suppresses the implicit moves, so a move copies and its source keeps its rules.
ChineseITNProcessor::ChineseITNProcessor(const ChineseITNProcessor&) = default;
ChineseITNProcessor& ChineseITNProcessor::operator=(const ChineseITNProcessor&) = default;

// The order is fixed: phrases must be hidden before any rule can read their numerals and restored
// after the last one. Ranges come next, since a later pass would take 十六七 for a single number.
std::string ChineseITNProcessor::normalize(std::string_view text) const {
    Protection words("\uE001", "\uE002");
    std::string result = protectWhitelist(std::string(text), words);
    result = applyRules(std::move(result), rules_->ranges);
    result = applyRules(std::move(result), rules_->datesTimesAndQuantities);
    result = rules_->processGeneralNumbers(std::move(result), isChinese_);
    return words.restore(std::move(result));
}

}  // namespace normalith
