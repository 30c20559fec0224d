#pragma once

#include <sonatrasettings/history/StatsTimeRange.h>

#include <keelbase/history/VoiceOperationHistoryEntry.h>

#include <base/Date.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace base {
class Calendar;
}

namespace sonatrasettings {

// One calendar day of a range: its start, how many operations it holds and their output words.
struct DailyStatsPoint {
    base::Date date;
    std::int64_t entryCount = 0;
    std::int64_t outputWords = 0;
    friend bool operator==(const DailyStatsPoint&, const DailyStatsPoint&) = default;
};

// One row of a model ranking.
struct ModelUsagePoint {
    std::string model;
    std::int64_t count = 0;
    friend bool operator==(const ModelUsagePoint&, const ModelUsagePoint&) = default;
};

// Every figure of the statistics page for the entries of one range. A figure that cannot be
// computed (no speech length, no language-model timing) is absent.
struct VoiceOperationStatsSummary {
    static constexpr std::size_t maximumRankingRows = 30;

    std::int64_t inputWords = 0;
    std::int64_t outputWords = 0;
    std::optional<double> averageSpeechDuration;  // seconds
    std::optional<double> averageWordsPerMinute;
    std::optional<std::int64_t> averageLLMLatencyMilliseconds;
    std::vector<DailyStatsPoint> dailyPoints;
    std::vector<ModelUsagePoint> asrModelUsagePoints;
    std::vector<ModelUsagePoint> llmModelUsagePoints;

    // `now` fixes the range's days; the page passes the same instant it filtered with.
    VoiceOperationStatsSummary(const std::vector<keelbase::VoiceOperationHistoryEntry>& entries, StatsTimeRange timeRange,
                               const base::Calendar& calendar, base::Date now);

    // The cards' texts: "--" when absent; words per minute rounded and grouped; a latency below
    // a second in milliseconds ("999 ms"), else in seconds ("1.0s").
    std::string averageSpeechDurationText() const;
    std::string averageWordsPerMinuteText() const;
    std::string averageLLMLatencyText() const;
    // "1,234 / 987" with the locale's grouping.
    std::string wordsText() const;
};

// One point per day of the range, oldest first; entries outside those days add to none.
std::vector<DailyStatsPoint> dailyPoints(const std::vector<keelbase::VoiceOperationHistoryEntry>& entries, StatsTimeRange timeRange,
                                         const base::Calendar& calendar, base::Date now);
// The rankings, most used first, equal counts in the locale's case-insensitive order, at most
// 30 rows; entries without a model count nowhere, raw recognitions never for a language model.
std::vector<ModelUsagePoint> asrModelUsagePoints(const std::vector<keelbase::VoiceOperationHistoryEntry>& entries);
std::vector<ModelUsagePoint> llmModelUsagePoints(const std::vector<keelbase::VoiceOperationHistoryEntry>& entries);

// The entries created at or after the range's cutoff, in their order; none is too new.
std::vector<keelbase::VoiceOperationHistoryEntry> timeFilteredEntries(const std::vector<keelbase::VoiceOperationHistoryEntry>& entries,
                                                                      StatsTimeRange range, const base::Calendar& calendar,
                                                                      base::Date now);

// "%.1f" of the C locale followed by "s", halves away from zero: "3.3s".
std::string secondsText(double seconds);

}  // namespace sonatrasettings
