#pragma once

#include <keelbase/audio/AudioInputDevice.h>
#include <keelbase/automation/AIAutomationMethod.h>
#include <keelbase/automation/AutomationDependencyStatus.h>
#include <keelbase/automation/CUADriverStatus.h>
#include <keelbase/catalogue/TranscriptionPrompt.h>
#include <keelbase/history/VoiceOperationHistoryEntry.h>
#include <keelbase/history/VoiceOperationHistoryRetention.h>
#include <keelbase/models/LocalModelMemoryAssessment.h>
#include <keelbase/models/LocalTranscriptionModelState.h>
#include <keelbase/models/VADModelStatus.h>
#include <keelbase/models/VoiceFocusModelStatus.h>
#include <keelbase/providers/AIProviderModelDiscoveryDebugResult.h>
#include <keelbase/settings/SonatraDebugInfo.h>
#include <keelbase/settings/SonatraExecutionState.h>
#include <keelbase/settings/SonatraSettings.h>
#include <sonatrasettings/StoredCredentialState.h>

#include <base/UUID.h>

#include <QCoro/QCoroTask>

#include <map>
#include <optional>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

namespace platform::ui {
class Notifier;
}

namespace sonatrasettings {

// Everything the voice AI pages and the two debuggers read of the running program and every
// change they make to it. The program's dashboard model is the one implementation, beside the
// other settings protocols, so this is a plain interface and its notifiers are its only Qt
// objects: a conformer calls changes().notify() after every change of anything a getter returns,
// the read-only members included, and historyChanges().notify() as well after a change of a
// history member.
//
// Main thread. Members that start background work return at once; their results arrive
// through the getters. Asynchronous members may suspend, and other main-thread work (and
// other members) run meanwhile. The throwing ones throw base::Error carrying the text the
// user is shown; a cancelled install throws base::CancellationError. Unknown ids are no error
// for the synchronous members: they do nothing or answer none or false.
//
// Secrets: every text a member throws, records in a `failed` validation or history state or
// returns in a debug result has had its secrets masked already ("[REDACTED]"), so pages show
// such texts as they are and never mask anything themselves.
//
// Credentials are kept under references made of an id and a suffix: a speech provider's id
// with "api-key" or one of its credential fields' ids, an AI configuration's id with
// "api-key" or "custom-header." and a header id. The synchronous credential members answer from
// what the model knows and never wait on the keychain: asking for a credential not known yet
// starts its read, and its landing is a change. Until then its state is reading, and its
// hasStored… and stored… answers (false, none) say nothing of what is stored.
class SonatraSettingsModelProtocol {
public:
    virtual ~SonatraSettingsModelProtocol() = default;

    // Lives exactly as long as the model, so work that may outlive the model tells by it whether
    // the model is still there (WeakSettingsModel).
    virtual platform::ui::Notifier& changes() = 0;
    // Only the history's members, from voiceOperationHistoryEntries() to
    // voiceOperationHistoryOpenFailure(): the pages that show the history hear nothing of the
    // capture snapshots and stage changes every dictation makes.
    virtual platform::ui::Notifier& historyChanges() = 0;

    // The whole persisted voice AI configuration. Every assignment is stored at once, field by
    // field; a change of the selected local model schedules its preload. Members below that
    // record validation states or discovered models write them into this value. The reference
    // holds the current value until the next assignment; a caller that changes it takes a copy.
    virtual const keelbase::SonatraSettings& sonatraSettings() const = 0;
    virtual void setSonatraSettings(const keelbase::SonatraSettings& settings) = 0;

    // Execution and debug state; only the voice pipeline writes it.
    virtual keelbase::SonatraExecutionState sonatraExecutionState() const = 0;
    virtual std::optional<std::string> sonatraAutomationResultSummary() const = 0;

