#pragma once

#include <base/Date.h>
#include <base/RawValues.h>

#include <string>

namespace base {
class Calendar;
}

namespace sonatrasettings {

// The span the statistics page sums: today, the last seven or the last thirty calendar days.
enum class StatsTimeRange { today, week, month };

// "Today", "Week", "Month", shown as they are.
std::string title(StatsTimeRange range);
// 1, 7 or 30.
int dayCount(StatsTimeRange range);
// The start of the first counted day: today's start moved back 0, 6 or 29 calendar days
// (today's start when the calendar cannot form that day).
base::Date cutoffDate(StatsTimeRange range, base::Date now, const base::Calendar& calendar);

// The calendar's start of the day that holds `date`.
base::Date startOfDay(base::Date date, const base::Calendar& calendar);
// Whole calendar days from the day of `from` to the day of `to` (negative when `to` is earlier).
int dayCountBetween(base::Date from, base::Date to, const base::Calendar& calendar);

}  // namespace sonatrasettings

template <>
struct base::RawValues<sonatrasettings::StatsTimeRange> {
    using enum sonatrasettings::StatsTimeRange;
    static constexpr base::RawCase<sonatrasettings::StatsTimeRange> cases[] = {{today, "today"}, {week, "week"}, {month, "month"}};
};
