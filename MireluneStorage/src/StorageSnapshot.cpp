#include <mirelunestorage/StorageSnapshot.h>

#include <base/JsonCoding.h>

namespace mirelunestorage {
namespace {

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

// Every key is lenient, so older exports still import; the legacy keys are read, never written.
void from_json(const base::Json& json, StorageSnapshot::SonatraDomain& domain) {
    base::requireObject(json);
    domain = StorageSnapshot::SonatraDomain{};
    base::forEachField<StorageSnapshot::SonatraDomain>(
        [&](const auto& field) { decodeLenientKey(json, field.name, domain.*field.member); });
    decodeLenientKey(json, "selectedTranscriptionLanguage", domain.legacySelectedTranscriptionLanguage);
    decodeLenientKey(json, "languageEnabledByProvider", domain.legacyLanguageEnabledByProvider);
}

}  // namespace mirelunestorage
