#include "EnglishReading.h"
#include "FormatDouble.h"

#include <base/Text.h>

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace normalith::english {
namespace {

struct DayPart {
    std::string suffix;  // " a.m." or " p.m."
    std::size_t end = 0;
};

// "am", "pm", «a m» or «p m» at x.
std::optional<DayPart> dayPartAt(const Tokens& tokens, std::size_t x) {
    const std::string w = lowerAt(tokens, x);
    if (w == "am") return DayPart{" a.m.", x};
    if (w == "pm") return DayPart{" p.m.", x};
    if ((w == "a" || w == "p") && isSpaceSeparator(tokens, x + 1) && lowerAt(tokens, x + 2) == "m") {
        return DayPart{w == "a" ? " a.m." : " p.m.", x + 2};
    }
    return std::nullopt;
}

std::string twoDigits(std::int64_t value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02lld", static_cast<long long>(value));
    return buffer;
}

std::optional<std::int64_t> integerOf(double value) { return exactInteger(std::trunc(value)); }

// A clock reading: the text up to its day part, the last token it uses, and the day part.
struct Reading {
    std::string text;
    std::size_t last = 0;
    std::optional<DayPart> dayPart;
};

TokenMatch finished(const Reading& reading, std::size_t start) {
    const std::size_t last = reading.dayPart ? reading.dayPart->end : reading.last;
    return {reading.text + (reading.dayPart ? reading.dayPart->suffix : ""), last - start + 1};
}

std::optional<DayPart> dayPartAfter(const Tokens& tokens, std::size_t position) {
    const std::size_t next = nextWord(tokens, position);
    return next < tokens.size() ? dayPartAt(tokens, next) : std::nullopt;
}

struct Number {
    double value = 0;
    std::size_t count = 0;  // words
    std::size_t last = 0;   // position of the last word
};

std::optional<Number> numberWordsAt(const EnglishITNProcessor& english, const Tokens& tokens, std::size_t position) {
    if (position >= tokens.size() || !tokens[position].isWord) return std::nullopt;
    const Tokens words = collectNumberTokens(english, tokens, position);
    if (words.empty()) return std::nullopt;
    // Digits read one by one are a telephone number or a code, not minutes or seconds.
    Words lowerWords;
    for (const auto& word : words) lowerWords.push_back(base::lowercased(word.text));
    if (isDigitSequence(lowerWords)) return std::nullopt;
    const auto value = parseEnglishNumber(english, textsOf(words));
    if (!value) return std::nullopt;
    return Number{*value, words.size(), position + 2 * words.size() - 2};
}

bool inClockRange(const std::optional<Number>& number) { return number && number->value >= 0 && number->value < 60; }

// «quarter past three», «ten to six»: minutes, "past", "to" or "till", and a one-word hour.
std::optional<TokenMatch> relativeTime(const EnglishITNProcessor& english, const Tokens& tokens, std::size_t start) {
    const std::string w0 = lowerAt(tokens, start);
    std::int64_t minutes = 0;
    const auto spoken = english.numberWords.find(w0);
    if (w0 == "quarter") {
        minutes = 15;
    } else if (w0 == "half") {
        minutes = 30;
    } else if (spoken != english.numberWords.end()) {
        minutes = static_cast<std::int64_t>(spoken->second);
    } else {
        return std::nullopt;
    }
    const std::size_t r = nextWord(tokens, start);
    const std::string relation = lowerAt(tokens, r);
    if (relation != "past" && relation != "to" && relation != "till") return std::nullopt;
    std::size_t h0 = nextWord(tokens, r);
    if (lowerAt(tokens, h0) == "minutes" || lowerAt(tokens, h0) == "min") h0 = nextWord(tokens, h0);
    if (h0 >= tokens.size() || !tokens[h0].isWord) return std::nullopt;

    const Tokens hourWords = collectNumberTokens(english, tokens, h0);
    if (hourWords.empty()) return std::nullopt;
    std::string spokenHour;
    for (const auto& word : hourWords) spokenHour += (spokenHour.empty() ? "" : " ") + word.text;
    const auto hourValue = parseEnglishNumber(english, {spokenHour});
    const auto hour = hourValue ? integerOf(*hourValue) : std::nullopt;
    if (!hour) return std::nullopt;
    const std::size_t h = h0 + 2 * hourWords.size() - 2;

    std::int64_t writtenHour = *hour;
    if (relation != "past") {
        // «two to three days», «five to ten minutes» are ranges, not times.
        if (spoken != english.numberWords.end() && (minutes % 5 != 0 || minutes <= *hour)) return std::nullopt;
        minutes = 60 - minutes;
        writtenHour = *hour <= 1 ? 12 : *hour - 1;
    }
    return finished({twoDigits(writtenHour) + ":" + twoDigits(minutes), h, dayPartAfter(tokens, h)}, start);
}

// «twenty one»: a tens word and a units word, the only way an hour above 12 is spoken.
bool isTensAndUnits(const EnglishITNProcessor& english, const std::string& tens, const std::string& units) {
    const auto t = english.numberWords.find(tens);
    const auto u = english.numberWords.find(units);
    if (t == english.numberWords.end() || u == english.numberWords.end()) return false;
    if (english.ordinalWords.contains(tens) || english.ordinalWords.contains(units)) return false;
    return t->second >= 20 && std::fmod(t->second, 10) == 0 && u->second >= 1 && u->second <= 9;
}

// The hour and its last word. Two words first («twenty one», «seven 0»), but never an "and"
// or the "o" of «o clock»; a one-word hour is 12 at most.
std::optional<std::pair<std::int64_t, std::size_t>> absoluteHour(const EnglishITNProcessor& english, const Tokens& tokens,
                                                                 std::size_t start) {
    const std::string first = lowerAt(tokens, start);
    if (isSpaceSeparator(tokens, start + 1) && start + 2 < tokens.size() && tokens[start + 2].isWord) {
        const std::string second = lowerAt(tokens, start + 2);
        const bool oClock = second == "o" && isSpaceSeparator(tokens, start + 3) && lowerAt(tokens, start + 4) == "clock";
        if (second != "and" && !oClock) {
            const auto value = parseEnglishNumber(english, {tokens[start].text, tokens[start + 2].text});
            if (value && *value >= 1 && *value <= 24 && (*value <= 12 || isTensAndUnits(english, first, second))) {
                return std::pair{*integerOf(*value), start + 2};
            }
        }
    }
    const auto value = parseEnglishNumber(english, {tokens[start].text});
    if (value && *value >= 1 && *value <= 12) return std::pair{*integerOf(*value), start};
    return std::nullopt;
}

std::optional<std::size_t> oClockWord(const Tokens& tokens, std::size_t q) {
    const std::string w = lowerAt(tokens, q);
    if (w == "o'clock" || w == "oclock") return q;
    if (w != "o") return std::nullopt;
    return isSpaceSeparator(tokens, q + 1) && lowerAt(tokens, q + 2) == "clock" ? q + 2 : q;
}

// «three thirty», «ten thirty first fifteen», «eleven o'clock», «seven pm».
std::optional<Reading> absoluteReading(const EnglishITNProcessor& english, const Tokens& tokens, std::size_t start) {
    if (lowerAt(tokens, start) == "and") return std::nullopt;
    const auto hour = absoluteHour(english, tokens, start);
    if (!hour) return std::nullopt;
    const auto [hourValue, e] = *hour;
    const std::string written = twoDigits(hourValue);
    const std::size_t q = nextWord(tokens, e);
    if (q >= tokens.size()) return std::nullopt;
    if (const auto c = oClockWord(tokens, q)) return Reading{written + ":00", *c, dayPartAfter(tokens, *c)};

    auto minutes = numberWordsAt(english, tokens, q);
    // A lone digit counts as minutes only after a spoken zero («seven oh five»).
    const std::string beforeMinutes = lowerAt(tokens, e);
    const bool afterZero = beforeMinutes == "oh" || beforeMinutes == "o" || beforeMinutes == "zero" || beforeMinutes == "0";
    if (minutes && minutes->count == 1 && minutes->value >= 1 && minutes->value <= 9 && !afterZero) minutes.reset();
    if (!inClockRange(minutes)) {
        const auto dayPart = dayPartAt(tokens, q);
        if (!dayPart) return std::nullopt;
        return Reading{written + ":00", q, dayPart};
    }
    const std::string withMinutes = written + ":" + twoDigits(*integerOf(minutes->value));
    const std::size_t s0 = nextWord(tokens, minutes->last);
    if (s0 >= tokens.size()) return Reading{withMinutes, minutes->last, std::nullopt};
    const auto seconds = numberWordsAt(english, tokens, s0);
    if (inClockRange(seconds)) {
        return Reading{withMinutes + ":" + twoDigits(*integerOf(seconds->value)), seconds->last, dayPartAfter(tokens, seconds->last)};
    }
    return Reading{withMinutes, minutes->last, dayPartAt(tokens, s0)};
}

// A time followed by "." and a number is the start of a decimal («3 30.5»).
bool continuesAsDecimal(const EnglishITNProcessor& english, const Tokens& tokens, std::size_t last) {
    std::size_t a = last + 1;
    if (isSpaceSeparator(tokens, a)) ++a;
    if (a >= tokens.size() || tokens[a].text != ".") return false;
    const std::size_t next = nextWord(tokens, a);
    return next < tokens.size() && isNumberKeyword(english, tokens[next].text);
}

}  // namespace

std::optional<TokenMatch> tryMatchTime(const EnglishITNProcessor& english, const Tokens& tokens, std::size_t start) {
    // Every time begins with a word of a number, or with «quarter» or «half»: most words are
    // turned away here.
    const std::string first = lowerAt(tokens, start);
    if (first != "quarter" && first != "half" && !mayBeReadAsNumber(english, first)) return std::nullopt;
    if (auto relative = relativeTime(english, tokens, start)) return relative;
    const auto reading = absoluteReading(english, tokens, start);
    if (!reading) return std::nullopt;
    TokenMatch match = finished(*reading, start);
    if (continuesAsDecimal(english, tokens, start + match.consumedCount - 1)) return std::nullopt;
    return match;
}

}  // namespace normalith::english
