/*
 * Defines the catalogue of persisted settings: each accessor hands out one shared key that ties a
 * stored name to a value type and a default. Callers pass the defaults store to work on, so no
 * setting's current value lives here. The name string is the link to data already stored: renaming
 * an accessor leaves that data reachable, while changing the string strands it under the former
 * name. The value type matters as much, since the snapshot code compares it with the type of its
 * own member to choose between copying a value and coding it as JSON bytes.
 */
#include <mirelunestorage/StorageKeys.h>

// Function-local statics: created once, thread-safely, on first use.
namespace mirelunestorage::StorageKeys {

// App

const TypedKey<bool>& hideDockIcon() {
    // The one stored name here without the Mirelune_ prefix. Adding the prefix for consistency
    // would make a value stored as HideDockIcon unreachable and bring back false.
    static const TypedKey<bool> key("HideDockIcon", false);
    return key;
}

const TypedKey<bool>& onboardingCompleted() {
    static const TypedKey<bool> key("Mirelune_OnboardingCompleted", false);
    return key;
}

// A plain string rather than an enumeration: whoever reads the key has to match values such as
// "system", so renaming one also means converting what is already stored.
const TypedKey<std::string>& appTheme() {
    static const TypedKey<std::string> key("Mirelune_AppTheme", "system");
    return key;
}

// Optional, so that having no recorded version reads as nullopt and not as a string that a version
// comparison would have to treat specially.
const TypedKey<std::optional<std::string>>& availableUpdateVersion() {
    static const TypedKey<std::optional<std::string>> key("Mirelune_AvailableUpdateVersion", std::nullopt);
    return key;
}

// Analytics

const TypedKey<base::Date>& analyticsUsageCycleStartedAt() {
    // With nothing stored the start reads as distantPast, a real date far before any actual one.
    // Callers can compare it without an empty check, but the elapsed time then exceeds any
    // sensible cycle length.
    static const TypedKey<base::Date> key("Mirelune_Analytics_UsageCycleStartedAt", base::Date::distantPast());
    return key;
}

// Unlike the cycle start, a missing flush is nullopt, so callers have to handle it as a case of
// its own before comparing dates.
const TypedKey<std::optional<base::Date>>& analyticsUsageLastFlushAt() {
    static const TypedKey<std::optional<base::Date>> key("Mirelune_Analytics_UsageLastFlushAt", std::nullopt);
    return key;
}

// The default {} already parses as a JSON object with no entries, so first use needs no branch for
// missing data.
const TypedKey<std::string>& analyticsButtonPressCountsJSON() {
    static const TypedKey<std::string> key("Mirelune_Analytics_ButtonPressCountsJSON", "{}");
    return key;
}

const TypedKey<std::int64_t>& analyticsTrackpadInteractionCount() {
    static const TypedKey<std::int64_t> key("Mirelune_Analytics_TrackpadInteractionCount", 0);
    return key;
}

const TypedKey<std::int64_t>& analyticsOutputWordCount() {
    static const TypedKey<std::int64_t> key("Mirelune_Analytics_OutputWordCount", 0);
    return key;
}

// Kept apart from the running total above: storing one does not adjust the other, so clearing the
// word figures has to cover both names.
const TypedKey<std::string>& analyticsOutputWordsByDayJSON() {
    static const TypedKey<std::string> key("Mirelune_Analytics_OutputWordsByDayJSON", "{}");
    return key;
}

const TypedKey<bool>& analyticsSiriRemoteBoundReported() {
    static const TypedKey<bool> key("Mirelune_Analytics_SiriRemoteBoundReported", false);
    return key;
}

// Bindings

const TypedKey<std::vector<std::string>>& customProfiles() {
    static const TypedKey<std::vector<std::string>> key("Mirelune_CustomProfiles", {});
    return key;
}

// Raw bytes at this level, which the reader decodes. nullopt means that nothing is stored; bytes
// that fail to decode are a different case and need their own handling.
const TypedKey<std::optional<base::Bytes>>& profileBindings() {
    static const TypedKey<std::optional<base::Bytes>> key("Mirelune_ProfileBindings", std::nullopt);
    return key;
}

const TypedKey<std::optional<base::Bytes>>& profileOriginalActionsEnabled() {
    static const TypedKey<std::optional<base::Bytes>> key("Mirelune_ProfileOriginalActionsEnabled", std::nullopt);
    return key;
}

// A native map of doubles, unlike the byte records of the two keys before it, so a speed can be
// looked up without JSON decoding. The empty default supplies no speed for a missing profile; that
// fallback is up to the reader.
const TypedKey<platform::UserDefaults::DoubleMap>& profileCursorSpeeds() {
    static const TypedKey<platform::UserDefaults::DoubleMap> key("Mirelune_ProfileCursorSpeeds", {});
    return key;
}

// Only the accessor says legacy: the stored name is plain Mirelune_KeyBindings and must stay so
// for older data to be found.
const TypedKey<std::optional<base::Bytes>>& legacyKeyBindings() {
    static const TypedKey<std::optional<base::Bytes>> key("Mirelune_KeyBindings", std::nullopt);
    return key;
}

// Optional around the map, so data that was never written (nullopt) can be told from a map stored
// with no entries. A plain BoolMap would merge the two.
const TypedKey<std::optional<platform::UserDefaults::BoolMap>>& legacyOriginalActionsEnabled() {
    static const TypedKey<std::optional<platform::UserDefaults::BoolMap>> key("Mirelune_OriginalActionsEnabled", std::nullopt);
    return key;
}

// Keyboard

const TypedKey<std::optional<base::Bytes>>& tappelinToggleShortcut() {
    static const TypedKey<std::optional<base::Bytes>> key("Mirelune_TappelinToggleShortcut", std::nullopt);
    return key;
}

const TypedKey<bool>& enableKeyboardAnimations() {
    static const TypedKey<bool> key("Mirelune_EnableKeyboardAnimations", true);
    return key;
}

const TypedKey<bool>& simulateTyping() {
    static const TypedKey<bool> key("Mirelune_SimulateTyping", false);
    return key;
}

// No range is passed to the key, so limits on the speed have to be applied by the code that reads
// or writes it.
const TypedKey<double>& simulateTypingSpeed() {
    static const TypedKey<double> key("Mirelune_SimulateTypingSpeed", 1.0);
    return key;
}

const TypedKey<double>& keyboardTrackpadSpeed() {
    static const TypedKey<double> key("Mirelune_KeyboardTrackpadSpeed", 1.5);
    return key;
}

const TypedKey<double>& keyboardWidth() {
    static const TypedKey<double> key("Mirelune_KeyboardWidth", 720.0);
    return key;
}

// Optional because 0.0 is a legitimate coordinate and could not also mean that no position was
// saved.
const TypedKey<std::optional<double>>& keyboardX() {
    static const TypedKey<std::optional<double>> key("Mirelune_KeyboardX", std::nullopt);
    return key;
}

// Stored apart from X, so one coordinate may be present without the other. X = 0.0 with Y =
// nullopt is not a complete position; readers need to check both.
const TypedKey<std::optional<double>>& keyboardY() {
    static const TypedKey<std::optional<double>> key("Mirelune_KeyboardY", std::nullopt);
    return key;
}

// Independent of the app theme, though both start as "system": changing one leaves the other as it
// was.
const TypedKey<std::string>& keyboardTheme() {
    static const TypedKey<std::string> key("Mirelune_KeyboardTheme", "system");
    return key;
}

const TypedKey<bool>& showTouchGlow() {
    static const TypedKey<bool> key("Mirelune_ShowTouchGlow", true);
    return key;
}

const TypedKey<std::string>& keyboardHaloColor() {
    static const TypedKey<std::string> key("Mirelune_KeyboardHaloColor", "cyan");
    return key;
}

const TypedKey<bool>& keyPressBurstEffect() {
    static const TypedKey<bool> key("Mirelune_KeyPressBurstEffect", true);
    return key;
}

const TypedKey<std::int64_t>& keyboardSoundEffect() {
    static const TypedKey<std::int64_t> key("Mirelune_KeyboardSoundEffect", 1);
    return key;
}

// Separate from the sound number above, so switching sounds off keeps the choice: with 3 stored
// there, writing false and then true here still leaves 3.
const TypedKey<bool>& keyboardSoundEffectsEnabled() {
    static const TypedKey<bool> key("Mirelune_KeyboardSoundEffectsEnabled", true);
    return key;
}

// Overlay

const TypedKey<std::string>& overlayStyle() {
    static const TypedKey<std::string> key("Mirelune_OverlayStyle", "siri");
    return key;
}

// Optional so that code carrying the old position over can tell a stored one from none. With a
// default string, a fresh profile would look as if it had a position to convert.
const TypedKey<std::optional<std::string>>& legacyOverlayPosition() {
    static const TypedKey<std::optional<std::string>> key("Mirelune_OverlayPosition", std::nullopt);
    return key;
}

// A fresh profile reads false, just like an old one that has yet to be migrated, so code relying
// on this flag must also cope with there being nothing to migrate.
const TypedKey<bool>& overlayStyleMigratedV2() {
    static const TypedKey<bool> key("Mirelune_OverlayStyleMigratedV2", false);
    return key;
}

const TypedKey<bool>& overlayOnAllScreens() {
    static const TypedKey<bool> key("Mirelune_OverlayOnAllScreens", false);
    return key;
}

const TypedKey<bool>& overlaySoundEffectsEnabled() {
    static const TypedKey<bool> key("Mirelune_OverlaySoundEffectsEnabled", true);
    return key;
}

const TypedKey<bool>& showOverlayPromptName() {
    static const TypedKey<bool> key("Mirelune_ShowOverlayPromptName", true);
    return key;
}

const TypedKey<bool>& showOverlayMicrophoneName() {
    static const TypedKey<bool> key("Mirelune_ShowOverlayMicrophoneName", false);
    return key;
}

const TypedKey<double>& transcriptionFontSize() {
    static const TypedKey<double> key("Mirelune_TranscriptionFontSize", 10.0);
    return key;
}

// A plain double, unlike the optional legacy position: a missing old size comes back as 0.0 and
// cannot be told from a stored zero, so 0.0 must not be taken for a usable font size.
const TypedKey<double>& legacyOverlayFontSize() {
    static const TypedKey<double> key("Mirelune_OverlayFontSize", 0.0);
    return key;
}

// Not derived from the transcription size: the defaults are 13.0 and 10.0, and changing one does
// not scale the other.
const TypedKey<double>& panelFontSize() {
    static const TypedKey<double> key("Mirelune_PanelFontSize", 13.0);
    return key;
}

const TypedKey<std::string>& overlayFontName() {
    static const TypedKey<std::string> key("Mirelune_OverlayFontName", "System");
    return key;
}

const TypedKey<bool>& overlayLiquidGradientEnabled() {
    static const TypedKey<bool> key("Mirelune_OverlayLiquidGradientEnabled", true);
    return key;
}

const TypedKey<std::string>& overlayGlassMode() {
    static const TypedKey<std::string> key("Mirelune_OverlayGlassMode", "ambient");
    return key;
}

const TypedKey<std::optional<double>>& siriOverlayOriginX() {
    static const TypedKey<std::optional<double>> key("Mirelune_SiriOverlayOriginX", std::nullopt);
    return key;
}

// The origin is split over two names, as the keyboard position is, so a reader has to check both
// values and a reset has to clear both.
const TypedKey<std::optional<double>>& siriOverlayOriginY() {
    static const TypedKey<std::optional<double>> key("Mirelune_SiriOverlayOriginY", std::nullopt);
    return key;
}

// Privacy

const TypedKey<bool>& fullPrivacyModeEnabled() {
    static const TypedKey<bool> key("Mirelune_Privacy_FullPrivacyModeEnabled", false);
    return key;
}

const TypedKey<bool>& analyticsEventsEnabled() {
    static const TypedKey<bool> key("Mirelune_Privacy_AnalyticsEventsEnabled", true);
    return key;
}

// Separate from the event switch, whose default is true: a fresh profile reads events enabled and
// consent not completed. Code that depends on consent has to read this key as well.
const TypedKey<bool>& analyticsConsentCompleted() {
    static const TypedKey<bool> key("Mirelune_Privacy_AnalyticsConsentCompleted", false);
    return key;
}

// Sonatra

const TypedKey<std::string>& transcriptionSelectedModel() {
    static const TypedKey<std::string> key("Mirelune_Transcription_SelectedModel", "");
    return key;
}

const TypedKey<std::optional<std::string>>& transcriptionSelectedInputDevice() {
    static const TypedKey<std::optional<std::string>> key("Mirelune_Transcription_SelectedInputDevice", std::nullopt);
    return key;
}

const TypedKey<std::vector<std::string>>& transcriptionInputDevicePriority() {
    static const TypedKey<std::vector<std::string>> key("Mirelune_Transcription_InputDevicePriority", {});
    return key;
}

const TypedKey<bool>& transcriptionTranslateToEnglish() {
    static const TypedKey<bool> key("Mirelune_Transcription_TranslateToEnglish", false);
    return key;
}

const TypedKey<std::vector<std::string>>& transcriptionDictionaryTerms() {
    static const TypedKey<std::vector<std::string>> key("Mirelune_Transcription_DictionaryTerms", {});
    return key;
}

const TypedKey<std::string>& transcriptionDictionaryContext() {
    static const TypedKey<std::string> key("Mirelune_Transcription_DictionaryContext", "");
    return key;
}

// This default and the autocorrect switch's below are those of the voice AI settings record, so
// a profile that never wrote them captures and exports the values actually in effect.
const TypedKey<double>& transcriptionWordCorrectionThreshold() {
    static const TypedKey<double> key("Mirelune_Transcription_WordCorrectionThreshold", 0.84);
    return key;
}

const TypedKey<platform::UserDefaults::BoolMap>& transcriptionRealtimeEnabledByProvider() {
    static const TypedKey<platform::UserDefaults::BoolMap> key("Mirelune_Transcription_RealtimeEnabledByProvider", {});
    return key;
}

const TypedKey<std::optional<base::Bytes>>& transcriptionProviderValidationStates() {
    static const TypedKey<std::optional<base::Bytes>> key("Mirelune_Transcription_ProviderValidationStates", std::nullopt);
    return key;
}

const TypedKey<std::optional<base::Bytes>>& transcriptionPrompts() {
    static const TypedKey<std::optional<base::Bytes>> key("Mirelune_Transcription_Prompts", std::nullopt);
    return key;
}

const TypedKey<std::string>& transcriptionDefaultPromptID() {
    static const TypedKey<std::string> key("Mirelune_Transcription_DefaultPromptID", "");
    return key;
}

// Snapshots hold these records as a map by provider id, and applying one adds a default record for
// each catalogue provider the map lacks. With providers A and B in the catalogue and only A in the
// snapshot, both are written, A unchanged.
const TypedKey<std::optional<base::Bytes>>& transcriptionModelConfigurations() {
    static const TypedKey<std::optional<base::Bytes>> key("Mirelune_Transcription_ModelConfigurations", std::nullopt);
    return key;
}

// "auto" is an ordinary value to the snapshot code: an optional member over this key is filled
// with it even when no language was ever stored.
const TypedKey<std::string>& transcriptionSelectedLanguage() {
    static const TypedKey<std::string> key("Mirelune_Transcription_SelectedLanguage", "auto");
    return key;
}

// When a snapshot lacks a provider's configuration, an entry in its language map wins over the
// single selected language, which is consulted only for the selected model. With "fr" in the map
// and "de" selected, that provider gets "fr". An empty entry also blocks the fallback and leaves
// the default language.
const TypedKey<std::optional<platform::UserDefaults::StringMap>>& transcriptionLanguageEnabledByProvider() {
    static const TypedKey<std::optional<platform::UserDefaults::StringMap>> key("Mirelune_Transcription_LanguageEnabledByProvider", std::nullopt);
    return key;
}

const TypedKey<std::optional<base::Bytes>>& transcriptionLocalModelUnloadPolicy() {
    static const TypedKey<std::optional<base::Bytes>> key("Mirelune_Transcription_LocalModelUnloadPolicy", std::nullopt);
    return key;
}

const TypedKey<bool>& transcriptionLoadLocalModelOnStartup() {
    static const TypedKey<bool> key("Mirelune_Transcription_LoadLocalModelOnStartup", false);
    return key;
}

const TypedKey<bool>& transcriptionAutocorrectEnabled() {
    static const TypedKey<bool> key("Mirelune_Transcription_AutocorrectEnabled", true);
    return key;
}

const TypedKey<bool>& transcriptionItnEnabled() {
    static const TypedKey<bool> key("Mirelune_Transcription_ItnEnabled", true);
    return key;
}

// Rule switches are stored apart from the overall autocorrect switch, so turning that off does not
// lose them.
const TypedKey<platform::UserDefaults::BoolMap>& transcriptionAutocorrectRules() {
    static const TypedKey<platform::UserDefaults::BoolMap> key("Mirelune_Transcription_AutocorrectRules", {});
    return key;
}

const TypedKey<bool>& transcriptionMuteSystemAudioDuringDictation() {
    static const TypedKey<bool> key("Mirelune_Transcription_MuteSystemAudioDuringDictation", false);
    return key;
}

const TypedKey<bool>& transcriptionUseHfMirror() {
    static const TypedKey<bool> key("Mirelune_Transcription_UseHfMirror", false);
    return key;
}

// Has no link to the mirror switch above: writing one never updates the other, so code that
// changes the source has to keep the pair consistent itself.
const TypedKey<std::string>& transcriptionModelDownloadSource() {
    static const TypedKey<std::string> key("Mirelune_Transcription_ModelDownloadSource", "huggingFace");
    return key;
}

const TypedKey<bool>& transcriptionConfirmRewriteReplacement() {
    static const TypedKey<bool> key("Mirelune_Transcription_ConfirmRewriteReplacement", true);
    return key;
}

const TypedKey<std::string>& transcriptionOpenCCMode() {
    static const TypedKey<std::string> key("Mirelune_Transcription_OpenCCMode", "none");
    return key;
}

const TypedKey<bool>& transcriptionVoiceFocusEnabled() {
    static const TypedKey<bool> key("Mirelune_Transcription_VoiceFocusEnabled", true);
    return key;
}

const TypedKey<bool>& transcriptionVoiceActivityDetectionGatingEnabled() {
    static const TypedKey<bool> key("Mirelune_Transcription_VoiceActivityDetectionGatingEnabled", false);
    return key;
}

const TypedKey<bool>& transcriptionKeyboardPushToTalk() {
    static const TypedKey<bool> key("Mirelune_Transcription_KeyboardPushToTalk", false);
    return key;
}

const TypedKey<std::optional<base::Bytes>>& transcriptionRawOutputShortcut() {
    static const TypedKey<std::optional<base::Bytes>> key("Mirelune_Transcription_RawOutputShortcut", std::nullopt);
    return key;
}

const TypedKey<bool>& voiceOperationHistoryEnabled() {
    static const TypedKey<bool> key("Mirelune_VoiceOperationHistory_Enabled", true);
    return key;
}

// The default is the word "never", a value for readers to match, not an absent setting. Turning
// the history off leaves it in place.
const TypedKey<std::string>& voiceOperationHistoryRetention() {
    static const TypedKey<std::string> key("Mirelune_VoiceOperationHistory_Retention", "never");
    return key;
}

const TypedKey<std::string>& aiProviderSelected() {
    static const TypedKey<std::string> key("Mirelune_AIProviders_SelectedProvider", "");
    return key;
}

// The favourite lists depend on this value, because the ids decoded from it are the only way they
// are found. With nullopt there are no ids, and stored favourites go unnoticed. Hence the order:
// clear favourites before resetting this key, and write this key before applying them.
const TypedKey<std::optional<base::Bytes>>& aiProviderConfigurations() {
    static const TypedKey<std::optional<base::Bytes>> key("Mirelune_AIProviders_Configurations", std::nullopt);
    return key;
}

const TypedKey<std::optional<base::Bytes>>& aiProviderDefaultPromptModel() {
    static const TypedKey<std::optional<base::Bytes>> key("Mirelune_AIProviders_DefaultPromptModel", std::nullopt);
    return key;
}

// Stored independently of the prompt model, so the presence of one implies nothing about the
// other.
const TypedKey<std::optional<base::Bytes>>& aiProviderDefaultAutomationModel() {
    static const TypedKey<std::optional<base::Bytes>> key("Mirelune_AIProviders_DefaultAutomationModel", std::nullopt);
    return key;
}

const TypedKey<std::optional<base::Bytes>>& aiAutomationConfiguration() {
    static const TypedKey<std::optional<base::Bytes>> key("Mirelune_AIAutomation_Configuration", std::nullopt);
    return key;
}

// The stored name carries no mark of being legacy. As a plain bool it cannot tell an old false
// from no value at all, so false is no evidence that the setting was ever stored.
const TypedKey<bool>& aiAutomationLegacyEnabled() {
    static const TypedKey<bool> key("Mirelune_AIAutomation_Enabled", false);
    return key;
}

const TypedKey<std::optional<base::Bytes>>& transcriptionLocalModelStates() {
    static const TypedKey<std::optional<base::Bytes>> key("Mirelune_Transcription_LocalModelStates", std::nullopt);
    return key;
}

// nullopt means that no result has been stored, which differs from stored bytes that decode to an
// empty collection.
const TypedKey<std::optional<base::Bytes>>& aiProviderDiscoveredModels() {
    static const TypedKey<std::optional<base::Bytes>> key("Mirelune_AIProviders_DiscoveredModels", std::nullopt);
    return key;
}
}  // namespace mirelunestorage::StorageKeys
