/*
 * Tests the text formatter one rule at a time and then from two threads. Applying a rule map sets
 * what later format calls do, so each case applies its own map right before formatting.
 */
#include "runtime/Spellmora.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>

using namespace sonatra;

TEST(SpellmoraTest, EachRuleOnAndOff) {
    struct Case {
        std::string rule;
        std::string text;
        std::string formatted;
    } cases[] = {
        {"halfwidth-word", "ＡＢＣ１２３ｘ", "ABC123x"},
        {"halfwidth-punctuation", "hello，world！ok", "hello, world! ok"},
        {"fullwidth", "你好,世界.", "你好，世界."},
        {"space-word", "在GitHub上有3个", "在 GitHub 上有 3 个"},
        {"space-punctuation", "涨了50%的", "涨了50% 的"},
        {"space-bracket", "见(附录)和[注]了", "见 (附录) 和 [注] 了"},
        {"space-dash", "北京-上海", "北京 - 上海"},
        {"space-backticks", "运行`make`命令", "运行 `make` 命令"},
        {"space-dollar", "公式$x+y$成立", "公式 $x+y$ 成立"},
        {"spellcheck", "teh recieve", "teh recieve"},
    };
    // A rule the map leaves out is on, so each case names every other rule off.
    std::map<std::string, bool> allOff;
    for (const auto& c : cases) allOff[c.rule] = false;
    for (const auto& c : cases) {
        // The spellcheck row expects its text back unchanged even with the rule on.
        auto only = allOff;
        only[c.rule] = true;
        Spellmora::applyRules(only);
        EXPECT_EQ(Spellmora::format(c.text), c.formatted) << c.rule;
        auto off = allOff;
        // An unknown rule name switched on must neither fail nor wake one of the known rules.
        off["no-such-rule"] = true;
        Spellmora::applyRules(off);
        EXPECT_EQ(Spellmora::format(c.text), c.text) << c.rule << " off";
    }
}

TEST(SpellmoraConcurrencyTest, TwoThreadsWithDifferentMapsDoNotRace) {
    // The threads may replace each other's map between applying and formatting, so the output is
    // unpredictable and left unchecked; the test is about finishing without a crash or a reported
    // race.
    auto work = [](std::string rule, std::string text) {
        for (int i = 0; i < 200; ++i) {
            Spellmora::applyRules({{rule, true}});
            Spellmora::format(text);
        }
    };
    std::thread a(work, "space-word", "在GitHub上");
    std::thread b(work, "fullwidth", "你好,世界");
    a.join();
    b.join();
}
