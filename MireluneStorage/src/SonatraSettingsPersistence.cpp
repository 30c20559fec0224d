/*
 * Writes the speech and AI settings to user defaults key by key and builds them again, repairing
 * what older versions or a changed catalogue left behind. Loading starts from the default settings
 * and lays the stored values over them; structured values are kept as encoded JSON, and one that
 * does not decode gives way to a default or to none. Later steps of the load use results of
 * earlier ones: the merged provider configurations come before whatever names a model, and the
 * speech model configurations come after the selection and switches they copy.
 */
#include <mirelunestorage/SonatraSettingsPersistence.h>

#include <keelbase/providers/AIProviderConfiguration.h>
#include <keelbase/settings/SonatraDefaults.h>

#include "StoredJSON.h"

#include <base/JsonCoding.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace mirelunestorage {

using keelbase::AIAutomationConfiguration;
using keelbase::AIModelReference;
using keelbase::AIProviderConfiguration;
using keelbase::AIProviderDescriptor;
using keelbase::AIProviderValidationState;
using keelbase::SonatraSettings;
using keelbase::TranscriptionModelConfiguration;
using keelbase::TranscriptionPrompt;

namespace {

using ValidationStates = std::map<std::string, AIProviderValidationState>;
using ModelConfigurations = std::map<std::string, TranscriptionModelConfiguration>;

// Configurations of these two templates pass through the merge with the address and models path
// they were stored with. They get no row of their own when none is stored.
constexpr std::string_view openAICompatibleID = "openai-compatible";
constexpr std::string_view anthropicCompatibleID = "anthropic-compatible";

// Speech model ids of older versions, tested in this order.
constexpr std::pair<std::string_view, std::string_view> legacySpeechModelIDs[] = {
    {"large", "openai-whisper-large-v3"},
    {"turbo", "openai-whisper-large-v3-turbo"},
    {"small", "openai-whisper-small"},
    {"medium", "openai-whisper-small"},
    {"breeze-asr", "openai-whisper-base"},
    {"sense-voice-int8", "sensevoice"},
    {"cohere-int8", "cohere-transcribe"},
};

// Applied by normalizedPromptID to a stored default prompt id. Both restructure ids lead to the
// improve prompt.
constexpr std::pair<std::string_view, std::string_view> legacyPromptIDs[] = {
    {"correct", "default_correct"},
    {"improve", "default_improve"},
    {"restructure", "default_improve"},
    {"default_restructure", "default_improve"},
    {"translate", "default_translate"},
};

// One exact, case-sensitive lookup: "medium" becomes "openai-whisper-small", and an id not in the
// table comes back unchanged. The result is not looked up again, so the right-hand side of a table
// must hold current ids, not other old ones.
template <std::size_t N>
std::string renamed(const std::string& id, const std::pair<std::string_view, std::string_view> (&table)[N]) {
    for (const auto& [old, current] : table)
        if (id == old) return std::string(current);
    return id;
}

// Keeps the first of equal strings and drops empty ones without changing the order, which matters
// for a priority list: "b", "", "a", "b" becomes "b", "a".
std::vector<std::string> deduplicatedStrings(const std::vector<std::string>& values) {
    std::vector<std::string> kept;
    std::set<std::string> seen;
    for (const auto& value : values) {
        if (value.empty() || !seen.insert(value).second) continue;
        kept.push_back(value);
    }
    return kept;
}

// The field already holds its value from the default settings, and that stays when nothing is
// stored. A plain read would put the key's own default there instead.
template <class T>
void readIfPresent(const platform::UserDefaults& defaults, const StorageKey<T>& key, T& field) {
    if (key.isStored(defaults)) field = key.read(defaults);
}

std::string selectedTranscriptionProviderID(const platform::UserDefaults& defaults, const SonatraSettings& fallback) {
    std::string candidate = StorageKeys.transcriptionSelectedModel.read(defaults);
    if (candidate.empty()) candidate = fallback.selectedTranscriptionProviderID;
    // Renaming comes before the catalogue search, since the search must see the current id: a
    // stored "turbo" is looked up as "openai-whisper-large-v3-turbo".
    candidate = renamed(candidate, legacySpeechModelIDs);

    const auto& catalogue = keelbase::SonatraDefaults::transcriptionProviders();
    auto descriptor = std::find_if(catalogue.begin(), catalogue.end(), [&](const auto& row) { return row.id == candidate; });
    // An id that the catalogue no longer lists cannot stay selected.
    if (descriptor == catalogue.end()) return fallback.selectedTranscriptionProviderID;
    // A listed local model whose artifact format is unknown is not accepted as the selection
    // either. A backend without a local model skips this test.
    if (const auto* model = descriptor->backend.localModel();
        model && model->artifactFormat == keelbase::LocalTranscriptionArtifactFormat::unknown)
        return fallback.selectedTranscriptionProviderID;
    return candidate;
}

// A stored state replaces the default one for the same provider. Defaults without a stored state
// stay, and so do stored states of providers that the defaults do not name.
ValidationStates mergeTranscriptionProviderValidationStates(const ValidationStates& stored, const SonatraSettings& fallback) {
    ValidationStates merged = fallback.transcriptionProviderValidationStates;
    for (const auto& [providerID, state] : stored) merged.insert_or_assign(providerID, state);
    return merged;
}

bool isCompatibleTemplate(const std::string& providerID) {
    return providerID == openAICompatibleID || providerID == anthropicCompatibleID;
}

// Where the catalogue fixes a provider's address, the stored configuration keeps the catalogue's:
// the API key stored for that provider must never be sent to another host.
void applyDescriptorDefaults(AIProviderConfiguration& configuration, const AIProviderDescriptor& descriptor) {
    // An editable address is filled in only when absent; a fixed one is overwritten even when
    // another is stored.
    if (!descriptor.allowsBaseURLEditing || !configuration.baseURL) configuration.baseURL = descriptor.defaultBaseURL;
    // Unlike the address, a stored models path is kept even where the address is fixed.
    if (!configuration.modelsPath) configuration.modelsPath = descriptor.defaultModelsPath;
}

// The result holds the built-in providers in catalogue order, then the compatible endpoints, then
// further configurations of built-in providers, then those of providers outside the catalogue.
// With a catalogue of A, B and a template T, stored A1, T1, A2, X1 gives A1, a new B, T1, A2, X1.
// No stored configuration is dropped.
std::vector<AIProviderConfiguration> mergeProviderConfigurations(const std::vector<AIProviderConfiguration>& stored) {
    std::vector<AIProviderDescriptor> builtIns;
    std::map<std::string, AIProviderDescriptor> descriptorsByID;
    for (const auto& descriptor : keelbase::SonatraDefaults::aiProviderDescriptors()) {
        // The templates go into this map as well, so the last loop, which adds providers unknown
        // to the catalogue, does not add their configurations a second time.
        descriptorsByID.emplace(descriptor.id, descriptor);
        if (!isCompatibleTemplate(descriptor.id)) builtIns.push_back(descriptor);
    }

    // The first stored configuration of a built-in provider fills its row; later ones with the
    // same provider are kept after the compatible endpoints rather than dropped.
    std::map<std::string, std::size_t> firstIndexByProviderID;
    // emplace does not replace an existing entry, so the earliest index stays for each provider.
    for (std::size_t index = 0; index < stored.size(); ++index)
        if (!isCompatibleTemplate(stored[index].providerID)) firstIndexByProviderID.emplace(stored[index].providerID, index);

    std::vector<AIProviderConfiguration> merged;
    for (const auto& descriptor : builtIns) {
        if (auto found = firstIndexByProviderID.find(descriptor.id); found != firstIndexByProviderID.end()) {
            AIProviderConfiguration configuration = stored[found->second];
            applyDescriptorDefaults(configuration, descriptor);
            merged.push_back(std::move(configuration));
        } else {
            // Nothing is stored for this provider, so it gets a row whose own id equals the
            // provider's id. A provider that needs no authentication starts as not validated,
            // since there is nothing to set up first; the others start as not configured.
            AIProviderConfiguration configuration;
            configuration.id = descriptor.id;
            configuration.providerID = descriptor.id;
            configuration.baseURL = descriptor.defaultBaseURL;
            configuration.modelsPath = descriptor.defaultModelsPath;
            configuration.lastValidation = descriptor.authentication == keelbase::AIProviderAuthentication::none
                                               ? AIProviderValidationState::notValidated()
                                               : AIProviderValidationState::notConfigured();
            merged.push_back(std::move(configuration));
        }
    }
    for (const auto& configuration : stored)
        if (isCompatibleTemplate(configuration.providerID)) merged.push_back(configuration);
    for (std::size_t index = 0; index < stored.size(); ++index) {
        const auto& configuration = stored[index];
        auto descriptor = descriptorsByID.find(configuration.providerID);
        if (descriptor == descriptorsByID.end() || isCompatibleTemplate(configuration.providerID)) continue;
        // This one already fills the built-in row. at() finds an entry here because the indexing
        // loop entered the provider of each stored configuration that is not a template's.
        if (firstIndexByProviderID.at(configuration.providerID) == index) continue;
        AIProviderConfiguration duplicate = configuration;
        applyDescriptorDefaults(duplicate, descriptor->second);
        merged.push_back(std::move(duplicate));
    }
    for (const auto& configuration : stored)
        if (!descriptorsByID.contains(configuration.providerID)) merged.push_back(configuration);

    // Done once the rows are complete, so that the later calls of rebindModelOwnership work on
    // normalized configurations.
    for (auto& configuration : merged) configuration.normalizeDiscoveredModelOwnership();
    return merged;
}

std::vector<TranscriptionPrompt> rebindPromptProviderOverrides(std::vector<TranscriptionPrompt> prompts,
                                                               const std::vector<AIProviderConfiguration>& configurations) {
    for (auto& prompt : prompts) {
        // A prompt is rebound only when it names both a provider and a model; one without the
        // other is left as it is.
        if (!prompt.providerOverrideID || !prompt.modelOverrideID) continue;
        AIModelReference reference{*prompt.modelOverrideID, *prompt.modelOverrideID, *prompt.providerOverrideID, false, std::nullopt};
        auto rebound = keelbase::rebindModelOwnership(configurations, reference);
        // Only the provider id is taken over; the prompt's model id stays. When the rebinding
        // gives no result, the stored override stays too.
        if (rebound && rebound->providerID != *prompt.providerOverrideID) prompt.providerOverrideID = rebound->providerID;
    }
    return prompts;
}

// Gives a configuration to each speech provider of the catalogue. The selected provider, the
// realtime switches and the translation switch in `settings` must already be loaded, because they
// are copied from there.
ModelConfigurations mergeTranscriptionProviderConfigurations(const ModelConfigurations& stored, const SonatraSettings& settings,
                                                             const std::string& legacySelectedLanguage,
                                                             const platform::UserDefaults::StringMap& legacyLanguagesByProvider) {
    // Starting from a copy keeps the configurations of providers that the catalogue does not list;
    // the loop replaces or adds the listed ones.
    ModelConfigurations merged = stored;
    for (const auto& descriptor : keelbase::SonatraDefaults::transcriptionProviders()) {
        TranscriptionModelConfiguration configuration;
        if (auto found = stored.find(descriptor.id); found != stored.end()) {
            configuration = found->second;
        } else {
            configuration = settings.configuration(descriptor);
            // The older language keys count only where no configuration is stored, so they cannot
            // undo a newer choice. A provider's own entry goes before the single selected
            // language, which applies to the selected provider alone. With "sensevoice" selected,
            // the language "de" and an entry of "fr" for "cohere-transcribe", the first gets "de"
            // and the second "fr". An empty entry sets nothing, and the selected language is then
            // not tried.
            std::optional<std::string> legacyLanguage;
            if (auto entry = legacyLanguagesByProvider.find(descriptor.id); entry != legacyLanguagesByProvider.end())
                legacyLanguage = entry->second;
            else if (descriptor.id == settings.selectedTranscriptionProviderID)
                legacyLanguage = legacySelectedLanguage;
            if (legacyLanguage && !legacyLanguage->empty())
                configuration.languageSelection = keelbase::ASRLanguageSelection({*legacyLanguage});
        }
        // Overwrites the value in a stored configuration too: the settings' own switch decides,
        // and the copy here follows it.
        configuration.isRealtimeEnabled = settings.isRealtimeEnabled(descriptor.id, descriptor.supportsRealtime);
        // A provider without translation keeps whatever its configuration holds.
        if (descriptor.supportsTranslation) configuration.translateToEnglish = settings.translateToEnglish;
        // Fills in options that the stored configuration lacks, such as ones added to the
        // catalogue since it was saved. A value already present is kept.
        for (const auto& option : descriptor.availableOptions)
            if (option.defaultValue && !configuration.optionValues.contains(option.id))
                configuration.optionValues.emplace(option.id, *option.defaultValue);
        // Comes after the defaults are filled in, so neither a stored value nor a default one
        // remains under this id.
        configuration.optionValues.erase("language_hints");
        merged.insert_or_assign(descriptor.id, std::move(configuration));
    }
    return merged;
}

// Expects `settings` to hold the rebound default automation model and still the default automation
// configuration, which serves when none is stored or the stored one does not decode.
AIAutomationConfiguration loadedAutomationConfiguration(const platform::UserDefaults& defaults, const SonatraSettings& settings,
                                                        const std::vector<AIProviderConfiguration>& configurations) {
    auto stored = storedjson::decode<AIAutomationConfiguration>(StorageKeys.aiAutomationConfiguration.read(defaults));
    AIAutomationConfiguration configuration = stored.value_or(settings.automationConfiguration);
    // Every save writes the older on-off switch as "any section enabled". Applied over a stored
    // configuration it would switch computer use on for a user who enabled only browser use,
    // so it counts only for settings that predate the configuration.
    if (!stored && StorageKeys.aiAutomationLegacyEnabled.isStored(defaults))
        configuration.computerUse.isEnabled = StorageKeys.aiAutomationLegacyEnabled.read(defaults);
    // Only computer use takes over the default automation model. Browser use and script automation
    // may stay without a model of their own.
    if (!configuration.computerUse.model) configuration.computerUse.model = settings.defaultAutomationModel;
    configuration.computerUse.model = keelbase::rebindModelOwnership(configurations, configuration.computerUse.model);
    configuration.browserUse.model = keelbase::rebindModelOwnership(configurations, configuration.browserUse.model);
    configuration.scriptAutomation.model = keelbase::rebindModelOwnership(configurations, configuration.scriptAutomation.model);
    configuration.reinsertMissingBuiltInDefaults();
    return configuration;
}

}  // namespace

