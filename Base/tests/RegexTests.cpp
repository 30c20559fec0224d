#include <base/Error.h>
#include <base/Regex.h>

#include <gtest/gtest.h>

#include <thread>

namespace {

using Group = std::optional<std::string>;

TEST(RegexTest, FirstMatchFollowsICUSyntax) {
    struct Case {
        const char* pattern;
        const char* text;
        std::vector<Group> groups;  // empty: no match
    };
    const Case cases[] = {
        {"(?i)title:\\s*(.+)", "TITLE: Open the door", {"TITLE: Open the door", "Open the door"}},
        {"(?<=\\$)\\d+", "costs $42 today", {"42"}},
        {"(?<!\\$)\\b\\d+\\b", "$42 or 17", {"17"}},
        {"\\bcat\\b", "concatenate", {}},
        {"\\bcat\\b", "a cat sat", {"cat"}},
        {"(a)|(b)", "b", {"b", std::nullopt, "b"}},          // group 1 did not take part
        {"(x)?y", "y", {"y", std::nullopt}},
        {"(\\p{L}+)", "--Grüße--", {"Grüße", "Grüße"}},
        {"(?<name>\\w+)@", "me@host", {"me@", "me"}},
        {"^$", "", {""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " on " + c.text);
        const base::Regex regex(c.pattern);
        const auto match = regex.firstMatch(c.text);
        ASSERT_EQ(match.has_value(), !c.groups.empty());
        EXPECT_EQ(regex.contains(c.text), !c.groups.empty());
        if (match) {
            EXPECT_EQ(match->groups, c.groups);
        }
    }
}

TEST(RegexTest, GroupRangesAreByteOffsetsAndAbsentForGroupsThatDidNotTakePart) {
    using Range = base::RegexMatch::Range;
    const std::string text = "é=b";
    const auto match = base::Regex("(é)=(?:(a)|(b))").firstMatch(text);
    ASSERT_TRUE(match);
    const std::vector<std::optional<Range>> expected = {Range{0, 4}, Range{0, 2}, std::nullopt, Range{3, 4}};
    EXPECT_EQ(match->groupRanges, expected);
    EXPECT_EQ(match->groups.size(), match->groupRanges.size());
}

TEST(RegexTest, RegionSearchSeesNothingBeforeItsStart) {
    struct Case {
        const char* pattern;
        std::string text;
        std::size_t fromByte;
        std::optional<std::size_t> begin;  // byte offset in the whole text; none: no match
    };
    const Case cases[] = {
        {"(?<=x)y", "xyy", 0, 1},
        {"(?<=x)y", "xyy", 1, std::nullopt},  // the x before the region is not seen
        {"(?<!x)y", "xyy", 1, 1},
        {"^y", "xyy", 1, 1},                  // ^ anchors at the region's start
        {"^x", "xyy", 1, std::nullopt},
        {"\\by", "xyy", 1, 1},               // a word boundary at the region's edge
        {"y$", "xyy", 1, 2},
        {"y", "🙂xy", 4, 5},
        {"y", "🙂xy", 2, 5},                  // inside a UTF-8 sequence: from the next character
        {"\uFFFD", "\u4E00\x80", 3, 3},          // a stray continuation byte is a character of its own
        {"y", "xy", 2, std::nullopt},         // an empty region at the end
        {"y", "xy", 9, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " on " + c.text + " from " + std::to_string(c.fromByte));
        const auto match = base::Regex(c.pattern).firstMatch(c.text, c.fromByte);
        ASSERT_EQ(match.has_value(), c.begin.has_value());
        if (match) {
            EXPECT_EQ(match->begin, *c.begin);
            EXPECT_EQ(match->groupRanges.at(0), (base::RegexMatch::Range{match->begin, match->end}));
        }
    }
}

TEST(RegexTest, OffsetsAreBytesOfTheUTF8Text) {
    const std::string text = "héllo 🙂 wörld";
    const auto matches = base::Regex("\\w+").allMatches(text);
    ASSERT_EQ(matches.size(), 2u);
    EXPECT_EQ(matches[0].text(), "héllo");
    EXPECT_EQ(matches[0].begin, 0u);
    EXPECT_EQ(matches[0].end, 6u);
    EXPECT_EQ(matches[1].text(), "wörld");
    EXPECT_EQ(matches[1].begin, text.find("w"));
    EXPECT_EQ(matches[1].end, text.size());
    EXPECT_EQ(text.substr(matches[1].begin, matches[1].end - matches[1].begin), "wörld");
    // A character outside the basic plane takes two UTF-16 units but four bytes.
    const auto emoji = base::Regex("🙂").firstMatch(text);
    ASSERT_TRUE(emoji);
    EXPECT_EQ(emoji->begin, text.find("🙂"));
    EXPECT_EQ(emoji->end - emoji->begin, 4u);
}

TEST(RegexTest, AllMatchesStepsPastEmptyMatches) {
    const auto matches = base::Regex("x*").allMatches("axb");
    std::vector<std::string> texts;
    for (const auto& match : matches) texts.push_back(match.text());
    EXPECT_EQ(texts, (std::vector<std::string>{"", "x", "", ""}));
}

TEST(RegexTest, ReplacementTemplates) {
    struct Case {
        const char* pattern;
        const char* text;
        const char* replacement;
        const char* expected;
    };
    const Case cases[] = {
        {"(\\w+)@(\\w+)", "me@host you@there", "$2 at $1", "host at me there at you"},
        {"\\s+", "a  b\t\nc", " ", "a b c"},
        {"(a)|(b)", "ab", "[$2]", "[][b]"},        // a group that did not take part is empty
        {"o", "foo", "\\$", "f$$"},                 // an escaped dollar is literal
        {"(é)", "café", "<$1>", "caf<é>"},
        {"z", "abc", "-", "abc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(base::Regex(c.pattern).replacingAll(c.text, c.replacement), c.expected);
    }
    EXPECT_THROW(base::Regex("(a)").replacingAll("a", "$5"), base::Error);
}

TEST(RegexTest, OptionsAndWholeTextMatching) {
    base::Regex::Options insensitive;
    insensitive.caseInsensitive = true;
    EXPECT_TRUE(base::Regex("hello", insensitive).matches("HeLLo"));
    EXPECT_FALSE(base::Regex("hello").matches("HeLLo"));
    EXPECT_FALSE(base::Regex("hell").matches("hello"));
    EXPECT_TRUE(base::Regex("hell").contains("hello"));

    base::Regex::Options lines;
    lines.anchorsMatchLines = true;
    EXPECT_EQ(base::Regex("^b$", lines).allMatches("a\nb\nc").size(), 1u);
    EXPECT_EQ(base::Regex("^b$").allMatches("a\nb\nc").size(), 0u);

    base::Regex::Options dotAll;
    dotAll.dotMatchesLineSeparators = true;
    EXPECT_TRUE(base::Regex("a.b", dotAll).matches("a\nb"));
    EXPECT_FALSE(base::Regex("a.b").matches("a\nb"));

    base::Regex::Options comments;
    comments.allowCommentsAndWhitespace = true;
    EXPECT_TRUE(base::Regex("a b # letters", comments).matches("ab"));
}

TEST(RegexTest, InvalidPatternsThrow) {
    const char* invalid[] = {"(", "[a-", "a{2,1}", "(?<=a+)b", "\\"};
    for (const char* pattern : invalid) {
        SCOPED_TRACE(pattern);
        EXPECT_THROW(base::Regex{pattern}, base::Error);
    }
}

TEST(RegexTest, EscapedTextMatchesItselfLiterally) {
    const std::string text = "a.b*c+d?(e)[f]{2}|g^h$i\\j-k#l/m";
    const base::Regex regex(base::regexEscaped(text));
    EXPECT_TRUE(regex.matches(text));
    EXPECT_FALSE(regex.matches("aXb*c+d?(e)[f]{2}|g^h$i\\j-k#l/m"));
}

TEST(RegexConcurrencyTest, CopiesShareOnePatternAcrossThreads) {
    const base::Regex regex("(\\d+)-(\\d+)");
    std::vector<std::thread> threads;
    std::atomic_int mismatches = 0;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([copy = regex, t, &mismatches] {
            for (int i = 0; i < 200; ++i) {
                const std::string text = "x " + std::to_string(t) + "-" + std::to_string(i);
                auto match = copy.firstMatch(text);
                if (!match || match->group(2) != std::to_string(i)) ++mismatches;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(mismatches, 0);
}

}  // namespace
