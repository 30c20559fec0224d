#pragma once

#include <mirelunestorage/StorageKey.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mirelunestorage {

// Every fixed key of the user defaults: one row each, with its name, value type, default, the
// snapshot domain it belongs to and whether a reset returns it to its default. Everything that
// walks the keys (the snapshot, the reset, the voice AI key names) takes them from here.
//
// A key registers its present default on its first use: a key that is only ever used by its
// plain name never has its default registered. Records are never stored natively: a Data key
// that carries one holds its compact JSON text.
struct StorageKeyTable : StorageKeyList {
    using Defaults = platform::UserDefaults;
    using enum StorageDomain;
    using enum StorageCategory;

    // App
    StorageKey<bool> hideDockIcon{*this, "HideDockIcon", false, app, userModifiable};
    StorageKey<bool> onboardingCompleted{*this, "Mirelune_OnboardingCompleted", false, app, userModifiable};
    StorageKey<std::string> appTheme{*this, "Mirelune_AppTheme", "system", app, userModifiable};
    StorageKey<std::optional<std::string>> availableUpdateVersion{*this, "Mirelune_AvailableUpdateVersion", std::nullopt, app, systemState};

    // Analytics
    StorageKey<base::Date> analyticsUsageCycleStartedAt{*this, "Mirelune_Analytics_UsageCycleStartedAt", base::Date::distantPast(), app, userModifiable};
    StorageKey<std::optional<base::Date>> analyticsUsageLastFlushAt{*this, "Mirelune_Analytics_UsageLastFlushAt", std::nullopt, app, userModifiable};
    StorageKey<std::string> analyticsButtonPressCountsJSON{*this, "Mirelune_Analytics_ButtonPressCountsJSON", "{}", app, userModifiable};
    StorageKey<std::int64_t> analyticsTrackpadInteractionCount{*this, "Mirelune_Analytics_TrackpadInteractionCount", 0, app, userModifiable};
    StorageKey<std::int64_t> analyticsOutputWordCount{*this, "Mirelune_Analytics_OutputWordCount", 0, app, userModifiable};
    StorageKey<std::string> analyticsOutputWordsByDayJSON{*this, "Mirelune_Analytics_OutputWordsByDayJSON", "{}", app, userModifiable};
    StorageKey<bool> analyticsSiriRemoteBoundReported{*this, "Mirelune_Analytics_SiriRemoteBoundReported", false, app, userModifiable};

    // Bindings
    StorageKey<std::vector<std::string>> customProfiles{*this, "Mirelune_CustomProfiles", {}, bindings, userModifiable};
    StorageKey<std::optional<base::Bytes>> profileBindings{*this, "Mirelune_ProfileBindings", std::nullopt, bindings, userModifiable};
    StorageKey<std::optional<base::Bytes>> profileOriginalActionsEnabled{*this, "Mirelune_ProfileOriginalActionsEnabled", std::nullopt, bindings, userModifiable};
    StorageKey<Defaults::DoubleMap> profileCursorSpeeds{*this, "Mirelune_ProfileCursorSpeeds", {}, bindings, userModifiable};
    StorageKey<std::optional<base::Bytes>> legacyKeyBindings{*this, "Mirelune_KeyBindings", std::nullopt, bindings, systemState};
    StorageKey<std::optional<Defaults::BoolMap>> legacyOriginalActionsEnabled{*this, "Mirelune_OriginalActionsEnabled", std::nullopt, bindings, systemState};

    // Keyboard
    StorageKey<std::optional<base::Bytes>> tappelinToggleShortcut{*this, "Mirelune_TappelinToggleShortcut", std::nullopt, app, userModifiable};
    StorageKey<bool> enableKeyboardAnimations{*this, "Mirelune_EnableKeyboardAnimations", true, keyboard, userModifiable};
    StorageKey<bool> simulateTyping{*this, "Mirelune_SimulateTyping", false, keyboard, userModifiable};
    StorageKey<double> simulateTypingSpeed{*this, "Mirelune_SimulateTypingSpeed", 1.0, keyboard, userModifiable};
    StorageKey<double> keyboardTrackpadSpeed{*this, "Mirelune_KeyboardTrackpadSpeed", 1.5, keyboard, userModifiable};
    StorageKey<double> keyboardWidth{*this, "Mirelune_KeyboardWidth", 720.0, keyboard, userModifiable};
    StorageKey<std::optional<double>> keyboardX{*this, "Mirelune_KeyboardX", std::nullopt, keyboard, userModifiable};
    StorageKey<std::optional<double>> keyboardY{*this, "Mirelune_KeyboardY", std::nullopt, keyboard, userModifiable};
    StorageKey<std::string> keyboardTheme{*this, "Mirelune_KeyboardTheme", "system", keyboard, userModifiable};
    StorageKey<bool> showTouchGlow{*this, "Mirelune_ShowTouchGlow", true, keyboard, userModifiable};
    StorageKey<std::string> keyboardHaloColor{*this, "Mirelune_KeyboardHaloColor", "cyan", keyboard, userModifiable};
    StorageKey<bool> keyPressBurstEffect{*this, "Mirelune_KeyPressBurstEffect", true, keyboard, userModifiable};
    StorageKey<std::int64_t> keyboardSoundEffect{*this, "Mirelune_KeyboardSoundEffect", 1, keyboard, userModifiable};
    StorageKey<bool> keyboardSoundEffectsEnabled{*this, "Mirelune_KeyboardSoundEffectsEnabled", true, keyboard, userModifiable};