// Stores the settings as they are given, one key after another, with only the device priority list
// tidied on the way. The two older language keys that load() reads are not touched here, so they
// keep serving providers without a stored configuration.
void SonatraSettingsPersistence::save(const SonatraSettings& settings, platform::UserDefaults& defaults) {
    const auto& automation = settings.automationConfiguration;

    StorageKeys.transcriptionSelectedModel.write(settings.selectedTranscriptionProviderID, defaults);
    StorageKeys.transcriptionSelectedInputDevice.write(settings.selectedTranscriptionInputDeviceID, defaults);
    // load() applies the same tidying, so a list saved here reads back unchanged.
    StorageKeys.transcriptionInputDevicePriority.write(deduplicatedStrings(settings.transcriptionInputDevicePriority), defaults);
    StorageKeys.transcriptionTranslateToEnglish.write(settings.translateToEnglish, defaults);
    StorageKeys.transcriptionDictionaryTerms.write(settings.dictionaryTerms, defaults);
    StorageKeys.transcriptionDictionaryContext.write(settings.dictionaryContext, defaults);
    StorageKeys.transcriptionWordCorrectionThreshold.write(settings.wordCorrectionThreshold, defaults);
    StorageKeys.transcriptionRealtimeEnabledByProvider.write(
        platform::UserDefaults::BoolMap(settings.realtimeEnabledByProvider.begin(), settings.realtimeEnabledByProvider.end()),
        defaults);
    StorageKeys.transcriptionProviderValidationStates.write(storedjson::encode(settings.transcriptionProviderValidationStates), defaults);
    StorageKeys.transcriptionPrompts.write(storedjson::encode(settings.prompts), defaults);
    StorageKeys.transcriptionDefaultPromptID.write(settings.defaultPromptID, defaults);
    StorageKeys.aiProviderSelected.write(settings.selectedAIProviderID, defaults);
    StorageKeys.aiProviderConfigurations.write(storedjson::encode(settings.aiProviderConfigurations), defaults);
    StorageKeys.aiProviderDefaultPromptModel.write(storedjson::encode(settings.defaultPromptModel), defaults);
    StorageKeys.aiProviderDefaultAutomationModel.write(storedjson::encode(settings.defaultAutomationModel), defaults);
    StorageKeys.aiAutomationConfiguration.write(storedjson::encode(automation), defaults);
    // With only browser use enabled this stores true. load() then ignores it, as long as the
    // configuration written just above decodes.
    StorageKeys.aiAutomationLegacyEnabled.write(
        automation.computerUse.isEnabled || automation.browserUse.isEnabled || automation.scriptAutomation.isEnabled, defaults);
    StorageKeys.transcriptionLocalModelUnloadPolicy.write(storedjson::encode(settings.localModelUnloadPolicy), defaults);
    StorageKeys.transcriptionLoadLocalModelOnStartup.write(settings.loadLocalModelOnStartup, defaults);
    StorageKeys.transcriptionAutocorrectEnabled.write(settings.autocorrectEnabled, defaults);
    StorageKeys.transcriptionItnEnabled.write(settings.itnEnabled, defaults);
    StorageKeys.transcriptionAutocorrectRules.write(
        platform::UserDefaults::BoolMap(settings.autocorrectRules.begin(), settings.autocorrectRules.end()), defaults);
    StorageKeys.transcriptionMuteSystemAudioDuringDictation.write(settings.muteSystemAudioDuringDictation, defaults);
    StorageKeys.transcriptionModelConfigurations.write(storedjson::encode(settings.transcriptionProviderConfigurations), defaults);
    StorageKeys.transcriptionConfirmRewriteReplacement.write(settings.confirmRewriteReplacement, defaults);
    StorageKeys.transcriptionOpenCCMode.write(settings.openccMode, defaults);
    StorageKeys.transcriptionVoiceFocusEnabled.write(settings.voiceFocusEnabled, defaults);
    StorageKeys.transcriptionVoiceActivityDetectionGatingEnabled.write(settings.voiceActivityDetectionGatingEnabled, defaults);
    StorageKeys.transcriptionRawOutputShortcut.write(storedjson::encode(settings.rawOutputShortcut), defaults);
}

