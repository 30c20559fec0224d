/*
 * Gives each retention choice an identifier, an English label and a cutoff date counted back from
 * the moment the caller passes in.
 */
#include <keelbase/history/VoiceOperationHistoryRetention.h>

#include <base/Calendar.h>

namespace keelbase {

std::string id(VoiceOperationHistoryRetention retention) { return std::string(base::rawValue(retention)); }

std::string displayName(VoiceOperationHistoryRetention retention) {
    switch (retention) {
    case VoiceOperationHistoryRetention::never: return "Never";
    case VoiceOperationHistoryRetention::oneDay: return "One day";
    case VoiceOperationHistoryRetention::oneWeek: return "One week";
    case VoiceOperationHistoryRetention::oneMonth: return "One month";
    }
    return {};
}

// An empty result means there is no cutoff date, which is what never yields, so callers must test
// for it before comparing dates.
std::optional<base::Date> cutoffDate(VoiceOperationHistoryRetention retention, base::Date now, const base::Calendar& calendar) {
    using Component = base::Calendar::Component;
    switch (retention) {
    case VoiceOperationHistoryRetention::never: return std::nullopt;
    case VoiceOperationHistoryRetention::oneDay: return calendar.dateByAdding(Component::day, -1, now);
    case VoiceOperationHistoryRetention::oneWeek: return calendar.dateByAdding(Component::day, -7, now);
    // A month is stepped as its own calendar unit, not as a fixed number of days, unlike the week
    // above, which is seven day steps.
    case VoiceOperationHistoryRetention::oneMonth: return calendar.dateByAdding(Component::month, -1, now);
    }
    return std::nullopt;
}

}  // namespace keelbase
