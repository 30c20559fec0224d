#include <sonatrasettings/history/StatsTimeRange.h>

#include <base/Calendar.h>

#include <cmath>

namespace sonatrasettings {

std::string title(StatsTimeRange range) {
    switch (range) {
    case StatsTimeRange::today: return "Today";
    case StatsTimeRange::week: return "Week";
    case StatsTimeRange::month: return "Month";
    }
    return {};
}

int dayCount(StatsTimeRange range) {
    switch (range) {
    case StatsTimeRange::today: return 1;
    case StatsTimeRange::week: return 7;
    case StatsTimeRange::month: return 30;
    }
    return 1;
}

base::Date startOfDay(base::Date date, const base::Calendar& calendar) {
    auto components = calendar.components(date);
    components.hour = components.minute = components.second = components.millisecond = 0;
    if (const auto start = calendar.date(components)) return *start;
    // A zone that skips midnight on its change day starts that day at the first hour it has.
    for (components.hour = 1; components.hour < 24; ++components.hour)
        if (const auto start = calendar.date(components)) return *start;
    return date;
}

int dayCountBetween(base::Date from, base::Date to, const base::Calendar& calendar) {
    // Day starts lie whole days apart up to a daylight-saving hour, which rounding absorbs.
    return static_cast<int>(std::lround(startOfDay(to, calendar).secondsSince(startOfDay(from, calendar)) / 86400.0));
}

base::Date cutoffDate(StatsTimeRange range, base::Date now, const base::Calendar& calendar) {
    const auto today = startOfDay(now, calendar);
    const auto first = calendar.dateByAdding(base::Calendar::Component::day, -(dayCount(range) - 1), today);
    return first ? startOfDay(*first, calendar) : today;
}

}  // namespace sonatrasettings
