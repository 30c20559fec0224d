/*
 * Gathers the voice pipeline's choices in one comparable value and declares the queries that
 * interpret them. The queries take a provider's descriptor from the caller and combine it with
 * what is stored here, so the catalogue itself is not part of the value. Of the member functions,
 * only setRealtimeEnabled and updateConfiguration change a settings object; the others are const
 * or static. The base::Fields specialisation at the end names the members for generic code and has
 * to keep pace with the struct.
 */
#pragma once

#include <keelbase/automation/AIAutomationConfiguration.h>
#include <keelbase/providers/AIModelReference.h>
#include <keelbase/providers/AIProviderConfiguration.h>
#include <keelbase/providers/AIProviderValidationState.h>
#include <keelbase/languages/ASRLanguageSelection.h>
#include <keelbase/models/LocalTranscriptionEngineUnloadPolicy.h>
#include <keelbase/catalogue/TranscriptionModelConfiguration.h>
#include <keelbase/catalogue/TranscriptionPrompt.h>
#include <keelbase/catalogue/TranscriptionProviderDescriptor.h>
#include <keelbase/catalogue/TranscriptionProviderOptionValue.h>

#include <keyvarn/ShortcutKey.h>

#include <base/Fields.h>
#include <base/Json.h>
#include <base/URL.h>

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace keelbase {

// Every user choice of the voice pipeline, as one plain value, with the queries that turn the
// stored choices and the speech provider catalogue into what a request needs.
struct SonatraSettings {
    using OptionValues = std::map<std::string, TranscriptionProviderOptionValue>;

    std::string selectedTranscriptionProviderID;
    std::optional<std::string> selectedTranscriptionInputDeviceID;
    // A vector, so the order is part of the value: the same devices in another order compare
    // unequal.
    std::vector<std::string> transcriptionInputDevicePriority;
    // The initialisers in this struct only give a bare SonatraSettings{} defined numbers and
    // flags; the built-in starting values come from defaultSettings().
    bool translateToEnglish = false;
    std::vector<std::string> dictionaryTerms;
    std::string dictionaryContext;
    double wordCorrectionThreshold = 0;
    // Keyed by provider identifier. A missing entry and a stored false are different states;
    // reading with operator[] would insert false and erase that difference, so use find or
    // isRealtimeEnabled.
    std::map<std::string, bool> realtimeEnabledByProvider;
    std::map<std::string, AIProviderValidationState> transcriptionProviderValidationStates;
    std::vector<TranscriptionPrompt> prompts;
    std::string defaultPromptID;
    std::string selectedAIProviderID;
    // Order matters when a reference names a template and not a configuration's own id:
    // keelbase::configuration then returns the first entry made from that template.
    std::vector<AIProviderConfiguration> aiProviderConfigurations;
    // The reference carries a providerID besides the model's id; rebindModelOwnership can move it
    // to the id of a configuration in aiProviderConfigurations. Absent means no model is chosen.
    std::optional<AIModelReference> defaultPromptModel;
    std::optional<AIModelReference> defaultAutomationModel;
    AIAutomationConfiguration automationConfiguration;
    LocalTranscriptionEngineUnloadPolicy localModelUnloadPolicy;
    bool loadLocalModelOnStartup = false;
    bool autocorrectEnabled = false;
    bool itnEnabled = false;
    // Read it through isAutocorrectRuleOn. Indexing a mutable map with operator[] adds a false
    // entry for an unnamed rule, which would switch that rule off. With {"a": false}, rule "a" is
    // off and rule "b" is on.
    std::map<std::string, bool> autocorrectRules;
    bool muteSystemAudioDuringDictation = false;
    // Holds stored configurations only: asking `configuration` for a provider without an entry
    // adds none, while updateConfiguration does.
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
    // The caller passes the provider's capability, since the map above records choices and not
    // what a provider can do.
    bool isRealtimeEnabled(const std::string& providerID, bool providerSupportsRealtime) const;
    void setRealtimeEnabled(bool enabled, const std::string& providerID);
    // Applies `update` to the provider's effective configuration and stores the result.
    void updateConfiguration(const std::string& providerID, const std::function<void(TranscriptionModelConfiguration&)>& update);

    // What to send to a cloud provider; absent for on-device providers.
    std::optional<std::string> resolvedBatchModelID(const TranscriptionProviderDescriptor& descriptor) const;
    // Batch and realtime have separate model and address queries, so a caller must use the pair
    // that fits its kind of request.
    std::optional<std::string> resolvedRealtimeModelID(const TranscriptionProviderDescriptor& descriptor) const;
    std::optional<base::URL> resolvedBatchBaseURL(const TranscriptionProviderDescriptor& descriptor) const;
    std::optional<base::URL> resolvedRealtimeBaseURL(const TranscriptionProviderDescriptor& descriptor) const;
    // Returns a plain map, so a provider with nothing to send can only show as an empty one, not
    // as an absent result.
    OptionValues resolvedProviderOptions(const TranscriptionProviderDescriptor& descriptor) const;

    // The language selection of the selected speech provider.
    ASRLanguageSelection activeLanguageSelection() const;

    // Compares member by member, including the validation states, so a finished provider check
    // alone can make two settings unequal.
    friend bool operator==(const SonatraSettings&, const SonatraSettings&) = default;
};

// Whether the autocorrection rule `id` runs: a rule the map does not name is on, so a fresh
// install corrects with every rule; only an explicit false switches one off.
bool isAutocorrectRuleOn(const std::map<std::string, bool>& rules, std::string_view id);

}  // namespace keelbase

