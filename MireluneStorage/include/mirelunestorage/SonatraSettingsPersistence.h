#pragma once

#include <keelbase/SonatraSettings.h>
#include <keelbase/TranscriptionPrompt.h>

#include <platform/UserDefaults.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mirelunestorage {

// Keeps the whole voice AI configuration in the user defaults, one key per field, so that
// settings pages and the model downloads can read and write single values. Loading starts
// from the built-in settings, merges the stored lists with the built-in catalogues and brings
// values of older versions up to date. Nothing here reports or throws: a value that cannot be
// written removes its key, and one that cannot be read loads as its default.
//
// Stateless; runs on the caller's thread.
class SonatraSettingsPersistence {
public:
    SonatraSettingsPersistence() = delete;

    // The key strings, equal to those of StorageKeys.
    struct Key {
        static constexpr std::string_view selectedModel = "Mirelune_Transcription_SelectedModel";
        static constexpr std::string_view modelConfigurations = "Mirelune_Transcription_ModelConfigurations";
        static constexpr std::string_view localModelStates = "Mirelune_Transcription_LocalModelStates";
        static constexpr std::string_view selectedLanguage = "Mirelune_Transcription_SelectedLanguage";
        static constexpr std::string_view selectedInputDevice = "Mirelune_Transcription_SelectedInputDevice";
        static constexpr std::string_view inputDevicePriority = "Mirelune_Transcription_InputDevicePriority";
        static constexpr std::string_view translateToEnglish = "Mirelune_Transcription_TranslateToEnglish";
        static constexpr std::string_view dictionaryTerms = "Mirelune_Transcription_DictionaryTerms";
        static constexpr std::string_view dictionaryContext = "Mirelune_Transcription_DictionaryContext";
        static constexpr std::string_view wordCorrectionThreshold = "Mirelune_Transcription_WordCorrectionThreshold";
        static constexpr std::string_view realtimeEnabledByProvider = "Mirelune_Transcription_RealtimeEnabledByProvider";
        static constexpr std::string_view transcriptionProviderValidationStates = "Mirelune_Transcription_ProviderValidationStates";
        static constexpr std::string_view prompts = "Mirelune_Transcription_Prompts";
        static constexpr std::string_view defaultPromptID = "Mirelune_Transcription_DefaultPromptID";
        static constexpr std::string_view aiProviderConfigurations = "Mirelune_AIProviders_Configurations";
        static constexpr std::string_view selectedAIProvider = "Mirelune_AIProviders_SelectedProvider";
        static constexpr std::string_view defaultPromptModel = "Mirelune_AIProviders_DefaultPromptModel";
        static constexpr std::string_view defaultAutomationModel = "Mirelune_AIProviders_DefaultAutomationModel";
        static constexpr std::string_view discoveredModels = "Mirelune_AIProviders_DiscoveredModels";
        static constexpr std::string_view automationConfiguration = "Mirelune_AIAutomation_Configuration";
        static constexpr std::string_view legacyAutomationEnabled = "Mirelune_AIAutomation_Enabled";
        static constexpr std::string_view languageEnabledByProvider = "Mirelune_Transcription_LanguageEnabledByProvider";
        static constexpr std::string_view localModelUnloadPolicy = "Mirelune_Transcription_LocalModelUnloadPolicy";
        static constexpr std::string_view loadLocalModelOnStartup = "Mirelune_Transcription_LoadLocalModelOnStartup";
        static constexpr std::string_view autocorrectEnabled = "Mirelune_Transcription_AutocorrectEnabled";
        static constexpr std::string_view itnEnabled = "Mirelune_Transcription_ItnEnabled";
        static constexpr std::string_view autocorrectRules = "Mirelune_Transcription_AutocorrectRules";
        static constexpr std::string_view muteSystemAudioDuringDictation = "Mirelune_Transcription_MuteSystemAudioDuringDictation";
        static constexpr std::string_view useHfMirror = "Mirelune_Transcription_UseHfMirror";
        static constexpr std::string_view modelDownloadSource = "Mirelune_Transcription_ModelDownloadSource";
        static constexpr std::string_view confirmRewriteReplacement = "Mirelune_Transcription_ConfirmRewriteReplacement";
        static constexpr std::string_view openccMode = "Mirelune_Transcription_OpenCCMode";
        static constexpr std::string_view voiceFocusEnabled = "Mirelune_Transcription_VoiceFocusEnabled";
        static constexpr std::string_view voiceActivityDetectionGatingEnabled =
            "Mirelune_Transcription_VoiceActivityDetectionGatingEnabled";
        static constexpr std::string_view rawOutputShortcut = "Mirelune_Transcription_RawOutputShortcut";
    };

    // Rewrites every key that holds one of the record's stored fields, whether or not it changed.
    static void save(const keelbase::SonatraSettings& settings,
                     platform::UserDefaults& defaults = platform::UserDefaults::standard());
    // The stored configuration over the built-in one; always complete and usable.
    static keelbase::SonatraSettings load(const platform::UserDefaults& defaults = platform::UserDefaults::standard());

    // The id itself (after renaming an older built-in id) when a prompt carries it, else the
    // first prompt's id, else the fallback prompt id.
    static std::string normalizedPromptID(const std::optional<std::string>& id,
                                          const std::vector<keelbase::TranscriptionPrompt>& prompts);
    // The built-in prompts for an empty list; any other list in prompt order.
    static std::vector<keelbase::TranscriptionPrompt> mergePrompts(std::vector<keelbase::TranscriptionPrompt> prompts);
};

}  // namespace mirelunestorage
