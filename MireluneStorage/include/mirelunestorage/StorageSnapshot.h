#pragma once

#include <mirelunestorage/StorageKeys.h>

#include <keelbase/automation/AIAutomationConfiguration.h>
#include <keelbase/providers/AIModelReference.h>
#include <keelbase/providers/AIProviderConfiguration.h>
#include <keelbase/providers/AIProviderValidationState.h>
#include <keelbase/models/LocalTranscriptionEngineUnloadPolicy.h>
#include <keelbase/catalogue/TranscriptionModelConfiguration.h>
#include <keelbase/catalogue/TranscriptionPrompt.h>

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

// Every domain member but the two legacy ones sits over one key of the table; the snapshot's
// field lists name it beside the member's JSON key.
template <class R, class M, class K>
struct SnapshotField {
    std::string_view name;
    M R::*member;
    const StorageKey<K>* key;
};

template <class R, class M, class K>
SnapshotField(const char*, M R::*, const StorageKey<K>*) -> SnapshotField<R, M, K>;

// The lenient reader of the voice AI domain; its encoder is the field walk.
void from_json(const base::Json& json, StorageSnapshot::SonatraDomain& domain);

}  // namespace mirelunestorage

template <>
struct base::Fields<mirelunestorage::StorageSnapshot::AppDomain> {
    using R = mirelunestorage::StorageSnapshot::AppDomain;
    static constexpr const auto& keys = mirelunestorage::StorageKeys;
    static constexpr std::tuple list{
        mirelunestorage::SnapshotField{"hideDockIcon", &R::hideDockIcon, &keys.hideDockIcon},
        mirelunestorage::SnapshotField{"onboardingCompleted", &R::onboardingCompleted, &keys.onboardingCompleted},
        mirelunestorage::SnapshotField{"appTheme", &R::appTheme, &keys.appTheme},
        mirelunestorage::SnapshotField{"tappelinToggleShortcutData", &R::tappelinToggleShortcutData, &keys.tappelinToggleShortcut},
    };
};

template <>
struct base::Fields<mirelunestorage::StorageSnapshot::KeyboardDomain> {
    using R = mirelunestorage::StorageSnapshot::KeyboardDomain;
    static constexpr const auto& keys = mirelunestorage::StorageKeys;
    static constexpr std::tuple list{
        mirelunestorage::SnapshotField{"enableKeyboardAnimations", &R::enableKeyboardAnimations, &keys.enableKeyboardAnimations},
        mirelunestorage::SnapshotField{"simulateTyping", &R::simulateTyping, &keys.simulateTyping},
        mirelunestorage::SnapshotField{"simulateTypingSpeed", &R::simulateTypingSpeed, &keys.simulateTypingSpeed},
        mirelunestorage::SnapshotField{"keyboardTrackpadSpeed", &R::keyboardTrackpadSpeed, &keys.keyboardTrackpadSpeed},
        mirelunestorage::SnapshotField{"keyboardWidth", &R::keyboardWidth, &keys.keyboardWidth},
        mirelunestorage::SnapshotField{"keyboardX", &R::keyboardX, &keys.keyboardX},
        mirelunestorage::SnapshotField{"keyboardY", &R::keyboardY, &keys.keyboardY},
        mirelunestorage::SnapshotField{"keyboardTheme", &R::keyboardTheme, &keys.keyboardTheme},
        mirelunestorage::SnapshotField{"showTouchGlow", &R::showTouchGlow, &keys.showTouchGlow},
        mirelunestorage::SnapshotField{"keyboardHaloColor", &R::keyboardHaloColor, &keys.keyboardHaloColor},
        mirelunestorage::SnapshotField{"keyPressBurstEffect", &R::keyPressBurstEffect, &keys.keyPressBurstEffect},
        mirelunestorage::SnapshotField{"keyboardSoundEffect", &R::keyboardSoundEffect, &keys.keyboardSoundEffect},
        mirelunestorage::SnapshotField{"keyboardSoundEffectsEnabled", &R::keyboardSoundEffectsEnabled, &keys.keyboardSoundEffectsEnabled},
    };
};

template <>
struct base::Fields<mirelunestorage::StorageSnapshot::OverlayDomain> {
    using R = mirelunestorage::StorageSnapshot::OverlayDomain;
    static constexpr const auto& keys = mirelunestorage::StorageKeys;
    static constexpr std::tuple list{
        mirelunestorage::SnapshotField{"overlayStyle", &R::overlayStyle, &keys.overlayStyle},
        mirelunestorage::SnapshotField{"overlayOnAllScreens", &R::overlayOnAllScreens, &keys.overlayOnAllScreens},
        mirelunestorage::SnapshotField{"overlaySoundEffectsEnabled", &R::overlaySoundEffectsEnabled, &keys.overlaySoundEffectsEnabled},
        mirelunestorage::SnapshotField{"showOverlayPromptName", &R::showOverlayPromptName, &keys.showOverlayPromptName},
        mirelunestorage::SnapshotField{"showOverlayMicrophoneName", &R::showOverlayMicrophoneName, &keys.showOverlayMicrophoneName},
        mirelunestorage::SnapshotField{"transcriptionFontSize", &R::transcriptionFontSize, &keys.transcriptionFontSize},
        mirelunestorage::SnapshotField{"panelFontSize", &R::panelFontSize, &keys.panelFontSize},
        mirelunestorage::SnapshotField{"overlayFontName", &R::overlayFontName, &keys.overlayFontName},
        mirelunestorage::SnapshotField{"overlayLiquidGradientEnabled", &R::overlayLiquidGradientEnabled, &keys.overlayLiquidGradientEnabled},
    };
};

