/*
 * Runs three text rewrites of the English processor one at a time: joining spoken digits into
 * telephone and similar numbers, turning spoken addresses into written ones, and replacing digit
 * words such as "double five". Each test feeds whole strings to one const pass object and compares
 * the complete output, so text outside a match is checked as well. The passes are never chained
 * here; every row shows the effect of a single pass. The last test puts all three through one
 * table to pin down how they behave around sentence marks.
 */
#include "EnglishTextPasses.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace normalith {
namespace {

// Equal input and output mean that the pass must leave the text alone; such rows guard against
// rewriting ordinary prose.
struct TextPassCase {
    std::string input;
    std::string output;
};

// One instance serves all rows and tests, so a pass that kept state between calls could upset
// later rows.
const EnglishTextPasses& passes() {
    static const EnglishTextPasses textPasses;
    return textPasses;
}

TEST(EnglishTextPassTest, TelephoneNumbers) {
    const std::vector<TextPassCase> cases = {
        {"", ""},
        {"call 5 5 5 1 2 3 4", "call 555-1234"},
        {"5 5 5 1 2 3 4 5 6 7", "555-123-4567"},
        {"my SSN is 1 2 3 4 5 6 7 8 9", "my SSN is 123-45-6789"},
        {"my number is 1 2 3 4 5 6 7 8 9", "my number is 123456789"},
        {"ssn 1 2 3 4 5 6 7 8 9 0", "ssn 123-456-7890"},
        // "ssn" must lie within the 15 UTF-16 code units before the digits
        {"ssn, as I said 1 2 3 4 5 6 7 8 9", "ssn, as I said 123-45-6789"},
        {"ssn, as I said: 1 2 3 4 5 6 7 8 9", "ssn, as I said: 123456789"},
        // a character of two code units straddles the window's start, which moves past it
        {"ssn\U00020000abcdefghijklm 1 2 3 4 5 6 7 8 9", "ssn\U00020000abcdefghijklm 123456789"},
        {"ssn\U00020000abcdefghi 1 2 3 4 5 6 7 8 9", "ssn\U00020000abcdefghi 123-45-6789"},
        {"rooms 1 2", "rooms 12"},
        {"1, 2", "1, 2"},
        {"12 34", "12 34"},
        {"1 2 3 4 5 6 7 and 7 6 5 4 3 2 1", "123-4567 and 765-4321"},
        {"+ 4 4 5 5 5 1 2 3 4 5 6 7", "+445551234567"},
        {"+44   555-123-4567", "+44 555-123-4567"},
        {"+44 555-123-4567", "+44 555-123-4567"},
        {"5 + 3", "5 +3"},
        // digits separated by tabs or line breaks are not a spoken run: left as they are, and the pass ends
        {"1\t2\t3\t4\t5\t6\t7", "1\t2\t3\t4\t5\t6\t7"},
        {"1\n2 3", "1\n23"},
        {"\u0661 \u0662", "\u0661\u0662"},  // digits of other scripts are joined too
    };
    for (const auto& c : cases) EXPECT_EQ(passes().formatTelephone(c.input), c.output) << c.input;
}

TEST(EnglishTextPassTest, ElectronicAddresses) {
    // A spoken "dot", "at", "dash" or "colon" is also ordinary English, so joining depends on its
    // surroundings: "example dot com" is joined but "example dot xyz" is not, and "a dash of salt"
    // stays. The letter case of the names is kept. The long s in one row matches "slash" because
    // case folding maps it to "s".
    const std::vector<TextPassCase> cases = {
        {"write to me, kim at example dot com", "write to me, kim@example.com"},
        {"kim dot lee at mail dot example dot org", "kim.lee@mail.example.org"},
        {"KIM AT EXAMPLE DOT NET", "KIM@EXAMPLE.NET"},
        {"my email is kim at example dot com thanks.", "my email is kim@example.com thanks."},
        {"visit example dot com", "visit example.com"},
        {"visit example dot IO today", "visit example.IO today"},
        {"www dot example dot com", "www.example.com"},
        {"visit example dot xyz", "visit example dot xyz"},
        {"h t t p s colon slash slash example dot com", "https://example.com"},
        {"H T T P colon slash slash example dot org", "http://example.org"},
        {"1 dot 2 dot 3", "1.2.3"},
        {"one dot five", "one.five"},
        {"twenty dot five", "twenty dot five"},
        {"He paused, dash, then", "He paused, dash, then"},
        {"a dash of salt", "a dash of salt"},
        {"the colon is long", "the colon is long"},
        {"example.com slash about", "example.com/about"},
        {"localhost colon 8080", "localhost:8080"},
        {"1 Slash 2", "1/2"},
        {"1 \u017Flash 2", "1/2"},
        {"kim at example dot com slash docs", "kim@example.com/docs"},
        {"well-known hyphen 2", "well-known-2"},
        {"nothing to see here", "nothing to see here"},
    };
    for (const auto& c : cases) EXPECT_EQ(passes().preprocessElectronic(c.input), c.output) << c.input;
}

TEST(EnglishTextPassTest, DigitWords) {
    // Repeated digits come out with blanks between them, the form that formatTelephone joins. "oh"
    // turns into 0 after a number word, so "hello oh five" stays and in "one oh oh one" only the
    // first is replaced. "double five oh one" keeps its "oh", since a digit now stands before it.
    // Words outside the match keep their case, as "SEVEN" does.
    const std::vector<TextPassCase> cases = {
        {"double five", "5 5"},
        {"Double Five", "5 5"},
        {"triple zero", "0 0 0"},
        {"DOUBLE OH SEVEN", "0 0 SEVEN"},
        {"double one two", "1 1 two"},
        {"triple oh one", "0 0 0 one"},
        {"double ff", "f f"},
        {"double only", "double only"},
        {"redouble five", "redouble five"},
        {"five oh two", "five 0 two"},
        {"plus oh one", "plus 0 one"},
        {"nine o", "nine 0"},
        {"one oh oh one", "one 0 oh one"},
        {"hello oh five", "hello oh five"},
        {"double five oh one", "5 5 oh one"},
        {"ninety dot oh five", "ninety dot 0 five"},
        {"five o'clock", "five o'clock"},
        {"five o clock", "five o clock"},
        {"five o'clock and five oh", "five o'clock and five 0"},
        {"seven oh five", "seven 0 five"},
        {"FIVE OH TWO", "FIVE 0 TWO"},
        {"five\toh\ntwo", "five\t0\ntwo"},
        {"five oh", "five 0"},
        // Case folding reaches ASCII words from other letters: the long s is an "s"
        {"triple \u017Fix", "6 6 6"},
    };
    for (const auto& c : cases) EXPECT_EQ(passes().preprocessDigitWords(c.input), c.output) << c.input;
}

// A pass searches the stretches between sentence marks one by one; what it writes in one stretch
// moves the next, a rewrite still reads the words on the far side of a mark, and an occurrence
// never reaches across one.
TEST(EnglishTextPassTest, OccurrencesNextToSentenceMarks) {
    using Pass = std::string (EnglishTextPasses::*)(std::string_view) const;
    // The member pointer lets each row name its own pass, so one table and one loop cover all
    // three.
    struct MarkCase {
        Pass pass;
        std::string input;
        std::string output;
    };
    // Naming the pointers once, with the type Pass, keeps the rows below short.
    const Pass electronic = &EnglishTextPasses::preprocessElectronic;
    const Pass digitWords = &EnglishTextPasses::preprocessDigitWords;
    const Pass telephone = &EnglishTextPasses::formatTelephone;
    // In "a hyphen b,5" the digit touches the word and the hyphen is written; in "a hyphen b, 5" a
    // blank parts them and nothing changes. "ssn" still counts when a mark stands between it and
    // the digits, but "1 2. 3 4. 5 6 7" gives three separate runs, never one of seven digits.
    const std::vector<MarkCase> cases = {
        {electronic, "1 dot 2 dot 3. 4 dot 5", "1.2.3. 4.5"},
        {electronic, "1 dot 2. dot 3", "1.2. dot 3"},
        {electronic, "x hyphen 2. hyphen y", "x-2.-y"},
        {electronic, "a hyphen b,5", "a-b,5"},
        {electronic, "5,a hyphen b", "5,a-b"},
        {electronic, "a hyphen b, 5", "a hyphen b, 5"},
        {electronic, "see example dot com. kim at example dot org, thanks", "see example.com. kim@example.org, thanks"},
        {electronic, "h t t p s colon slash slash example dot com. h t t p colon slash slash x dot org", "https://example.com. http://x.org"},
        {electronic, "1 \u017Flash 2. 3 slash 4", "1/2. 3/4"},
        {digitWords, "five oh. two", "five 0. two"},
        {digitWords, "double five.double six", "5 5.6 6"},
        {digitWords, "one oh oh one; five oh", "one 0 oh one; five 0"},
        {telephone, "ssn. 1 2 3 4 5 6 7 8 9", "ssn. 123-45-6789"},
        {telephone, "ssn! 1 2 3 4 5 6 7 8 9. ssn? 1 2", "ssn! 123-45-6789. ssn? 12"},
        {telephone, "1 2. 3 4. 5 6 7", "12. 34. 567"},
        {telephone, "+ 4 4 5 5 5 1 2 3 4 5 6 7. + 1", "+445551234567. +1"},
    };
    // The parentheses around the member access are needed, because a call binds tighter than the
    // .* operator.
    for (const auto& c : cases) EXPECT_EQ((passes().*c.pass)(c.input), c.output) << c.input;
}

}  // namespace
}  // namespace normalith
