#include <mirelunestorage/Storage.h>

#include <mirelunestorage/ModelFavoritesStorage.h>
#include <mirelunestorage/StorageKeys.h>
#include <mirelunestorage/StoragePaths.h>
#include <mirelunestorage/VoiceOperationHistoryStore.h>

#include <keelbase/ASRLanguageSelection.h>
#include <keelbase/SonatraDefaults.h>
#include <keelbase/SonatraSettings.h>

#include "StoredJSON.h"

#include <base/JsonCoding.h>
#include <platform/Clock.h>

#include <set>
#include <string_view>

namespace mirelunestorage {
namespace {

using Defaults = platform::UserDefaults;
using Favorites = std::map<std::string, std::vector<std::string>>;
using ModelConfigurations = std::map<std::string, keelbase::TranscriptionModelConfiguration>;

// The favourite lists are not indexed anywhere: they are found under the ids and the template
// ids of the stored AI provider configurations, each id once, in stored order.
std::vector<std::string> favoriteProviderIDs(const Defaults& defaults) {
    auto configurations = storedjson::decodeOr<std::vector<keelbase::AIProviderConfiguration>>(
        StorageKeys::aiProviderConfigurations().read(defaults), {});
    std::vector<std::string> ids;
    std::set<std::string> seen;
    auto add = [&](const std::string& id) {
        if (seen.insert(id).second) ids.push_back(id);
    };
    for (const auto& configuration : configurations) add(configuration.id);
    for (const auto& configuration : configurations) add(configuration.providerID);
    return ids;
}

Favorites captureFavorites(const Defaults& defaults) {
    Favorites favorites;
    for (const auto& id : favoriteProviderIDs(defaults)) {
        auto models = ModelFavoritesStorage::defaultsKey(id).read(defaults);
        if (!models.empty()) favorites[id] = std::move(models);
    }
    return favorites;
}

void resetAllFavorites(Defaults& defaults) {
    for (const auto& id : favoriteProviderIDs(defaults)) ModelFavoritesStorage::defaultsKey(id).reset(defaults);
}

void applyFavorites(const Favorites& favorites, Defaults& defaults) {
    resetAllFavorites(defaults);
    for (const auto& [id, models] : favorites) ModelFavoritesStorage::defaultsKey(id).write(models, defaults);
}

// Every catalogue provider without a configuration in the snapshot gets its default one, with
// the language that a document from before per-provider configurations recorded for it.
ModelConfigurations migratedModelConfigurations(const StorageSnapshot::SonatraDomain& domain) {
    ModelConfigurations configurations = domain.modelConfigurations;
    const auto defaultSettings = keelbase::SonatraSettings::defaultSettings();
    for (const auto& descriptor : keelbase::SonatraDefaults::transcriptionProviders()) {
        if (configurations.contains(descriptor.id)) continue;
        auto configuration = defaultSettings.configuration(descriptor);

        std::optional<std::string> legacyCode;
        if (domain.legacyLanguageEnabledByProvider) {
            auto entry = domain.legacyLanguageEnabledByProvider->find(descriptor.id);
            if (entry != domain.legacyLanguageEnabledByProvider->end()) legacyCode = entry->second;
        }
        if (!legacyCode && descriptor.id == domain.selectedTranscriptionModel) legacyCode = domain.legacySelectedTranscriptionLanguage;
        if (legacyCode && !legacyCode->empty()) configuration.languageSelection = keelbase::ASRLanguageSelection({*legacyCode});

        configurations.emplace(descriptor.id, std::move(configuration));
    }
    return configurations;
}

// The keys a reset returns to their defaults. Legacy values, the update notice, window
// positions and the history switch stay as they are.
std::vector<const TypedKeyBase*> userModifiableKeys() {
    using namespace StorageKeys;
    return {
        // application
        &hideDockIcon(), &onboardingCompleted(), &appTheme(), &tappelinToggleShortcut(),
        // keyboard
        &enableKeyboardAnimations(), &simulateTyping(), &simulateTypingSpeed(), &keyboardTrackpadSpeed(), &keyboardWidth(),
        &keyboardX(), &keyboardY(), &keyboardTheme(), &showTouchGlow(), &keyboardHaloColor(), &keyPressBurstEffect(),
        &keyboardSoundEffect(), &keyboardSoundEffectsEnabled(),
        // overlay
        &overlayStyle(), &overlayOnAllScreens(), &overlaySoundEffectsEnabled(), &showOverlayPromptName(),
        &showOverlayMicrophoneName(), &transcriptionFontSize(), &panelFontSize(), &overlayFontName(),
        &overlayLiquidGradientEnabled(),
        // voice AI
        &transcriptionSelectedModel(), &transcriptionModelConfigurations(), &transcriptionSelectedLanguage(),
        &transcriptionSelectedInputDevice(), &transcriptionInputDevicePriority(), &transcriptionTranslateToEnglish(),
        &transcriptionDictionaryTerms(), &transcriptionDictionaryContext(), &transcriptionWordCorrectionThreshold(),
        &transcriptionRealtimeEnabledByProvider(), &transcriptionProviderValidationStates(), &transcriptionPrompts(),
        &transcriptionDefaultPromptID(), &aiProviderConfigurations(), &aiProviderSelected(), &aiProviderDefaultPromptModel(),
        &aiProviderDefaultAutomationModel(), &aiAutomationConfiguration(), &transcriptionLanguageEnabledByProvider(),
        &transcriptionLocalModelUnloadPolicy(), &transcriptionLoadLocalModelOnStartup(), &transcriptionAutocorrectEnabled(),
        &transcriptionItnEnabled(), &transcriptionAutocorrectRules(), &transcriptionMuteSystemAudioDuringDictation(),
        &transcriptionUseHfMirror(), &transcriptionConfirmRewriteReplacement(), &transcriptionOpenCCMode(),
        &transcriptionVoiceFocusEnabled(), &transcriptionVoiceActivityDetectionGatingEnabled(), &voiceOperationHistoryRetention(),
        // bindings
        &customProfiles(), &profileBindings(), &profileOriginalActionsEnabled(), &profileCursorSpeeds(),
        // analytics counters
        &analyticsUsageCycleStartedAt(), &analyticsUsageLastFlushAt(), &analyticsButtonPressCountsJSON(),
        &analyticsTrackpadInteractionCount(), &analyticsOutputWordCount(), &analyticsOutputWordsByDayJSON(),
        &analyticsSiriRemoteBoundReported(),
        // privacy
        &fullPrivacyModeEnabled(), &analyticsEventsEnabled(), &analyticsConsentCompleted(),
    };
}

}  // namespace

StorageSnapshot Storage::captureSnapshot(const Defaults& defaults) {
    using namespace StorageKeys;
    StorageSnapshot snapshot;

    auto& app = snapshot.app;
    app.tappelinToggleShortcutData = tappelinToggleShortcut().read(defaults);
    app.hideDockIcon = hideDockIcon().read(defaults);
    app.onboardingCompleted = onboardingCompleted().read(defaults);
    app.appTheme = appTheme().read(defaults);

    auto& keyboard = snapshot.keyboard;
    keyboard.enableKeyboardAnimations = enableKeyboardAnimations().read(defaults);
    keyboard.simulateTyping = simulateTyping().read(defaults);
    keyboard.simulateTypingSpeed = simulateTypingSpeed().read(defaults);
    keyboard.keyboardTrackpadSpeed = keyboardTrackpadSpeed().read(defaults);
    keyboard.keyboardWidth = keyboardWidth().read(defaults);
    keyboard.keyboardX = keyboardX().read(defaults);
    keyboard.keyboardY = keyboardY().read(defaults);
    keyboard.keyboardTheme = keyboardTheme().read(defaults);
    keyboard.showTouchGlow = showTouchGlow().read(defaults);
    keyboard.keyboardHaloColor = keyboardHaloColor().read(defaults);
    keyboard.keyPressBurstEffect = keyPressBurstEffect().read(defaults);
    keyboard.keyboardSoundEffect = keyboardSoundEffect().read(defaults);
    keyboard.keyboardSoundEffectsEnabled = keyboardSoundEffectsEnabled().read(defaults);

    auto& overlay = snapshot.overlay;
    overlay.overlayStyle = overlayStyle().read(defaults);
    overlay.overlayOnAllScreens = overlayOnAllScreens().read(defaults);
    overlay.overlaySoundEffectsEnabled = overlaySoundEffectsEnabled().read(defaults);
    overlay.showOverlayPromptName = showOverlayPromptName().read(defaults);
    overlay.showOverlayMicrophoneName = showOverlayMicrophoneName().read(defaults);
    overlay.transcriptionFontSize = transcriptionFontSize().read(defaults);
    overlay.panelFontSize = panelFontSize().read(defaults);
    overlay.overlayFontName = overlayFontName().read(defaults);
    overlay.overlayLiquidGradientEnabled = overlayLiquidGradientEnabled().read(defaults);

    auto& sonatra = snapshot.sonatra;
    sonatra.selectedTranscriptionModel = transcriptionSelectedModel().read(defaults);
    sonatra.selectedTranscriptionInputDevice = transcriptionSelectedInputDevice().read(defaults);
    sonatra.transcriptionInputDevicePriority = transcriptionInputDevicePriority().read(defaults);
    sonatra.translateToEnglish = transcriptionTranslateToEnglish().read(defaults);
    sonatra.dictionaryTerms = transcriptionDictionaryTerms().read(defaults);
    sonatra.dictionaryContext = transcriptionDictionaryContext().read(defaults);
    sonatra.wordCorrectionThreshold = transcriptionWordCorrectionThreshold().read(defaults);
    sonatra.realtimeEnabledByProvider = transcriptionRealtimeEnabledByProvider().read(defaults);
    sonatra.transcriptionProviderValidationStates =
        storedjson::decodeOr<std::map<std::string, keelbase::AIProviderValidationState>>(transcriptionProviderValidationStates().read(defaults), {});
    sonatra.prompts = storedjson::decodeOr<std::vector<keelbase::TranscriptionPrompt>>(transcriptionPrompts().read(defaults), {});
    sonatra.defaultPromptID = transcriptionDefaultPromptID().read(defaults);
    sonatra.selectedAIProvider = aiProviderSelected().read(defaults);
    sonatra.aiProviderConfigurations =
        storedjson::decodeOr<std::vector<keelbase::AIProviderConfiguration>>(aiProviderConfigurations().read(defaults), {});
    sonatra.defaultPromptModel = storedjson::decode<keelbase::AIModelReference>(aiProviderDefaultPromptModel().read(defaults));
    sonatra.defaultAutomationModel = storedjson::decode<keelbase::AIModelReference>(aiProviderDefaultAutomationModel().read(defaults));
    sonatra.automationConfiguration = storedjson::decode<keelbase::AIAutomationConfiguration>(aiAutomationConfiguration().read(defaults));
    sonatra.localModelUnloadPolicy =
        storedjson::decode<keelbase::LocalTranscriptionEngineUnloadPolicy>(transcriptionLocalModelUnloadPolicy().read(defaults));
    sonatra.loadLocalModelOnStartup = transcriptionLoadLocalModelOnStartup().read(defaults);
    sonatra.autocorrectEnabled = transcriptionAutocorrectEnabled().read(defaults);
    sonatra.itnEnabled = transcriptionItnEnabled().read(defaults);
    sonatra.autocorrectRules = transcriptionAutocorrectRules().read(defaults);
    sonatra.muteSystemAudioDuringDictation = transcriptionMuteSystemAudioDuringDictation().read(defaults);
    sonatra.useHfMirror = transcriptionUseHfMirror().read(defaults);
    sonatra.confirmRewriteReplacement = transcriptionConfirmRewriteReplacement().read(defaults);
    sonatra.openccMode = transcriptionOpenCCMode().read(defaults);
    sonatra.voiceFocusEnabled = transcriptionVoiceFocusEnabled().read(defaults);
    sonatra.voiceActivityDetectionGatingEnabled = transcriptionVoiceActivityDetectionGatingEnabled().read(defaults);
    sonatra.modelConfigurations = storedjson::decodeOr<ModelConfigurations>(transcriptionModelConfigurations().read(defaults), {});
    sonatra.historyRetention = voiceOperationHistoryRetention().read(defaults);

    auto& bindings = snapshot.bindings;
    bindings.customProfiles = customProfiles().read(defaults);
    bindings.profileBindingsData = profileBindings().read(defaults);
    bindings.profileOriginalActionsEnabledData = profileOriginalActionsEnabled().read(defaults);
    bindings.profileCursorSpeeds = profileCursorSpeeds().read(defaults);

    snapshot.favorites = captureFavorites(defaults);
    snapshot.createdAt = platform::Clock::shared().now();
    snapshot.schemaVersion = schemaVersion;
    return snapshot;
}

void Storage::applySnapshot(const StorageSnapshot& snapshot, Defaults& defaults) {
    using namespace StorageKeys;

    const auto& app = snapshot.app;
    tappelinToggleShortcut().write(app.tappelinToggleShortcutData, defaults);
    hideDockIcon().write(app.hideDockIcon, defaults);
    onboardingCompleted().write(app.onboardingCompleted, defaults);
    appTheme().write(app.appTheme, defaults);

    const auto& keyboard = snapshot.keyboard;
    enableKeyboardAnimations().write(keyboard.enableKeyboardAnimations, defaults);
    simulateTyping().write(keyboard.simulateTyping, defaults);
    simulateTypingSpeed().write(keyboard.simulateTypingSpeed, defaults);
    keyboardTrackpadSpeed().write(keyboard.keyboardTrackpadSpeed, defaults);
    keyboardWidth().write(keyboard.keyboardWidth, defaults);
    keyboardX().write(keyboard.keyboardX, defaults);
    keyboardY().write(keyboard.keyboardY, defaults);
    keyboardTheme().write(keyboard.keyboardTheme, defaults);
    showTouchGlow().write(keyboard.showTouchGlow, defaults);
    keyboardHaloColor().write(keyboard.keyboardHaloColor, defaults);
    keyPressBurstEffect().write(keyboard.keyPressBurstEffect, defaults);
    keyboardSoundEffect().write(keyboard.keyboardSoundEffect, defaults);
    keyboardSoundEffectsEnabled().write(keyboard.keyboardSoundEffectsEnabled, defaults);

    const auto& overlay = snapshot.overlay;
    overlayStyle().write(overlay.overlayStyle, defaults);
    overlayOnAllScreens().write(overlay.overlayOnAllScreens, defaults);
    overlaySoundEffectsEnabled().write(overlay.overlaySoundEffectsEnabled, defaults);
    showOverlayPromptName().write(overlay.showOverlayPromptName, defaults);
    showOverlayMicrophoneName().write(overlay.showOverlayMicrophoneName, defaults);
    transcriptionFontSize().write(overlay.transcriptionFontSize, defaults);
    panelFontSize().write(overlay.panelFontSize, defaults);
    overlayFontName().write(overlay.overlayFontName, defaults);
    overlayLiquidGradientEnabled().write(overlay.overlayLiquidGradientEnabled, defaults);

    const auto& sonatra = snapshot.sonatra;
    transcriptionSelectedModel().write(sonatra.selectedTranscriptionModel, defaults);
    transcriptionSelectedInputDevice().write(sonatra.selectedTranscriptionInputDevice, defaults);
    transcriptionInputDevicePriority().write(sonatra.transcriptionInputDevicePriority, defaults);
    transcriptionTranslateToEnglish().write(sonatra.translateToEnglish, defaults);
    transcriptionDictionaryTerms().write(sonatra.dictionaryTerms, defaults);
    transcriptionDictionaryContext().write(sonatra.dictionaryContext, defaults);
    transcriptionWordCorrectionThreshold().write(sonatra.wordCorrectionThreshold, defaults);
    transcriptionRealtimeEnabledByProvider().write(sonatra.realtimeEnabledByProvider, defaults);
    transcriptionProviderValidationStates().write(storedjson::encode(std::optional(sonatra.transcriptionProviderValidationStates)), defaults);
    transcriptionPrompts().write(storedjson::encode(std::optional(sonatra.prompts)), defaults);
    transcriptionDefaultPromptID().write(sonatra.defaultPromptID, defaults);
    aiProviderSelected().write(sonatra.selectedAIProvider, defaults);
    aiProviderConfigurations().write(storedjson::encode(std::optional(sonatra.aiProviderConfigurations)), defaults);
    aiProviderDefaultPromptModel().write(storedjson::encode(sonatra.defaultPromptModel), defaults);
    aiProviderDefaultAutomationModel().write(storedjson::encode(sonatra.defaultAutomationModel), defaults);
    aiAutomationConfiguration().write(storedjson::encode(sonatra.automationConfiguration), defaults);
    transcriptionLocalModelUnloadPolicy().write(storedjson::encode(sonatra.localModelUnloadPolicy), defaults);
    transcriptionLoadLocalModelOnStartup().write(sonatra.loadLocalModelOnStartup, defaults);
    transcriptionAutocorrectEnabled().write(sonatra.autocorrectEnabled, defaults);
    transcriptionItnEnabled().write(sonatra.itnEnabled, defaults);
    transcriptionAutocorrectRules().write(sonatra.autocorrectRules, defaults);
    transcriptionMuteSystemAudioDuringDictation().write(sonatra.muteSystemAudioDuringDictation, defaults);
    transcriptionUseHfMirror().write(sonatra.useHfMirror, defaults);
    transcriptionConfirmRewriteReplacement().write(sonatra.confirmRewriteReplacement, defaults);
    transcriptionOpenCCMode().write(sonatra.openccMode, defaults);
    // Older documents may lack these three; the stored choice then stays.
    if (sonatra.voiceFocusEnabled) transcriptionVoiceFocusEnabled().write(*sonatra.voiceFocusEnabled, defaults);
    if (sonatra.voiceActivityDetectionGatingEnabled)
        transcriptionVoiceActivityDetectionGatingEnabled().write(*sonatra.voiceActivityDetectionGatingEnabled, defaults);
    transcriptionModelConfigurations().write(storedjson::encode(std::optional(migratedModelConfigurations(sonatra))), defaults);
    if (sonatra.historyRetention) voiceOperationHistoryRetention().write(*sonatra.historyRetention, defaults);

    const auto& bindings = snapshot.bindings;
    customProfiles().write(bindings.customProfiles, defaults);
    profileBindings().write(bindings.profileBindingsData, defaults);
    profileOriginalActionsEnabled().write(bindings.profileOriginalActionsEnabledData, defaults);
    profileCursorSpeeds().write(bindings.profileCursorSpeeds, defaults);

    // Last: the favourites are found through the configurations just written.
    applyFavorites(snapshot.favorites, defaults);
}

base::Bytes Storage::encodeSnapshot(const StorageSnapshot& snapshot) {
    try {
        return storedjson::bytesOf(base::writeJson(base::encode(snapshot)));
    } catch (const base::Error& error) {
        throw StorageSnapshotError::encodingFailed(error.what());
    }
}

StorageSnapshot Storage::decodeSnapshot(const base::Bytes& data) {
    try {
        return base::decode<StorageSnapshot>(base::parseJson(storedjson::textOf(data)));
    } catch (const base::DecodingError& error) {
        throw StorageSnapshotError::decodingFailed(error.what());
    }
}

void Storage::resetUserModifiableState(Defaults& defaults) {
    // While the configurations are still stored: they name the favourite lists.
    resetAllFavorites(defaults);
    for (const auto* key : userModifiableKeys()) key->reset(defaults);

    try {
        VoiceOperationHistoryStore store(StoragePaths::voiceOperationHistoryStoreURL(), defaults);
        store.deleteAll();
    } catch (const base::Error&) {
        // A history that cannot be opened is left as it is.
    }
}

}  // namespace mirelunestorage