// Writes nothing back: renamed ids and merged rows reach the defaults only with the next save().
// The order of the steps matters, as several take `settings` half filled and rely on the fields
// set before.
SonatraSettings SonatraSettingsPersistence::load(const platform::UserDefaults& defaults) {
    const SonatraSettings fallback = SonatraSettings::defaultSettings();
    // The untouched `fallback` stays at hand, because some steps need the default value after the
    // field in `settings` may have changed.
    SonatraSettings settings = fallback;

    settings.selectedTranscriptionProviderID = selectedTranscriptionProviderID(defaults, fallback);
    const std::string legacySelectedLanguage = StorageKeys.transcriptionSelectedLanguage.read(defaults);
    const auto legacyLanguagesByProvider = StorageKeys.transcriptionLanguageEnabledByProvider.read(defaults).value_or(
        platform::UserDefaults::StringMap{});

    settings.selectedTranscriptionInputDeviceID = StorageKeys.transcriptionSelectedInputDevice.read(defaults);
    auto priority = StorageKeys.transcriptionInputDevicePriority.read(defaults);
    // With no list stored, the selected input device becomes a list of one. With neither, the list
    // stays empty.
    if (priority.empty() && settings.selectedTranscriptionInputDeviceID) priority = {*settings.selectedTranscriptionInputDeviceID};
    settings.transcriptionInputDevicePriority = deduplicatedStrings(priority);

    readIfPresent(defaults, StorageKeys.transcriptionTranslateToEnglish, settings.translateToEnglish);
    settings.dictionaryTerms = StorageKeys.transcriptionDictionaryTerms.read(defaults);
    settings.dictionaryContext = StorageKeys.transcriptionDictionaryContext.read(defaults);
    readIfPresent(defaults, StorageKeys.transcriptionWordCorrectionThreshold, settings.wordCorrectionThreshold);
    {
        // Both iterators must come from the same map, so the value read is held in a local first.
        auto realtime = StorageKeys.transcriptionRealtimeEnabledByProvider.read(defaults);
        settings.realtimeEnabledByProvider = {realtime.begin(), realtime.end()};
    }

    // When the stored states are absent or do not decode, an empty map goes into the merge and the
    // default states remain.
    settings.transcriptionProviderValidationStates = mergeTranscriptionProviderValidationStates(
        storedjson::decode<ValidationStates>(StorageKeys.transcriptionProviderValidationStates.read(defaults)).value_or(ValidationStates{}),
        fallback);

    // An empty stored id means no choice and leaves the default provider selected.
    if (auto selected = StorageKeys.aiProviderSelected.read(defaults); !selected.empty()) settings.selectedAIProviderID = selected;

    // Must come before the prompts, the default models and the automation configuration, since
    // each of them is rebound against these rows.
    settings.aiProviderConfigurations = mergeProviderConfigurations(
        storedjson::decode<std::vector<AIProviderConfiguration>>(StorageKeys.aiProviderConfigurations.read(defaults)).value_or(
            std::vector<AIProviderConfiguration>{}));
    const auto& configurations = settings.aiProviderConfigurations;

    // The merge comes first, so that built-in prompts put in for an empty list are rebound as
    // well.
    settings.prompts = rebindPromptProviderOverrides(
        mergePrompts(storedjson::decode<std::vector<TranscriptionPrompt>>(StorageKeys.transcriptionPrompts.read(defaults)).value_or(
            std::vector<TranscriptionPrompt>{})),
        configurations);

    {
        auto storedPromptID = StorageKeys.transcriptionDefaultPromptID.read(defaults);
        // The id is checked against the prompts just loaded, so this must follow them. An empty
        // text is passed on as no id.
        settings.defaultPromptID = normalizedPromptID(
            storedPromptID.empty() ? std::nullopt : std::optional<std::string>(storedPromptID), settings.prompts);
    }

    settings.defaultPromptModel = keelbase::rebindModelOwnership(
        configurations, storedjson::decode<AIModelReference>(StorageKeys.aiProviderDefaultPromptModel.read(defaults)));
    // Must precede the automation configuration, which uses this model when computer use has none.
    settings.defaultAutomationModel = keelbase::rebindModelOwnership(
        configurations, storedjson::decode<AIModelReference>(StorageKeys.aiProviderDefaultAutomationModel.read(defaults)));

    settings.automationConfiguration = loadedAutomationConfiguration(defaults, settings, configurations);

    // A policy that is absent or does not decode leaves the default one in place.
    if (auto policy = storedjson::decode<keelbase::LocalTranscriptionEngineUnloadPolicy>(StorageKeys.transcriptionLocalModelUnloadPolicy.read(defaults)))
        settings.localModelUnloadPolicy = *policy;
    readIfPresent(defaults, StorageKeys.transcriptionLoadLocalModelOnStartup, settings.loadLocalModelOnStartup);
    readIfPresent(defaults, StorageKeys.transcriptionAutocorrectEnabled, settings.autocorrectEnabled);
    readIfPresent(defaults, StorageKeys.transcriptionItnEnabled, settings.itnEnabled);
    {
        auto rules = StorageKeys.transcriptionAutocorrectRules.read(defaults);
        settings.autocorrectRules = {rules.begin(), rules.end()};
    }
    readIfPresent(defaults, StorageKeys.transcriptionMuteSystemAudioDuringDictation, settings.muteSystemAudioDuringDictation);

    // Placed after the provider selection, the realtime map and the translation switch, all of
    // which it reads from `settings`. Moved ahead of them, it would copy default values into the
    // stored configurations.
    settings.transcriptionProviderConfigurations = mergeTranscriptionProviderConfigurations(
        storedjson::decode<ModelConfigurations>(StorageKeys.transcriptionModelConfigurations.read(defaults)).value_or(ModelConfigurations{}),
        settings, legacySelectedLanguage, legacyLanguagesByProvider);

    readIfPresent(defaults, StorageKeys.transcriptionConfirmRewriteReplacement, settings.confirmRewriteReplacement);
    readIfPresent(defaults, StorageKeys.transcriptionVoiceFocusEnabled, settings.voiceFocusEnabled);
    readIfPresent(defaults, StorageKeys.transcriptionVoiceActivityDetectionGatingEnabled, settings.voiceActivityDetectionGatingEnabled);
    {
        auto mode = StorageKeys.transcriptionOpenCCMode.read(defaults);
        // An empty text is not taken as a mode; the key's own default stands in for it.
        settings.openccMode = mode.empty() ? StorageKeys.transcriptionOpenCCMode.defaultValue() : mode;
    }
    // No default stands in here: without a stored shortcut that decodes, there is none.
    settings.rawOutputShortcut = storedjson::decode<keyvarn::ShortcutKey>(StorageKeys.transcriptionRawOutputShortcut.read(defaults));
    return settings;
}

// Gives the id of a prompt in the list whenever the list is not empty. "translate" becomes
// "default_translate" and is returned if a prompt has that id; otherwise the first prompt's id is
// returned, and the old id is not tried. Only an empty list gives fallbackPromptID.
std::string SonatraSettingsPersistence::normalizedPromptID(const std::optional<std::string>& id,
                                                           const std::vector<TranscriptionPrompt>& prompts) {
    if (id) {
        std::string candidate = renamed(*id, legacyPromptIDs);
        if (std::any_of(prompts.begin(), prompts.end(), [&](const auto& prompt) { return prompt.id == candidate; })) return candidate;
    }
    if (!prompts.empty()) return prompts.front().id;
    return std::string(TranscriptionPrompt::fallbackPromptID);
}

std::vector<TranscriptionPrompt> SonatraSettingsPersistence::mergePrompts(std::vector<TranscriptionPrompt> prompts) {
    // Nothing stored, a value that does not decode and a stored empty list all look the same here,
    // so a user without prompts gets the built-in ones at the next load. A list with even one
    // prompt gets none added by this method.
    if (prompts.empty()) return keelbase::SonatraDefaults::builtInPrompts();
    return keelbase::sortedPrompts(std::move(prompts));
}

}  // namespace mirelunestorage