    // History: the loaded pages, newest first.
    virtual std::vector<keelbase::VoiceOperationHistoryEntry> voiceOperationHistoryEntries() const = 0;
    virtual std::int64_t voiceOperationHistoryEntriesTotalCount() const = 0;
    // The recordings' total size in the byte-count file style.
    virtual std::string voiceOperationHistoryAudioSizeFormatted() const = 0;
    // Assigning a different value prunes the entries older than its cutoff and reloads from the
    // first page; assigning the current value does nothing.
    virtual keelbase::VoiceOperationHistoryRetention voiceOperationHistoryRetention() const = 0;
    virtual void setVoiceOperationHistoryRetention(keelbase::VoiceOperationHistoryRetention retention) = 0;
    virtual std::optional<base::UUID> playingVoiceOperationHistoryEntryID() const = 0;
    // From the first page: offset 0, the first 100 entries, the count and size read again;
    // playback stops when its entry is no longer loaded.
    virtual void refreshVoiceOperationHistoryEntries() = 0;
    // Only while fewer entries are loaded than stored: the next 100.
    virtual void loadMoreVoiceOperationHistoryEntries() = 0;
    // Stops playback, deletes every entry with its recording, reloads.
    virtual void clearAllVoiceOperationHistory() = 0;
    virtual std::unordered_set<base::UUID> retryingVoiceOperationHistoryEntryIDs() const = 0;
    // The loaded entries that failed at recognition and whose retry cannot run, each with why:
    // its recording was not kept, is gone, or is no WAV file that can be read.
    virtual std::map<base::UUID, std::string> voiceOperationHistoryRetryUnavailableReasons() const = 0;
    // Why the history's saves fail (a full disk), from the first failure until a save succeeds;
    // meanwhile new entries are not kept.
    virtual std::optional<std::string> voiceOperationHistorySaveFailure() const = 0;
    // Why the history cannot be opened (the disk full at start, a damaged file), until an
    // opening succeeds; meanwhile the page shows nothing stored and new entries are not kept.
    virtual std::optional<std::string> voiceOperationHistoryOpenFailure() const = 0;
    // Runs the entry again from its recording (transcription, cleanup, prompt); the id is among
    // the retrying ones meanwhile. Never throws: a failure becomes the entry's failure status.
    virtual QCoro::Task<void> retryVoiceOperationHistoryEntry(base::UUID id) = 0;
    // The same, keeping the transcript and running only the prompt step.
    virtual QCoro::Task<void> retryVoiceOperationHistoryLLM(base::UUID id) = 0;
    // Stops playback first when that entry plays, then deletes it and its recording, reloads.
    virtual void deleteVoiceOperationHistoryEntry(const base::UUID& id) = 0;
    // Stops the entry when it plays; otherwise stops any playback and plays its recording when
    // the file exists.
    virtual void toggleVoiceOperationHistoryAudio(const base::UUID& id) = 0;
    virtual void stopVoiceOperationHistoryAudio() = 0;

    // Local speech models, keyed by the local model id (not the provider row's id). The states'
    // reference holds the current value until the next change.
    virtual bool isLocalModelInitializing() const = 0;
    virtual const std::map<std::string, keelbase::LocalTranscriptionModelState>& localTranscriptionModelStates() const = 0;
    // Rescans the model folder and the loaded models in the background.
    virtual void refreshLocalTranscriptionModelStates() = 0;
    virtual std::vector<std::string> loadedLocalModelIDs() const = 0;
    virtual std::int64_t loadedLocalModelsMemoryMB() const = 0;
    virtual std::string loadedLocalModelsMemoryFormatted() const = 0;
    // None for an id that is no local model of the catalogue and for the system recogniser.
    virtual QCoro::Task<std::optional<keelbase::LocalModelMemoryAssessment>> localTranscriptionModelMemoryAssessment(
        std::string modelID) = 0;
    virtual QCoro::Task<void> unloadLocalModels() = 0;
    virtual QCoro::Task<void> loadLocalTranscriptionModelIntoMemory(std::string modelID) = 0;
    // A cancelled install (cancelLocalTranscriptionModelInstall, or the calling task's
    // cancellation) removes what was downloaded and throws base::CancellationError; any other
    // failure is recorded in the model's state and thrown.
    virtual QCoro::Task<void> installLocalTranscriptionModel(std::string modelID) = 0;
    virtual void cancelLocalTranscriptionModelInstall(const std::string& modelID) = 0;
    virtual QCoro::Task<void> deleteLocalTranscriptionModel(std::string modelID) = 0;

    // Speech-provider credentials. Every write resets the provider's validation state to
    // notValidated (primary credential present) or notConfigured.
    // Stores the trimmed key as the provider's "api-key" credential.
    virtual QCoro::Task<void> saveTranscriptionProviderAPIKey(std::string key, std::string providerID) = 0;
    virtual QCoro::Task<void> deleteTranscriptionProviderAPIKey(std::string providerID) = 0;
    // Trimmed; an empty value removes the credential. The older reference of a field
    // credential (the provider id, ".", the suffix, with the suffix "api-key") goes either way.
    virtual QCoro::Task<void> saveTranscriptionProviderCredential(std::string value, std::string providerID, std::string suffix) = 0;
    virtual QCoro::Task<void> deleteTranscriptionProviderCredential(std::string providerID, std::string suffix) = 0;
    virtual bool hasStoredTranscriptionProviderCredential(const std::string& providerID, const std::string& suffix) const = 0;
    // The current reference, else the older one: the first value not blank, trimmed.
    virtual std::optional<std::string> storedTranscriptionProviderCredential(const std::string& providerID,
                                                                             const std::string& suffix) const = 0;
    virtual StoredCredentialState transcriptionProviderCredentialState(const std::string& providerID, const std::string& suffix) const = 0;
    // Asks the keychain again for every credential it could not read (the keyring may ask to be
    // unlocked again); each is reading until its answer lands, as a change.
    virtual void readStoredCredentialsAgain() = 0;
    // validating meanwhile, the outcome afterwards; a failure is thrown too.
    virtual QCoro::Task<void> validateTranscriptionProvider(std::string providerID) = 0;

