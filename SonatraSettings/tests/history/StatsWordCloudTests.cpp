/*
 * Checks which words of the history get into the cloud, how a word's rank sets its look, and when
 * its token becomes visible. Ranks start at 0 for the most frequent word, and font size and weight
 * are computed from the rank and the number of words. The token state tests run on a manual
 * scheduler, where time moves only when a test advances it. The number format locale is shared
 * state, which the label test sets and replaces around its check.
 */
#include "HistoryTestClock.h"

#include <sonatrasettings/history/StatsWordCloud.h>
#include <sonatrasettings/history/WordCloudTokenStates.h>

#include <platform/testing/ManualScheduler.h>
#include <platform/ui/TextMeasurer.h>

#include <base/NumberFormatter.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace sonatrasettings {
namespace {

using keelbase::VoiceOperationHistoryEntry;
using keelbase::VoiceOperationHistoryFailureStatus;

// The original transcript differs from the final text: if counting read it, "ignored", "original"
// and "words" would turn up in the expected lists.
VoiceOperationHistoryEntry said(const std::string& finalText, std::optional<VoiceOperationHistoryFailureStatus> failure = std::nullopt) {
    auto entry = historytests::entryAt(base::Date{0}, finalText);
    entry.originalTranscript = "ignored original words";
    entry.failureStatus = std::move(failure);
    return entry;
}

std::vector<std::string> listed(const std::vector<StatsWordCloudWord>& words) {
    std::vector<std::string> texts;
    for (const auto& word : words) texts.push_back(word.word + "=" + std::to_string(word.count));
    return texts;
}

TEST(StatsWordCloudTest, TopWordsCountFinalTextsOfEntriesThatDidNotFail) {
    struct Case {
        const char* label;
        std::vector<VoiceOperationHistoryEntry> entries;
        std::vector<std::string> words;
    };
    // A lone x is dropped but a lone 猫 counts. In the tie case Zebra must be folded before
    // sorting, otherwise its capital Z would put it ahead of apple; 猫 comes last because its code
    // point lies above ASCII.
    const Case cases[] = {
        {"no entries", {}, {}},
        {"case folds into one word, every occurrence counts", {said("Hello hello HELLO"), said("hello")}, {"hello=4"}},
        {"failed entries are skipped",
         {said("alpha", VoiceOperationHistoryFailureStatus::asrFailure("x")), said("beta", VoiceOperationHistoryFailureStatus::llmFailure("y"))},
         {}},
        {"no-speech entries are read", {said("quiet room", VoiceOperationHistoryFailureStatus::noSpeechDetected(""))}, {"quiet=1", "room=1"}},
        {"stop words, single letters and punctuation give nothing", {said("the a I x , . !? and of to")}, {}},
        {"one CJK character counts", {said("猫")}, {"猫=1"}},
        {"ties in code-point order", {said("banana apple 猫 Zebra")}, {"apple=1", "banana=1", "zebra=1", "猫=1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(listed(StatsWordCloud::topWords(c.entries)), c.words);
    }
}

TEST(StatsWordCloudTest, FortyWordsKeepTheThirtyTwoMostFrequent) {
    std::vector<VoiceOperationHistoryEntry> entries;
    for (int word = 0; word < 40; ++word) {
        std::string text;
        // word00 is said 40 times, word39 once.
        for (int use = 0; use < 40 - word; ++use) text += "word" + std::string(word < 10 ? "0" : "") + std::to_string(word) + " ";
        entries.push_back(said(text));
    }
    const auto top = StatsWordCloud::topWords(entries);
    // Word n has 40 - n uses, so word31 with 9 is the last to fit and word32 to word39 are cut.
    // ASSERT stops here because front and back are undefined on an empty list.
    ASSERT_EQ(top.size(), 32u);
    EXPECT_EQ(top.front(), (StatsWordCloudWord{"word00", 40}));
    EXPECT_EQ(top.back(), (StatsWordCloudWord{"word31", 9}));
    EXPECT_EQ(StatsWordCloud::prominence(31, 32), 0);
    EXPECT_EQ(StatsWordCloud::wordOpacity(31, 32, true, false, false), 0.5);
    EXPECT_EQ(StatsWordCloud::fontSize(31, 32), 12);
}

TEST(StatsWordCloudTest, TheLookFollowsTheRank) {
    // A single word: prominence 1.
    EXPECT_EQ(StatsWordCloud::fontSize(0, 1), 28);
    EXPECT_EQ(StatsWordCloud::fontWeight(0, 1), platform::ui::boldWeight);
    EXPECT_EQ(StatsWordCloud::wordOpacity(0, 1, true, false, false), 1);

    // The ranks lie on either side of each weight boundary: bold holds at prominence 0.83 but not
    // at 0.81, semibold at 0.59 but not at 0.57, medium at 0.33 but not at 0.31.
    struct WeightCase {
        int rank, total, weight;
    };
    // With 101 words the prominence of rank r is 1 - r / 100.
    for (const auto& c : {WeightCase{17, 101, platform::ui::boldWeight}, {19, 101, platform::ui::semiboldWeight}, {41, 101, platform::ui::semiboldWeight},
                          {43, 101, platform::ui::mediumWeight}, {67, 101, platform::ui::mediumWeight}, {69, 101, platform::ui::regularWeight}}) {
        SCOPED_TRACE(c.rank);
        EXPECT_EQ(StatsWordCloud::fontWeight(c.rank, c.total), c.weight);
    }

    struct ColorCase {
        double t;
        double red, green, blue;
    };
    // 0.25 lies halfway between 0 and 0.5, so red is (0.12 + 0.48) / 2 = 0.30. Values outside 0 to
    // 1 take the colour of the nearer end, and not-a-number takes the colour of 0.
    const ColorCase colors[] = {
        {0, 0.12, 0.56, 0.82},     {0.25, 0.30, 0.46, 0.83}, {0.5, 0.48, 0.36, 0.84}, {1, 0.94, 0.39, 0.16},
        {-1, 0.12, 0.56, 0.82},    {std::numeric_limits<double>::quiet_NaN(), 0.12, 0.56, 0.82}, {2, 0.94, 0.39, 0.16},
    };
    for (const auto& c : colors) {
        SCOPED_TRACE(c.t);
        const auto color = StatsWordCloud::paletteColor(c.t);
        EXPECT_NEAR(color.redF(), c.red, 1e-3);
        EXPECT_NEAR(color.greenF(), c.green, 1e-3);
        EXPECT_NEAR(color.blueF(), c.blue, 1e-3);
        EXPECT_EQ(color.alphaF(), 1);
    }

    struct OpacityCase {
        bool appeared, hovered, reduceMotion;
        double opacity;
    };
    // Rank 2 of 5 has prominence 1 - 2 / 4 = 0.5 and so opacity 0.75, midway between 0.5 and 1.
    // Hovering raises it to 1 only after the word has appeared, while reduced motion shows the
    // word without waiting for that.
    for (const auto& c : {OpacityCase{false, false, false, 0}, {false, true, false, 0}, {false, false, true, 0.75}, {true, true, false, 1}, {true, false, false, 0.75}}) {
        EXPECT_EQ(StatsWordCloud::wordOpacity(2, 5, c.appeared, c.hovered, c.reduceMotion), c.opacity);
    }
}

TEST(StatsWordCloudTest, DriftAtAGivenTime) {
    // A float of this size moves in steps of 64, so the expected sines hold only if the time stays
    // in double precision.
    const double t = 800000000.25;
    const auto offset = StatsWordCloud::driftOffset(4, false, t);
    const double amplitude = 3 - 0.05 * 4;
    EXPECT_DOUBLE_EQ(offset.x(), amplitude * std::sin(4 * 13.37 + t * 0.6));
    EXPECT_DOUBLE_EQ(offset.y(), amplitude * std::sin(4 * 13.37 * 1.7 + t * 0.45));
    // The linear rule would give 3 - 0.05 * 40 = 1 here, but the amplitude does not fall that far.
    EXPECT_EQ(StatsWordCloud::driftAmplitude(40, false), 1.4);
    EXPECT_EQ(StatsWordCloud::driftOffset(4, true, t), QPointF(0, 0));
}

TEST(StatsWordCloudTest, TheCalloutIsABodyWithATailHalfInside) {
    const QRectF rect(0, 0, 40, 19);
    const auto path = CalloutShape{}.path(rect);
    EXPECT_EQ(path.boundingRect(), rect);
    // The body ends 4 above the bottom; the tail's base starts 2 inside it and its tip is at the bottom middle.
    EXPECT_TRUE(path.contains(QPointF(20, 18.5)));
    EXPECT_FALSE(path.contains(QPointF(15, 18)));
    // This point is in both the body and the tail. With an odd-even fill two overlapping outlines
    // would cancel out and leave a hole here.
    EXPECT_TRUE(path.contains(QPointF(20, 14)));
    EXPECT_TRUE(path.contains(QPointF(2.5, 7)));
    EXPECT_FALSE(path.contains(QPointF(0.3, 0.3)));  // a corner of radius 7
}

TEST(StatsWordCloudTest, TheAccessibleLabelGroupsTheCount) {
    // The grouping comma comes from this locale, which would outlive the test if it were not
    // replaced below.
    base::setNumberFormatLocale("en_US");
    EXPECT_EQ(StatsWordCloud::accessibilityLabel({"hello", 1234}), "hello, 1,234 uses");
    base::setNumberFormatLocale("");
}

std::vector<StatsWordCloudWord> rankedWords(int count) {
    std::vector<StatsWordCloudWord> words;
    for (int i = 0; i < count; ++i) words.push_back({"w" + std::to_string(i), count - i});
    return words;
}

// The checked times fit a delay of 0.06 s per rank up to a ceiling: w5 at 0.30 s, w17 at 1.02 s
// and w18 at 1.08 s, with w30 there by 1.09 s rather than at 1.80 s.
TEST(StatsWordCloudTest, TokensAppearAfterTheirRanksDelay) {
    platform::testing::ManualScheduler scheduler;
    int changes = 0;
    WordCloudTokenStates states(scheduler, [&] { ++changes; });
    states.show(rankedWords(32), false);

    states.setHovered("w5");
    EXPECT_FALSE(states.hovered());  // not appeared yet

    scheduler.advance(platform::Duration{0.29});
    EXPECT_TRUE(states.hasAppeared("w0"));
    EXPECT_TRUE(states.hasAppeared("w4"));
    EXPECT_FALSE(states.hasAppeared("w5"));
    scheduler.advance(platform::Duration{0.02});
    EXPECT_TRUE(states.hasAppeared("w5"));
    states.setHovered("w5");
    EXPECT_EQ(states.hovered(), "w5");

    scheduler.advance(platform::Duration{0.76});  // 1.07 s
    EXPECT_TRUE(states.hasAppeared("w17"));
    EXPECT_FALSE(states.hasAppeared("w18"));
    EXPECT_FALSE(states.hasAppeared("w30"));
    scheduler.advance(platform::Duration{0.02});
    EXPECT_TRUE(states.hasAppeared("w18"));
    EXPECT_TRUE(states.hasAppeared("w30"));
    EXPECT_GE(changes, 32);

    // A word that stays keeps its state; a word that goes loses its hover.
    states.show({{"w5", 3}, {"fresh", 1}}, false);
    EXPECT_TRUE(states.hasAppeared("w5"));
    EXPECT_FALSE(states.hasAppeared("fresh"));
    states.show({{"fresh", 1}}, false);
    EXPECT_FALSE(states.hovered());
}

TEST(StatsWordCloudTest, ReducedMotionShowsEveryTokenAtOnce) {
    platform::testing::ManualScheduler scheduler;
    WordCloudTokenStates states(scheduler);
    states.show(rankedWords(32), true);
    // The scheduler is not advanced, so the tokens must be visible as soon as show returns, with
    // no timer left behind.
    for (int i = 0; i < 32; ++i) EXPECT_TRUE(states.hasAppeared("w" + std::to_string(i)));
    EXPECT_EQ(scheduler.pendingTimerCount(), 0u);
    EXPECT_EQ(StatsWordCloud::hoverAnimation(true, true), platform::ui::Animation::linear(0.001));
    EXPECT_EQ(StatsWordCloud::appearanceAnimation(true), platform::ui::Animation::linear(0.001));
}

}  // namespace
}  // namespace sonatrasettings
