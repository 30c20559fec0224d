/*
 * Checks how a history is reduced to usage figures: word totals, averages, model rankings, daily
 * points and the texts shown on the cards. Each summary is built from entries, a time range, a
 * calendar and an explicit now, so the expected values do not depend on the machine's clock or
 * zone. The fixture sets the collation and number locales before each test, since ranking ties and
 * card texts depend on them. The range functions are also called directly, to pin the exact start
 * of each range.
 */
#include "HistoryTestClock.h"

#include <sonatrasettings/history/StatsTimeRange.h>
#include <sonatrasettings/history/VoiceOperationStatsSummary.h>

#include <base/NumberFormatter.h>
#include <base/Text.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace sonatrasettings {
namespace {

using historytests::calendarOf;
using historytests::entryAt;
using historytests::wallClock;
using keelbase::VoiceOperationHistoryEntry;
using keelbase::VoiceOperationHistoryKind;

const std::string summaryZone = "Europe/Berlin";

// 09:00 is an hour before the fixture's now and on the same day, so these entries fall into each
// of the ranges.
VoiceOperationHistoryEntry modelEntry(VoiceOperationHistoryKind kind, std::optional<std::string> asr, std::optional<std::string> llm) {
    auto entry = entryAt(wallClock(summaryZone, "2026-06-10 09:00"));
    entry.kind = kind;
    entry.asrModelID = std::move(asr);
    entry.modelID = std::move(llm);
    return entry;
}

std::vector<std::string> modelsOf(const std::vector<ModelUsagePoint>& points) {
    std::vector<std::string> models;
    for (const auto& point : points) models.push_back(point.model + "=" + std::to_string(point.count));
    return models;
}

class VoiceOperationStatsSummaryTest : public ::testing::Test {
protected:
    void SetUp() override {
        base::setCollationLocale("en_US");
        base::setNumberFormatLocale("en_US");
    }
    // The locales are process-wide state. TearDown runs even after a failed ASSERT, so the
    // settings do not carry over to later tests.
    void TearDown() override {
        base::setCollationLocale("");
        base::setNumberFormatLocale("");
    }
    const base::Calendar calendar = calendarOf(summaryZone);
    const base::Date now = wallClock(summaryZone, "2026-06-10 10:00");
};

TEST_F(VoiceOperationStatsSummaryTest, EmptyHistoryStillHasOnePointPerDayAndNoAverages) {
    for (const auto& [range, days] : {std::pair{StatsTimeRange::today, 1}, {StatsTimeRange::week, 7}, {StatsTimeRange::month, 30}}) {
        const VoiceOperationStatsSummary summary({}, range, calendar, now);
        EXPECT_EQ(summary.inputWords, 0);
        EXPECT_EQ(summary.outputWords, 0);
        // Missing averages are empty rather than 0, which lets the cards tell no data, shown as
        // --, from a real zero, shown as 0 ms.
        EXPECT_FALSE(summary.averageSpeechDuration);
        EXPECT_FALSE(summary.averageWordsPerMinute);
        EXPECT_FALSE(summary.averageLLMLatencyMilliseconds);
        ASSERT_EQ(summary.dailyPoints.size(), static_cast<std::size_t>(days));
        for (const auto& point : summary.dailyPoints) EXPECT_EQ(point, (DailyStatsPoint{point.date, 0, 0}));
        EXPECT_TRUE(summary.asrModelUsagePoints.empty());
        EXPECT_TRUE(summary.llmModelUsagePoints.empty());
    }
}

TEST_F(VoiceOperationStatsSummaryTest, AveragesFollowTheirRules) {
    struct Case {
        const char* label;
        std::vector<std::pair<std::optional<double>, std::string>> speech;  // speech length, recognised text
        std::vector<std::optional<std::int64_t>> latencies;
        std::optional<double> duration, wordsPerMinute;
        std::optional<std::int64_t> latency;
        std::int64_t inputWords;
    };
    const std::string fifteen = "one two three four five six seven eight nine ten eleven twelve thirteen fourteen fifteen";
    const std::string fortyFive = fifteen + " " + fifteen + " " + fifteen;
    // The ratio case is (15 + 45) words in 30 s, so 120 per minute; averaging the rates 90 and 135
    // would give 112.5. Missing, zero, negative and not-a-number lengths stay out of both speech
    // averages, yet their words still count as input: 2 + 15 = 17, while the rate is 15 words in
    // 30 s, or 30 per minute. Latencies 1 and 2 average 1.5, cut to 1. A stored 0 takes part,
    // giving 3000 / 3 = 1000, but a missing latency is skipped, so 500 is not halved.
    const Case cases[] = {
        {"no speech lengths", {{std::nullopt, "hello world"}, {0.0, "again here"}, {-3.0, "more"}}, {}, {}, {}, {}, 5},
        {"ratio of totals", {{10.0, fifteen}, {20.0, fortyFive}}, {}, 15.0, 120.0, {}, 60},
        {"not a number is left out", {{std::numeric_limits<double>::quiet_NaN(), "lost words"}, {30.0, fifteen}}, {}, 30.0, 30.0, {}, 17},
        {"latency truncates", {}, {1, 2}, {}, {}, 1, 0},
        {"a zero pulls it down", {}, {0, 1000, 2000}, {}, {}, 1000, 0},
        {"missing latencies do not count", {}, {std::nullopt, 500}, {}, {}, 500, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<VoiceOperationHistoryEntry> entries;
        for (const auto& [seconds, text] : c.speech) {
            // Speech and latency samples go into separate entries, so an entry lacking one value
            // must not disturb the average of the other.
            auto entry = entryAt(now, text);
            entry.speechDurationSeconds = seconds;
            entries.push_back(entry);
        }
        for (const auto& latency : c.latencies) {
            auto entry = entryAt(now, "");
            entry.promptDurationMilliseconds = latency;
            entries.push_back(entry);
        }
        const VoiceOperationStatsSummary summary(entries, StatsTimeRange::week, calendar, now);
        EXPECT_EQ(summary.averageSpeechDuration, c.duration);
        EXPECT_EQ(summary.averageWordsPerMinute, c.wordsPerMinute);
        EXPECT_EQ(summary.averageLLMLatencyMilliseconds, c.latency);
        EXPECT_EQ(summary.inputWords, c.inputWords);
    }
}

TEST_F(VoiceOperationStatsSummaryTest, RankingsCountUsableModelsOnly) {
    using enum VoiceOperationHistoryKind;
    struct Case {
        const char* label;
        std::vector<VoiceOperationHistoryEntry> entries;
        std::vector<std::string> asr, llm;
    };
    auto named = modelEntry(polishedRecognition, "whisper-1", "gpt-4o");
    named.modelDisplayName = "  GPT-4o  ";
    // A raw recognition carries gpt-4o yet adds nothing to the language model ranking. In the last
    // case gamma leads by count; byte order would then put Beta before alpha, as capitals come
    // first, so the tie relies on the collation locale set by the fixture.
    const Case cases[] = {
        {"a raw entry counts for its speech model only", {modelEntry(rawRecognition, "whisper-1", "gpt-4o")}, {"whisper-1=1"}, {}},
        {"no or empty speech model counts nowhere",
         {modelEntry(polishedRecognition, std::nullopt, "gpt-4o"), modelEntry(aiAutomation, "", "gpt-4o")},
         {},
         {"gpt-4o=2"}},
        {"the display name wins, trimmed", {named}, {"whisper-1=1"}, {"GPT-4o=1"}},
        {"ids are kept as stored", {modelEntry(polishedRecognition, "Whisper-1 ", "x")}, {"Whisper-1 =1"}, {"x=1"}},
        {"a stored unknown model makes no row", {modelEntry(polishedRecognition, "__unknown__", "__unknown__")}, {}, {}},
        {"equal counts in case-insensitive order",
         {modelEntry(polishedRecognition, "Beta", "Beta"), modelEntry(polishedRecognition, "alpha", "alpha"),
          modelEntry(polishedRecognition, "gamma", "gamma"), modelEntry(polishedRecognition, "gamma", "gamma")},
         {"gamma=2", "alpha=1", "Beta=1"},
         {"gamma=2", "alpha=1", "Beta=1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const VoiceOperationStatsSummary summary(c.entries, StatsTimeRange::week, calendar, now);
        EXPECT_EQ(modelsOf(summary.asrModelUsagePoints), c.asr);
        EXPECT_EQ(modelsOf(summary.llmModelUsagePoints), c.llm);
    }
}

TEST_F(VoiceOperationStatsSummaryTest, ThirtyOneModelsKeepTheThirtyMostUsed) {
    std::vector<VoiceOperationHistoryEntry> entries;
    for (int model = 0; model < 31; ++model) {
        // model-00 is used 31 times, model-30 once.
        for (int use = 0; use < 31 - model; ++use) {
            char name[16];
            std::snprintf(name, sizeof name, "model-%02d", model);
            entries.push_back(modelEntry(VoiceOperationHistoryKind::polishedRecognition, name, name));
        }
    }
    const VoiceOperationStatsSummary summary(entries, StatsTimeRange::week, calendar, now);
    // model-29 has 31 - 29 = 2 uses and is the thirtieth; model-30 with a single use is cut. The
    // size must hold before front and back may be called.
    ASSERT_EQ(summary.asrModelUsagePoints.size(), 30u);
    EXPECT_EQ(summary.asrModelUsagePoints.front(), (ModelUsagePoint{"model-00", 31}));
    EXPECT_EQ(summary.asrModelUsagePoints.back(), (ModelUsagePoint{"model-29", 2}));
    EXPECT_EQ(summary.llmModelUsagePoints.size(), 30u);
}

// The week of the spring change in each zone: the points are the zone's midnights (one of the
// steps 23 hours), and an entry of the change day sits under that day.
TEST_F(VoiceOperationStatsSummaryTest, DaysFollowTheCalendarAcrossTheSpringChange) {
    struct Case {
        std::string zone;
        std::string changeDay;
        std::vector<std::string> days;
    };
    const Case cases[] = {
        {"Europe/Berlin", "2026-03-29", {"2026-03-25", "2026-03-26", "2026-03-27", "2026-03-28", "2026-03-29", "2026-03-30", "2026-03-31"}},
        {"America/New_York", "2026-03-08", {"2026-03-04", "2026-03-05", "2026-03-06", "2026-03-07", "2026-03-08", "2026-03-09", "2026-03-10"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        const auto zoneCalendar = calendarOf(c.zone);
        const auto zoneNow = wallClock(c.zone, c.days.back() + " 10:00");
        // Both zones skip from 02:00 to 03:00, so 03:30 exists on that day but is only two and a
        // half hours after midnight.
        const auto onChangeDay = entryAt(wallClock(c.zone, c.changeDay + " 03:30"), "good morning everyone");
        // The summary sets no upper limit at now, so this entry is counted under the last day and
        // adds its 2 words to the 3 of the other entry.
        const auto afterNow = entryAt(zoneNow.addingSeconds(3600), "later words");
        const VoiceOperationStatsSummary summary({onChangeDay, afterNow}, StatsTimeRange::week, zoneCalendar, zoneNow);
        ASSERT_EQ(summary.dailyPoints.size(), c.days.size());
        for (std::size_t i = 0; i < c.days.size(); ++i) {
            EXPECT_EQ(summary.dailyPoints[i].date, wallClock(c.zone, c.days[i] + " 00:00")) << c.days[i];
            const bool changeDay = c.days[i] == c.changeDay;
            EXPECT_EQ(summary.dailyPoints[i].entryCount, changeDay ? 1 : (i + 1 == c.days.size() ? 1 : 0)) << c.days[i];
        }
        // Stepping by 86400 seconds from the change day's midnight would land on 01:00 of the next
        // day, and the point after it would be off as well.
        EXPECT_EQ(summary.dailyPoints[5].date.secondsSince(summary.dailyPoints[4].date), 23 * 3600.0);
        EXPECT_EQ(summary.outputWords, 5);
    }
}

TEST_F(VoiceOperationStatsSummaryTest, CutoffsOfEachRange) {
    // Wednesday 2026-06-10 10:00 in Berlin.
    struct Case {
        StatsTimeRange range;
        std::string firstDay;
    };
    // The current day counts as one of the range: 7 days reach back to 4 June, 30 days to 12 May.
    for (const auto& c : {Case{StatsTimeRange::today, "2026-06-10"}, Case{StatsTimeRange::week, "2026-06-04"}, Case{StatsTimeRange::month, "2026-05-12"}}) {
        SCOPED_TRACE(title(c.range));
        EXPECT_EQ(cutoffDate(c.range, now, calendar), wallClock(summaryZone, c.firstDay + " 00:00"));
    }

    // The cutoff itself is included: midnight on Thursday stays, one minute earlier goes.
    const auto thursday = entryAt(wallClock(summaryZone, "2026-06-04 00:00"));
    const auto wednesdayBefore = entryAt(wallClock(summaryZone, "2026-06-03 23:59"));
    // Entries later than now are not filtered out, and the kept ones stay in input order, so this
    // one comes first.
    const auto future = entryAt(now.addingSeconds(86400 * 3));
    const auto kept = timeFilteredEntries({future, thursday, wednesdayBefore}, StatsTimeRange::week, calendar, now);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].id, future.id);
    EXPECT_EQ(kept[1].id, thursday.id);

    // The range starts at midnight rather than 24 hours before now, so an entry ten hours old
    // counts and one a minute older does not.
    const auto sinceMidnight = entryAt(wallClock(summaryZone, "2026-06-10 00:00"));
    const auto lastNight = entryAt(wallClock(summaryZone, "2026-06-09 23:59"));
    EXPECT_EQ(timeFilteredEntries({sinceMidnight, lastNight}, StatsTimeRange::today, calendar, now).size(), 1u);
}

TEST_F(VoiceOperationStatsSummaryTest, CardTextsInTwoLocales) {
    struct Case {
        const char* locale;
        std::int64_t inputWords, outputWords;
        std::optional<double> duration, wordsPerMinute;
        std::optional<std::int64_t> latency;
        std::string words, durationText, wordsPerMinuteText, latencyText;
    };
    // The locale changes the grouping of large numbers but not the decimal point: German gives
    // 1.234 and 2.500, yet still 3.3s. Latency switches from whole milliseconds to seconds with
    // one decimal at 1000. 12.25 is an exact tie in binary and goes up to 12.3, so formatting that
    // rounds ties to even would fail with 12.2.
    const Case cases[] = {
        {"en_US", 1234, 987, 3.26, 119.5, 0, "1,234 / 987", "3.3s", "120", "0 ms"},
        {"de_DE", 1234, 987, 3.26, 119.5, 999, "1.234 / 987", "3.3s", "120", "999 ms"},
        {"en_US", 0, 0, 0.05, 2500.4, 1000, "0 / 0", "0.1s", "2,500", "1.0s"},
        {"de_DE", 5, 5, 12.25, 2500.4, 12340, "5 / 5", "12.3s", "2.500", "12.3s"},
        {"en_US", 0, 0, std::nullopt, std::nullopt, std::nullopt, "0 / 0", "--", "--", "--"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.words);
        base::setNumberFormatLocale(c.locale);
        // The fields are overwritten after construction, so the formatting is tested apart from
        // the arithmetic.
        VoiceOperationStatsSummary summary({}, StatsTimeRange::today, calendar, now);
        summary.inputWords = c.inputWords;
        summary.outputWords = c.outputWords;
        summary.averageSpeechDuration = c.duration;
        summary.averageWordsPerMinute = c.wordsPerMinute;
        summary.averageLLMLatencyMilliseconds = c.latency;
        EXPECT_EQ(summary.wordsText(), c.words);
        EXPECT_EQ(summary.averageSpeechDurationText(), c.durationText);
        EXPECT_EQ(summary.averageWordsPerMinuteText(), c.wordsPerMinuteText);
        EXPECT_EQ(summary.averageLLMLatencyText(), c.latencyText);
    }
}

}  // namespace
}  // namespace sonatrasettings