    // Language-model providers, by configuration id.
    virtual bool hasStoredAIProviderAPIKey(const std::string& configurationID) const = 0;
    virtual std::optional<std::string> storedAIProviderAPIKey(const std::string& configurationID) const = 0;
    virtual StoredCredentialState aiProviderAPIKeyState(const std::string& configurationID) const = 0;
    virtual QCoro::Task<void> saveAIProviderAPIKey(std::string key, std::string configurationID) = 0;
    virtual QCoro::Task<void> deleteAIProviderAPIKey(std::string configurationID) = 0;
    // Returns the reference that names the stored value from then on.
    virtual QCoro::Task<std::string> saveAIProviderCustomHeaderSecret(std::string value, std::string configurationID,
                                                                      std::string headerID) = 0;
    virtual QCoro::Task<void> deleteAIProviderCustomHeaderSecret(std::string configurationID, std::string headerID) = 0;
    // refreshAIProviderModels for the configuration of that provider; throws when there is none.
    virtual QCoro::Task<void> refreshAIProviderModelsOfProvider(std::string providerID) = 0;
    // Lists the models: discoveredModels and a ready state on success, a failed state (masked
    // text, now) and the error thrown on failure.
    virtual QCoro::Task<void> refreshAIProviderModels(std::string configurationID) = 0;
    // The same listing for the model debugger; changes nothing in the settings.
    virtual QCoro::Task<keelbase::AIProviderModelDiscoveryDebugResult> debugAIProviderModelDiscovery(std::string configurationID) = 0;
    virtual QCoro::Task<void> validateAIProviderOfProvider(std::string providerID) = 0;
    virtual QCoro::Task<void> validateAIProvider(std::string configurationID) = 0;

    // The transcription test of the pipeline debugger.
    // Arms a test request when none is active; otherwise only logs.
    virtual void armSonatraTranscriptionTest() = 0;
    virtual void cancelSonatraTranscriptionTest() = 0;
    virtual void finishActiveVoiceCaptureIfPossible() = 0;
    virtual keelbase::SonatraDebugInfo latestDebugInfo() const = 0;
    virtual void playLatestCapturedAudio() = 0;
    // Seconds.
    virtual double latestCapturedAudioDuration() const = 0;
    virtual bool isAudioCapturing() const = 0;
    virtual std::optional<int> siriRemoteBatteryLevel() const = 0;
    virtual bool isSiriRemoteConnected() const = 0;

    // The microphone test recording.
    virtual bool isTestRecording() const = 0;
    virtual std::vector<float> testRecordingAmplitudes() const = 0;
    virtual bool hasTestRecording() const = 0;
    virtual double testRecordingPlaybackProgress() const = 0;
    virtual bool isTestRecordingPlaying() const = 0;
    virtual void startTestRecording() = 0;
    virtual void stopTestRecording() = 0;
    virtual void playTestRecording() = 0;
    virtual void stopTestRecordingPlayback() = 0;

    // Audio routes.
    virtual std::vector<keelbase::AudioInputDevice> transcriptionInputDevices() const = 0;
    virtual void refreshAudioRoutes() = 0;

    // Automation tools.
    virtual keelbase::AutomationDependencyStatus computerUseAutomationStatus() const = 0;
    virtual keelbase::AutomationDependencyStatus browserUseAutomationStatus() const = 0;
    virtual void recheckAutomationDependencyStatus(keelbase::AIAutomationMethod method) = 0;
    virtual void recheckAutomationDependencyStatus(keelbase::AIAutomationMethod method, bool openingBrowser) = 0;
    virtual void openAutomationInstaller(keelbase::AIAutomationMethod method) = 0;
    virtual keelbase::CUADriverStatus cuaDriverStatus() const = 0;
    virtual void recheckCUADriverStatus() = 0;
    virtual void openCUADriverInstaller() = 0;

    // Applies the prompt with the language model it names (else the default prompt model).
    virtual QCoro::Task<std::string> testPrompt(keelbase::TranscriptionPrompt prompt, std::string input) = 0;

    // Whether voice focus can run here: it needs the on-device speaker-isolation package. The
    // settings' switch keeps its stored value either way.
    virtual bool isVoiceFocusAvailable() const = 0;
    // ready while the settings' switch is on, else disabled.
    virtual QCoro::Task<keelbase::VoiceFocusModelStatus> voiceFocusModelStatus() = 0;
    virtual QCoro::Task<keelbase::VADModelStatus> vadModelStatus() = 0;
};

}  // namespace sonatrasettings
