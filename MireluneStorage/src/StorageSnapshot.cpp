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

void to_json(base::Json& json, const StorageSnapshot::KeyboardDomain& domain) {
    json = base::Json::object();
    base::encodeKey(json, "enableKeyboardAnimations", domain.enableKeyboardAnimations);
    base::encodeKey(json, "simulateTyping", domain.simulateTyping);
    base::encodeKey(json, "simulateTypingSpeed", domain.simulateTypingSpeed);
    base::encodeKey(json, "keyboardTrackpadSpeed", domain.keyboardTrackpadSpeed);
    base::encodeKey(json, "keyboardWidth", domain.keyboardWidth);
    base::encodeKey(json, "keyboardX", domain.keyboardX);
    base::encodeKey(json, "keyboardY", domain.keyboardY);
    base::encodeKey(json, "keyboardTheme", domain.keyboardTheme);
    base::encodeKey(json, "showTouchGlow", domain.showTouchGlow);
    base::encodeKey(json, "keyboardHaloColor", domain.keyboardHaloColor);
    base::encodeKey(json, "keyPressBurstEffect", domain.keyPressBurstEffect);
    base::encodeKey(json, "keyboardSoundEffect", domain.keyboardSoundEffect);
    base::encodeKey(json, "keyboardSoundEffectsEnabled", domain.keyboardSoundEffectsEnabled);
}

void from_json(const base::Json& json, StorageSnapshot::KeyboardDomain& domain) {
    base::requireObject(json);
    domain.enableKeyboardAnimations = base::decodeKey<bool>(json, "enableKeyboardAnimations");
    domain.simulateTyping = base::decodeKey<bool>(json, "simulateTyping");
    domain.simulateTypingSpeed = base::decodeKey<double>(json, "simulateTypingSpeed");
    domain.keyboardTrackpadSpeed = base::decodeKey<double>(json, "keyboardTrackpadSpeed");
    domain.keyboardWidth = base::decodeKey<double>(json, "keyboardWidth");
    domain.keyboardX = base::decodeOptionalKey<double>(json, "keyboardX");
    domain.keyboardY = base::decodeOptionalKey<double>(json, "keyboardY");
    domain.keyboardTheme = base::decodeKey<std::string>(json, "keyboardTheme");
    domain.showTouchGlow = base::decodeKey<bool>(json, "showTouchGlow");
    domain.keyboardHaloColor = base::decodeKey<std::string>(json, "keyboardHaloColor");
    domain.keyPressBurstEffect = base::decodeKey<bool>(json, "keyPressBurstEffect");
    domain.keyboardSoundEffect = base::decodeKey<std::int64_t>(json, "keyboardSoundEffect");
    domain.keyboardSoundEffectsEnabled = base::decodeKey<bool>(json, "keyboardSoundEffectsEnabled");
}

void to_json(base::Json& json, const StorageSnapshot::OverlayDomain& domain) {
    json = base::Json::object();
    base::encodeKey(json, "overlayStyle", domain.overlayStyle);
    base::encodeKey(json, "overlayOnAllScreens", domain.overlayOnAllScreens);
    base::encodeKey(json, "overlaySoundEffectsEnabled", domain.overlaySoundEffectsEnabled);
    base::encodeKey(json, "showOverlayPromptName", domain.showOverlayPromptName);
    base::encodeKey(json, "showOverlayMicrophoneName", domain.showOverlayMicrophoneName);
    base::encodeKey(json, "transcriptionFontSize", domain.transcriptionFontSize);
    base::encodeKey(json, "panelFontSize", domain.panelFontSize);
    base::encodeKey(json, "overlayFontName", domain.overlayFontName);
    base::encodeKey(json, "overlayLiquidGradientEnabled", domain.overlayLiquidGradientEnabled);
}

