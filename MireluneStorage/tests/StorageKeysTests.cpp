#include <mirelunestorage/StorageKeys.h>

#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <type_traits>

namespace mirelunestorage {
namespace {

using Defaults = platform::UserDefaults;
using Value = Defaults::Value;

template <class T>
std::optional<Value> asValue(const T& value) {
    if constexpr (requires { value.has_value(); }) {
        return value ? std::optional<Value>(*value) : std::nullopt;
    } else {
        return Value(value);
    }
}

struct KeyRow {
    std::string expectedName;
    std::string name;
    std::optional<Value> expectedDefault;
    std::function<std::optional<Value>(const Defaults&)> typedRead;
};

template <class T>
KeyRow row(const TypedKey<T>& key, std::string expectedName, std::type_identity_t<T> expectedDefault) {
    return {std::move(expectedName), key.name(), asValue(expectedDefault),
            [&key](const Defaults& defaults) { return asValue(key.read(defaults)); }};
}

std::vector<KeyRow> keyTable() {
    return {
        row(StorageKeys::hideDockIcon(), "HideDockIcon", false),
        row(StorageKeys::onboardingCompleted(), "Mirelune_OnboardingCompleted", false),
        row(StorageKeys::appTheme(), "Mirelune_AppTheme", "system"),
        row(StorageKeys::availableUpdateVersion(), "Mirelune_AvailableUpdateVersion", std::nullopt),
        row(StorageKeys::analyticsUsageCycleStartedAt(), "Mirelune_Analytics_UsageCycleStartedAt", base::Date{-63114076800.0}),
        row(StorageKeys::analyticsUsageLastFlushAt(), "Mirelune_Analytics_UsageLastFlushAt", std::nullopt),
        row(StorageKeys::analyticsButtonPressCountsJSON(), "Mirelune_Analytics_ButtonPressCountsJSON", "{}"),
        row(StorageKeys::analyticsTrackpadInteractionCount(), "Mirelune_Analytics_TrackpadInteractionCount", 0),
        row(StorageKeys::analyticsOutputWordCount(), "Mirelune_Analytics_OutputWordCount", 0),
        row(StorageKeys::analyticsOutputWordsByDayJSON(), "Mirelune_Analytics_OutputWordsByDayJSON", "{}"),
        row(StorageKeys::analyticsSiriRemoteBoundReported(), "Mirelune_Analytics_SiriRemoteBoundReported", false),
        row(StorageKeys::customProfiles(), "Mirelune_CustomProfiles", std::vector<std::string>{}),
        row(StorageKeys::profileBindings(), "Mirelune_ProfileBindings", std::nullopt),
        row(StorageKeys::profileOriginalActionsEnabled(), "Mirelune_ProfileOriginalActionsEnabled", std::nullopt),
        row(StorageKeys::profileCursorSpeeds(), "Mirelune_ProfileCursorSpeeds", Defaults::DoubleMap{}),
        row(StorageKeys::legacyKeyBindings(), "Mirelune_KeyBindings", std::nullopt),
        row(StorageKeys::legacyOriginalActionsEnabled(), "Mirelune_OriginalActionsEnabled", std::nullopt),
        row(StorageKeys::tappelinToggleShortcut(), "Mirelune_TappelinToggleShortcut", std::nullopt),
        row(StorageKeys::enableKeyboardAnimations(), "Mirelune_EnableKeyboardAnimations", true),
        row(StorageKeys::simulateTyping(), "Mirelune_SimulateTyping", false),
        row(StorageKeys::simulateTypingSpeed(), "Mirelune_SimulateTypingSpeed", 1.0),
        row(StorageKeys::keyboardTrackpadSpeed(), "Mirelune_KeyboardTrackpadSpeed", 1.5),
        row(StorageKeys::keyboardWidth(), "Mirelune_KeyboardWidth", 720.0),
        row(StorageKeys::keyboardX(), "Mirelune_KeyboardX", std::nullopt),
        row(StorageKeys::keyboardY(), "Mirelune_KeyboardY", std::nullopt),
        row(StorageKeys::keyboardTheme(), "Mirelune_KeyboardTheme", "system"),
        row(StorageKeys::showTouchGlow(), "Mirelune_ShowTouchGlow", true),
        row(StorageKeys::keyboardHaloColor(), "Mirelune_KeyboardHaloColor", "cyan"),
        row(StorageKeys::keyPressBurstEffect(), "Mirelune_KeyPressBurstEffect", true),
        row(StorageKeys::keyboardSoundEffect(), "Mirelune_KeyboardSoundEffect", 1),
        row(StorageKeys::keyboardSoundEffectsEnabled(), "Mirelune_KeyboardSoundEffectsEnabled", true),
        row(StorageKeys::overlayStyle(), "Mirelune_OverlayStyle", "siri"),
        row(StorageKeys::legacyOverlayPosition(), "Mirelune_OverlayPosition", std::nullopt),
        row(StorageKeys::overlayStyleMigratedV2(), "Mirelune_OverlayStyleMigratedV2", false),
        row(StorageKeys::overlayOnAllScreens(), "Mirelune_OverlayOnAllScreens", false),
        row(StorageKeys::overlaySoundEffectsEnabled(), "Mirelune_OverlaySoundEffectsEnabled", true),
        row(StorageKeys::showOverlayPromptName(), "Mirelune_ShowOverlayPromptName", true),
        row(StorageKeys::showOverlayMicrophoneName(), "Mirelune_ShowOverlayMicrophoneName", false),
        row(StorageKeys::transcriptionFontSize(), "Mirelune_TranscriptionFontSize", 10.0),
        row(StorageKeys::legacyOverlayFontSize(), "Mirelune_OverlayFontSize", 0.0),
        row(StorageKeys::panelFontSize(), "Mirelune_PanelFontSize", 13.0),
        row(StorageKeys::overlayFontName(), "Mirelune_OverlayFontName", "System"),
        row(StorageKeys::overlayLiquidGradientEnabled(), "Mirelune_OverlayLiquidGradientEnabled", true),
        row(StorageKeys::overlayGlassMode(), "Mirelune_OverlayGlassMode", "ambient"),
        row(StorageKeys::siriOverlayOriginX(), "Mirelune_SiriOverlayOriginX", std::nullopt),
        row(StorageKeys::siriOverlayOriginY(), "Mirelune_SiriOverlayOriginY", std::nullopt),
        row(StorageKeys::fullPrivacyModeEnabled(), "Mirelune_Privacy_FullPrivacyModeEnabled", false),
        row(StorageKeys::analyticsEventsEnabled(), "Mirelune_Privacy_AnalyticsEventsEnabled", true),
        row(StorageKeys::analyticsConsentCompleted(), "Mirelune_Privacy_AnalyticsConsentCompleted", false),
        row(StorageKeys::transcriptionSelectedModel(), "Mirelune_Transcription_SelectedModel", ""),
        row(StorageKeys::transcriptionSelectedInputDevice(), "Mirelune_Transcription_SelectedInputDevice", std::nullopt),
        row(StorageKeys::transcriptionInputDevicePriority(), "Mirelune_Transcription_InputDevicePriority", std::vector<std::string>{}),
        row(StorageKeys::transcriptionTranslateToEnglish(), "Mirelune_Transcription_TranslateToEnglish", false),
        row(StorageKeys::transcriptionDictionaryTerms(), "Mirelune_Transcription_DictionaryTerms", std::vector<std::string>{}),
        row(StorageKeys::transcriptionDictionaryContext(), "Mirelune_Transcription_DictionaryContext", ""),
        row(StorageKeys::transcriptionWordCorrectionThreshold(), "Mirelune_Transcription_WordCorrectionThreshold", 0.84),
        row(StorageKeys::transcriptionRealtimeEnabledByProvider(), "Mirelune_Transcription_RealtimeEnabledByProvider", Defaults::BoolMap{}),
        row(StorageKeys::transcriptionProviderValidationStates(), "Mirelune_Transcription_ProviderValidationStates", std::nullopt),
        row(StorageKeys::transcriptionPrompts(), "Mirelune_Transcription_Prompts", std::nullopt),
        row(StorageKeys::transcriptionDefaultPromptID(), "Mirelune_Transcription_DefaultPromptID", ""),
        row(StorageKeys::transcriptionModelConfigurations(), "Mirelune_Transcription_ModelConfigurations", std::nullopt),
        row(StorageKeys::transcriptionSelectedLanguage(), "Mirelune_Transcription_SelectedLanguage", "auto"),
        row(StorageKeys::transcriptionLanguageEnabledByProvider(), "Mirelune_Transcription_LanguageEnabledByProvider", std::nullopt),
        row(StorageKeys::transcriptionLocalModelUnloadPolicy(), "Mirelune_Transcription_LocalModelUnloadPolicy", std::nullopt),
        row(StorageKeys::transcriptionLoadLocalModelOnStartup(), "Mirelune_Transcription_LoadLocalModelOnStartup", false),
        row(StorageKeys::transcriptionAutocorrectEnabled(), "Mirelune_Transcription_AutocorrectEnabled", true),
        row(StorageKeys::transcriptionItnEnabled(), "Mirelune_Transcription_ItnEnabled", true),
        row(StorageKeys::transcriptionAutocorrectRules(), "Mirelune_Transcription_AutocorrectRules", Defaults::BoolMap{}),
        row(StorageKeys::transcriptionMuteSystemAudioDuringDictation(), "Mirelune_Transcription_MuteSystemAudioDuringDictation", false),
        row(StorageKeys::transcriptionUseHfMirror(), "Mirelune_Transcription_UseHfMirror", false),
        row(StorageKeys::transcriptionModelDownloadSource(), "Mirelune_Transcription_ModelDownloadSource", "huggingFace"),
        row(StorageKeys::transcriptionConfirmRewriteReplacement(), "Mirelune_Transcription_ConfirmRewriteReplacement", true),
        row(StorageKeys::transcriptionOpenCCMode(), "Mirelune_Transcription_OpenCCMode", "none"),
        row(StorageKeys::transcriptionVoiceFocusEnabled(), "Mirelune_Transcription_VoiceFocusEnabled", true),
        row(StorageKeys::transcriptionVoiceActivityDetectionGatingEnabled(), "Mirelune_Transcription_VoiceActivityDetectionGatingEnabled", false),
        row(StorageKeys::transcriptionKeyboardPushToTalk(), "Mirelune_Transcription_KeyboardPushToTalk", false),
        row(StorageKeys::transcriptionRawOutputShortcut(), "Mirelune_Transcription_RawOutputShortcut", std::nullopt),
        row(StorageKeys::voiceOperationHistoryEnabled(), "Mirelune_VoiceOperationHistory_Enabled", true),
        row(StorageKeys::voiceOperationHistoryRetention(), "Mirelune_VoiceOperationHistory_Retention", "never"),
        row(StorageKeys::aiProviderSelected(), "Mirelune_AIProviders_SelectedProvider", ""),
        row(StorageKeys::aiProviderConfigurations(), "Mirelune_AIProviders_Configurations", std::nullopt),
        row(StorageKeys::aiProviderDefaultPromptModel(), "Mirelune_AIProviders_DefaultPromptModel", std::nullopt),
        row(StorageKeys::aiProviderDefaultAutomationModel(), "Mirelune_AIProviders_DefaultAutomationModel", std::nullopt),
        row(StorageKeys::aiAutomationConfiguration(), "Mirelune_AIAutomation_Configuration", std::nullopt),
        row(StorageKeys::aiAutomationLegacyEnabled(), "Mirelune_AIAutomation_Enabled", false),
        row(StorageKeys::transcriptionLocalModelStates(), "Mirelune_Transcription_LocalModelStates", std::nullopt),
        row(StorageKeys::aiProviderDiscoveredModels(), "Mirelune_AIProviders_DiscoveredModels", std::nullopt),    };
}

TEST(StorageKeysTest, FreshStoreReadsEveryDefaultAndPlainReadsSeeTheRegisteredOnes) {
    auto defaults = Defaults::inMemory();
    for (const auto& key : keyTable()) {
        SCOPED_TRACE(key.expectedName);
        EXPECT_EQ(key.name, key.expectedName);
        EXPECT_EQ(key.typedRead(*defaults), key.expectedDefault);
        // The key has been made, so its default is registered (none for an optional key).
        EXPECT_EQ(defaults->value(key.expectedName), key.expectedDefault);
        EXPECT_FALSE(defaults->contains(key.expectedName));
    }
}

TEST(StorageKeysTest, NamesAreUniqueAndCarryThePrefix) {
    auto table = keyTable();
    EXPECT_EQ(table.size(), 87u);
    std::set<std::string> names;
    for (const auto& key : table) {
        EXPECT_TRUE(names.insert(key.name).second) << "duplicate " << key.name;
        EXPECT_TRUE(key.name == "HideDockIcon" || key.name.starts_with("Mirelune_")) << key.name;
    }
}

TEST(StorageKeysTest, TypedReadOfAnotherStoredTypeGivesTheDefault) {
    struct Case {
        const char* label;
        std::string name;
        Value stored;
        std::function<std::optional<Value>(const Defaults&)> read;
        std::optional<Value> expected;
    };
    const Case cases[] = {
        {"text under a Double key", "Mirelune_KeyboardWidth", Value(std::string("wide")),
         [](const Defaults& d) { return asValue(StorageKeys::keyboardWidth().read(d)); }, Value(720.0)},
        {"integer under a Double key", "Mirelune_KeyboardWidth", Value(std::int64_t{800}),
         [](const Defaults& d) { return asValue(StorageKeys::keyboardWidth().read(d)); }, Value(800.0)},
        {"fraction under an Int key", "Mirelune_KeyboardSoundEffect", Value(2.5),
         [](const Defaults& d) { return asValue(StorageKeys::keyboardSoundEffect().read(d)); }, Value(std::int64_t{1})},
        {"text under a Bool key", "HideDockIcon", Value(std::string("true")),
         [](const Defaults& d) { return asValue(StorageKeys::hideDockIcon().read(d)); }, Value(false)},
        {"list under an optional Data key", "Mirelune_ProfileBindings", Value(std::vector<std::string>{"a"}),
         [](const Defaults& d) { return asValue(StorageKeys::profileBindings().read(d)); }, std::nullopt},
        {"text under a Date key", "Mirelune_Analytics_UsageCycleStartedAt", Value(std::string("2024")),
         [](const Defaults& d) { return asValue(StorageKeys::analyticsUsageCycleStartedAt().read(d)); },
         Value(base::Date::distantPast())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto defaults = Defaults::inMemory();
        defaults->setValue(c.name, c.stored);
        EXPECT_EQ(c.read(*defaults), c.expected);
    }
}

TEST(StorageKeysTest, WritingAbsentToAnOptionalKeyRemovesIt) {
    auto defaults = Defaults::inMemory();
    const auto& key = StorageKeys::keyboardX();
    key.write(12.5, *defaults);
    EXPECT_EQ(key.read(*defaults), 12.5);
    EXPECT_TRUE(defaults->contains("Mirelune_KeyboardX"));

    key.write(std::nullopt, *defaults);
    EXPECT_EQ(key.read(*defaults), std::nullopt);
    EXPECT_FALSE(defaults->contains("Mirelune_KeyboardX"));
}

TEST(StorageKeysTest, ResetReturnsAKeyToItsDefault) {
    auto defaults = Defaults::inMemory();
    const auto& key = StorageKeys::transcriptionSelectedLanguage();
    key.write("de", *defaults);
    EXPECT_EQ(key.read(*defaults), "de");
    key.reset(*defaults);
    EXPECT_EQ(key.read(*defaults), "auto");
    EXPECT_FALSE(defaults->contains(key.name()));
}

// Values written through the keys come back from the file in their own types.
TEST(StorageKeysIntegrationTest, TypedValuesSurviveTheDefaultsFile) {
    platform::testing::ensureApplication();
    platform::testing::TemporaryDirectory directory;
    const auto file = directory / "defaults.json";
    const base::Bytes shortcut{'{', '"', 'k', '"', ':', '1', '}', 0x00, 0xff};
    {
        auto defaults = Defaults::atFile(file);
        StorageKeys::tappelinToggleShortcut().write(shortcut, *defaults);
        StorageKeys::analyticsUsageLastFlushAt().write(base::Date{123.25}, *defaults);
        StorageKeys::profileCursorSpeeds().write({{"global", 1.5}, {"com.example/app", 2}}, *defaults);
        StorageKeys::keyboardWidth().write(900, *defaults);
        StorageKeys::keyboardSoundEffect().write(3, *defaults);
        StorageKeys::keyboardY().write(4.0, *defaults);
        StorageKeys::keyboardY().write(std::nullopt, *defaults);
        defaults->flush();
    }
    auto reopened = Defaults::atFile(file);
    EXPECT_EQ(StorageKeys::tappelinToggleShortcut().read(*reopened), shortcut);
    EXPECT_EQ(StorageKeys::analyticsUsageLastFlushAt().read(*reopened), base::Date{123.25});
    EXPECT_EQ(StorageKeys::profileCursorSpeeds().read(*reopened), (Defaults::DoubleMap{{"global", 1.5}, {"com.example/app", 2.0}}));
    EXPECT_EQ(StorageKeys::keyboardWidth().read(*reopened), 900.0);
    EXPECT_EQ(StorageKeys::keyboardSoundEffect().read(*reopened), 3);
    EXPECT_FALSE(reopened->contains("Mirelune_KeyboardY"));
}

}  // namespace
}  // namespace mirelunestorage
