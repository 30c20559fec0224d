/*
 * Covers the steps that turn French, Italian and Spanish words into numbers, without the passes
 * that rewrite text. Text is first split into word and separator tokens, predicates tell which
 * words may belong to a number, and the phrase readers combine words into one value or refuse.
 * Italian needs a further step, since it writes a number as one word that has to be cut into
 * pieces, and the order of its piece table decides where the cuts fall. The tests share one
 * constant processor per language, built on first use.
 */
#include "RomanceReading.h"
#include "WordTokens.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace normalith::romance {
namespace {

const FrenchITNProcessor& french() {
    static const FrenchITNProcessor processor;
    return processor;
}
const ItalianITNProcessor& italian() {
    static const ItalianITNProcessor processor;
    return processor;
}
const SpanishITNProcessor& spanish() {
    static const SpanishITNProcessor processor;
    return processor;
}

TEST(RomanceTokensTest, SplitsWordsWithApostrophesAndHyphens) {
    // Hyphens and apostrophes belong to the word, and what lies between words is kept as tokens
    // marked false. The comma and the space after it form one token.
    const Tokens expected = {{"vingt-deux", true}, {", ", false}, {"l'an", true}};
    EXPECT_EQ(tokenize("vingt-deux, l'an", frenchWordCharacters), expected);
    const Tokens accents = {{"¿", false}, {"Cuántos", true}, {" ", false}, {"años", true}, {"?", false}};
    EXPECT_EQ(tokenize("¿Cuántos años?", spanishWordCharacters), accents);
}

TEST(RomanceTokensTest, TokensConcatenateToTheTextAndAlternateInKind) {
    // The mix of accents, combining marks, joined emoji, a CRLF line end and the empty text checks
    // that splitting loses no bytes.
    const std::vector<std::string> texts = {
        "vingt-deux, l'an",  "Ça coûte «cent» €", "le 1er mai\r\n", "ventitré! l'una e un quarto", "¿Cuántos años tienes?",
        "cafe\u0301 ou the\u0301", "\U0001F468\u200D\U0001F469\u200D\U0001F467 famille", "  3.5 -5 3-4  ", "ŒUVRE ÀÉÈ ÜÑ", "",
    };
    for (const auto characters : {frenchWordCharacters, italianWordCharacters, spanishWordCharacters}) {
        for (const auto& text : texts) {
            const Tokens tokens = tokenize(text, characters);
            std::string joined;
            for (std::size_t i = 0; i < tokens.size(); ++i) {
                EXPECT_FALSE(tokens[i].text.empty()) << text;
                if (i > 0) {
                    // Two neighbours of the same kind would mean that one run had been cut in two.
                    // The first token has no neighbour to compare with.
                    EXPECT_NE(tokens[i].isWord, tokens[i - 1].isWord) << text;
                }
                joined += tokens[i].text;
            }
            // Callers can change single tokens and join them again only if the untouched ones
            // restore the text exactly.
            EXPECT_EQ(joined, text);
        }
    }
}

TEST(RomanceReadingTest, FrenchNumberKeywords) {
    // The keyword test takes one word and strips hyphens and a plural "s" before the lookup.
    // Numerals in digits count as well, but "inf" and "nan" do not, although common number parsers
    // such as strtod accept them.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"quatre-vingts", true},  // without hyphens and "s": "quatrevingt"
        {"soixante-dix", true},   // without hyphens: "soixantedix"
        {"uns", true},            {"Cents", true}, {"trois", true}, {"et", true}, {"Moins", true}, {"plus", true}, {"point", true},
        {"12", true},             {"2.5", true},   {"1e3", true},
        {"vingt-deux", false},    {"dix-sept", false},  // "vingtdeux" and "dixsept" are no table words
        {"3-4", false},           {"-5", false},        // a digit and a hyphen: never a number word
        {"mars", false},          {"inf", false},  {"nan", false}, {"", false},
    };
    for (const auto& [word, expected] : cases) EXPECT_EQ(isNumberKeyword(french(), word), expected) << word;
}

TEST(RomanceReadingTest, ItalianAndSpanishNumberWords) {
    const std::vector<std::pair<std::string, bool>> italianCases = {
        {"ventitré", true}, {"Duemilaventi", true}, {"virgola", true}, {"meno", true}, {"più", true}, {"12", true},
        {"vento", false},   {"settembre", false},   {"e", false},      {"-5", false},  {"3-4", false},
    };
    for (const auto& [word, expected] : italianCases) EXPECT_EQ(isItalianNumberWord(italian(), word), expected) << word;
    // The joining word "y" counts as a number word here, while the Italian "e" does not.
    // «veintiún» is refused although «Veintidós» is accepted.
    const std::vector<std::pair<std::string, bool>> spanishCases = {
        {"Veintidós", true}, {"mil", true},       {"billones", true}, {"y", true},  {"punto", true}, {"menos", true}, {"más", true},
        {"7", true},         {"veintiún", false}, {"de", false},      {"-5", false}, {"dos-tres", false},
    };
    for (const auto& [word, expected] : spanishCases) EXPECT_EQ(isSpanishNumberWord(spanish(), word), expected) << word;
}

struct Reading {
    std::string phrase;
    std::optional<double> value;
};

