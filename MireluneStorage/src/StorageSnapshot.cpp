#include <mirelunestorage/StorageSnapshot.h>

#include <base/JsonCoding.h>

namespace mirelunestorage {
namespace {

void encodeBytesKey(base::Json& object, std::string_view key, const std::optional<base::Bytes>& bytes) {
    if (bytes) base::encodeKey(object, key, base::base64Encode(*bytes));
}

std::optional<base::Bytes> decodeOptionalBytesKey(const base::Json& object, std::string_view key) {
    auto text = base::decodeOptionalKey<std::string>(object, key);
    if (!text) return std::nullopt;
    auto bytes = base::base64Decode(*text);
    if (!bytes)
        throw base::DecodingError::dataCorrupted("Encountered Data is not valid Base64.").prefixed(std::string(key));
    return bytes;
}

// A key of the lenient domain: missing or null keeps the field's fallback, anything else must
// decode as the field's type.
template <class T>
void decodeLenientKey(const base::Json& object, std::string_view key, T& field) {
    if constexpr (base::detail::IsOptional<T>::value) {
        field = base::decodeOptionalKey<typename T::value_type>(object, key);
    } else if (auto value = base::decodeOptionalKey<T>(object, key)) {
        field = std::move(*value);
    }
}

}  // namespace

// The toggle shortcut's bytes are Base64 text.
void to_json(base::Json& json, const StorageSnapshot::AppDomain& domain) {
    json = base::Json::object();
    base::encodeKey(json, "hideDockIcon", domain.hideDockIcon);
    base::encodeKey(json, "onboardingCompleted", domain.onboardingCompleted);
    base::encodeKey(json, "appTheme", domain.appTheme);
    encodeBytesKey(json, "tappelinToggleShortcutData", domain.tappelinToggleShortcutData);
}

void from_json(const base::Json& json, StorageSnapshot::AppDomain& domain) {
    base::requireObject(json);
    domain.hideDockIcon = base::decodeKey<bool>(json, "hideDockIcon");
    domain.onboardingCompleted = base::decodeKey<bool>(json, "onboardingCompleted");
    domain.appTheme = base::decodeKey<std::string>(json, "appTheme");
    domain.tappelinToggleShortcutData = decodeOptionalBytesKey(json, "tappelinToggleShortcutData");
}

// The legacy keys are read, never written.
void to_json(base::Json& json, const StorageSnapshot::SonatraDomain& domain) { base::encodeFields(json, domain); }

// Every key is lenient, so older exports still import.
void from_json(const base::Json& json, StorageSnapshot::SonatraDomain& domain) {
    base::requireObject(json);
    domain = StorageSnapshot::SonatraDomain{};
    base::forEachField<StorageSnapshot::SonatraDomain>(
        [&](const auto& field) { decodeLenientKey(json, field.name, domain.*field.member); });
    decodeLenientKey(json, "selectedTranscriptionLanguage", domain.legacySelectedTranscriptionLanguage);
    decodeLenientKey(json, "languageEnabledByProvider", domain.legacyLanguageEnabledByProvider);
}

// The bindings' bytes are Base64 text.
void to_json(base::Json& json, const StorageSnapshot::BindingsDomain& domain) {
    json = base::Json::object();
    base::encodeKey(json, "customProfiles", domain.customProfiles);
    encodeBytesKey(json, "profileBindingsData", domain.profileBindingsData);
    encodeBytesKey(json, "profileOriginalActionsEnabledData", domain.profileOriginalActionsEnabledData);
    base::encodeKey(json, "profileCursorSpeeds", domain.profileCursorSpeeds);
}

void from_json(const base::Json& json, StorageSnapshot::BindingsDomain& domain) {
    base::requireObject(json);
    domain.customProfiles = base::decodeKey<std::vector<std::string>>(json, "customProfiles");
    domain.profileBindingsData = decodeOptionalBytesKey(json, "profileBindingsData");
    domain.profileOriginalActionsEnabledData = decodeOptionalBytesKey(json, "profileOriginalActionsEnabledData");
    domain.profileCursorSpeeds = base::decodeKey<std::map<std::string, double>>(json, "profileCursorSpeeds");
}

}  // namespace mirelunestorage