void from_json(const base::Json& json, StorageSnapshot::OverlayDomain& domain) {
    base::requireObject(json);
    domain.overlayStyle = base::decodeKey<std::string>(json, "overlayStyle");
    domain.overlayOnAllScreens = base::decodeKey<bool>(json, "overlayOnAllScreens");
    domain.overlaySoundEffectsEnabled = base::decodeKey<bool>(json, "overlaySoundEffectsEnabled");
    domain.showOverlayPromptName = base::decodeKey<bool>(json, "showOverlayPromptName");
    domain.showOverlayMicrophoneName = base::decodeKey<bool>(json, "showOverlayMicrophoneName");
    domain.transcriptionFontSize = base::decodeKey<double>(json, "transcriptionFontSize");
    domain.panelFontSize = base::decodeKey<double>(json, "panelFontSize");
    domain.overlayFontName = base::decodeKey<std::string>(json, "overlayFontName");
    domain.overlayLiquidGradientEnabled = base::decodeKey<bool>(json, "overlayLiquidGradientEnabled");
}

void to_json(base::Json& json, const StorageSnapshot::SonatraDomain& domain) {
    json = base::Json::object();
    base::encodeKey(json, "selectedTranscriptionModel", domain.selectedTranscriptionModel);
    base::encodeKey(json, "selectedTranscriptionInputDevice", domain.selectedTranscriptionInputDevice);
    base::encodeKey(json, "transcriptionInputDevicePriority", domain.transcriptionInputDevicePriority);
    base::encodeKey(json, "translateToEnglish", domain.translateToEnglish);
    base::encodeKey(json, "dictionaryTerms", domain.dictionaryTerms);
    base::encodeKey(json, "dictionaryContext", domain.dictionaryContext);
    base::encodeKey(json, "wordCorrectionThreshold", domain.wordCorrectionThreshold);
    base::encodeKey(json, "realtimeEnabledByProvider", domain.realtimeEnabledByProvider);
    base::encodeKey(json, "transcriptionProviderValidationStates", domain.transcriptionProviderValidationStates);
    base::encodeKey(json, "prompts", domain.prompts);
    base::encodeKey(json, "defaultPromptID", domain.defaultPromptID);
    base::encodeKey(json, "selectedAIProvider", domain.selectedAIProvider);
    base::encodeKey(json, "aiProviderConfigurations", domain.aiProviderConfigurations);
    base::encodeKey(json, "defaultPromptModel", domain.defaultPromptModel);
    base::encodeKey(json, "defaultAutomationModel", domain.defaultAutomationModel);
    base::encodeKey(json, "automationConfiguration", domain.automationConfiguration);
    base::encodeKey(json, "localModelUnloadPolicy", domain.localModelUnloadPolicy);
    base::encodeKey(json, "loadLocalModelOnStartup", domain.loadLocalModelOnStartup);
    base::encodeKey(json, "autocorrectEnabled", domain.autocorrectEnabled);
    base::encodeKey(json, "itnEnabled", domain.itnEnabled);
    base::encodeKey(json, "autocorrectRules", domain.autocorrectRules);
    base::encodeKey(json, "muteSystemAudioDuringDictation", domain.muteSystemAudioDuringDictation);
    base::encodeKey(json, "useHfMirror", domain.useHfMirror);
    base::encodeKey(json, "confirmRewriteReplacement", domain.confirmRewriteReplacement);
    base::encodeKey(json, "openccMode", domain.openccMode);
    base::encodeKey(json, "voiceFocusEnabled", domain.voiceFocusEnabled);
    base::encodeKey(json, "voiceActivityDetectionGatingEnabled", domain.voiceActivityDetectionGatingEnabled);
    base::encodeKey(json, "modelConfigurations", domain.modelConfigurations);
    base::encodeKey(json, "historyRetention", domain.historyRetention);
}

