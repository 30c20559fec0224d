#pragma once

#include <keelbase/analytics/AggregatedRemoteUsageAnalyticsEvent.h>

#include <base/Calendar.h>
#include <base/Date.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace mirelunefeature {

// The counter maps that the usage aggregator keeps in the user defaults as flat JSON objects
// of string keys and integer values.
using UsageCounts = std::map<std::string, std::int64_t>;

// Tolerant reading: text that is not a JSON object reads as empty; integers are kept, other
// numbers truncated (and held to the 64-bit range), any other member dropped.
UsageCounts decodeIntDictionary(std::string_view text);
// Base's compact JSON text of `counts`.
std::string encodeIntDictionary(const UsageCounts& counts);

// The local calendar date of `date` in `calendar`'s zone, "yyyy-MM-dd" in ASCII digits.
std::string usageDayKey(base::Date date, const base::Calendar& calendar);

// What one counting cycle reports: the period is `elapsedSeconds` rounded half away from zero,
// at least 1; an active day is one with at least one word.
keelbase::AggregatedRemoteUsageAnalyticsEvent aggregatedUsageEvent(double elapsedSeconds, const UsageCounts& buttonPresses,
                                                                   std::int64_t trackpadInteractions, std::int64_t outputWords,
                                                                   const UsageCounts& outputWordsByDay);

}  // namespace mirelunefeature
