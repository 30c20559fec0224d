#pragma once

#include <keelbase/AIAutomationConfiguration.h>
#include <keelbase/AIModelReference.h>
#include <keelbase/AIProviderConfiguration.h>
#include <keelbase/AIProviderValidationState.h>
#include <keelbase/ASRLanguageSelection.h>
#include <keelbase/LocalTranscriptionEngineUnloadPolicy.h>
#include <keelbase/TranscriptionModelConfiguration.h>
#include <keelbase/TranscriptionPrompt.h>
#include <keelbase/TranscriptionProviderDescriptor.h>
#include <keelbase/TranscriptionProviderOptionValue.h>

#include <keyvarn/ShortcutKey.h>

#include <base/Json.h>
#include <base/URL.h>

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace keelbase {

// Every user choice of the voice pipeline, as one plain value, with the queries that turn the
// stored choices and the speech provider catalogue into what a request needs.
struct SonatraSettings {
    using OptionValues = std::map<std::string, TranscriptionProviderOptionValue>;

    std::string selectedTranscriptionProviderID;
    std::optional<std::string> selectedTranscriptionInputDeviceID;
    std::vector<std::string> transcriptionInputDevicePriority;
    bool translateToEnglish = false;
    std::vector<std::string> dictionaryTerms;
    std::string dictionaryContext;
    double wordCorrectionThreshold = 0;
    std::map<std::string, bool> realtimeEnabledByProvider;
    std::map<std::string, AIProviderValidationState> transcriptionProviderValidationStates;
    std::vector<TranscriptionPrompt> prompts;
    std::string defaultPromptID;
    std::string selectedAIProviderID;
    std::vector<AIProviderConfiguration> aiProviderConfigurations;
    std::optional<AIModelReference> defaultPromptModel;
    std::optional<AIModelReference> defaultAutomationModel;
    AIAutomationConfiguration automationConfiguration;
    LocalTranscriptionEngineUnloadPolicy localModelUnloadPolicy;
    bool loadLocalModelOnStartup = false;
    bool autocorrectEnabled = false;
    bool itnEnabled = false;
    std::map<std::string, bool> autocorrectRules;
    bool muteSystemAudioDuringDictation = false;
    std::map<std::string, TranscriptionModelConfiguration> transcriptionProviderConfigurations;
    bool confirmRewriteReplacement = false;
    std::string openccMode;
    bool voiceFocusEnabled = false;
    bool voiceActivityDetectionGatingEnabled = false;
    std::string nemotronWordBoostPhrases;
    std::optional<keyvarn::ShortcutKey> rawOutputShortcut;

    // Built from the catalogue, the built-in prompts and providers and the automation default.
    static SonatraSettings defaultSettings();

    // The stored configuration of the provider, else a fresh one (not stored).
    TranscriptionModelConfiguration configuration(const TranscriptionProviderDescriptor& descriptor) const;
    bool isRealtimeEnabled(const std::string& providerID, bool providerSupportsRealtime) const;
    void setRealtimeEnabled(bool enabled, const std::string& providerID);
    // Applies `update` to the provider's effective configuration and stores the result.
    void updateConfiguration(const std::string& providerID, const std::function<void(TranscriptionModelConfiguration&)>& update);

    // What to send to a cloud provider; absent for on-device providers.
    std::optional<std::string> resolvedBatchModelID(const TranscriptionProviderDescriptor& descriptor) const;
    std::optional<std::string> resolvedRealtimeModelID(const TranscriptionProviderDescriptor& descriptor) const;
    std::optional<base::URL> resolvedBatchBaseURL(const TranscriptionProviderDescriptor& descriptor) const;
    std::optional<base::URL> resolvedRealtimeBaseURL(const TranscriptionProviderDescriptor& descriptor) const;
    OptionValues resolvedProviderOptions(const TranscriptionProviderDescriptor& descriptor) const;

    // The language selection of the selected speech provider.
    ASRLanguageSelection activeLanguageSelection() const;

    friend bool operator==(const SonatraSettings&, const SonatraSettings&) = default;
};

void to_json(base::Json& json, const SonatraSettings& settings);
void from_json(const base::Json& json, SonatraSettings& settings);

}  // namespace keelbase

template <>
struct std::hash<keelbase::SonatraSettings> {
    std::size_t operator()(const keelbase::SonatraSettings& settings) const noexcept;
};
