#include <sonatrasettings/history/HistoryRelativeTime.h>

#include <sonatrasettings/history/StatsTimeRange.h>

#include <algorithm>
#include <cmath>

namespace sonatrasettings {

std::string HistoryRelativeTime::string(base::Date date, base::Date now, const base::Calendar& calendar) {
    const double interval = now.secondsSince(date);
    if (!(interval >= 60)) return "Just now";
    const int days = dayCountBetween(date, now, calendar);
    if (days == 1) return "Yesterday";
    if (days != 0) return std::to_string(days) + " days ago";
    const auto minutes = static_cast<long long>(interval / 60);
    if (minutes > 59) return std::to_string(minutes / 60) + " hr ago";
    return std::to_string(minutes) + " min ago";
}

// A millisecond past the moment itself, so that the clock's rounding never reads it as before.
base::Date HistoryRelativeTime::nextChange(base::Date date, base::Date now, const base::Calendar& calendar) {
    // A day lasts 23 to 25 hours, so 27 hours after today's start lie within tomorrow.
    const base::Date midnight = startOfDay(startOfDay(now, calendar).addingSeconds(27 * 3600), calendar);
    const double interval = now.secondsSince(date);
    base::Date next = midnight;
    if (interval < 60) {
        next = date.addingSeconds(60);
    } else if (!std::isnan(interval) && dayCountBetween(date, now, calendar) == 0) {
        const double unit = interval < 3600 ? 60 : 3600;
        next = std::min(date.addingSeconds(unit * (std::floor(interval / unit) + 1)), midnight);
    }
    return next.addingSeconds(0.001);
}

}  // namespace sonatrasettings
