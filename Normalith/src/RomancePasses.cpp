#include "RomancePasses.h"

#include "FormatDouble.h"

#include <base/Text.h>

#include <algorithm>
#include <cstdint>

namespace normalith::romance {
namespace {

using Groups = std::vector<std::string>;

// One or more letters, apostrophes, white space or hyphens: a run of words, never digits.
constexpr std::string_view frenchLetters = "[a-zA-Zàâéèêëîïôûüùçœ'\\s-]+";
constexpr std::string_view italianLetters = "[a-zA-ZàèìòùéÀÈÌÒÙÉ'\\s-]+";
constexpr std::string_view spanishLetters = "[a-zA-ZáéíóúüñÁÉÍÓÚÜÑ'\\s-]+";

std::string joined(const std::vector<std::string>& words, std::string_view separator) {
    std::string result;
    for (const auto& word : words) result += (result.empty() ? "" : std::string(separator)) + word;
    return result;
}

// A phrase of the pattern with each space standing for any white space: "e un quarto".
std::string spacedWords(const std::string& phrase) { return joined(spaceSeparatedPieces(phrase), "\\s+"); }

std::optional<double> valueOf(const NumberReader& read, const std::string& group) { return read(base::trimmed(group)); }

std::optional<std::int64_t> wholeValueOf(const NumberReader& read, const std::string& group) {
    const auto value = valueOf(read, group);
    return value ? exactInteger(*value) : std::nullopt;
}

// The minutes of a phrase that names them by number, below 60, in two digits.
std::optional<std::string> minutesOf(const NumberReader& read, const std::string& phrase) {
    const auto minutes = valueOf(read, phrase);
    if (!minutes || *minutes < 0 || *minutes >= 60) return std::nullopt;
    return formatInteger(*minutes, 2);
}

// A quarter to the hour is a quarter past the hour before; the hour before 1 is 12.
std::string hourBefore(std::int64_t hour) { return std::to_string(hour > 1 ? hour - 1 : 12); }

PatternPass amountPass(const std::string& letters, const std::string& currencyWord, bool isEuro, const NumberReader& read) {
    return {romancePattern("\\b(" + letters + ")\\s+" + currencyWord + "\\b"),
            [read, isEuro](const Groups& g) -> std::optional<std::string> {
                const auto value = valueOf(read, g[0]);
                const auto amount = value ? formatDouble(*value) : std::nullopt;
                if (!amount) return std::nullopt;
                return isEuro ? *amount + " €" : "$" + *amount;
            },
            romancePattern(currencyWord + "\\b")};
}

std::vector<PatternPass> currencyPasses(const std::string& letters, const std::string& euroWord, const std::string& dollarWord,
                                        const NumberReader& read) {
    std::vector<PatternPass> passes;
    passes.push_back(amountPass(letters, euroWord, true, read));
    passes.push_back(amountPass(letters, dollarWord, false, read));
    return passes;
}

// «trois heures», «quatorze heures trente», «deux heures moins le quart»: "3h", "14h30", "1h45".
PatternPass frenchClockPass(const std::string& letters, const NumberReader& read) {
    const std::string pattern = "\\b(" + letters + ")\\s+heures?\\b(?:\\s+(et\\s+demie|et\\s+quart|moins\\s+le\\s+quart|\\w+(?:-\\w+)*))?";
    return {romancePattern(pattern), [read](const Groups& g) -> std::optional<std::string> {
                const auto hour = wholeValueOf(read, g[0]);
                if (!hour) return std::nullopt;
                const std::string h = std::to_string(*hour);
                const std::string m = base::lowercased(base::trimmed(g[1]));
                if (m.empty()) return h + "h";
                if (m == "et demie") return h + "h30";
                if (m == "et quart") return h + "h15";
                if (m == "moins le quart") return hourBefore(*hour) + "h45";
                const auto minutes = minutesOf(read, m);
                if (!minutes) return std::nullopt;
                return h + "h" + *minutes;
            },
            romancePattern("heures?\\b")};
}

// The words of a clock time read after its article: «le tre e mezza», «las diez y cinco».
struct ArticleClock {
    std::string articleGroup;  // the article's group and the white space after it
    std::string conjunction;   // before the minutes
    std::vector<std::string> halfPast;
    std::string quarterPast;
    std::string quarterTo;
};

// «le tre e mezza» is «le 3:30», «l'una e un quarto» «l'1:15», «la una menos cuarto» «la 12:45».
PatternPass articleClockPass(const ArticleClock& clock, const std::string& letters, const NumberReader& read) {
    std::vector<std::string> minutePhrases;
    for (const auto& phrase : clock.halfPast) minutePhrases.push_back(spacedWords(phrase));
    minutePhrases.push_back(spacedWords(clock.quarterPast));
    minutePhrases.push_back(spacedWords(clock.quarterTo));
    minutePhrases.push_back(clock.conjunction + "\\s+" + letters);
    const std::string pattern = "\\b" + clock.articleGroup + "(" + letters + ")\\s+(" + joined(minutePhrases, "|") + ")\\b";
    return {romancePattern(pattern), [clock, read](const Groups& g) -> std::optional<std::string> {
                const auto hour = wholeValueOf(read, g[1]);
                if (!hour) return std::nullopt;
                std::string h = std::to_string(*hour);
                std::optional<std::string> minutes;
                const std::string m = base::lowercased(base::trimmed(g[2]));
                const std::string conjunction = clock.conjunction + " ";
                if (std::find(clock.halfPast.begin(), clock.halfPast.end(), m) != clock.halfPast.end()) {
                    minutes = "30";
                } else if (m == clock.quarterPast) {
                    minutes = "15";
                } else if (m == clock.quarterTo) {
                    h = hourBefore(*hour);
                    minutes = "45";
                } else if (m.starts_with(conjunction)) {
                    minutes = minutesOf(read, m.substr(conjunction.size()));
                }
                if (!minutes) return std::nullopt;
                const std::string article = base::trimmed(g[0]);
                return article + (article.ends_with('\'') ? "" : " ") + h + ":" + *minutes;
            },
            romancePattern("\\s(?:" + clock.conjunction + "|" + spaceSeparatedPieces(clock.quarterTo).front() + ")\\s")};
}

// «ore quindici» is «ore 15»: the hour word, in lower case, then the number.
PatternPass countAfterWordPass(const std::string& word, const std::string& letters, const NumberReader& read) {
    return {romancePattern("\\b(" + word + ")\\s+(" + letters + ")\\b"), [read](const Groups& g) -> std::optional<std::string> {
                const auto count = wholeValueOf(read, g[1]);
                if (!count) return std::nullopt;
                return base::lowercased(g[0]) + " " + std::to_string(*count);
            },
            romancePattern(word + "\\b")};
}

// «tre ore» is «3 ore», «una hora» «1 hora», «dos horas» «2 horas»: the number, then the word
// that followed it, in lower case.
PatternPass countBeforeWordPass(const std::string& word, const std::string& letters, const NumberReader& read) {
    return {romancePattern("\\b(" + letters + ")\\s+(" + word + ")\\b"), [read](const Groups& g) -> std::optional<std::string> {
                const auto count = wholeValueOf(read, g[0]);
                if (!count) return std::nullopt;
                return std::to_string(*count) + " " + base::lowercased(g[1]);
            },
            romancePattern(word + "\\b")};
}

// How a language writes a date: «le premier mai», «il primo maggio», «el primero de mayo».
struct DateForm {
    std::string article;                // may stand before the day; it is not written back
    std::vector<std::string> firstDay;  // the words of the first of the month
    std::string writtenFirstDay;
    std::string joiningWord;            // between day, month and year ("" for none)
};

std::string joinedDate(const DateForm& form, const std::string& day, const std::string& month) {
    const std::string separator = form.joiningWord.empty() ? " " : " " + form.joiningWord + " ";
    return day + separator + month;
}

// «le cinq mars deux mille vingt» is «5 mars 2020». A date without a year keeps whatever the
// match caught after the month as it stood: «le cinq mars nous partons» is «5 mars nous partons».
PatternPass datePass(const DateForm& form, const std::string& letters, const std::vector<std::string>& months, const NumberReader& read) {
    const std::string joining = form.joiningWord.empty() ? "\\s+" : "\\s+" + form.joiningWord + "\\s+";
    const std::string pattern = "\\b(?:" + form.article + "\\s+)?(" + joined(form.firstDay, "|") + "|\\b" + letters + ")" + joining + "(" +
                                joined(months, "|") + ")\\b(?:(" + joining + "(" + letters + ")))?";
    return {romancePattern(pattern), [form, read](const Groups& g) -> std::optional<std::string> {
                const std::string d = base::lowercased(base::trimmed(g[0]));
                std::string day = form.writtenFirstDay;
                if (std::find(form.firstDay.begin(), form.firstDay.end(), d) == form.firstDay.end()) {
                    const auto value = valueOf(read, d);
                    const auto written = value && *value >= 1 && *value <= 31 ? formatInteger(*value) : std::nullopt;
                    if (!written) return std::nullopt;
                    day = *written;
                }
                const std::string date = joinedDate(form, day, base::trimmed(g[1]));
                const std::string year = base::trimmed(g[3]);
                const auto yearValue = year.empty() ? std::nullopt : valueOf(read, year);
                if (!yearValue) return date + g[2];
                const auto writtenYear = formatInteger(*yearValue);
                if (!writtenYear) return std::nullopt;
                return joinedDate(form, date, *writtenYear);
            },
            romancePattern("(?:" + joined(months, "|") + ")\\b")};
}

template <typename... Passes>
std::vector<PatternPass> inOrder(std::vector<PatternPass> passes, Passes&&... more) {
    (passes.push_back(std::forward<Passes>(more)), ...);
    return passes;
}

}  // namespace

std::vector<PatternPass> frenchPasses(const NumberReader& read, const std::vector<std::string>& months) {
    const std::string letters(frenchLetters);
    return inOrder(currencyPasses(letters, "euros?", "dollars?", read), frenchClockPass(letters, read),
                   datePass({"le", {"premier", "1er"}, "1er", ""}, letters, months, read));
}

std::vector<PatternPass> italianPasses(const NumberReader& read, const std::vector<std::string>& months) {
    const std::string letters(italianLetters);
    const ArticleClock clock{"(le|l'\\s*)\\s*", "e", {"e mezza", "e mezzo"}, "e un quarto", "meno un quarto"};
    return inOrder(currencyPasses(letters, "euro", "(dollari?)", read), articleClockPass(clock, letters, read),
                   countAfterWordPass("ore", letters, read), countBeforeWordPass("ore", letters, read),
                   datePass({"il", {"primo", "1°", "1o"}, "1°", ""}, letters, months, read));
}

std::vector<PatternPass> spanishPasses(const NumberReader& read, const std::vector<std::string>& months) {
    const std::string letters(spanishLetters);
    const ArticleClock clock{"(las?)\\s+", "y", {"y media"}, "y cuarto", "menos cuarto"};
    return inOrder(currencyPasses(letters, "euros?", "(dólares?|dolares?)", read), articleClockPass(clock, letters, read),
                   countBeforeWordPass("horas?", letters, read),
                   datePass({"el", {"primero", "1º", "1o"}, "1º", "de"}, letters, months, read));
}

}  // namespace normalith::romance