TEST(RomanceReadingTest, FrenchNumbers) {
    // Hundreds multiply what stands before them: «dix-neuf cent quatre-vingt-dix-neuf» is 19 × 100
    // + 99 = 1999. In «mille millions» the thousand is already closed, so the sum is 1000 +
    // 1000000. Passing the keyword test is not enough for a reading: "et" and "plus" pass it, yet
    // «et» alone and «plus trois» give no number.
    const std::vector<Reading> cases = {
        {"deux cent mille", 200000},
        {"mille deux cents", 1200},
        {"un million deux cent mille", 1200000},
        {"quatre-vingt-dix-sept", 97},
        {"soixante et onze", 71},
        {"vingt et un", 21},
        {"cent vingt", 120},
        {"3 millions", 3000000},
        {"mille millions", 1001000},  // only "cent" multiplies the group being read
        {"Quatre-Vingts", 80},
        {"dix-neuf cent quatre-vingt-dix-neuf", 1999},
        {"deux trois", std::nullopt},  // two numbers, not one
        {"deux et trois", std::nullopt},
        {"2 3", std::nullopt},
        {"vingt vingt", std::nullopt},
        {"et", std::nullopt},
        {"plus trois", std::nullopt},
        {"3-4", std::nullopt},
        {"mars", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parseFrenchNumber(french(), c.phrase), c.value) << c.phrase;
}

TEST(RomanceReadingTest, ItalianNumbers) {
    // Pieces are combined across words as well as inside them: «due milioni trecentomila» is 2 ×
    // 1000000 + 3 × 100 × 1000 = 2300000. Spaces around the phrase are ignored.
    const std::vector<Reading> cases = {
        {"duemilaventi", 2020},
        {"milleduecento", 1200},
        {"centoventi", 120},
        {"tremila", 3000},
        {"un milione", 1000000},
        {"due milioni trecentomila", 2300000},
        {"seicento", 600},
        {"ventitré", 23},
        {"Ventitre", 23},
        {" ventuno ", 21},
        {"2.5", 2.5},
        {"tre quattro", std::nullopt},  // two numbers, not one
        {"trenta e due", std::nullopt},  // "e" is no number piece
        {"vento", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parseItalianNumber(italian(), c.phrase), c.value) << c.phrase;
}

TEST(RomanceReadingTest, SpanishNumbers) {
    // "y" has to link a ten with a unit: «treinta y dos» is 30 + 2, whereas «uno y dos» is
    // refused. «cien mil» multiplies, 100 × 1000, while «mil doscientos» adds, 1000 + 200.
    const std::vector<Reading> cases = {
        {"treinta y dos", 32},
        {"dos mil veinte", 2020},
        {"mil novecientos noventa y nueve", 1999},
        {"ciento veinte", 120},
        {"cien mil", 100000},
        {"doscientos mil", 200000},
        {"mil doscientos", 1200},
        {"un millón", 1000000},
        {"dos billones", 2000000000},  // a billón counts 10^9
        {"Veintidós", 22},
        {"uno y dos", std::nullopt},  // two numbers, not one
        {"dos tres", std::nullopt},
        {"veintiún", std::nullopt},
        {"y", std::nullopt},
        {"dos más tres", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parseSpanishNumber(spanish(), c.phrase), c.value) << c.phrase;
}

TEST(RomanceReadingTest, ItalianWordsSplitIntoTheLongestPieces) {
    // The flag of a piece is true for the multipliers, here 100 and 1000. «duemilaventi» gives 2,
    // 1000 and 20, which make 2 × 1000 + 20 = 2020. The pieces must cover the whole word; with a
    // remainder the result is empty rather than a partial list.
    const std::vector<std::pair<std::string, std::optional<NumberPieces>>> cases = {
        {"ventitré", NumberPieces{{20, false}, {3, false}}},
        {"ventuno", NumberPieces{{20, false}, {1, false}}},  // "vent", then "uno"
        {"trentotto", NumberPieces{{30, false}, {8, false}}},
        {"duemilaventi", NumberPieces{{2, false}, {1000, true}, {20, false}}},
        {"milleduecento", NumberPieces{{1000, true}, {2, false}, {100, true}}},
        {"undici", NumberPieces{{11, false}}},  // not "un" and then "dici"
        {"12", NumberPieces{{12, false}}},
        {"2.5", NumberPieces{{2.5, false}}},
        {"vento", std::nullopt},
        {"treno", std::nullopt},
        {"settembre", std::nullopt},
        {"milano", std::nullopt},
        {"tremolo", std::nullopt},  // a valid start does not make the word a number
        {"tre\u0301", std::nullopt},  // "tre" ends inside the character "e\u0301"
        {".5", std::nullopt},
    };
    for (const auto& [word, pieces] : cases) EXPECT_EQ(decomposeItalianWord(italian(), word), pieces) << word;
}

TEST(RomanceReadingTest, ItalianPiecesAreSortedLongestFirstKeepingTableOrder) {
    // Longest first is what makes the splitting work: if "un" were tried before "undici", the rest
    // "dici" would match no piece.
    const auto& sorted = italian().sortedTokens;
    // An assertion that stops the test, because front() and back() on an empty table would be
    // undefined. The count has to change together with the piece table.
    ASSERT_EQ(sorted.size(), 47u);
    EXPECT_EQ(sorted.front().word, "diciassette");
    EXPECT_EQ(sorted.back().word, "un");
    // Equal lengths keep the table's order: "miliardi" before "miliardo" before "quaranta".
    const auto at = [&](const std::string& word) {
        // Gives the index of a piece, so a smaller result means that the piece is tried earlier.
        return std::find_if(sorted.begin(), sorted.end(), [&](const auto& piece) { return piece.word == word; }) - sorted.begin();
    };
    // These three words have eight letters each, so their order depends on a sort that is stable.
    EXPECT_LT(at("miliardi"), at("miliardo"));
    EXPECT_LT(at("miliardo"), at("quaranta"));
    // Length has to be counted in characters: "tré" takes more UTF-8 bytes than "tre" and would
    // come first if bytes were counted.
    EXPECT_LT(at("tre"), at("tré"));
}

}  // namespace
}  // namespace normalith::romance
