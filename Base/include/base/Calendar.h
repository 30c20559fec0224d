#pragma once

#include <base/Date.h>

#include <optional>
#include <string>
#include <string_view>

namespace base {

// Gregorian calendar arithmetic in one explicit time zone. Adding days or months keeps the
// wall-clock time of day, carries into larger units and clamps to the end of a shorter month;
// a wall-clock time that falls into a daylight-saving gap moves forward past the gap.
// A plain value: each operation works on its own calendar object, so any thread may use it.
class Calendar {
public:
    enum class Component { year, month, weekOfYear, day, hour, minute, second };

    // The local wall-clock reading of a point in time.
    struct DateComponents {
        int year = 1;
        int month = 1;   // 1-12
        int day = 1;     // 1-31
        int hour = 0;
        int minute = 0;
        int second = 0;
        int millisecond = 0;
        friend bool operator==(const DateComponents&, const DateComponents&) = default;
    };

    // The calendar of the system's time zone.
    static Calendar current();
    // None when the identifier ("Europe/Berlin", "UTC") names no time zone.
    static std::optional<Calendar> withTimeZone(std::string_view timeZoneIdentifier);

    const std::string& timeZoneIdentifier() const { return timeZone_; }

    // `date` moved by `value` units of `component`; none when the calendar cannot produce it
    // (out of its range).
    std::optional<Date> dateByAdding(Component component, int value, Date date) const;

    DateComponents components(Date date) const;
    // The point in time with this wall-clock reading; none when the fields are out of range or
    // name a wall-clock time that the zone skips.
    std::optional<Date> date(const DateComponents& components) const;

    friend bool operator==(const Calendar&, const Calendar&) = default;

private:
    explicit Calendar(std::string timeZone) : timeZone_(std::move(timeZone)) {}
    std::string timeZone_;
};

}  // namespace base
