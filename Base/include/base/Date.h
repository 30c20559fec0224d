#pragma once

#include <base/Json.h>

#include <compare>
#include <cstddef>

namespace base {

// A point in time: seconds, with fraction, since 2001-01-01 00:00:00 UTC. Its JSON form is that
// number. The current time comes from platform::Scheduler, never from here.
struct Date {
    double secondsSinceReferenceDate = 0;

    static constexpr double unixEpochOffset = 978307200.0;  // 1970-01-01 in the 2001 reference frame

    static constexpr Date fromUnixSeconds(double seconds) { return {seconds - unixEpochOffset}; }
    static constexpr Date distantPast() { return {-63114076800.0}; }   // 0001-01-01 00:00:00 UTC
    static constexpr Date distantFuture() { return {63113904000.0}; }  // 4001-01-01 00:00:00 UTC

    constexpr double unixSeconds() const { return secondsSinceReferenceDate + unixEpochOffset; }
    constexpr Date addingSeconds(double seconds) const { return {secondsSinceReferenceDate + seconds}; }
    constexpr double secondsSince(Date other) const { return secondsSinceReferenceDate - other.secondsSinceReferenceDate; }

    friend constexpr bool operator==(Date, Date) = default;
    friend constexpr auto operator<=>(Date, Date) = default;
};

void to_json(Json& json, const Date& date);
void from_json(const Json& json, Date& date);

}  // namespace base

template <>
struct std::hash<base::Date> {
    std::size_t operator()(const base::Date& date) const noexcept;
};
