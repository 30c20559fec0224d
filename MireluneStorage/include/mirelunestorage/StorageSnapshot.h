#pragma once

#include <keelbase/AIAutomationConfiguration.h>
#include <keelbase/AIModelReference.h>
#include <keelbase/AIProviderConfiguration.h>
#include <keelbase/AIProviderValidationState.h>
#include <keelbase/LocalTranscriptionEngineUnloadPolicy.h>
#include <keelbase/TranscriptionModelConfiguration.h>
#include <keelbase/TranscriptionPrompt.h>

#include <base/Base64.h>
#include <base/Date.h>
#include <base/Fields.h>
#include <base/Json.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace mirelunestorage {

// The user settings at one moment, in six domains, as one versioned JSON document. Every domain
// but "sonatra" is read strictly: a required key that is missing or null fails the document.
// The "sonatra" domain reads every key leniently, so older exports still import. Bytes are
// Base64 text, dates seconds since 2001.
struct StorageSnapshot {
    struct AppDomain {
        bool hideDockIcon = false;
        bool onboardingCompleted = false;
        std::string appTheme;
        std::optional<base::Bytes> tappelinToggleShortcutData;  // the toggle shortcut's JSON text, unread
    };

    struct KeyboardDomain {
        bool enableKeyboardAnimations = false;
        bool simulateTyping = false;
        double simulateTypingSpeed = 0;
        double keyboardTrackpadSpeed = 0;
        double keyboardWidth = 0;
        std::optional<double> keyboardX;
        std::optional<double> keyboardY;
        std::string keyboardTheme;
        bool showTouchGlow = false;
        std::string keyboardHaloColor;
        bool keyPressBurstEffect = false;
        std::int64_t keyboardSoundEffect = 0;
        bool keyboardSoundEffectsEnabled = false;
    };

    struct OverlayDomain {
        std::string overlayStyle;
        bool overlayOnAllScreens = false;
        bool overlaySoundEffectsEnabled = false;
        bool showOverlayPromptName = false;
        bool showOverlayMicrophoneName = false;
        double transcriptionFontSize = 0;
        double panelFontSize = 0;
        std::string overlayFontName;
        bool overlayLiquidGradientEnabled = false;
    };

    // The two legacy fields come from exports made before each speech provider had its own
    // configuration: they are read, feed the import's migration, and are never written.
    struct SonatraDomain {
        std::string selectedTranscriptionModel;
        std::optional<std::string> legacySelectedTranscriptionLanguage;  // key "selectedTranscriptionLanguage"
        std::optional<std::string> selectedTranscriptionInputDevice;
        std::vector<std::string> transcriptionInputDevicePriority;
        bool translateToEnglish = false;
        std::vector<std::string> dictionaryTerms;
        std::string dictionaryContext;
        double wordCorrectionThreshold = 0.84;
        std::map<std::string, bool> realtimeEnabledByProvider;
        std::map<std::string, keelbase::AIProviderValidationState> transcriptionProviderValidationStates;
        std::vector<keelbase::TranscriptionPrompt> prompts;
        std::string defaultPromptID = "default_correct";
        std::string selectedAIProvider = "openai";
        std::vector<keelbase::AIProviderConfiguration> aiProviderConfigurations;
        std::optional<keelbase::AIModelReference> defaultPromptModel;
        std::optional<keelbase::AIModelReference> defaultAutomationModel;
        std::optional<keelbase::AIAutomationConfiguration> automationConfiguration;
        std::optional<std::map<std::string, std::string>> legacyLanguageEnabledByProvider;  // key "languageEnabledByProvider"
        std::optional<keelbase::LocalTranscriptionEngineUnloadPolicy> localModelUnloadPolicy;
        bool loadLocalModelOnStartup = false;
        bool autocorrectEnabled = true;
        bool itnEnabled = true;
        std::map<std::string, bool> autocorrectRules;
        bool muteSystemAudioDuringDictation = false;
        bool useHfMirror = false;
        bool confirmRewriteReplacement = true;
        std::string openccMode = "none";
        std::optional<bool> voiceFocusEnabled;
        std::optional<bool> voiceActivityDetectionGatingEnabled;
        std::map<std::string, keelbase::TranscriptionModelConfiguration> modelConfigurations;
        std::optional<std::string> historyRetention;  // raw value of the history retention, unchecked
    };

    struct BindingsDomain {
        std::vector<std::string> customProfiles;
        std::optional<base::Bytes> profileBindingsData;
        std::optional<base::Bytes> profileOriginalActionsEnabledData;
        std::map<std::string, double> profileCursorSpeeds;
    };

    std::int64_t schemaVersion = 0;
    base::Date createdAt;
    AppDomain app;
    KeyboardDomain keyboard;
    OverlayDomain overlay;
    SonatraDomain sonatra;
    BindingsDomain bindings;
    std::map<std::string, std::vector<std::string>> favorites;  // AI provider id to model ids
};

