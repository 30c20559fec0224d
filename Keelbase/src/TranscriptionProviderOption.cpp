#include <keelbase/TranscriptionProviderOption.h>

#include <base/HashFeed.h>

#include <base/JsonCoding.h>

namespace keelbase {

namespace {

// The payload of a case of TranscriptionProviderOptionValue sits under "_0".
base::Json unlabelled(base::Json payload) {
    base::Json object = base::Json::object();
    object["_0"] = std::move(payload);
    return object;
}

}  // namespace

const std::string* TranscriptionProviderOptionValue::stringValue() const {
    auto* payload = std::get_if<String>(&value);
    return payload ? &payload->value : nullptr;
}

const double* TranscriptionProviderOptionValue::numberValue() const {
    auto* payload = std::get_if<Number>(&value);
    return payload ? &payload->value : nullptr;
}

const bool* TranscriptionProviderOptionValue::booleanValue() const {
    auto* payload = std::get_if<Boolean>(&value);
    return payload ? &payload->value : nullptr;
}

const std::vector<std::string>* TranscriptionProviderOptionValue::stringsValue() const {
    auto* payload = std::get_if<Strings>(&value);
    return payload ? &payload->value : nullptr;
}

void to_json(base::Json& json, const TranscriptionProviderOptionType& type) {
    using T = TranscriptionProviderOptionType;
    json = std::visit(
        [](const auto& payload) -> base::Json {
            using P = std::decay_t<decltype(payload)>;
            if constexpr (std::is_same_v<P, T::Text>) return base::encodeCase("text");
            else if constexpr (std::is_same_v<P, T::Number>) {
                base::Json bounds = base::Json::object();
                base::encodeKey(bounds, "min", payload.min);
                base::encodeKey(bounds, "max", payload.max);
                base::encodeKey(bounds, "step", payload.step);
                return base::encodeCase("number", std::move(bounds));
            } else if constexpr (std::is_same_v<P, T::Boolean>) return base::encodeCase("boolean");
            else if constexpr (std::is_same_v<P, T::Language>) return base::encodeCase("language");
            else return base::encodeCase("languageMulti");
        },
        type.value);
}

void from_json(const base::Json& json, TranscriptionProviderOptionType& type) {
    using T = TranscriptionProviderOptionType;
    auto decoded = base::decodeCase(json, {"text", "number", "boolean", "language", "languageMulti"});
    switch (decoded.index) {
    case 0: type = T::text(); break;
    case 1:
        try {
            type = T::number(base::decodeKey<double>(decoded.payload, "min"), base::decodeKey<double>(decoded.payload, "max"),
                             base::decodeKey<double>(decoded.payload, "step"));
        } catch (const base::DecodingError& error) {
            throw error.prefixed("number");
        }
        break;
    case 2: type = T::boolean(); break;
    case 3: type = T::language(); break;
    default: type = T::languageMulti(); break;
    }
}

void to_json(base::Json& json, const TranscriptionProviderOptionValue& value) {
    using V = TranscriptionProviderOptionValue;
    json = std::visit(
        [](const auto& payload) -> base::Json {
            using P = std::decay_t<decltype(payload)>;
            const char* name = std::is_same_v<P, V::String>    ? "string"
                               : std::is_same_v<P, V::Number>  ? "number"
                               : std::is_same_v<P, V::Boolean> ? "boolean"
                                                               : "strings";
            return base::encodeCase(name, unlabelled(base::encode(payload.value)));
        },
        value.value);
}

void from_json(const base::Json& json, TranscriptionProviderOptionValue& value) {
    using V = TranscriptionProviderOptionValue;
    auto decoded = base::decodeCase(json, {"string", "number", "boolean", "strings"});
    static constexpr const char* names[] = {"string", "number", "boolean", "strings"};
    try {
        switch (decoded.index) {
        case 0: value = V::string(base::decodeKey<std::string>(decoded.payload, "_0")); break;
        case 1: value = V::number(base::decodeKey<double>(decoded.payload, "_0")); break;
        case 2: value = V::boolean(base::decodeKey<bool>(decoded.payload, "_0")); break;
        default: value = V::strings(base::decodeKey<std::vector<std::string>>(decoded.payload, "_0")); break;
        }
    } catch (const base::DecodingError& error) {
        throw error.prefixed(names[decoded.index]);
    }
}

}  // namespace keelbase

std::size_t std::hash<keelbase::TranscriptionProviderOptionType>::operator()(
    const keelbase::TranscriptionProviderOptionType& type) const noexcept {
    base::HashFeed feed;
    feed << type.value.index();
    if (auto* number = std::get_if<keelbase::TranscriptionProviderOptionType::Number>(&type.value))
        feed << number->min << number->max << number->step;
    return feed.value();
}

std::size_t std::hash<keelbase::TranscriptionProviderOptionValue>::operator()(
    const keelbase::TranscriptionProviderOptionValue& value) const noexcept {
    base::HashFeed feed;
    feed << value.value.index();
    std::visit([&feed](const auto& payload) { feed << payload.value; }, value.value);
    return feed.value();
}