    // Overlay
    StorageKey<std::string> overlayStyle{*this, "Mirelune_OverlayStyle", "siri", overlay, userModifiable};
    StorageKey<std::optional<std::string>> legacyOverlayPosition{*this, "Mirelune_OverlayPosition", std::nullopt, overlay, systemState};
    StorageKey<bool> overlayStyleMigratedV2{*this, "Mirelune_OverlayStyleMigratedV2", false, overlay, systemState};
    StorageKey<bool> overlayOnAllScreens{*this, "Mirelune_OverlayOnAllScreens", false, overlay, userModifiable};
    StorageKey<bool> overlaySoundEffectsEnabled{*this, "Mirelune_OverlaySoundEffectsEnabled", true, overlay, userModifiable};
    StorageKey<bool> showOverlayPromptName{*this, "Mirelune_ShowOverlayPromptName", true, overlay, userModifiable};
    StorageKey<bool> showOverlayMicrophoneName{*this, "Mirelune_ShowOverlayMicrophoneName", false, overlay, userModifiable};
    StorageKey<double> transcriptionFontSize{*this, "Mirelune_TranscriptionFontSize", 10.0, overlay, userModifiable};
    StorageKey<double> legacyOverlayFontSize{*this, "Mirelune_OverlayFontSize", 0.0, overlay, systemState};
    StorageKey<double> panelFontSize{*this, "Mirelune_PanelFontSize", 13.0, overlay, userModifiable};
    StorageKey<std::string> overlayFontName{*this, "Mirelune_OverlayFontName", "System", overlay, userModifiable};
    StorageKey<bool> overlayLiquidGradientEnabled{*this, "Mirelune_OverlayLiquidGradientEnabled", true, overlay, userModifiable};
    StorageKey<std::string> overlayGlassMode{*this, "Mirelune_OverlayGlassMode", "ambient", overlay, systemState};
    StorageKey<std::optional<double>> siriOverlayOriginX{*this, "Mirelune_SiriOverlayOriginX", std::nullopt, overlay, systemState};
    StorageKey<std::optional<double>> siriOverlayOriginY{*this, "Mirelune_SiriOverlayOriginY", std::nullopt, overlay, systemState};

    // Privacy
    StorageKey<bool> fullPrivacyModeEnabled{*this, "Mirelune_Privacy_FullPrivacyModeEnabled", false, app, userModifiable};
    StorageKey<bool> analyticsEventsEnabled{*this, "Mirelune_Privacy_AnalyticsEventsEnabled", true, app, userModifiable};
    StorageKey<bool> analyticsConsentCompleted{*this, "Mirelune_Privacy_AnalyticsConsentCompleted", false, app, userModifiable};

