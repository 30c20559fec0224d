#pragma once

#include <mirelunestorage/TypedKey.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Every fixed key of the user defaults, with its type and default. Each accessor creates its
// key once, on first use, and registers a present default then: a key that is only ever used
// by its plain name never has its default registered.
//
// Records are never stored natively: a Data key that carries one holds its compact JSON text.
namespace mirelunestorage::StorageKeys {

// App
const TypedKey<bool>& hideDockIcon();
const TypedKey<bool>& onboardingCompleted();
const TypedKey<std::string>& appTheme();
const TypedKey<std::optional<std::string>>& availableUpdateVersion();

// Analytics
const TypedKey<base::Date>& analyticsUsageCycleStartedAt();
const TypedKey<std::optional<base::Date>>& analyticsUsageLastFlushAt();
const TypedKey<std::string>& analyticsButtonPressCountsJSON();
const TypedKey<std::int64_t>& analyticsTrackpadInteractionCount();
const TypedKey<std::int64_t>& analyticsOutputWordCount();
const TypedKey<std::string>& analyticsOutputWordsByDayJSON();
const TypedKey<bool>& analyticsSiriRemoteBoundReported();

// Bindings
const TypedKey<std::vector<std::string>>& customProfiles();
const TypedKey<std::optional<base::Bytes>>& profileBindings();
const TypedKey<std::optional<base::Bytes>>& profileOriginalActionsEnabled();
const TypedKey<platform::UserDefaults::DoubleMap>& profileCursorSpeeds();
const TypedKey<std::optional<base::Bytes>>& legacyKeyBindings();
const TypedKey<std::optional<platform::UserDefaults::BoolMap>>& legacyOriginalActionsEnabled();

// Keyboard
const TypedKey<std::optional<base::Bytes>>& tappelinToggleShortcut();
const TypedKey<bool>& enableKeyboardAnimations();
const TypedKey<bool>& simulateTyping();
const TypedKey<double>& simulateTypingSpeed();
const TypedKey<double>& keyboardTrackpadSpeed();
const TypedKey<double>& keyboardWidth();
const TypedKey<std::optional<double>>& keyboardX();
const TypedKey<std::optional<double>>& keyboardY();
const TypedKey<std::string>& keyboardTheme();
const TypedKey<bool>& showTouchGlow();
const TypedKey<std::string>& keyboardHaloColor();
const TypedKey<bool>& keyPressBurstEffect();
const TypedKey<std::int64_t>& keyboardSoundEffect();
const TypedKey<bool>& keyboardSoundEffectsEnabled();

// Overlay
const TypedKey<std::string>& overlayStyle();
const TypedKey<std::optional<std::string>>& legacyOverlayPosition();
const TypedKey<bool>& overlayStyleMigratedV2();
const TypedKey<bool>& overlayOnAllScreens();
const TypedKey<bool>& overlaySoundEffectsEnabled();
const TypedKey<bool>& showOverlayPromptName();
const TypedKey<bool>& showOverlayMicrophoneName();
const TypedKey<double>& transcriptionFontSize();
const TypedKey<double>& legacyOverlayFontSize();
const TypedKey<double>& panelFontSize();
const TypedKey<std::string>& overlayFontName();
const TypedKey<bool>& overlayLiquidGradientEnabled();
const TypedKey<std::string>& overlayGlassMode();
const TypedKey<std::optional<double>>& siriOverlayOriginX();
const TypedKey<std::optional<double>>& siriOverlayOriginY();

// Privacy
const TypedKey<bool>& fullPrivacyModeEnabled();
const TypedKey<bool>& analyticsEventsEnabled();
const TypedKey<bool>& analyticsConsentCompleted();

// Sonatra
const TypedKey<std::string>& transcriptionSelectedModel();
const TypedKey<std::optional<std::string>>& transcriptionSelectedInputDevice();
const TypedKey<std::vector<std::string>>& transcriptionInputDevicePriority();
const TypedKey<bool>& transcriptionTranslateToEnglish();
const TypedKey<std::vector<std::string>>& transcriptionDictionaryTerms();
const TypedKey<std::string>& transcriptionDictionaryContext();
const TypedKey<double>& transcriptionWordCorrectionThreshold();
const TypedKey<platform::UserDefaults::BoolMap>& transcriptionRealtimeEnabledByProvider();
const TypedKey<std::optional<base::Bytes>>& transcriptionProviderValidationStates();
const TypedKey<std::optional<base::Bytes>>& transcriptionPrompts();
const TypedKey<std::string>& transcriptionDefaultPromptID();
const TypedKey<std::optional<base::Bytes>>& transcriptionModelConfigurations();
const TypedKey<std::string>& transcriptionSelectedLanguage();
const TypedKey<std::optional<platform::UserDefaults::StringMap>>& transcriptionLanguageEnabledByProvider();
const TypedKey<std::optional<base::Bytes>>& transcriptionLocalModelUnloadPolicy();
const TypedKey<bool>& transcriptionLoadLocalModelOnStartup();
const TypedKey<bool>& transcriptionAutocorrectEnabled();
const TypedKey<bool>& transcriptionItnEnabled();
const TypedKey<platform::UserDefaults::BoolMap>& transcriptionAutocorrectRules();
const TypedKey<bool>& transcriptionMuteSystemAudioDuringDictation();
const TypedKey<bool>& transcriptionUseHfMirror();
const TypedKey<std::string>& transcriptionModelDownloadSource();
const TypedKey<bool>& transcriptionConfirmRewriteReplacement();
const TypedKey<std::string>& transcriptionOpenCCMode();
const TypedKey<bool>& transcriptionVoiceFocusEnabled();
const TypedKey<bool>& transcriptionVoiceActivityDetectionGatingEnabled();
const TypedKey<bool>& transcriptionKeyboardPushToTalk();
const TypedKey<std::optional<base::Bytes>>& transcriptionRawOutputShortcut();
const TypedKey<bool>& voiceOperationHistoryEnabled();
const TypedKey<std::string>& voiceOperationHistoryRetention();
const TypedKey<std::string>& aiProviderSelected();
const TypedKey<std::optional<base::Bytes>>& aiProviderConfigurations();
const TypedKey<std::optional<base::Bytes>>& aiProviderDefaultPromptModel();
const TypedKey<std::optional<base::Bytes>>& aiProviderDefaultAutomationModel();
const TypedKey<std::optional<base::Bytes>>& aiAutomationConfiguration();
const TypedKey<bool>& aiAutomationLegacyEnabled();
const TypedKey<std::optional<base::Bytes>>& transcriptionLocalModelStates();
const TypedKey<std::optional<base::Bytes>>& aiProviderDiscoveredModels();

}  // namespace mirelunestorage::StorageKeys
