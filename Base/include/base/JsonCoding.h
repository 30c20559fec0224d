#pragma once

// The coding rules shared by every record of the system:
// - an object's keys are its field names in declaration order;
// - an optional field is left out when absent and read as absent when missing or null;
// - every other key is required, and a wrong JSON type fails the whole record;
// - numbers are read strictly: no bool as a number, no fraction or overflow into an integer;
// - non-finite numbers cannot be written;
// - Data (base::Bytes) is Base64 text, standard alphabet with padding;
// - an enumeration with raw values (base::RawValues) is its exact raw text;
// - an enumeration with payload is a one-key object (see decodeCase / encodeCase).
// A record lists its fields (base::Fields, base::Cases) and is coded from the list; a record
// with rules of its own writes `to_json(Json&, const T&)` and `from_json(const Json&, T&)`
// beside it, calling encodeFields/decodeFields for its regular fields.
// Encode a value that may fail (a non-finite number inside) with base::encode, not `Json j = value`:
// nlohmann's converting constructor leaks the half-built document when to_json throws.

#include <base/Base64.h>
#include <base/ContainerTraits.h>
#include <base/Error.h>
#include <base/Fields.h>
#include <base/Json.h>
#include <base/JsonObject.h>
#include <base/RawValues.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <concepts>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <utility>
#include <variant>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace base {

// The type names error texts use: "Bool", "Int", "Double", "String", "Array", "Dictionary", "null".
std::string jsonTypeName(const Json& value);

// Throws typeMismatch unless the value is an object.
const Json& requireObject(const Json& value);
const Json& requireArray(const Json& value);

namespace detail {

[[noreturn]] void throwNumberDoesNotFit(const Json& value, const char* type);
[[noreturn]] void throwInvalidRawValue(const Json& value);
std::string indexComponent(std::size_t index);

template <std::integral T>
T decodeInteger(const Json& value) {
    if (value.is_number_unsigned()) {
        auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
            throwNumberDoesNotFit(value, "integer");
        return static_cast<T>(number);
    }
    if (value.is_number_integer()) {
        auto number = value.get<std::int64_t>();
        if (number < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
            (number > 0 && static_cast<std::uint64_t>(number) > static_cast<std::uint64_t>(std::numeric_limits<T>::max())))
            throwNumberDoesNotFit(value, "integer");
        return static_cast<T>(number);
    }
    if (value.is_number_float()) {
        double number = value.get<double>();
        // 2^63 and 2^64 are exact doubles, so the comparisons below are exact.
        if (std::trunc(number) != number || number < static_cast<double>(std::numeric_limits<T>::min()) ||
            number >= std::ldexp(1.0, std::numeric_limits<T>::digits))
            throwNumberDoesNotFit(value, "integer");
        return static_cast<T>(number);
    }
    throw DecodingError::typeMismatch("Int", jsonTypeName(value));
}

}  // namespace detail

template <class T>
T decode(const Json& value);

template <class T>
Json encode(const T& value);

template <HasFields T>
void encodeFields(Json& json, const T& value);
template <HasFields T>
void decodeFields(const Json& json, T& value, std::initializer_list<std::string_view> readByHand = {});
template <HasCases T>
void encodeCases(Json& json, const T& value);
template <HasCases T>
void decodeCases(const Json& json, T& value);

namespace detail {

// A record with rules of its own declares `to_json` or `from_json` (or both) beside it; a
// listed record is coded from its list in the direction it has no coder for.
template <class T>
concept HasOwnEncoder = requires(Json& json, const T& value) { to_json(json, value); };
template <class T>
concept HasOwnDecoder = requires(const Json& json, T& value) { from_json(json, value); };

template <class T>
concept Listed = HasFields<T> || HasCases<T>;
template <class T>
concept ListEncoded = Listed<T> && !HasOwnEncoder<T>;
template <class T>
concept ListDecoded = Listed<T> && !HasOwnDecoder<T>;

}  // namespace detail

