#include <base/Calendar.h>

#include <unicode/gregocal.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <cmath>
#include <memory>

namespace base {
namespace {

std::unique_ptr<icu::GregorianCalendar> makeCalendar(const std::string& timeZone) {
    UErrorCode status = U_ZERO_ERROR;
    auto zone = icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(timeZone));
    auto calendar = std::make_unique<icu::GregorianCalendar>(zone, icu::Locale::getRoot(), status);
    if (U_FAILURE(status)) return nullptr;
    return calendar;
}

UDate toUDate(Date date) { return date.unixSeconds() * 1000.0; }
Date fromUDate(UDate millis) { return Date::fromUnixSeconds(millis / 1000.0); }

UCalendarDateFields field(Calendar::Component component) {
    switch (component) {
    case Calendar::Component::year: return UCAL_YEAR;
    case Calendar::Component::month: return UCAL_MONTH;
    case Calendar::Component::weekOfYear: return UCAL_WEEK_OF_YEAR;
    case Calendar::Component::day: return UCAL_DATE;
    case Calendar::Component::hour: return UCAL_HOUR_OF_DAY;
    case Calendar::Component::minute: return UCAL_MINUTE;
    case Calendar::Component::second: return UCAL_SECOND;
    }
    return UCAL_DATE;
}

}  // namespace

Calendar Calendar::current() {
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createDefault());
    icu::UnicodeString id;
    zone->getID(id);
    std::string text;
    id.toUTF8String(text);
    return Calendar(text);
}

std::optional<Calendar> Calendar::withTimeZone(std::string_view timeZoneIdentifier) {
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(
        icu::UnicodeString::fromUTF8(icu::StringPiece(timeZoneIdentifier.data(), static_cast<int32_t>(timeZoneIdentifier.size())))));
    // ICU answers an unknown identifier with the "unknown" zone instead of failing.
    if (!zone || *zone == icu::TimeZone::getUnknown()) return std::nullopt;
    return Calendar(std::string(timeZoneIdentifier));
}

std::optional<Date> Calendar::dateByAdding(Component component, int value, Date date) const {
    auto calendar = makeCalendar(timeZone_);
    if (!calendar || !std::isfinite(date.secondsSinceReferenceDate)) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(toUDate(date), status);
    // Adding whole weeks is adding seven days each, so the wall-clock time survives a change of offset.
    if (component == Component::weekOfYear) {
        component = Component::day;
        value *= 7;
    }
    calendar->add(field(component), value, status);
    UDate result = calendar->getTime(status);
    if (U_FAILURE(status)) return std::nullopt;
    return fromUDate(result);
}

Calendar::DateComponents Calendar::components(Date date) const {
    DateComponents result;
    auto calendar = makeCalendar(timeZone_);
    if (!calendar) return result;
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(toUDate(date), status);
    result.year = calendar->get(UCAL_EXTENDED_YEAR, status);
    result.month = calendar->get(UCAL_MONTH, status) + 1;
    result.day = calendar->get(UCAL_DATE, status);
    result.hour = calendar->get(UCAL_HOUR_OF_DAY, status);
    result.minute = calendar->get(UCAL_MINUTE, status);
    result.second = calendar->get(UCAL_SECOND, status);
    result.millisecond = calendar->get(UCAL_MILLISECOND, status);
    return result;
}

std::optional<Date> Calendar::date(const DateComponents& components) const {
    auto calendar = makeCalendar(timeZone_);
    if (!calendar) return std::nullopt;
    calendar->clear();
    calendar->setLenient(false);
    calendar->set(UCAL_EXTENDED_YEAR, components.year);
    calendar->set(UCAL_MONTH, components.month - 1);
    calendar->set(UCAL_DATE, components.day);
    calendar->set(UCAL_HOUR_OF_DAY, components.hour);
    calendar->set(UCAL_MINUTE, components.minute);
    calendar->set(UCAL_SECOND, components.second);
    calendar->set(UCAL_MILLISECOND, components.millisecond);
    UErrorCode status = U_ZERO_ERROR;
    UDate result = calendar->getTime(status);
    if (U_FAILURE(status)) return std::nullopt;
    return fromUDate(result);
}

}  // namespace base