void to_json(base::Json& json, const StorageSnapshot::AppDomain& domain);
void from_json(const base::Json& json, StorageSnapshot::AppDomain& domain);
void to_json(base::Json& json, const StorageSnapshot::SonatraDomain& domain);
void from_json(const base::Json& json, StorageSnapshot::SonatraDomain& domain);
void to_json(base::Json& json, const StorageSnapshot::BindingsDomain& domain);
void from_json(const base::Json& json, StorageSnapshot::BindingsDomain& domain);

}  // namespace mirelunestorage

template <>
struct base::Fields<mirelunestorage::StorageSnapshot::KeyboardDomain> {
    using R = mirelunestorage::StorageSnapshot::KeyboardDomain;
    static constexpr std::tuple list{
        Field{"enableKeyboardAnimations", &R::enableKeyboardAnimations},
        Field{"simulateTyping", &R::simulateTyping},
        Field{"simulateTypingSpeed", &R::simulateTypingSpeed},
        Field{"keyboardTrackpadSpeed", &R::keyboardTrackpadSpeed},
        Field{"keyboardWidth", &R::keyboardWidth},
        Field{"keyboardX", &R::keyboardX},
        Field{"keyboardY", &R::keyboardY},
        Field{"keyboardTheme", &R::keyboardTheme},
        Field{"showTouchGlow", &R::showTouchGlow},
        Field{"keyboardHaloColor", &R::keyboardHaloColor},
        Field{"keyPressBurstEffect", &R::keyPressBurstEffect},
        Field{"keyboardSoundEffect", &R::keyboardSoundEffect},
        Field{"keyboardSoundEffectsEnabled", &R::keyboardSoundEffectsEnabled},
    };
};

template <>
struct base::Fields<mirelunestorage::StorageSnapshot::OverlayDomain> {
    using R = mirelunestorage::StorageSnapshot::OverlayDomain;
    static constexpr std::tuple list{
        Field{"overlayStyle", &R::overlayStyle},
        Field{"overlayOnAllScreens", &R::overlayOnAllScreens},
        Field{"overlaySoundEffectsEnabled", &R::overlaySoundEffectsEnabled},
        Field{"showOverlayPromptName", &R::showOverlayPromptName},
        Field{"showOverlayMicrophoneName", &R::showOverlayMicrophoneName},
        Field{"transcriptionFontSize", &R::transcriptionFontSize},
        Field{"panelFontSize", &R::panelFontSize},
        Field{"overlayFontName", &R::overlayFontName},
        Field{"overlayLiquidGradientEnabled", &R::overlayLiquidGradientEnabled},
    };
};

template <>
struct base::Fields<mirelunestorage::StorageSnapshot::SonatraDomain> {
    using R = mirelunestorage::StorageSnapshot::SonatraDomain;
    static constexpr std::tuple list{
        Field{"selectedTranscriptionModel", &R::selectedTranscriptionModel},
        Field{"selectedTranscriptionInputDevice", &R::selectedTranscriptionInputDevice},
        Field{"transcriptionInputDevicePriority", &R::transcriptionInputDevicePriority},
        Field{"translateToEnglish", &R::translateToEnglish},
        Field{"dictionaryTerms", &R::dictionaryTerms},
        Field{"dictionaryContext", &R::dictionaryContext},
        Field{"wordCorrectionThreshold", &R::wordCorrectionThreshold},
        Field{"realtimeEnabledByProvider", &R::realtimeEnabledByProvider},
        Field{"transcriptionProviderValidationStates", &R::transcriptionProviderValidationStates},
        Field{"prompts", &R::prompts},
        Field{"defaultPromptID", &R::defaultPromptID},
        Field{"selectedAIProvider", &R::selectedAIProvider},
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
        Field{"useHfMirror", &R::useHfMirror},
        Field{"confirmRewriteReplacement", &R::confirmRewriteReplacement},
        Field{"openccMode", &R::openccMode},
        Field{"voiceFocusEnabled", &R::voiceFocusEnabled},
        Field{"voiceActivityDetectionGatingEnabled", &R::voiceActivityDetectionGatingEnabled},
        Field{"modelConfigurations", &R::modelConfigurations},
        Field{"historyRetention", &R::historyRetention},
    };
};

template <>
struct base::Fields<mirelunestorage::StorageSnapshot> {
    using R = mirelunestorage::StorageSnapshot;
    static constexpr std::tuple list{
        Field{"schemaVersion", &R::schemaVersion},
        Field{"createdAt", &R::createdAt},
        Field{"app", &R::app},
        Field{"keyboard", &R::keyboard},
        Field{"overlay", &R::overlay},
        Field{"sonatra", &R::sonatra},
        Field{"bindings", &R::bindings},
        Field{"favorites", &R::favorites},
    };
};