    // Sonatra
    StorageKey<std::string> transcriptionSelectedModel{*this, "Mirelune_Transcription_SelectedModel", "", sonatra, userModifiable};
    StorageKey<std::optional<std::string>> transcriptionSelectedInputDevice{*this, "Mirelune_Transcription_SelectedInputDevice", std::nullopt, sonatra, userModifiable};
    StorageKey<std::vector<std::string>> transcriptionInputDevicePriority{*this, "Mirelune_Transcription_InputDevicePriority", {}, sonatra, userModifiable};
    StorageKey<bool> transcriptionTranslateToEnglish{*this, "Mirelune_Transcription_TranslateToEnglish", false, sonatra, userModifiable};
    StorageKey<std::vector<std::string>> transcriptionDictionaryTerms{*this, "Mirelune_Transcription_DictionaryTerms", {}, sonatra, userModifiable};
    StorageKey<std::string> transcriptionDictionaryContext{*this, "Mirelune_Transcription_DictionaryContext", "", sonatra, userModifiable};
    // This default and the autocorrect switch's below are those of the voice AI settings record,
    // so a profile that never wrote them captures and exports the values actually in effect.
    StorageKey<double> transcriptionWordCorrectionThreshold{*this, "Mirelune_Transcription_WordCorrectionThreshold", 0.84, sonatra, userModifiable};
    StorageKey<Defaults::BoolMap> transcriptionRealtimeEnabledByProvider{*this, "Mirelune_Transcription_RealtimeEnabledByProvider", {}, sonatra, userModifiable};
    StorageKey<std::optional<base::Bytes>> transcriptionProviderValidationStates{*this, "Mirelune_Transcription_ProviderValidationStates", std::nullopt, sonatra, userModifiable};
    StorageKey<std::optional<base::Bytes>> transcriptionPrompts{*this, "Mirelune_Transcription_Prompts", std::nullopt, sonatra, userModifiable};
    StorageKey<std::string> transcriptionDefaultPromptID{*this, "Mirelune_Transcription_DefaultPromptID", "", sonatra, userModifiable};
    StorageKey<std::optional<base::Bytes>> transcriptionModelConfigurations{*this, "Mirelune_Transcription_ModelConfigurations", std::nullopt, sonatra, userModifiable};
    StorageKey<std::string> transcriptionSelectedLanguage{*this, "Mirelune_Transcription_SelectedLanguage", "auto", sonatra, userModifiable};
    StorageKey<std::optional<Defaults::StringMap>> transcriptionLanguageEnabledByProvider{*this, "Mirelune_Transcription_LanguageEnabledByProvider", std::nullopt, sonatra, userModifiable};
    StorageKey<std::optional<base::Bytes>> transcriptionLocalModelUnloadPolicy{*this, "Mirelune_Transcription_LocalModelUnloadPolicy", std::nullopt, sonatra, userModifiable};
    StorageKey<bool> transcriptionLoadLocalModelOnStartup{*this, "Mirelune_Transcription_LoadLocalModelOnStartup", false, sonatra, userModifiable};
    StorageKey<bool> transcriptionAutocorrectEnabled{*this, "Mirelune_Transcription_AutocorrectEnabled", true, sonatra, userModifiable};
    StorageKey<bool> transcriptionItnEnabled{*this, "Mirelune_Transcription_ItnEnabled", true, sonatra, userModifiable};
    StorageKey<Defaults::BoolMap> transcriptionAutocorrectRules{*this, "Mirelune_Transcription_AutocorrectRules", {}, sonatra, userModifiable};
    StorageKey<bool> transcriptionMuteSystemAudioDuringDictation{*this, "Mirelune_Transcription_MuteSystemAudioDuringDictation", false, sonatra, userModifiable};
    StorageKey<bool> transcriptionUseHfMirror{*this, "Mirelune_Transcription_UseHfMirror", false, sonatra, userModifiable};
    StorageKey<std::string> transcriptionModelDownloadSource{*this, "Mirelune_Transcription_ModelDownloadSource", "huggingFace", sonatra, systemState};
    StorageKey<bool> transcriptionConfirmRewriteReplacement{*this, "Mirelune_Transcription_ConfirmRewriteReplacement", true, sonatra, userModifiable};
    StorageKey<std::string> transcriptionOpenCCMode{*this, "Mirelune_Transcription_OpenCCMode", "none", sonatra, userModifiable};
    StorageKey<bool> transcriptionVoiceFocusEnabled{*this, "Mirelune_Transcription_VoiceFocusEnabled", true, sonatra, userModifiable};
    StorageKey<bool> transcriptionVoiceActivityDetectionGatingEnabled{*this, "Mirelune_Transcription_VoiceActivityDetectionGatingEnabled", false, sonatra, userModifiable};
    StorageKey<bool> transcriptionKeyboardPushToTalk{*this, "Mirelune_Transcription_KeyboardPushToTalk", false, sonatra, systemState};
    StorageKey<std::optional<base::Bytes>> transcriptionRawOutputShortcut{*this, "Mirelune_Transcription_RawOutputShortcut", std::nullopt, sonatra, systemState};
    StorageKey<bool> voiceOperationHistoryEnabled{*this, "Mirelune_VoiceOperationHistory_Enabled", true, sonatra, systemState};
    StorageKey<std::string> voiceOperationHistoryRetention{*this, "Mirelune_VoiceOperationHistory_Retention", "never", sonatra, userModifiable};
    StorageKey<std::string> aiProviderSelected{*this, "Mirelune_AIProviders_SelectedProvider", "", sonatra, userModifiable};
    StorageKey<std::optional<base::Bytes>> aiProviderConfigurations{*this, "Mirelune_AIProviders_Configurations", std::nullopt, sonatra, userModifiable};
    StorageKey<std::optional<base::Bytes>> aiProviderDefaultPromptModel{*this, "Mirelune_AIProviders_DefaultPromptModel", std::nullopt, sonatra, userModifiable};
    StorageKey<std::optional<base::Bytes>> aiProviderDefaultAutomationModel{*this, "Mirelune_AIProviders_DefaultAutomationModel", std::nullopt, sonatra, userModifiable};
    StorageKey<std::optional<base::Bytes>> aiAutomationConfiguration{*this, "Mirelune_AIAutomation_Configuration", std::nullopt, sonatra, userModifiable};
    StorageKey<bool> aiAutomationLegacyEnabled{*this, "Mirelune_AIAutomation_Enabled", false, sonatra, systemState};
    StorageKey<std::optional<base::Bytes>> transcriptionLocalModelStates{*this, "Mirelune_Transcription_LocalModelStates", std::nullopt, sonatra, systemState};
    StorageKey<std::optional<base::Bytes>> aiProviderDiscoveredModels{*this, "Mirelune_AIProviders_DiscoveredModels", std::nullopt, sonatra, systemState};
};

inline constexpr StorageKeyTable StorageKeys{};

}  // namespace mirelunestorage