void from_json(const base::Json& json, StorageSnapshot::SonatraDomain& domain) {
    base::requireObject(json);
    domain = StorageSnapshot::SonatraDomain{};
    decodeLenientKey(json, "selectedTranscriptionModel", domain.selectedTranscriptionModel);
    decodeLenientKey(json, "selectedTranscriptionLanguage", domain.legacySelectedTranscriptionLanguage);
    decodeLenientKey(json, "selectedTranscriptionInputDevice", domain.selectedTranscriptionInputDevice);
    decodeLenientKey(json, "transcriptionInputDevicePriority", domain.transcriptionInputDevicePriority);
    decodeLenientKey(json, "translateToEnglish", domain.translateToEnglish);
    decodeLenientKey(json, "dictionaryTerms", domain.dictionaryTerms);
    decodeLenientKey(json, "dictionaryContext", domain.dictionaryContext);
    decodeLenientKey(json, "wordCorrectionThreshold", domain.wordCorrectionThreshold);
    decodeLenientKey(json, "realtimeEnabledByProvider", domain.realtimeEnabledByProvider);
    decodeLenientKey(json, "transcriptionProviderValidationStates", domain.transcriptionProviderValidationStates);
    decodeLenientKey(json, "prompts", domain.prompts);
    decodeLenientKey(json, "defaultPromptID", domain.defaultPromptID);
    decodeLenientKey(json, "selectedAIProvider", domain.selectedAIProvider);
    decodeLenientKey(json, "aiProviderConfigurations", domain.aiProviderConfigurations);
    decodeLenientKey(json, "defaultPromptModel", domain.defaultPromptModel);
    decodeLenientKey(json, "defaultAutomationModel", domain.defaultAutomationModel);
    decodeLenientKey(json, "automationConfiguration", domain.automationConfiguration);
    decodeLenientKey(json, "languageEnabledByProvider", domain.legacyLanguageEnabledByProvider);
    decodeLenientKey(json, "localModelUnloadPolicy", domain.localModelUnloadPolicy);
    decodeLenientKey(json, "loadLocalModelOnStartup", domain.loadLocalModelOnStartup);
    decodeLenientKey(json, "autocorrectEnabled", domain.autocorrectEnabled);
    decodeLenientKey(json, "itnEnabled", domain.itnEnabled);
    decodeLenientKey(json, "autocorrectRules", domain.autocorrectRules);
    decodeLenientKey(json, "muteSystemAudioDuringDictation", domain.muteSystemAudioDuringDictation);
    decodeLenientKey(json, "useHfMirror", domain.useHfMirror);
    decodeLenientKey(json, "confirmRewriteReplacement", domain.confirmRewriteReplacement);
    decodeLenientKey(json, "openccMode", domain.openccMode);
    decodeLenientKey(json, "voiceFocusEnabled", domain.voiceFocusEnabled);
    decodeLenientKey(json, "voiceActivityDetectionGatingEnabled", domain.voiceActivityDetectionGatingEnabled);
    decodeLenientKey(json, "modelConfigurations", domain.modelConfigurations);
    decodeLenientKey(json, "historyRetention", domain.historyRetention);
}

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

void to_json(base::Json& json, const StorageSnapshot& snapshot) {
    json = base::Json::object();
    base::encodeKey(json, "schemaVersion", snapshot.schemaVersion);
    base::encodeKey(json, "createdAt", snapshot.createdAt);
    base::encodeKey(json, "app", snapshot.app);
    base::encodeKey(json, "keyboard", snapshot.keyboard);
    base::encodeKey(json, "overlay", snapshot.overlay);
    base::encodeKey(json, "sonatra", snapshot.sonatra);
    base::encodeKey(json, "bindings", snapshot.bindings);
    base::encodeKey(json, "favorites", snapshot.favorites);
}

void from_json(const base::Json& json, StorageSnapshot& snapshot) {
    base::requireObject(json);
    snapshot.schemaVersion = base::decodeKey<std::int64_t>(json, "schemaVersion");
    snapshot.createdAt = base::decodeKey<base::Date>(json, "createdAt");
    snapshot.app = base::decodeKey<StorageSnapshot::AppDomain>(json, "app");
    snapshot.keyboard = base::decodeKey<StorageSnapshot::KeyboardDomain>(json, "keyboard");
    snapshot.overlay = base::decodeKey<StorageSnapshot::OverlayDomain>(json, "overlay");
    snapshot.sonatra = base::decodeKey<StorageSnapshot::SonatraDomain>(json, "sonatra");
    snapshot.bindings = base::decodeKey<StorageSnapshot::BindingsDomain>(json, "bindings");
    snapshot.favorites = base::decodeKey<std::map<std::string, std::vector<std::string>>>(json, "favorites");
}

}  // namespace mirelunestorage
