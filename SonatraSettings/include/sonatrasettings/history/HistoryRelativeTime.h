#pragma once

#include <base/Date.h>

#include <string>

namespace base {
class Calendar;
}

namespace sonatrasettings::HistoryRelativeTime {

// How long ago `date` was: "Just now" under a minute (and for the future), "12 min ago" and
// "3 hr ago" within the same calendar day, "Yesterday", else "N days ago".
std::string string(base::Date date, base::Date now, const base::Calendar& calendar);

}  // namespace sonatrasettings::HistoryRelativeTime
