/*
 * Words an entry's age for the list, by calendar day first and by elapsed time only within the
 * same day.
 */
#include <sonatrasettings/history/HistoryRelativeTime.h>

#include <sonatrasettings/history/StatsTimeRange.h>

#include <cmath>

namespace sonatrasettings {

std::string HistoryRelativeTime::string(base::Date date, base::Date now, const base::Calendar& calendar) {
    const double interval = now.secondsSince(date);
    // Written as a negation so that future dates, with their negative interval, also read "Just
    // now".
    if (!(interval >= 60)) return "Just now";
    const int days = dayCountBetween(date, now, calendar);
    if (days == 1) return "Yesterday";
    if (days != 0) return std::to_string(days) + " days ago";
    const auto minutes = static_cast<long long>(interval / 60);
    // Whole hours, rounded down: 150 minutes gives "2 hr ago".
    if (minutes > 59) return std::to_string(minutes / 60) + " hr ago";
    return std::to_string(minutes) + " min ago";
}

}  // namespace sonatrasettings