template <class T>
T decode(const Json& value) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!value.is_boolean()) throw DecodingError::typeMismatch("Bool", jsonTypeName(value));
        return value.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        return detail::decodeInteger<T>(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!value.is_number()) throw DecodingError::typeMismatch("Double", jsonTypeName(value));
        const double number = value.get<double>();
        // Narrowing a double beyond the target's range is undefined, so it fails like an integer would.
        if (std::isfinite(number) && std::fabs(number) > static_cast<double>(std::numeric_limits<T>::max()))
            detail::throwNumberDoesNotFit(value, "floating-point number");
        return static_cast<T>(number);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!value.is_string()) throw DecodingError::typeMismatch("String", jsonTypeName(value));
        return value.get<std::string>();
    } else if constexpr (RawValueEnum<T>) {
        if (!value.is_string()) throw DecodingError::typeMismatch("String", jsonTypeName(value));
        auto decoded = fromRawValue<T>(value.get_ref<const std::string&>());
        if (!decoded) detail::throwInvalidRawValue(value);
        return *decoded;
    } else if constexpr (detail::IsOptional<T>::value) {
        if (value.is_null()) return std::nullopt;
        return decode<typename T::value_type>(value);
    } else if constexpr (std::is_same_v<T, Bytes>) {
        if (!value.is_string()) throw DecodingError::typeMismatch("String", jsonTypeName(value));
        auto bytes = base64Decode(value.get_ref<const std::string&>());
        if (!bytes) throw DecodingError::dataCorrupted("Encountered Data is not valid Base64.");
        return std::move(*bytes);
    } else if constexpr (detail::IsVector<T>::value || detail::IsSet<T>::value) {
        requireArray(value);
        T result;
        std::size_t index = 0;
        for (const auto& element : value) {
            try {
                if constexpr (detail::IsVector<T>::value)
                    result.push_back(decode<typename T::value_type>(element));
                else
                    result.insert(decode<typename T::value_type>(element));
            } catch (const DecodingError& error) {
                throw error.prefixed(detail::indexComponent(index));
            }
            ++index;
        }
        return result;
    } else if constexpr (detail::IsStringMap<T>::value) {
        requireObject(value);
        T result;
        for (const auto& [key, element] : value.items()) {
            try {
                result[key] = decode<typename T::mapped_type>(element);
            } catch (const DecodingError& error) {
                throw error.prefixed(key);
            }
        }
        return result;
    } else if constexpr (detail::ListDecoded<T> && HasFields<T>) {
        T result{};
        decodeFields(value, result);
        return result;
    } else if constexpr (detail::ListDecoded<T>) {
        T result{};
        decodeCases(value, result);
        return result;
    } else {
        T result{};
        from_json(value, result);  // the record's own coder, found by ADL
        return result;
    }
}

template <class T>
Json encode(const T& value) {
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value)) throw EncodingError("Unable to encode the non-finite number " + std::to_string(value) + ".");
        return Json(static_cast<double>(value));
    } else if constexpr (std::is_same_v<T, bool> || std::is_integral_v<T> || std::is_same_v<T, std::string>) {
        return Json(value);
    } else if constexpr (RawValueEnum<T>) {
        return Json(std::string(rawValue(value)));
    } else if constexpr (detail::IsOptional<T>::value) {
        return value ? encode(*value) : Json();
    } else if constexpr (std::is_same_v<T, Bytes>) {
        return Json(base64Encode(value));
    } else if constexpr (detail::IsVector<T>::value || detail::IsSet<T>::value) {
        Json array = Json::array();
        for (const auto& element : value) array.push_back(encode(element));
        return array;
    } else if constexpr (detail::IsStringMap<T>::value) {
        Json object = Json::object();
        for (const auto& [key, element] : std::map<std::string, typename T::mapped_type>(value.begin(), value.end()))
            object[key] = encode(element);
        return object;
    } else {
        Json result;
        if constexpr (detail::ListEncoded<T> && HasFields<T>)
            encodeFields(result, value);
        else if constexpr (detail::ListEncoded<T>)
            encodeCases(result, value);
        else
            to_json(result, value);  // the record's own coder, found by ADL
        return result;
    }
}

// A required key: missing fails with keyNotFound, null with valueNotFound (unless T is optional).
template <class T>
T decodeKey(const Json& object, std::string_view key) {
    requireObject(object);
    auto found = object.find(key);
    if (found == object.end()) throw DecodingError::keyNotFound(std::string(key));
    try {
        if constexpr (!detail::IsOptional<T>::value)
            if (found->is_null()) throw DecodingError::valueNotFound(jsonTypeName(Json()));
        return decode<T>(*found);
    } catch (const DecodingError& error) {
        throw error.prefixed(std::string(key));
    }
}

// An optional key: missing or null reads as absent; any other value must decode.
template <class T>
std::optional<T> decodeOptionalKey(const Json& object, std::string_view key) {
    requireObject(object);
    auto found = object.find(key);
    if (found == object.end() || found->is_null()) return std::nullopt;
    try {
        return decode<T>(*found);
    } catch (const DecodingError& error) {
        throw error.prefixed(std::string(key));
    }
}