// Has to be visible before code first uses the field list of SonatraSettings, so it stays in the
// same header as the struct.
template <>
struct base::Fields<keelbase::SonatraSettings> {
    using R = keelbase::SonatraSettings;
    // A new member needs an entry here as well; without one it still compiles and compares, but
    // code that walks the list does not see it.
    static constexpr std::tuple list{
        Field{"selectedTranscriptionProviderID", &R::selectedTranscriptionProviderID},
        Field{"selectedTranscriptionInputDeviceID", &R::selectedTranscriptionInputDeviceID},
        Field{"transcriptionInputDevicePriority", &R::transcriptionInputDevicePriority},
        Field{"translateToEnglish", &R::translateToEnglish},
        Field{"dictionaryTerms", &R::dictionaryTerms},
        Field{"dictionaryContext", &R::dictionaryContext},
        Field{"wordCorrectionThreshold", &R::wordCorrectionThreshold},
        Field{"realtimeEnabledByProvider", &R::realtimeEnabledByProvider},
        Field{"transcriptionProviderValidationStates", &R::transcriptionProviderValidationStates},
        Field{"prompts", &R::prompts},
        Field{"defaultPromptID", &R::defaultPromptID},
        Field{"selectedAIProviderID", &R::selectedAIProviderID},
        Field{"aiProviderConfigurations", &R::aiProviderConfigurations},
        Field{"defaultPromptModel", &R::defaultPromptModel},
        Field{"defaultAutomationModel", &R::defaultAutomationModel},
        Field{"automationConfiguration", &R::automationConfiguration},
        Field{"localModelUnloadPolicy", &R::localModelUnloadPolicy},
        Field{"loadLocalModelOnStartup", &R::loadLocalModelOnStartup},
        Field{"autocorrectEnabled", &R::autocorrectEnabled},
        Field{"itnEnabled", &R::itnEnabled},
        Field{"autocorrectRules", &R::autocorrectRules},
        Field{"muteSystemAudioDuringDictation", &R::muteSystemAudioDuringDictation},
        Field{"transcriptionProviderConfigurations", &R::transcriptionProviderConfigurations},
        Field{"confirmRewriteReplacement", &R::confirmRewriteReplacement},
        Field{"openccMode", &R::openccMode},
        Field{"voiceFocusEnabled", &R::voiceFocusEnabled},
        Field{"voiceActivityDetectionGatingEnabled", &R::voiceActivityDetectionGatingEnabled},
        Field{"nemotronWordBoostPhrases", &R::nemotronWordBoostPhrases},
        Field{"rawOutputShortcut", &R::rawOutputShortcut},
    };
};