template <>
struct base::Fields<mirelunestorage::StorageSnapshot::SonatraDomain> {
    using R = mirelunestorage::StorageSnapshot::SonatraDomain;
    static constexpr const auto& keys = mirelunestorage::StorageKeys;
    static constexpr std::tuple list{
        mirelunestorage::SnapshotField{"selectedTranscriptionModel", &R::selectedTranscriptionModel, &keys.transcriptionSelectedModel},
        mirelunestorage::SnapshotField{"selectedTranscriptionInputDevice", &R::selectedTranscriptionInputDevice, &keys.transcriptionSelectedInputDevice},
        mirelunestorage::SnapshotField{"transcriptionInputDevicePriority", &R::transcriptionInputDevicePriority, &keys.transcriptionInputDevicePriority},
        mirelunestorage::SnapshotField{"translateToEnglish", &R::translateToEnglish, &keys.transcriptionTranslateToEnglish},
        mirelunestorage::SnapshotField{"dictionaryTerms", &R::dictionaryTerms, &keys.transcriptionDictionaryTerms},
        mirelunestorage::SnapshotField{"dictionaryContext", &R::dictionaryContext, &keys.transcriptionDictionaryContext},
        mirelunestorage::SnapshotField{"wordCorrectionThreshold", &R::wordCorrectionThreshold, &keys.transcriptionWordCorrectionThreshold},
        mirelunestorage::SnapshotField{"realtimeEnabledByProvider", &R::realtimeEnabledByProvider, &keys.transcriptionRealtimeEnabledByProvider},
        mirelunestorage::SnapshotField{"transcriptionProviderValidationStates", &R::transcriptionProviderValidationStates, &keys.transcriptionProviderValidationStates},
        mirelunestorage::SnapshotField{"prompts", &R::prompts, &keys.transcriptionPrompts},
        mirelunestorage::SnapshotField{"defaultPromptID", &R::defaultPromptID, &keys.transcriptionDefaultPromptID},
        mirelunestorage::SnapshotField{"selectedAIProvider", &R::selectedAIProvider, &keys.aiProviderSelected},
        mirelunestorage::SnapshotField{"aiProviderConfigurations", &R::aiProviderConfigurations, &keys.aiProviderConfigurations},
        mirelunestorage::SnapshotField{"defaultPromptModel", &R::defaultPromptModel, &keys.aiProviderDefaultPromptModel},
        mirelunestorage::SnapshotField{"defaultAutomationModel", &R::defaultAutomationModel, &keys.aiProviderDefaultAutomationModel},
        mirelunestorage::SnapshotField{"automationConfiguration", &R::automationConfiguration, &keys.aiAutomationConfiguration},
        mirelunestorage::SnapshotField{"localModelUnloadPolicy", &R::localModelUnloadPolicy, &keys.transcriptionLocalModelUnloadPolicy},
        mirelunestorage::SnapshotField{"loadLocalModelOnStartup", &R::loadLocalModelOnStartup, &keys.transcriptionLoadLocalModelOnStartup},
        mirelunestorage::SnapshotField{"autocorrectEnabled", &R::autocorrectEnabled, &keys.transcriptionAutocorrectEnabled},
        mirelunestorage::SnapshotField{"itnEnabled", &R::itnEnabled, &keys.transcriptionItnEnabled},
        mirelunestorage::SnapshotField{"autocorrectRules", &R::autocorrectRules, &keys.transcriptionAutocorrectRules},
        mirelunestorage::SnapshotField{"muteSystemAudioDuringDictation", &R::muteSystemAudioDuringDictation, &keys.transcriptionMuteSystemAudioDuringDictation},
        mirelunestorage::SnapshotField{"useHfMirror", &R::useHfMirror, &keys.transcriptionUseHfMirror},
        mirelunestorage::SnapshotField{"confirmRewriteReplacement", &R::confirmRewriteReplacement, &keys.transcriptionConfirmRewriteReplacement},
        mirelunestorage::SnapshotField{"openccMode", &R::openccMode, &keys.transcriptionOpenCCMode},
        mirelunestorage::SnapshotField{"voiceFocusEnabled", &R::voiceFocusEnabled, &keys.transcriptionVoiceFocusEnabled},
        mirelunestorage::SnapshotField{"voiceActivityDetectionGatingEnabled", &R::voiceActivityDetectionGatingEnabled, &keys.transcriptionVoiceActivityDetectionGatingEnabled},
        mirelunestorage::SnapshotField{"modelConfigurations", &R::modelConfigurations, &keys.transcriptionModelConfigurations},
        mirelunestorage::SnapshotField{"historyRetention", &R::historyRetention, &keys.voiceOperationHistoryRetention},
    };
};

template <>
struct base::Fields<mirelunestorage::StorageSnapshot::BindingsDomain> {
    using R = mirelunestorage::StorageSnapshot::BindingsDomain;
    static constexpr const auto& keys = mirelunestorage::StorageKeys;
    static constexpr std::tuple list{
        mirelunestorage::SnapshotField{"customProfiles", &R::customProfiles, &keys.customProfiles},
        mirelunestorage::SnapshotField{"profileBindingsData", &R::profileBindingsData, &keys.profileBindings},
        mirelunestorage::SnapshotField{"profileOriginalActionsEnabledData", &R::profileOriginalActionsEnabledData, &keys.profileOriginalActionsEnabled},
        mirelunestorage::SnapshotField{"profileCursorSpeeds", &R::profileCursorSpeeds, &keys.profileCursorSpeeds},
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
