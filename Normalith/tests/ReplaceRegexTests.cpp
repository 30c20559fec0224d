/*
 * Pins down two ways of replacing regex matches through a callback: one moves forward past what it
 * inserted, the other starts again from the beginning after each replacement. Both go through the
 * same table runner, which compares the final text and also the sequence of group lists handed to
 * the callback. That sequence is what shows whether a declined match was met a second time.
 */
#include "ChineseReplaceRegex.h"
#include "ReplaceRegex.h"

#include <gtest/gtest.h>

namespace normalith {
namespace {

using Groups = std::vector<std::string>;
using Decide = std::function<std::optional<std::string>(const Groups&)>;

struct ReplaceCase {
    const char* name;
    const char* pattern;
    std::string text;
    // An empty result declines the match, which leaves its text as it was.
    Decide decide;
    std::string written;
    std::vector<Groups> calls;  // the group lists the block was given, in order
};

// Declines group 1 when it is `declined`, else wraps it in <>.
Decide wrapUnless(std::string declined = "\x01") {
    // Captured by value because the returned function outlives this call's parameters; a reference
    // would dangle.
    return [declined](const Groups& g) -> std::optional<std::string> {
        // g[0] is group 1, as the whole match is not in the list. The default \x01 occurs in none
        // of the table texts, so by default nothing is declined.
        if (g[0] == declined) return std::nullopt;
        return "<" + g[0] + ">";
    };
}

// Declines group 1 when it is `declined`, else gives `replacement`.
Decide giveUnless(std::string replacement, std::string declined = "\x01") {
    return [replacement, declined](const Groups& g) -> std::optional<std::string> {
        if (g[0] == declined) return std::nullopt;
        return replacement;
    };
}

template <typename Routine>
void run(const std::vector<ReplaceCase>& cases, Routine routine) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Groups> calls;
        const ReplaceBlock block = [&](const Groups& g) {
            // Recorded before the decision, so that declined matches show up in the list too.
            calls.push_back(g);
            return c.decide(g);
        };
        EXPECT_EQ(routine(c.text, c.pattern, block), c.written);
        // Must follow the call above, which fills the list. For "1 2" with "1" declined, a forward
        // scan gives 1, 2 and a restarting one gives 1, 2, 1.
        EXPECT_EQ(calls, c.calls);
    }
}

TEST(ReplaceRegexTest, ReplacesLeftToRightAndNeverSearchesWhatItInserted) {
    const std::vector<ReplaceCase> cases = {
        {"pattern that does not compile", "(", "a (b) c", wrapUnless(), "a (b) c", {}},
        {"no match", "([0-9]+)", "abc", wrapUnless(), "abc", {}},
        {"every match", "([0-9]+)", "a1b22", wrapUnless(), "a<1>b<22>", {{"1"}, {"22"}}},
        {"inserted text skipped", "(a)", "aaa", giveUnless("aa"), "aaaaaa", {{"a"}, {"a"}, {"a"}}},
        {"look-behind blind to the insertion", "(?<=x)(y)", "xyy", giveUnless("x"), "xxy", {{"y"}}},
        {"declined, then accepted", "([0-9])", "1 2", wrapUnless("1"), "1 <2>", {{"1"}, {"2"}}},
        {"group that did not take part", "(a)|(b)", "b", giveUnless("-"), "-", {{"", "b"}}},
        {"declined match at the end", "([0-9])", "a1", wrapUnless("1"), "a1", {{"1"}}},
        {"emoji before a declined match", "([0-9])", "🙂1 2", wrapUnless("1"), "🙂1 <2>", {{"1"}, {"2"}}},
        // The first match ends inside the keycap cluster 1 U+20E3: it reads "" and stays.
        {"match inside a cluster", "([0-9])", "1\u20E3 2", wrapUnless(), "1\u20E3 <2>", {{""}, {"2"}}},
    };
    run(cases, [](const std::string& text, const char* pattern, const ReplaceBlock& block) {
        return replaceRegex(text, pattern, block, false);
    });
}

TEST(ReplaceRegexTest, CaseInsensitiveMatchingIsTheCallersChoice) {
    const auto wrap = [](const Groups& g) -> std::optional<std::string> { return "<" + g[0] + ">"; };
    EXPECT_EQ(replaceRegex("Deux DEUX", "(deux)", wrap, true), "<Deux> <DEUX>");
    EXPECT_EQ(replaceRegex("Deux DEUX", "(deux)", wrap, false), "Deux DEUX");
}

TEST(ChineseReplaceRegexTest, RestartsFromTheBeginningAfterEachReplacement) {
    // Replacements in this table must not match their own pattern, or the restart would find them
    // again; hence "#" for digits instead of the digit wrapped in <>. In the last row xyy becomes
    // xxy, and the second search then finds the remaining y behind an x, giving xxx.
    const std::vector<ReplaceCase> cases = {
        {"no match", "([0-9]+)", "abc", giveUnless("#"), "abc", {}},
        {"two matches, left first", "([0-9]+)", "a1b22", giveUnless("#"), "a#b#", {{"1"}, {"22"}}},
        // The declined match is met again after the restart.
        {"declined, then accepted", "([0-9])", "1 2", giveUnless("#", "1"), "1 #", {{"1"}, {"2"}, {"1"}}},
        {"declined match at the end", "([0-9])", "a1", giveUnless("#", "1"), "a1", {{"1"}}},
        {"emoji before a declined match", "([0-9])", "🙂1 2", giveUnless("#", "1"), "🙂1 #", {{"1"}, {"2"}, {"1"}}},
        {"match inside a cluster", "([0-9])", "1\u20E3 2", giveUnless("#"), "1\u20E3 #", {{""}, {"2"}, {""}}},
        // After the restart the look-behind sees the inserted x, so every y goes.
        {"search from the start", "(?<=x)(y)", "xyy", giveUnless("x"), "xxx", {{"y"}, {"y"}}},
    };
    run(cases, [](const std::string& text, const char* pattern, const ReplaceBlock& block) {
        // This routine takes a compiled regex, so the pattern text is compiled here, whereas the
        // general one above accepts the text itself and leaves it unchanged if the pattern does
        // not compile.
        return chinese::replaceRegex(text, base::Regex(pattern), block);
    });
}

}  // namespace
}  // namespace normalith
