#include <base/Text.h>

#include <optional>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST(TextTest, TrimmingRemovesUnicodeSpacesAndLineBreaksAtBothEnds) {
    struct Case {
        const char* input;
        const char* expected;
    };
    const Case cases[] = {
        {"", ""},
        {"plain", "plain"},
        {"  \t\n\r hello \n", "hello"},
        {"\u3000全角\u3000", "全角"},                      // ideographic space
        {"\u00A0no-break\u00A0", "no-break"},            // no-break space
        {"\u2028line\u2029", "line"},                    // line and paragraph separators
        {"\u0085\u2003em\u202F\u205F", "em"},            // next line, em space, narrow spaces
        {"  inner  space  ", "inner  space"},            // only the ends
        {" \u200Bzero width\u200B ", "\u200Bzero width\u200B"},  // U+200B is not white space
        {" \xFF bad ", "\xFF bad"},                      // ill-formed bytes are kept as they are
        {" \t\u3000\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(base::trimmed(c.input), c.expected);
        EXPECT_EQ(base::isBlank(c.input), std::string_view(c.expected).empty());
    }
}

TEST(TextTest, BlankTrimmingKeepsLineBreaks) {
    struct Case {
        const char* input;
        const char* expected;
    };
    const Case cases[] = {
        {"", ""},
        {" \t\u3000title\u00A0 ", "title"},
        {"\nline\n", "\nline\n"},
        {" \r\n kept \u2028", "\r\n kept \u2028"},
        {"\t \t", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(base::trimmedBlanks(c.input), c.expected);
    }
}

TEST(TextTest, TrimmingByAPredicateStopsAtTheFirstKeptCharacterOrIllFormedByte) {
    const auto isStar = [](char32_t c) { return c == U'*' || c == U'\u2605'; };
    EXPECT_EQ(base::trimmedWhere("**\u2605a*b\u2605*", isStar), "a*b");
    EXPECT_EQ(base::trimmedWhere("***", isStar), "");
    EXPECT_EQ(base::trimmedWhere("*\xff*a*", isStar), "\xff*a");
    EXPECT_EQ(base::trimmedWhere("", isStar), "");
}

TEST(TextTest, LengthCountsUserPerceivedCharacters) {
    struct Case {
        const char* input;
        std::size_t count;
        const char* firstTwo;
    };
    const Case cases[] = {
        {"", 0, ""},
        {"ab", 2, "ab"},
        {"e\u0301te\u0301", 3, "e\u0301t"},                                 // combining acute accents
        {"\u1100\u1161\u11A8!", 2, "\u1100\u1161\u11A8!"},                // a Hangul syllable from jamo
        {"\U0001F468\u200D\U0001F469\u200D\U0001F467x", 2, "\U0001F468\u200D\U0001F469\u200D\U0001F467x"},  // ZWJ family
        {"\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7", 2, "\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7"},      // two flags
        {"\U0001F44D\U0001F3FD\U0001F44D", 2, "\U0001F44D\U0001F3FD\U0001F44D"},                          // skin tone
        {"中文字", 3, "中文"},
        {"\r\nx", 2, "\r\nx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(base::graphemeCount(c.input), c.count);
        EXPECT_EQ(base::graphemePrefix(c.input, 2), c.firstTwo);
    }
    EXPECT_EQ(base::graphemePrefix("abc", 0), "");
    EXPECT_EQ(base::graphemePrefix("abc", 10), "abc");
}

TEST(TextTest, ASCIIIsEveryByteBelow0x80) {
    struct Case {
        std::string text;
        bool ascii;
    };
    const Case cases[] = {
        {"", true}, {"plain \t\r\n text\x7F", true}, {"caf\u00E9", false}, {"\x80", false}, {std::string("a\0b", 3), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(base::isASCII(c.text), c.ascii);
    }
}

TEST(TextTest, CaseMappingIgnoresTheUserLocale) {
    struct Case {
        const char* input;
        const char* lower;
        const char* upper;
    };
    const Case cases[] = {
        {"Hello World", "hello world", "HELLO WORLD"},
        {"Straße", "straße", "STRASSE"},        // full mapping: one letter becomes two
        {"ISTANBUL", "istanbul", "ISTANBUL"},   // no Turkish dotless i
        {"ΣΟΦΟΣ", "σοφος", "ΣΟΦΟΣ"},            // final sigma
        {"ǅ", "ǆ", "Ǆ"},
        {"@AZ[`az{", "@az[`az{", "@AZ[`AZ{"},  // only the letters of plain ASCII change
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(base::lowercased(c.input), c.lower);
        EXPECT_EQ(base::uppercased(c.input), c.upper);
    }
}

TEST(TextTest, CanonicalEquivalence) {
    EXPECT_TRUE(base::canonicallyEqual("caf\u00E9", "cafe\u0301"));
    EXPECT_TRUE(base::canonicallyEqual("\u212B", "\u00C5"));  // angstrom sign and A with ring
    EXPECT_FALSE(base::canonicallyEqual("caf\u00E9", "cafe"));
    EXPECT_FALSE(base::canonicallyEqual("\uFB01", "fi"));  // a compatibility ligature only
}

TEST(TextTest, NFCComposesDecomposedText) {
    struct Case {
        const char* input;
        const char* nfc;
    };
    const Case cases[] = {
        {"\u1112\u1161\u11AB", "\uD55C"},  // conjoining jamo of one Hangul syllable
        {"cafe\u0301", "caf\u00E9"},
        {"\u212B", "\u00C5"},
        {"\uFB01", "\uFB01"},  // compatibility forms stay
        {"", ""},
        {"a\xFF" "b", "a\uFFFDb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(base::nfcNormalized(c.input), c.nfc);
    }
}

TEST(TextTest, GraphemeBoundariesAreByteOffsetsOfClusterEdges) {
    struct Case {
        std::string text;
        std::vector<std::size_t> boundaries;
    };
    const Case cases[] = {
        {"", {0}},
        {"ab", {0, 1, 2}},
        {"e\u0301x", {0, 3, 4}},                                  // combining acute stays with its letter
        {"1\uFE0F\u20E3!", {0, 7, 8}},                           // keycap sequence
        {"\U0001F469\u200D\U0001F4BB.", {0, 11, 12}},           // emoji ZWJ sequence
        {"a\r\nb", {0, 1, 3, 4}},                                // CRLF is one cluster
        {"\u1112\u1161\u11AB\uD55C", {0, 9, 12}},              // conjoining jamo, then a syllable
        {"\n\r\r\n\t\x7F", {0, 1, 2, 4, 5, 6}},                 // plain ASCII: only CR LF joins
        {"\n\r\r\n\t\x7F\u00E9", {0, 1, 2, 4, 5, 6, 8}},       // the same through the break iterator
        {"x\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA\U0001F1EE", {0, 1, 9, 17, 21}},  // flags pair up from the first
        {"a\xFF\xC3" "b\u0301", {0, 1, 2, 3, 6}},              // each ill-formed byte is a cluster
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(base::graphemeBoundaries(c.text), c.boundaries);
        EXPECT_EQ(base::graphemeCount(c.text), c.boundaries.size() - 1);
        // Asked at one offset, from the text around it, the answers are the same.
        for (std::size_t offset = 0; offset <= c.text.size() + 1; ++offset) {
            SCOPED_TRACE(offset);
            const auto after = std::upper_bound(c.boundaries.begin(), c.boundaries.end(), offset);
            EXPECT_EQ(base::isGraphemeBoundary(c.text, offset), std::binary_search(c.boundaries.begin(), c.boundaries.end(), offset));
            EXPECT_EQ(base::graphemeBoundaryAfter(c.text, offset), after == c.boundaries.end() ? c.text.size() : *after);
        }
    }
}

TEST(TextTest, LocalizedCaseInsensitiveCompare) {
    base::setCollationLocale("en");
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    const Case cases[] = {
        {"apple", "APPLE", 0},
        {"apple", "Banana", -1},
        {"Zebra", "apple", 1},
        {"resume", "résumé", -1},  // accents still count
        {"item 2", "item 10", 1},  // no numeric ordering
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        int result = base::localizedCaseInsensitiveCompare(c.a, c.b);
        EXPECT_EQ((result > 0) - (result < 0), c.sign);
    }
    // Swedish sorts "ä" after "z"; English sorts it with "a".
    EXPECT_LT(base::localizedCaseInsensitiveCompare("äpple", "zebra"), 0);
    base::setCollationLocale("sv");
    EXPECT_GT(base::localizedCaseInsensitiveCompare("äpple", "zebra"), 0);
    // The C locale, which processes without LANG run in, still ignores case.
    base::setCollationLocale("en_US_POSIX");
    EXPECT_EQ(base::localizedCaseInsensitiveCompare("Mirelune", "mirelune"), 0);
    EXPECT_LT(base::localizedCaseInsensitiveCompare("apple", "Banana"), 0);
    base::setCollationLocale("");
}

TEST(TextTest, LocalizedContainsIgnoresCaseButNotDiacritics) {
    struct Case {
        const char* locale;
        const char* text;
        const char* part;
        bool found;
    };
    const Case cases[] = {
        {"de", "Französisch", "franz", true},
        {"de", "Französisch", "FRANZÖ", true},
        {"de", "Französisch", "Franzosisch", false},
        {"de", "Französisch", "sisch", true},
        {"en", "English", "", false},
        {"en", "", "e", false},
        {"en", "zh-Hans", "HANS", true},
        {"en", "Portuguese (Brazil)", "brazil)", true},
        {"en", "German", "germany", false},
        {"en_US_POSIX", "English", "LISH", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + ": " + c.text + " / " + c.part);
        base::setCollationLocale(c.locale);
        EXPECT_EQ(base::localizedCaseInsensitiveContains(c.text, c.part), c.found);
    }
    base::setCollationLocale("");
}

TEST(TextTest, FoldingRemovesCaseAndDiacritics) {
    struct Case {
        const char* text;
        const char* folded;
    };
    const Case cases[] = {
        {"Fíre Réd", "fire red"},
        {"FIRERED", "firered"},
        {"Straße", "strasse"},
        {"ÅNGSTRÖM", "angstrom"},
        {"e\u0301", "e"},  // a decomposed accent
        {"z.ai", "z.ai"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(base::caseAndDiacriticFolded(c.text), c.folded);
    }
}

TEST(TextTest, LocalizedCompareKeepsLetterCase) {
    base::setCollationLocale("en_US");
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    const Case cases[] = {
        {"acme", "Acme", -1},  // small letters first at the default strength
        {"Acme", "acme", 1},
        {"acme", "acme", 0},
        {"apple", "Banana", -1},
        {"resume", "r\u00e9sum\u00e9", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        const int result = base::localizedCompare(c.a, c.b);
        EXPECT_EQ((result > 0) - (result < 0), c.sign);
    }
    base::setCollationLocale("sv");
    EXPECT_GT(base::localizedCompare("\u00e4pple", "zebra"), 0);
    base::setCollationLocale("");
}

TEST(TextTest, TransliteratedThroughICUTransforms) {
    struct Case {
        const char* transform;
        const char* text;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"Katakana-Hiragana", "\u30C8\u30A6\u30AD\u30E7\u30A6", "\u3068\u3046\u304D\u3087\u3046"},  // トウキョウ
        {"Any-Latin", "\u4E2D\u6587", "zh\u014Dng w\u00E9n"},                                       // 中文
        {"NFD; [:Nonspacing Mark:] Remove; NFC", "zh\u014Dng w\u00E9n", "zhong wen"},
        {"Katakana-Hiragana", "", ""},
        {"No-Such-Transform", "abc", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(base::transliterated(c.text, c.transform), c.expected) << c.transform << " " << c.text;
}

TEST(TextConcurrencyTest, ComparingWhileTheLocaleChanges) {
    std::atomic_bool stop = false;
    std::atomic_int wrong = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t) {
        threads.emplace_back([&] {
            while (!stop) {
                if (base::localizedCaseInsensitiveCompare("Mirelune", "mirelune") != 0) ++wrong;
                if (base::graphemeCount("e\u0301!") != 2) ++wrong;
            }
        });
    }
    for (int i = 0; i < 200; ++i) base::setCollationLocale(i % 2 ? "de" : "fr");
    stop = true;
    for (auto& thread : threads) thread.join();
    base::setCollationLocale("");
    EXPECT_EQ(wrong, 0);
}

}  // namespace
