/*
 * Checks calendar arithmetic by wall-clock readings in named time zones. A case turns components
 * into an instant, moves it by a calendar unit and reads it back in the same zone, so a mistake
 * over a change of offset shows up as a wrong hour. Unknown zones and impossible dates are
 * expected to give empty optionals.
 */
#include <base/Calendar.h>

#include <gtest/gtest.h>

namespace {

using base::Calendar;
using Component = base::Calendar::Component;
using Components = base::Calendar::DateComponents;

// For identifiers that must exist: EXPECT_TRUE records a failure but does not stop, and the
// dereference needs a value. Tests of unknown zones call withTimeZone directly.
Calendar zone(const char* identifier) {
    auto calendar = Calendar::withTimeZone(identifier);
    EXPECT_TRUE(calendar.has_value()) << identifier;
    return *calendar;
}

TEST(CalendarTest, AddsCalendarUnitsKeepingTheWallClockTime) {
    struct Case {
        const char* zone;
        // Year, month, day, hour and minute, read in the zone of the case.
        Components start;
        Component component;
        int value;
        Components expected;
    };
    const Case cases[] = {
        // Month ends clamp to the shorter month, leap day included.
        {"Europe/Berlin", {2024, 3, 31, 10, 0}, Component::month, -1, {2024, 2, 29, 10, 0}},
        {"Europe/Berlin", {2023, 3, 31, 10, 0}, Component::month, -1, {2023, 2, 28, 10, 0}},
        // Days carry into the month before.
        {"Europe/Berlin", {2024, 3, 1, 10, 0}, Component::day, -1, {2024, 2, 29, 10, 0}},
        {"UTC", {2025, 1, 1, 0, 30}, Component::day, -1, {2024, 12, 31, 0, 30}},
        // Seven days back across the change to summer time keeps 12:00, though 167 hours passed.
        {"Europe/Berlin", {2024, 4, 3, 12, 0}, Component::day, -7, {2024, 3, 27, 12, 0}},
        {"Europe/Berlin", {2024, 4, 3, 12, 0}, Component::weekOfYear, -1, {2024, 3, 27, 12, 0}},
        {"America/New_York", {2024, 11, 8, 9, 15}, Component::day, -7, {2024, 11, 1, 9, 15}},
        // A wall-clock time that the change to summer time skips moves forward.
        {"Europe/Berlin", {2024, 3, 30, 2, 30}, Component::day, 1, {2024, 3, 31, 3, 30}},
    };
    for (const auto& c : cases) {
        const Calendar calendar = zone(c.zone);
        auto start = calendar.date(c.start);
        ASSERT_TRUE(start) << c.zone;
        auto moved = calendar.dateByAdding(c.component, c.value, *start);
        ASSERT_TRUE(moved) << c.zone;
        EXPECT_EQ(calendar.components(*moved), c.expected) << c.zone << " " << c.start.year << "-" << c.start.month << "-" << c.start.day;
    }
}

TEST(CalendarTest, AWeekAcrossTheChangeIsNotSevenTimesTwentyFourHours) {
    const Calendar berlin = zone("Europe/Berlin");
    auto start = berlin.date({2024, 4, 3, 12, 0});
    ASSERT_TRUE(start);
    auto weekBefore = berlin.dateByAdding(Component::day, -7, *start);
    ASSERT_TRUE(weekBefore);
    // The clocks go forward on 31 March, inside this week, so it lasts 604800 - 3600 = 601200
    // seconds.
    EXPECT_DOUBLE_EQ(start->secondsSince(*weekBefore), 7 * 24 * 3600 - 3600);
}

TEST(CalendarTest, ComponentsAreReadInTheCalendarsZone) {
    // One instant read in three zones: Tokyo is nine hours ahead of UTC and Los Angeles eight
    // behind, hence 16:00 on the day before.
    const base::Date instant = base::Date::fromUnixSeconds(0);
    EXPECT_EQ(zone("UTC").components(instant), (Components{1970, 1, 1, 0, 0}));
    EXPECT_EQ(zone("Asia/Tokyo").components(instant), (Components{1970, 1, 1, 9, 0}));
    EXPECT_EQ(zone("America/Los_Angeles").components(instant), (Components{1969, 12, 31, 16, 0}));
}

TEST(CalendarTest, UnknownZonesAndImpossibleDatesGiveNone) {
    EXPECT_FALSE(Calendar::withTimeZone("Mars/Olympus_Mons"));
    EXPECT_FALSE(Calendar::withTimeZone(""));
    // 29 February 2023 is refused, not carried into March; only dateByAdding adjusts days that do
    // not exist.
    EXPECT_FALSE(zone("UTC").date({2023, 2, 29, 0, 0}));
    EXPECT_FALSE(zone("UTC").date({2023, 13, 1, 0, 0}));
}

TEST(CalendarTest, CurrentNamesAZone) { EXPECT_FALSE(Calendar::current().timeZoneIdentifier().empty()); }

}  // namespace
