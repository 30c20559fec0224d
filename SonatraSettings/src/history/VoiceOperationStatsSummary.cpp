/*
 * Turns a list of voice operation entries into totals, averages, a day-by-day series and two model
 * rankings, and formats the figures as text. The constructor sums in one pass and keeps each
 * entry's date and output words aside, so pointsOfDays can group them without counting the words
 * again. Totals, averages and rankings cover every entry passed in, while the series covers only
 * the days of the range; timeFilteredEntries is the separate step that drops entries from before
 * the range. An average with no data stays unset, and its text becomes "--".
 */
#include <sonatrasettings/history/VoiceOperationStatsSummary.h>

#include <base/Calendar.h>
#include <base/NumberFormatter.h>
#include <base/Text.h>

#include <algorithm>
#include <cmath>
#include <charconv>
#include <map>
#include <string_view>
#include <unordered_map>

namespace sonatrasettings {
namespace {

using keelbase::VoiceOperationHistoryEntry;
using Entries = std::vector<VoiceOperationHistoryEntry>;

// The key of entries without a usable model; its group never becomes a row, also when a stored
// model id happens to read the same.
constexpr std::string_view unknownModelKey = "__unknown__";

std::vector<ModelUsagePoint> rankedPoints(const std::map<std::string, std::int64_t>& counts) {
    std::vector<ModelUsagePoint> points;
    points.reserve(counts.size());
    for (const auto& [model, count] : counts)
        if (model != unknownModelKey) points.push_back({model, count});
    // Higher counts come first and ties go by name, so a = 2, B = 5, c = 2 ranks as B, a, c. Names
    // that compare equal apart from case keep the map's byte order, because the sort is stable.
    std::stable_sort(points.begin(), points.end(), [](const ModelUsagePoint& a, const ModelUsagePoint& b) {
        if (a.count != b.count) return a.count > b.count;
        return base::localizedCaseInsensitiveCompare(a.model, b.model) < 0;
    });
    // The cut has to follow the sort, so that the rows dropped are the lowest ranked ones.
    if (points.size() > VoiceOperationStatsSummary::maximumRankingRows) points.resize(VoiceOperationStatsSummary::maximumRankingRows);
    return points;
}

bool isNonEmpty(const std::optional<std::string>& text) { return text && !text->empty(); }

// An entry's day and output words, counted once for both the totals and the days.
struct Dated {
    base::Date createdAt;
    std::int64_t outputWords;
};

std::vector<DailyStatsPoint> pointsOfDays(const std::vector<Dated>& entries, StatsTimeRange timeRange, const base::Calendar& calendar, base::Date now) {
    std::unordered_map<base::Date, DailyStatsPoint> days;
    for (const auto& entry : entries) {
        // The first entry of a day creates its point. The point's own date stays unset here, since
        // the map key carries the day and only the two counts are read back below.
        auto& day = days[startOfDay(entry.createdAt, calendar)];
        ++day.entryCount;
        day.outputWords += entry.outputWords;
    }
    const auto start = cutoffDate(timeRange, now, calendar);
    std::vector<DailyStatsPoint> points;
    // Each day is reached by calendar arithmetic from the start, not by adding 24 hours, so days
    // of 23 or 25 hours at a clock change do not shift the series. Taking startOfDay again gives
    // the same key that the entries were grouped under.
    for (int offset = 0; offset < dayCount(timeRange); ++offset) {
        const auto moved = calendar.dateByAdding(base::Calendar::Component::day, offset, start);
        if (!moved) continue;
        const auto day = startOfDay(*moved, calendar);
        const auto found = days.find(day);
        // A day without entries still gets a point, so the series has no gaps.
        points.push_back(found == days.end() ? DailyStatsPoint{day} : DailyStatsPoint{day, found->second.entryCount, found->second.outputWords});
    }
    return points;
}

}  // namespace

VoiceOperationStatsSummary::VoiceOperationStatsSummary(const Entries& entries, StatsTimeRange timeRange, const base::Calendar& calendar,
                                                       base::Date now) {
    double speechSeconds = 0;
    std::int64_t speechEntries = 0, speechWords = 0;
    std::int64_t latencySum = 0, latencyEntries = 0;
    std::vector<Dated> dated;
    dated.reserve(entries.size());
    for (const auto& entry : entries) {
        const auto input = entry.inputWordCount();
        inputWords += input;
        dated.push_back({entry.createdAt, entry.outputWordCount()});
        outputWords += dated.back().outputWords;
        // Words count towards the speaking rate only together with a positive duration. With 30
        // words in 10 s and another entry of 50 words without a duration, the rate is 30 / 10 * 60
        // = 180 words per minute; the 50 words go into the totals alone.
        if (entry.speechDurationSeconds && *entry.speechDurationSeconds > 0) {
            speechSeconds += *entry.speechDurationSeconds;
            speechWords += input;
            ++speechEntries;
        }
        // Unlike the speech duration, a stored value of 0 counts as a measurement here.
        if (entry.promptDurationMilliseconds) {
            latencySum += *entry.promptDurationMilliseconds;
            ++latencyEntries;
        }
    }
    if (speechEntries > 0) averageSpeechDuration = speechSeconds / static_cast<double>(speechEntries);
    if (speechSeconds > 0) averageWordsPerMinute = static_cast<double>(speechWords) / speechSeconds * 60;
    // Integer division drops the fraction: 1001 and 1002 ms average to 1001.
    if (latencyEntries > 0) averageLLMLatencyMilliseconds = latencySum / latencyEntries;
    dailyPoints = pointsOfDays(dated, timeRange, calendar, now);
    // The namespace is required: inside the constructor the bare name finds the data member, which
    // hides the free function.
    asrModelUsagePoints = sonatrasettings::asrModelUsagePoints(entries);
    llmModelUsagePoints = sonatrasettings::llmModelUsagePoints(entries);
}

std::vector<DailyStatsPoint> dailyPoints(const Entries& entries, StatsTimeRange timeRange, const base::Calendar& calendar, base::Date now) {
    std::vector<Dated> dated;
    for (const auto& entry : entries) dated.push_back({entry.createdAt, entry.outputWordCount()});
    return pointsOfDays(dated, timeRange, calendar, now);
}

std::vector<ModelUsagePoint> asrModelUsagePoints(const Entries& entries) {
    std::map<std::string, std::int64_t> counts;
    for (const auto& entry : entries)
        if (isNonEmpty(entry.asrModelID)) ++counts[*entry.asrModelID];
    return rankedPoints(counts);
}

// Raw recognition entries are left out. Any other entry counts at most once, under its display
// name if it has one and otherwise under its model ID, so different IDs with the same display name
// share one row.
std::vector<ModelUsagePoint> llmModelUsagePoints(const Entries& entries) {
    std::map<std::string, std::int64_t> counts;
    for (const auto& entry : entries) {
        if (entry.kind == keelbase::VoiceOperationHistoryKind::rawRecognition) continue;
        if (const auto name = entry.displayModelName()) {
            ++counts[*name];
        } else if (isNonEmpty(entry.modelID)) {
            ++counts[*entry.modelID];
        }
    }
    return rankedPoints(counts);
}

Entries timeFilteredEntries(const Entries& entries, StatsTimeRange range, const base::Calendar& calendar, base::Date now) {
    const auto cutoff = cutoffDate(range, now, calendar);
    Entries kept;
    // The cutoff itself is included and there is no upper limit, so entries dated after now are
    // kept. The input order is preserved.
    std::copy_if(entries.begin(), entries.end(), std::back_inserter(kept), [&](const auto& entry) { return entry.createdAt >= cutoff; });
    return kept;
}

// A value of 0.25 becomes 2.5, rounds to 3 and prints as "0.3s".
std::string secondsText(double seconds) {
    // Tenths are rounded away from zero first (the fixed form would round the binary value to
    // even), and to_chars writes a point whatever the process locale says.
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text - 1, std::round(seconds * 10) / 10, std::chars_format::fixed, 1).ptr;
    // to_chars writes no terminating zero, so the string is built from the end pointer.
    return std::string(text, end) + "s";
}

