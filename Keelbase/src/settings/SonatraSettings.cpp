/*
 * Supplies the default settings and works out which values are in force for a transcription
 * service. They come from the catalogue row, the settings shared by the services, the realtime
 * switch map and, once there is one, a stored configuration. configuration() is the centre: the
 * resolving methods build on it, and updateConfiguration() stores its result after a change. Until
 * then it is computed afresh on each call and follows the shared settings; once stored, it is
 * returned as it stands.
 */
#include <keelbase/settings/SonatraSettings.h>

#include <keelbase/settings/SonatraDefaults.h>

#include <base/JsonCoding.h>
#include <base/Text.h>

namespace keelbase {
namespace {

constexpr const char* realtimeModelKey = "realtime_model";
constexpr const char* endpointKey = "endpoint";
constexpr const char* realtimeEndpointKey = "realtime_endpoint";
constexpr const char* translateKey = "translate_to_english";

const TranscriptionProviderDescriptor* catalogueRow(const std::string& providerID) {
    for (const auto& row : SonatraDefaults::transcriptionProviders())
        if (row.id == providerID) return &row;
    return nullptr;
}

// Prefers "auto" wherever it stands in the list, otherwise takes the first language. For {"en",
// "auto"} the result is automatic and for {"en", "de"} it is en alone. The empty list is handled
// before front(), which needs at least one element.
ASRLanguageSelection defaultLanguageSelection(const TranscriptionProviderDescriptor& descriptor) {
    const auto& languages = descriptor.supportedLanguages;
    if (std::find(languages.begin(), languages.end(), "auto") != languages.end()) return ASRLanguageSelection::automatic();
    if (languages.empty()) return ASRLanguageSelection(std::vector<std::string>{});
    return ASRLanguageSelection(std::vector<std::string>{languages.front()});
}

SonatraSettings::OptionValues defaultOptionValues(const TranscriptionProviderDescriptor& descriptor) {
    SonatraSettings::OptionValues values;
    for (const auto& option : descriptor.availableOptions)
        if (option.defaultValue) values.emplace(option.id, *option.defaultValue);
    return values;
}

// A provider without an entry counts as off. find() is needed because operator[] would insert an
// entry and does not work on a const map.
bool realtimeSwitch(const std::map<std::string, bool>& switches, const std::string& providerID) {
    auto found = switches.find(providerID);
    return found != switches.end() && found->second;
}

// An endpoint option counts only as a non-blank text; a counted text that does not parse gives
// no URL at all rather than a fallback, so a mistyped endpoint is never silently replaced.
std::optional<std::optional<base::URL>> endpointOverride(const SonatraSettings::OptionValues& values, const char* key) {
    auto found = values.find(key);
    if (found == values.end()) return std::nullopt;
    const std::string* text = found->second.stringValue();
    if (!text) return std::nullopt;
    const std::string trimmedText = base::trimmed(*text);
    if (trimmedText.empty()) return std::nullopt;
    // The outer optional is filled here even when parsing gives nothing, which is how callers tell
    // a failed parse from an option that is not set.
    return base::URL::parse(trimmedText);
}

std::map<std::string, bool> defaultAutocorrectRules() {
    std::map<std::string, bool> rules;
    for (const char* rule : {"space-word", "space-punctuation", "space-bracket", "space-dash", "space-backticks", "space-dollar",
                             "fullwidth", "halfwidth-word", "halfwidth-punctuation", "spellcheck"})
        rules[rule] = true;
    return rules;
}

SonatraSettings buildDefaultSettings() {
    SonatraSettings settings;
    settings.selectedTranscriptionProviderID = "openai-whisper-base";
    settings.translateToEnglish = false;
    settings.dictionaryContext = "";
    settings.wordCorrectionThreshold = 0.84;
    // The fixed date keeps the defaults the same from run to run, which the current time would
    // not.
    for (const auto& row : SonatraDefaults::transcriptionProviders())
        settings.transcriptionProviderValidationStates[row.id] = row.backend.cloudProvider()
                                                                     ? AIProviderValidationState::notConfigured()
                                                                     : AIProviderValidationState::ready(base::Date::fromUnixSeconds(0));
    settings.prompts = SonatraDefaults::builtInPrompts();
    settings.defaultPromptID = "default_correct";
    settings.selectedAIProviderID = "openai";
    for (const auto& row : SonatraDefaults::aiProviderDescriptors()) {
        // These two rows get no ready-made configuration, so the 18 descriptors yield 16 entries.
        if (row.id == "openai-compatible" || row.id == "anthropic-compatible") continue;
        AIProviderConfiguration configuration;
        configuration.id = row.id;
        configuration.providerID = row.id;
        configuration.baseURL = row.defaultBaseURL;
        configuration.modelsPath = row.defaultModelsPath;
        // Services without authentication, ollama and lm-studio in the table, have no key to enter
        // first, so they start as not validated instead of not configured.
        configuration.lastValidation = row.authentication == AIProviderAuthentication::none ? AIProviderValidationState::notValidated()
                                                                                            : AIProviderValidationState::notConfigured();
        settings.aiProviderConfigurations.push_back(std::move(configuration));
    }
    settings.automationConfiguration = AIAutomationConfiguration::defaultConfiguration();
    settings.localModelUnloadPolicy = LocalTranscriptionEngineUnloadPolicy::afterIdle(300);
    settings.loadLocalModelOnStartup = false;
    settings.autocorrectEnabled = true;
    settings.itnEnabled = true;
    settings.autocorrectRules = defaultAutocorrectRules();
    settings.muteSystemAudioDuringDictation = false;
    settings.confirmRewriteReplacement = true;
    settings.openccMode = "none";
    settings.voiceFocusEnabled = true;
    settings.voiceActivityDetectionGatingEnabled = false;
    settings.nemotronWordBoostPhrases = "";
    return settings;
}

}  // namespace

SonatraSettings SonatraSettings::defaultSettings() {
    static const SonatraSettings settings = buildDefaultSettings();
    return settings;
}

// A stored configuration wins as a whole and is not merged with the catalogue or the shared
// settings. Otherwise one is built from the row, with the model left unset so that
// resolvedBatchModelID() falls back to the catalogue's default.
TranscriptionModelConfiguration SonatraSettings::configuration(const TranscriptionProviderDescriptor& descriptor) const {
    if (auto stored = transcriptionProviderConfigurations.find(descriptor.id); stored != transcriptionProviderConfigurations.end())
        return stored->second;
    const bool realtime = descriptor.supportsRealtime && realtimeSwitch(realtimeEnabledByProvider, descriptor.id);
    return TranscriptionModelConfiguration(descriptor.id, descriptor.id, std::nullopt, defaultLanguageSelection(descriptor), realtime,
                                           translateToEnglish,
                                           TranscriptionModelConfiguration::migratedOptionValues(defaultOptionValues(descriptor), descriptor.id));
}

bool SonatraSettings::isRealtimeEnabled(const std::string& providerID, bool providerSupportsRealtime) const {
    return providerSupportsRealtime && realtimeSwitch(realtimeEnabledByProvider, providerID);
}

// The switch is kept in two places: the map, which isRealtimeEnabled() and
// resolvedRealtimeModelID() read, and the stored configuration. Changing just one would leave them
// in disagreement. The first call for a provider also stores a full configuration for it.
void SonatraSettings::setRealtimeEnabled(bool enabled, const std::string& providerID) {
    realtimeEnabledByProvider[providerID] = enabled;
    updateConfiguration(providerID, [enabled](TranscriptionModelConfiguration& configuration) { configuration.isRealtimeEnabled = enabled; });
}

// Works on a copy and stores it after the callback returns, so a callback that throws leaves the
// stored entry as it was. An id outside the catalogue still gets an entry, with automatic language
// and realtime off.
void SonatraSettings::updateConfiguration(const std::string& providerID,
                                          const std::function<void(TranscriptionModelConfiguration&)>& update) {
    TranscriptionModelConfiguration configuration;
    if (const auto* row = catalogueRow(providerID))
        configuration = this->configuration(*row);
    else
        configuration = TranscriptionModelConfiguration(providerID, providerID, std::nullopt, ASRLanguageSelection::automatic(), false,
                                                        translateToEnglish,
                                                        TranscriptionModelConfiguration::migratedOptionValues({}, providerID));
    update(configuration);
    transcriptionProviderConfigurations[providerID] = std::move(configuration);
}

std::optional<std::string> SonatraSettings::resolvedBatchModelID(const TranscriptionProviderDescriptor& descriptor) const {
    const auto* cloud = descriptor.backend.cloudProvider();
    if (!cloud) return std::nullopt;
    auto selected = configuration(descriptor).selectedModelID;
    // An empty string counts as no choice, so a cleared model falls back to the catalogue's
    // default.
    if (selected && !selected->empty()) return selected;
    return cloud->defaultBatchModel;
}

std::optional<std::string> SonatraSettings::resolvedRealtimeModelID(const TranscriptionProviderDescriptor& descriptor) const {
    const auto* cloud = descriptor.backend.cloudProvider();
    if (!cloud || !descriptor.supportsRealtime || !realtimeSwitch(realtimeEnabledByProvider, descriptor.id)) return std::nullopt;
    // The realtime model is kept among the options, while selectedModelID serves batch work. An
    // empty text or a value of another type falls through to the default.
    const auto values = configuration(descriptor).optionValues;
    if (auto found = values.find(realtimeModelKey); found != values.end())
        if (const std::string* model = found->second.stringValue(); model && !model->empty()) return *model;
    return cloud->defaultRealtimeModel;
}

std::optional<base::URL> SonatraSettings::resolvedBatchBaseURL(const TranscriptionProviderDescriptor& descriptor) const {
    const auto* cloud = descriptor.backend.cloudProvider();
    if (!cloud) return std::nullopt;
    if (auto endpoint = endpointOverride(configuration(descriptor).optionValues, endpointKey)) return *endpoint;
    return cloud->baseURL;
}

// The order is the realtime endpoint, the batch endpoint, the catalogue's realtime URL and last
// its batch URL. A realtime endpoint that does not parse ends the search with no URL, and the
// batch endpoint is not tried. The realtime switch is not consulted, so a URL can come back while
// realtime is off.
std::optional<base::URL> SonatraSettings::resolvedRealtimeBaseURL(const TranscriptionProviderDescriptor& descriptor) const {
    const auto* cloud = descriptor.backend.cloudProvider();
    if (!cloud) return std::nullopt;
    const auto values = configuration(descriptor).optionValues;
    if (auto endpoint = endpointOverride(values, realtimeEndpointKey)) return *endpoint;
    // This provider's batch endpoint option never applies to its realtime service.
    if (descriptor.id != "soniox")
        if (auto endpoint = endpointOverride(values, endpointKey)) return *endpoint;
    return cloud->realtimeBaseURL ? cloud->realtimeBaseURL : cloud->baseURL;
}

SonatraSettings::OptionValues SonatraSettings::resolvedProviderOptions(const TranscriptionProviderDescriptor& descriptor) const {
    OptionValues values = defaultOptionValues(descriptor);
    const auto effective = configuration(descriptor);
    // insert_or_assign lets the configuration win, where emplace would keep the default. Defaults
    // {a: 1, b: 2} with a configured {b: 3} give {a: 1, b: 3}.
    for (const auto& [key, value] : effective.optionValues) values.insert_or_assign(key, value);
    // Written last, so the configuration's own translation flag beats an option stored under the
    // same key.
    if (descriptor.supportsTranslation) values.insert_or_assign(translateKey, TranscriptionProviderOptionValue::boolean(effective.translateToEnglish));
    return values;
}

ASRLanguageSelection SonatraSettings::activeLanguageSelection() const {
    if (const auto* row = catalogueRow(selectedTranscriptionProviderID)) return configuration(*row).languageSelection;
    return ASRLanguageSelection::automatic();
}

// A rule missing from the map counts as on, the reverse of realtimeSwitch(), so a rule is off only
// after it has been set to false.
bool isAutocorrectRuleOn(const std::map<std::string, bool>& rules, std::string_view id) {
    const auto found = rules.find(std::string(id));
    return found == rules.end() || found->second;
}

}  // namespace keelbase
