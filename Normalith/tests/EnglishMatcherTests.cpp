#include "EnglishReading.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace normalith::english {
namespace {

using Matcher = std::function<std::optional<TokenMatch>(const EnglishITNProcessor&, const Tokens&, std::size_t)>;

struct MatcherCase {
    std::string spoken;
    std::optional<std::string> written;  // the text with the match at `index` applied; none for no match
    std::size_t index = 0;
};

// The text with the matcher's answer at the case's index in place of the tokens it covers.
std::optional<std::string> rewritten(const Matcher& matcher, const MatcherCase& c) {
    static const EnglishITNProcessor english;
    const Tokens tokens = tokenize(c.spoken);
    const auto match = matcher(english, tokens, c.index);
    if (!match) return std::nullopt;
    EXPECT_GE(match->consumedCount, 1u);
    EXPECT_LE(c.index + match->consumedCount, tokens.size());
    std::string text;
    for (std::size_t i = 0; i < c.index; ++i) text += tokens[i].text;
    text += match->text;
    for (std::size_t i = c.index + match->consumedCount; i < tokens.size(); ++i) text += tokens[i].text;
    return text;
}

void expectRewritten(const Matcher& matcher, const std::vector<MatcherCase>& cases) {
    for (const auto& c : cases) EXPECT_EQ(rewritten(matcher, c), c.written) << "spoken: " << c.spoken << " at " << c.index;
}

const std::optional<std::string> none;

TEST(EnglishMatcherTest, NumberGroups) {
    expectRewritten(tryMatchNumberGroup, {
        {"I have five apples", none, 4},
        {"I have five.", "I have 5.", 4},
        {"thirty five", "35"},
        {"twenty five", "25"},
        {"oh", none},
        {"oh five", "0 5"},
        {"one two three", "1 2 3"},
        {"four oh seven", "4 0 7"},
        {"one oh one", "1 0 1"},
        {"one two three dollars", "1 2 3"},
        {"first", "1st"},
        {"twenty second", "22nd"},
        {"eleventh", "11th"},
        {"one hundred first", "101st"},
        {"twenty third", "23rd"},
        {"the second time", "the 2nd time", 2},
        {"hundred", "100"},
        {"a hundred", "a 100", 2},
        {"007", "7"},
        {"5", "5"},
        {"fifty percent", "50%"},
        {"five point five percent", "5.5%"},
        {"ten dollars", "$10"},
        {"ten dollars and fifty cents", "$10.50"},
        {"ten dollars five", "$10.05"},
        {"two million dollars", "$2 million"},
        {"ten dollars and one sextillion cents", "$10"},
        {"fifty cents", "$0.50"},
        {"five cents", "$0.05"},
        {"five yen", "\u00A55"},
        {"five won", "\u20A95"},
        {"five yuan", "5 yuan"},
        {"minus five yen", "-\u00A55"},
        {"minus five", "-5"},
        {"plus three", "+3"},
        // A sign before spoken digits signs the digits; it does not make them one sum
        {"plus four four one two three", "+4 4 1 2 3"},
        {"minus one two three", "-1 2 3"},
        {"plus oh one", "+0 1"},
        {"one point eight four", "1.84"},
        {"four point six nine percent", "4.69%"},
        {"minus five dollars", none},
        {"minus five dollars", "minus $5", 2},
        {"one million", "1 million"},
        {"two point five billion", "2.5 billion"},
        {"five million three hundred thousand", "5300000"},
        {"two thousand", "2000"},
        {"salt and pepper", none, 2},
        {"the point is", none, 2},
        {"plus the tax", none},
        {"minus", none},
        {"bread and five eggs", none, 2},
        {"two and you", none},
        {"between thirty and forty", none, 2},
        // Lone scale words
        {"million", none},
        {"a million", none, 2},
        {"million dollars", none},
        // Out of range
        {"one sextillion five", none},
        {"ten quintillion", "10 quintillion"},
        {"ten quintillion five", none},
        {"1e30", none},
        {"1e30 cents", none},
        {"1e30th", none},
    });
}

TEST(EnglishMatcherTest, Dates) {
    expectRewritten(tryMatchDate, {
        {"may fifth", "May 5"},
        {"MAY FIFTH", "May 5"},
        {"january twenty first twenty twenty", "January 21 2020"},
        {"march third nineteen hundred", "March 3 1900"},
        {"march third fifty", "March 3 50"},
        {"march third five", "March 3 five"},
        {"the fifth of may", "5 May"},
        {"the fifth of may twenty twenty", "5 May 2020"},
        {"the fifth of may five", "5 May 5"},
        {"the may fifth", "May 5"},
        {"on may fifth we met", "on May 5 we met", 2},
        {"the fifth of, may", none},
        {"may the fifth", none},
        {"the thirty second of may", none},
        {"may thirty second", "May 32"},
        {"may", none},
        {"may we", none},
        {"may fifth, twenty twenty", "May 5 2020"},
        {"june two point five", "June 2"},
        {"june twenty twenty", "June 2020"},
        {"january zero", "January 0"},
        {"the first of june nineteen ninety", "1 June 1990"},
        // Filler words and the modal «may»
        {"march and sing", none},
        {"the fifth of may and june", "5 May and june"},
        {"may one day", none},
        {"may twenty twenty", none},
        // Out of range
        {"january one sextillion", none},
        {"the fifth of may one sextillion", none},
    });
}

TEST(EnglishMatcherTest, ClockTimes) {
    expectRewritten(tryMatchTime, {
        {"quarter past three", "03:15"},
        {"QUARTER PAST THREE", "03:15"},
        {"quarter to twelve", "11:45"},
        {"quarter to one", "12:45"},
        {"twenty to one", "12:40"},
        {"ten to six", "05:50"},
        {"fifth past two", "02:05"},
        {"half past four pm", "04:30 p.m."},
        {"ten past three a m", "03:10 a.m."},
        {"ten past minutes three", "03:10"},
        {"ten minutes past three", none},
        {"half past twenty one", none},
        {"half past thirteen", "13:30"},
        {"three thirty", "03:30"},
        {"twelve fifteen", "12:15"},
        {"twenty one fifteen", "21:15"},
        {"seven 0 five", "07:05"},
        {"seven zero five", "07:05"},
        {"eleven o five", "11:05"},
        {"eleven o'clock", "11:00"},
        {"eleven oclock", "11:00"},
        {"eleven o clock", "11:00"},
        {"five o clock", "05:00"},
        {"eleven o'clock pm", "11:00 p.m."},
        {"seven pm", "07:00 p.m."},
        {"seven PM", "07:00 p.m."},
        {"seven p.m.", none},
        {"ten thirty first fifteen", "10:31:15"},
        {"ten thirty first fifteen pm", "10:31:15 p.m."},
        {"ten twenty five thirty", none},
        {"three seventy", none},
        {"thirty five", none},
        {"twenty two", none},
        {"two cats", none},
        {"three", none},
        {"3 30.5", none},
        {"3 30", "03:30"},
        {"twenty four hundred", none},
        // Numbers that are not times
        {"twenty five dollars", none},
        {"nineteen forty five", none},
        {"twenty twenty four", none},
        {"nine one one", none},
        {"one point five", none},
        {"thirteen fifteen", none},
        {"nine five one two three four", none},
        {"one to one meeting", none},
        {"two to three days", none},
        {"nine to five", none},
        {"five to ten minutes", none},
        {"five to four", "03:55"},
        {"and five o'clock", none},
        {"four and five o'clock", none},
        {"five o'clock", "05:00"},
        // Out of range
        {"half past 1e30", none},
    });
}

}  // namespace
}  // namespace normalith::english
