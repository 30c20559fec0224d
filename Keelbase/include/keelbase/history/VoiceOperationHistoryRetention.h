#pragma once

#include <base/Date.h>
#include <base/RawValues.h>

#include <optional>
#include <string>

namespace base {
class Calendar;
}

namespace keelbase {

// How long history entries are held.
enum class VoiceOperationHistoryRetention { never, oneDay, oneWeek, oneMonth };

std::string id(VoiceOperationHistoryRetention retention);
std::string displayName(VoiceOperationHistoryRetention retention);

// Entries created before the returned time are to be removed; none keeps everything. Counted
// in the calendar's time zone with the wall-clock time kept (a week is seven calendar days).
std::optional<base::Date> cutoffDate(VoiceOperationHistoryRetention retention, base::Date now, const base::Calendar& calendar);

}  // namespace keelbase

template <>
struct base::RawValues<keelbase::VoiceOperationHistoryRetention> {
    using enum keelbase::VoiceOperationHistoryRetention;
    static constexpr base::RawCase<keelbase::VoiceOperationHistoryRetention> cases[] = {
        {never, "never"}, {oneDay, "oneDay"}, {oneWeek, "oneWeek"}, {oneMonth, "oneMonth"}};
};