std::string VoiceOperationStatsSummary::averageSpeechDurationText() const {
    return averageSpeechDuration ? secondsText(*averageSpeechDuration) : "--";
}

std::string VoiceOperationStatsSummary::averageWordsPerMinuteText() const {
    if (!averageWordsPerMinute) return "--";
    const double rounded = std::round(*averageWordsPerMinute);
    // Written as a negated comparison so that NaN fails it too. The bound lies just under the
    // largest 64-bit integer, which keeps the cast below defined.
    if (!(std::fabs(rounded) < 9.2e18)) return "--";
    return base::formatInteger(static_cast<std::int64_t>(rounded));
}

std::string VoiceOperationStatsSummary::averageLLMLatencyText() const {
    if (!averageLLMLatencyMilliseconds) return "--";
    // 999 shows as "999 ms", 1000 as "1.0s" and 1250 as "1.3s".
    if (*averageLLMLatencyMilliseconds < 1000) return std::to_string(*averageLLMLatencyMilliseconds) + " ms";
    return secondsText(static_cast<double>(*averageLLMLatencyMilliseconds) / 1000);
}

std::string VoiceOperationStatsSummary::wordsText() const {
    return base::formatInteger(inputWords) + " / " + base::formatInteger(outputWords);
}

}  // namespace sonatrasettings
