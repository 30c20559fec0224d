#pragma once

#include <mirelunestorage/StorageKeys.h>

#include <keelbase/settings/SonatraSettings.h>
#include <keelbase/catalogue/TranscriptionPrompt.h>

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
namespace SonatraSettingsPersistence {

// The key strings of the table's voice AI keys, for code that reads them by plain name.
struct Key {
    static constexpr std::string_view selectedModel = StorageKeys.transcriptionSelectedModel.name();
    static constexpr std::string_view modelConfigurations = StorageKeys.transcriptionModelConfigurations.name();
    static constexpr std::string_view localModelStates = StorageKeys.transcriptionLocalModelStates.name();
    static constexpr std::string_view selectedLanguage = StorageKeys.transcriptionSelectedLanguage.name();
    static constexpr std::string_view selectedInputDevice = StorageKeys.transcriptionSelectedInputDevice.name();
    static constexpr std::string_view inputDevicePriority = StorageKeys.transcriptionInputDevicePriority.name();
    static constexpr std::string_view translateToEnglish = StorageKeys.transcriptionTranslateToEnglish.name();
    static constexpr std::string_view dictionaryTerms = StorageKeys.transcriptionDictionaryTerms.name();
    static constexpr std::string_view dictionaryContext = StorageKeys.transcriptionDictionaryContext.name();
    static constexpr std::string_view wordCorrectionThreshold = StorageKeys.transcriptionWordCorrectionThreshold.name();
    static constexpr std::string_view realtimeEnabledByProvider = StorageKeys.transcriptionRealtimeEnabledByProvider.name();
    static constexpr std::string_view transcriptionProviderValidationStates = StorageKeys.transcriptionProviderValidationStates.name();
    static constexpr std::string_view prompts = StorageKeys.transcriptionPrompts.name();
    static constexpr std::string_view defaultPromptID = StorageKeys.transcriptionDefaultPromptID.name();
    static constexpr std::string_view aiProviderConfigurations = StorageKeys.aiProviderConfigurations.name();
    static constexpr std::string_view selectedAIProvider = StorageKeys.aiProviderSelected.name();
    static constexpr std::string_view defaultPromptModel = StorageKeys.aiProviderDefaultPromptModel.name();
    static constexpr std::string_view defaultAutomationModel = StorageKeys.aiProviderDefaultAutomationModel.name();
    static constexpr std::string_view discoveredModels = StorageKeys.aiProviderDiscoveredModels.name();
    static constexpr std::string_view automationConfiguration = StorageKeys.aiAutomationConfiguration.name();
    static constexpr std::string_view legacyAutomationEnabled = StorageKeys.aiAutomationLegacyEnabled.name();
    static constexpr std::string_view languageEnabledByProvider = StorageKeys.transcriptionLanguageEnabledByProvider.name();
    static constexpr std::string_view localModelUnloadPolicy = StorageKeys.transcriptionLocalModelUnloadPolicy.name();
    static constexpr std::string_view loadLocalModelOnStartup = StorageKeys.transcriptionLoadLocalModelOnStartup.name();
    static constexpr std::string_view autocorrectEnabled = StorageKeys.transcriptionAutocorrectEnabled.name();
    static constexpr std::string_view itnEnabled = StorageKeys.transcriptionItnEnabled.name();
    static constexpr std::string_view autocorrectRules = StorageKeys.transcriptionAutocorrectRules.name();
    static constexpr std::string_view muteSystemAudioDuringDictation = StorageKeys.transcriptionMuteSystemAudioDuringDictation.name();
    static constexpr std::string_view useHfMirror = StorageKeys.transcriptionUseHfMirror.name();
    static constexpr std::string_view modelDownloadSource = StorageKeys.transcriptionModelDownloadSource.name();
    static constexpr std::string_view confirmRewriteReplacement = StorageKeys.transcriptionConfirmRewriteReplacement.name();
    static constexpr std::string_view openccMode = StorageKeys.transcriptionOpenCCMode.name();
    static constexpr std::string_view voiceFocusEnabled = StorageKeys.transcriptionVoiceFocusEnabled.name();
    static constexpr std::string_view voiceActivityDetectionGatingEnabled = StorageKeys.transcriptionVoiceActivityDetectionGatingEnabled.name();
    static constexpr std::string_view rawOutputShortcut = StorageKeys.transcriptionRawOutputShortcut.name();
};

// Rewrites every key that holds one of the record's stored fields, whether or not it changed.
void save(const keelbase::SonatraSettings& settings,
                 platform::UserDefaults& defaults = platform::UserDefaults::standard());
// The stored configuration over the built-in one; always complete and usable.
keelbase::SonatraSettings load(const platform::UserDefaults& defaults = platform::UserDefaults::standard());

// The id itself (after renaming an older built-in id) when a prompt carries it, else the
// first prompt's id, else the fallback prompt id.
std::string normalizedPromptID(const std::optional<std::string>& id,
                                      const std::vector<keelbase::TranscriptionPrompt>& prompts);
// The built-in prompts for an empty list; any other list in prompt order.
std::vector<keelbase::TranscriptionPrompt> mergePrompts(std::vector<keelbase::TranscriptionPrompt> prompts);

}  // namespace SonatraSettingsPersistence

}  // namespace mirelunestorage
