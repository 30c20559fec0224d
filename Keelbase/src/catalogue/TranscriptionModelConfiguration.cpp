#include <keelbase/catalogue/TranscriptionModelConfiguration.h>

#include <base/JsonCoding.h>

namespace keelbase {

namespace {

// Language hints were once kept per configuration; the providers now take them from the
// language selection, so a stored entry is dropped whatever the provider.
constexpr std::string_view retiredLanguageHintsKey = "language_hints";
constexpr std::string_view sonioxProviderID = "soniox";

}  // namespace

TranscriptionModelConfiguration::TranscriptionModelConfiguration(std::string id, std::string providerID,
                                                                 std::optional<std::string> selectedModelID,
                                                                 ASRLanguageSelection languageSelection, bool isRealtimeEnabled,
                                                                 bool translateToEnglish, OptionValues optionValues)
    : id(std::move(id)),
      providerID(std::move(providerID)),
      selectedModelID(migratedModelID(selectedModelID, this->providerID)),
      languageSelection(std::move(languageSelection)),
      isRealtimeEnabled(isRealtimeEnabled),
      translateToEnglish(translateToEnglish),
      optionValues(migratedOptionValues(std::move(optionValues), this->providerID)) {}

std::optional<std::string> TranscriptionModelConfiguration::migratedModelID(const std::optional<std::string>& modelID,
                                                                            const std::string& providerID) {
    if (providerID != sonioxProviderID || !modelID) return modelID;
    if (*modelID == "stt-async-v4") return "stt-async-v5";
    if (*modelID == "stt-rt-v4") return "stt-rt-v5";
    return modelID;
}

TranscriptionModelConfiguration::OptionValues TranscriptionModelConfiguration::migratedOptionValues(OptionValues optionValues,
                                                                                                    const std::string& providerID) {
    if (providerID != sonioxProviderID) return optionValues;
    auto realtimeModel = optionValues.find("realtime_model");
    if (realtimeModel != optionValues.end()) {
        const std::string* model = realtimeModel->second.stringValue();
        if (model && *model == "stt-rt-v4") realtimeModel->second = TranscriptionProviderOptionValue::string("stt-rt-v5");
    }
    optionValues.erase(std::string(retiredLanguageHintsKey));
    return optionValues;
}

// The retired language hints are never written.
void to_json(base::Json& json, const TranscriptionModelConfiguration& c) {
    TranscriptionModelConfiguration written = c;
    written.optionValues.erase(std::string(retiredLanguageHintsKey));
    base::encodeFields(json, written);
}

// Only the id is required; older forms are brought up to date.
void from_json(const base::Json& json, TranscriptionModelConfiguration& c) {
    c.id = base::decodeKey<std::string>(json, "id");
    c.providerID = base::decodeOptionalKey<std::string>(json, "providerID").value_or(c.id);
    c.selectedModelID = TranscriptionModelConfiguration::migratedModelID(base::decodeOptionalKey<std::string>(json, "selectedModelID"),
                                                                         c.providerID);
    if (json.contains("languageSelection")) {
        c.languageSelection = base::decodeKey<ASRLanguageSelection>(json, "languageSelection");
    } else {
        // Older settings kept one language code, "auto" meaning automatic detection.
        auto legacy = base::decodeOptionalKey<std::string>(json, "selectedLanguage").value_or("auto");
        c.languageSelection = ASRLanguageSelection({legacy});
    }
    c.isRealtimeEnabled = base::decodeOptionalKey<bool>(json, "isRealtimeEnabled").value_or(false);
    c.translateToEnglish = base::decodeOptionalKey<bool>(json, "translateToEnglish").value_or(false);
    auto values = base::decodeOptionalKey<TranscriptionModelConfiguration::OptionValues>(json, "optionValues")
                      .value_or(TranscriptionModelConfiguration::OptionValues{});
    c.optionValues = TranscriptionModelConfiguration::migratedOptionValues(std::move(values), c.providerID);
    c.optionValues.erase(std::string(retiredLanguageHintsKey));
}

}  // namespace keelbase