// Writes one key; an absent optional is left out, never written as null.
template <class T>
void encodeKey(Json& object, std::string_view key, const T& value) {
    if (!object.is_object()) object = Json::object();
    if constexpr (detail::IsOptional<T>::value) {
        if (!value) return;
        object[std::string(key)] = encode(*value);
    } else {
        object[std::string(key)] = encode(value);
    }
}

// Enumerations with payload: {"caseName": {...labelled values, "_0" for an unlabelled one}}.
// Keys that name no case are ignored; exactly one case key must remain. Returns the index of
// the case in `caseNames` and its payload.
struct DecodedCase {
    std::size_t index;
    const Json& payload;
};
DecodedCase decodeCase(const Json& value, std::span<const std::string_view> caseNames);
inline DecodedCase decodeCase(const Json& value, std::initializer_list<std::string_view> caseNames) {
    return decodeCase(value, std::span(caseNames.begin(), caseNames.size()));
}
Json encodeCase(std::string_view caseName, Json payload = Json::object());

// Writes the listed fields of a record as one object, in list order.
template <HasFields T>
void encodeFields(Json& json, const T& value) {
    if (!json.is_object()) json = Json::object();
    forEachField<T>([&](const auto& field) { encodeKey(json, field.name, value.*field.member); });
}

// Reads the listed fields of a record; the first field that fails fails the whole record.
// Fields named in `readByHand` are left to the record's own rules.
template <HasFields T>
void decodeFields(const Json& json, T& value, std::initializer_list<std::string_view> readByHand) {
    requireObject(json);
    forEachField<T>([&](const auto& field) {
        for (auto name : readByHand)
            if (name == field.name) return;
        auto& member = value.*field.member;
        using Member = std::remove_reference_t<decltype(member)>;
        if constexpr (detail::IsOptional<Member>::value)
            member = decodeOptionalKey<typename Member::value_type>(json, field.name);
        else
            member = decodeKey<Member>(json, field.name);
    });
}

namespace detail {

template <class T, class Case>
Json encodeCasePayload(const Case& payload) {
    Json object = Json::object();
    if constexpr (unlabelledCases<T>())
        encodeKey(object, "_0", payload);
    else if constexpr (HasFields<Case>)
        encodeFields(object, payload);
    else
        static_assert(std::is_empty_v<Case>, "a case with payload lists its fields in base::Fields");
    return object;
}

template <class T, class Case>
Case decodeCasePayload(const Json& payload) {
    if constexpr (unlabelledCases<T>()) {
        return decodeKey<Case>(payload, "_0");
    } else {
        Case result{};
        if constexpr (HasFields<Case>) decodeFields(payload, result);
        return result;
    }
}

template <class T, std::size_t... Index>
CaseVariant<T> decodeCaseAt(std::size_t index, const Json& payload, std::index_sequence<Index...>) {
    using Variant = CaseVariant<T>;
    using Decoder = Variant (*)(const Json&);
    static constexpr Decoder decoders[] = {[](const Json& json) {
        return Variant(std::in_place_index<Index>, decodeCasePayload<T, std::variant_alternative_t<Index, Variant>>(json));
    }...};
    return decoders[index](payload);
}

}  // namespace detail

// An enumeration with payload as {"caseName": {payload}}, the names from base::Cases.
template <HasCases T>
void encodeCases(Json& json, const T& value) {
    static_assert(namesEveryCase<T>(), "Cases<T>::names must name every case in variant order");
    json = std::visit([&](const auto& payload) { return encodeCase(Cases<T>::names[value.value.index()], detail::encodeCasePayload<T>(payload)); },
                      value.value);
}

template <HasCases T>
void decodeCases(const Json& json, T& value) {
    static_assert(namesEveryCase<T>(), "Cases<T>::names must name every case in variant order");
    constexpr auto& names = Cases<T>::names;
    const auto decoded = decodeCase(json, std::span<const std::string_view>(names));
    try {
        value.value = detail::decodeCaseAt<T>(decoded.index, decoded.payload, std::make_index_sequence<std::size(names)>{});
    } catch (const DecodingError& error) {
        throw error.prefixed(std::string(names[decoded.index]));
    }
}

}  // namespace base

// `Json json = record;` and `json.get<Record>()` for a listed record without both coders of its own.
template <class T>
    requires base::detail::ListEncoded<T> || base::detail::ListDecoded<T>
struct nlohmann::adl_serializer<T, void> {
    static void to_json(base::Json& json, const T& value) { json = base::encode(value); }
    static void from_json(const base::Json& json, T& value) { value = base::decode<T>(json); }
};
