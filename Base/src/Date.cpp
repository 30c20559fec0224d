#include <base/Date.h>
#include <base/JsonCoding.h>

namespace base {

void to_json(Json& json, const Date& date) { json = encode(date.secondsSinceReferenceDate); }

void from_json(const Json& json, Date& date) { date.secondsSinceReferenceDate = decode<double>(json); }

}  // namespace base

std::size_t std::hash<base::Date>::operator()(const base::Date& date) const noexcept {
    // 0 and -0 are the same moment.
    return std::hash<double>{}(date.secondsSinceReferenceDate + 0.0);
}
