#include "ProviderJson.h"

#include <sonatra/runtime/SecretRedactor.h>

#include <base/Utf8.h>

#include <algorithm>
#include <cmath>

namespace sonatra::detail {

base::Json parseReply(const base::Bytes& data) {
    return base::parseJsonDocument(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

std::optional<std::int64_t> integralNumber(const base::Json& value) {
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return static_cast<std::int64_t>(number);
    }
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // -2^63 and 2^63 are exact doubles, so the bounds are exact.
        if (!std::isfinite(number) || std::trunc(number) != number || number < -std::ldexp(1.0, 63) || number >= std::ldexp(1.0, 63))
            return std::nullopt;
        return static_cast<std::int64_t>(number);
    }
    return std::nullopt;
}

const base::Json* member(const base::Json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

std::optional<std::string> stringMember(const base::Json& object, const char* key) {
    const base::Json* value = member(object, key);
    if (!value || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
}

bool isArrayOfObjects(const base::Json& value) {
    return value.is_array() && std::ranges::all_of(value, [](const base::Json& element) { return element.is_object(); });
}

bool isArrayOfStrings(const base::Json& value) {
    return value.is_array() && std::ranges::all_of(value, [](const base::Json& element) { return element.is_string(); });
}

std::optional<std::string> redactedText(const base::Bytes& body) {
    auto text = base::utf8Text(body);
    if (!text) return std::nullopt;
    return SecretRedactor::redact(*text);
}

}  // namespace sonatra::detail
