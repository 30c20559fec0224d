#pragma once

#include <keelbase/languages/ASRLanguageSelection.h>
#include <keelbase/catalogue/TranscriptionProviderOptionValue.h>

#include <base/Fields.h>
#include <base/Json.h>

#include <cstddef>
#include <map>
#include <optional>
#include <string>

namespace keelbase {

// The user's choices for one speech provider, stored per provider id. Construction and
// decoding bring retired model ids and option values up to date; writing a field does not.
struct TranscriptionModelConfiguration {
    using OptionValues = std::map<std::string, TranscriptionProviderOptionValue>;

    std::string id;
    std::string providerID;
    std::optional<std::string> selectedModelID;
    ASRLanguageSelection languageSelection;
    bool isRealtimeEnabled = false;
    bool translateToEnglish = false;
    OptionValues optionValues;

    TranscriptionModelConfiguration() = default;
    TranscriptionModelConfiguration(std::string id, std::string providerID, std::optional<std::string> selectedModelID,
                                    ASRLanguageSelection languageSelection, bool isRealtimeEnabled, bool translateToEnglish,
                                    OptionValues optionValues);

    // The model id a provider uses today for a retired one; every other id comes back unchanged.
    static std::optional<std::string> migratedModelID(const std::optional<std::string>& modelID, const std::string& providerID);
    // The option values with retired entries brought up to date for the provider.
    static OptionValues migratedOptionValues(OptionValues optionValues, const std::string& providerID);

    friend bool operator==(const TranscriptionModelConfiguration&, const TranscriptionModelConfiguration&) = default;
};

void to_json(base::Json& json, const TranscriptionModelConfiguration& configuration);
void from_json(const base::Json& json, TranscriptionModelConfiguration& configuration);

}  // namespace keelbase

template <>
struct base::Fields<keelbase::TranscriptionModelConfiguration> {
    using R = keelbase::TranscriptionModelConfiguration;
    static constexpr std::tuple list{
        Field{"id", &R::id},
        Field{"providerID", &R::providerID},
        Field{"selectedModelID", &R::selectedModelID},
        Field{"languageSelection", &R::languageSelection},
        Field{"isRealtimeEnabled", &R::isRealtimeEnabled},
        Field{"translateToEnglish", &R::translateToEnglish},
        Field{"optionValues", &R::optionValues},
    };
};
