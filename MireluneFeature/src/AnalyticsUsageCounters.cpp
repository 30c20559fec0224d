/*
 * Converts the stored usage counters from and to JSON text, names the days they are filed under
 * and builds the event sent at the end of a cycle. The aggregator decodes a dictionary, changes it
 * and encodes it again for each count. Decoding is lenient: unreadable text gives an empty
 * dictionary and entries that are not numbers are left out. Numbers too large for their target are
 * clamped instead of wrapping.
 */
#include <mirelunefeature/AnalyticsUsageCounters.h>

#include <base/JsonCoding.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace mirelunefeature {

namespace {

// Cuts towards zero, so 2.9 gives 2 and -2.9 gives -2. The clamp comes before the cast because
// converting a double outside the target's range is undefined; 1e300 ends at the upper bound.
std::int64_t truncatedCount(double value) {
    constexpr double lowest = static_cast<double>(std::numeric_limits<std::int64_t>::min());
    constexpr double highest = 9223372036854774784.0;  // the largest double below 2^63
    return static_cast<std::int64_t>(std::clamp(std::trunc(value), lowest, highest));
}

// The event's fields are int: 3000000000 becomes 2147483647.
int eventCount(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

UsageCounts decodeIntDictionary(std::string_view text) {
    base::Json document;
    try {
        document = base::parseJson(text);
    } catch (const std::exception&) {
        return {};
    }
    if (!document.is_object()) return {};
    UsageCounts counts;
    for (const auto& [key, value] : document.items()) {
        // is_number_integer() is also true for unsigned numbers, hence the second test; those get
        // their own branch, which caps values above the signed range.
        if (value.is_number_integer() && !value.is_number_unsigned()) {
            counts[key] = value.get<std::int64_t>();
        } else if (value.is_number_unsigned()) {
            counts[key] = static_cast<std::int64_t>(std::min<std::uint64_t>(value.get<std::uint64_t>(), std::numeric_limits<std::int64_t>::max()));
        } else if (value.is_number_float()) {
            counts[key] = truncatedCount(value.get<double>());
        }
    }
    return counts;
}

std::string encodeIntDictionary(const UsageCounts& counts) {
    base::Json object = base::Json::object();
    for (const auto& [key, count] : counts) object[key] = count;
    // If the strict writer throws, the whole dictionary is stored as empty.
    try {
        return base::writeJson(object, {.strictUTF8 = true});
    } catch (const std::exception&) {
        return "{}";
    }
}

// Zero padding makes the keys sort by date: 5 March 2024 gives "2024-03-05".
std::string usageDayKey(base::Date date, const base::Calendar& calendar) {
    const base::Calendar::DateComponents day = calendar.components(date);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.year, day.month, day.day);
    return text;
}

keelbase::AggregatedRemoteUsageAnalyticsEvent aggregatedUsageEvent(double elapsedSeconds, const UsageCounts& buttonPresses,
                                                                   std::int64_t trackpadInteractions, std::int64_t outputWords,
                                                                   const UsageCounts& outputWordsByDay) {
    keelbase::AggregatedRemoteUsageAnalyticsEvent event;
    // Rounded to whole seconds and at least 1: 0.4 gives 1, 89.6 gives 90.
    event.periodSeconds = eventCount(std::max<std::int64_t>(1, truncatedCount(std::round(elapsedSeconds))));
    for (const auto& [command, count] : buttonPresses) event.buttonPressCounts[command] = eventCount(count);
    event.trackpadInteractionCount = eventCount(trackpadInteractions);
    event.outputWordCount = eventCount(outputWords);
    // Days with no words do not count as active. With 100, 200 and 0 words on three days, two are
    // active and the average is 150; without an active day it is 0, which avoids the division.
    event.activeOutputDays = eventCount(std::count_if(outputWordsByDay.begin(), outputWordsByDay.end(), [](const auto& day) { return day.second >= 1; }));
    event.averageOutputWordsPerDay = event.activeOutputDays > 0 ? static_cast<double>(outputWords) / event.activeOutputDays : 0.0;
    return event;
}

}  // namespace mirelunefeature
