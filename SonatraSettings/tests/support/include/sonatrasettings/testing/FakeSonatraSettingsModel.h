#pragma once

#include <sonatrasettings/SonatraSettingsContainerModel.h>
#include <sonatrasettings/testing/AsyncScript.h>

#include <platform/ui/Notifier.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {
class UserDefaults;
}

namespace mirelunestorage {
class VoiceOperationHistoryStore;
}

namespace sonatrasettings::testing {

// Both settings protocols in memory, keeping their contracts: the settings value, credentials
// under current and older references, history paging and playback, local model states, and
// the nine overlay values in the given user defaults under their StorageKeys rows. Every call
// of a member that does something (neither a getter nor a setter) is logged with its arguments;
// each asynchronous member answers as its script says. Texts it throws or records as failures have every stored credential masked.
// Time comes from platform::Scheduler::shared(). Main thread.
class FakeSonatraSettingsModel final : public SonatraSettingsContainerModel {
public:
    // What the program's services would change: the test sets it through update().
    struct LiveState {
        keelbase::SonatraExecutionState executionState = keelbase::SonatraExecutionState::idle();
        std::optional<std::string> automationResultSummary;
        std::string historyAudioSizeFormatted = "Zero KB";
        std::map<base::UUID, std::string> historyRetryUnavailableReasons;
        std::optional<std::string> historySaveFailure;
        std::optional<std::string> historyOpenFailure;
        bool isLocalModelInitializing = false;
        std::map<std::string, keelbase::LocalTranscriptionModelState> localModelStates;
        std::vector<std::string> loadedLocalModelIDs;
        std::int64_t loadedLocalModelsMemoryMB = 0;
        std::string loadedLocalModelsMemoryFormatted = "None";
        keelbase::SonatraDebugInfo latestDebugInfo;
        double latestCapturedAudioDuration = 0;
        bool isAudioCapturing = false;
        std::optional<int> siriRemoteBatteryLevel;
        bool isSiriRemoteConnected = false;
        bool isTestRecording = false;
        std::vector<float> testRecordingAmplitudes;
        bool hasTestRecording = false;
        double testRecordingPlaybackProgress = 0;
        bool isTestRecordingPlaying = false;
        std::vector<keelbase::AudioInputDevice> transcriptionInputDevices;
        keelbase::AutomationDependencyStatus computerUseAutomationStatus;
        keelbase::AutomationDependencyStatus browserUseAutomationStatus;
        keelbase::CUADriverStatus cuaDriverStatus;
        bool isVoiceFocusAvailable = false;  // as on Linux, which has no speaker-isolation package
    };

    // One script per asynchronous member, read when the member is called.
    struct Scripts {
        AsyncScript<NoValue> retryVoiceOperationHistoryEntry;
        AsyncScript<NoValue> retryVoiceOperationHistoryLLM;
        AsyncScript<std::optional<keelbase::LocalModelMemoryAssessment>> localTranscriptionModelMemoryAssessment;
        AsyncScript<NoValue> unloadLocalModels;
        AsyncScript<NoValue> loadLocalTranscriptionModelIntoMemory;
        AsyncScript<NoValue> installLocalTranscriptionModel;
        AsyncScript<NoValue> deleteLocalTranscriptionModel;
        AsyncScript<NoValue> saveTranscriptionProviderAPIKey;
        AsyncScript<NoValue> deleteTranscriptionProviderAPIKey;
        AsyncScript<NoValue> saveTranscriptionProviderCredential;
        AsyncScript<NoValue> deleteTranscriptionProviderCredential;
        AsyncScript<NoValue> validateTranscriptionProvider;
        AsyncScript<NoValue> saveAIProviderAPIKey;
        AsyncScript<NoValue> deleteAIProviderAPIKey;
        AsyncScript<NoValue> saveAIProviderCustomHeaderSecret;
        AsyncScript<NoValue> deleteAIProviderCustomHeaderSecret;
        // The models a listing finds.
        AsyncScript<std::vector<keelbase::AIModelReference>> refreshAIProviderModels;
        AsyncScript<keelbase::AIProviderModelDiscoveryDebugResult> debugAIProviderModelDiscovery;
        AsyncScript<NoValue> validateAIProvider;
        AsyncScript<std::string> testPrompt;
        AsyncScript<NoValue> voiceFocusModelStatus;
        AsyncScript<NoValue> vadModelStatus;
    };

    explicit FakeSonatraSettingsModel(platform::UserDefaults& defaults,
                                      keelbase::SonatraSettings settings = keelbase::SonatraSettings::defaultSettings());

    Scripts scripts;

    // Changes the live state and announces it, on historyChanges() too where a history member changed.
    void update(const std::function<void(LiveState&)>& change);
    const LiveState& live() const { return live_; }

    // Stored history, in any order; the loaded pages start from the first one again.
    void plantHistoryEntries(std::vector<keelbase::VoiceOperationHistoryEntry> entries);
    std::size_t storedHistoryCount() const { return history_.size(); }
    std::size_t historyPageOffset() const { return pageOffset_; }
    // From then on the history lives in `store` (kept alive by the caller) and the members page
    // it as the program's model does: the total is read at each reload, pages of 100 by offset,
    // clearing, deleting and the retention go to the store. Reloads at once.
    void useHistoryStore(mirelunestorage::VoiceOperationHistoryStore& store);

    // The credential store, by reference ("provider.<id>.<suffix>").
    void plantCredential(const std::string& reference, const std::string& value);
    std::optional<std::string> credential(const std::string& reference) const;
    static std::string credentialReference(const std::string& id, const std::string& suffix);
    // What every stored credential answers as, as the program's model does while its keychain is
    // read (reading) or after the read failed (unreadable): the hasStored… and stored… members
    // then answer false and none, the store itself unchanged. Announces the change.
    void setCredentialsState(StoredCredentialState state);

    // The routes the audio capture controller lists: each refreshAudioRoutes() makes them the
    // input devices on the next turn of the main loop, after the call has returned.
    void setListedAudioRoutes(std::vector<keelbase::AudioInputDevice> routes) { listedAudioRoutes_ = std::move(routes); }

    const std::vector<Call>& calls() const { return calls_; }
    std::vector<Call> callsNamed(const std::string& name) const;
    HeldCalls& held() { return held_; }
    // Every value a caller assigned to sonatraSettings, in order; the fake's own writes (check
    // results) do not count.
    const std::vector<keelbase::SonatraSettings>& settingsAssignments() const { return settingsAssignments_; }
    int settingsAssignmentCount() const { return static_cast<int>(settingsAssignments_.size()); }
    // Ends a running automation check as the program's model does: the result becomes the live
    // status (computer use for `auto_`) and the section's stored one.
    void finishAutomationCheck(keelbase::AIAutomationMethod method, const keelbase::AutomationDependencyStatus& result);

    platform::ui::Notifier& changes() override { return notifier_; }
    platform::ui::Notifier& historyChanges() override { return historyNotifier_; }

    const keelbase::SonatraSettings& sonatraSettings() const override { return settings_; }
    void setSonatraSettings(const keelbase::SonatraSettings& settings) override;
    keelbase::SonatraExecutionState sonatraExecutionState() const override { return live_.executionState; }
    std::optional<std::string> sonatraAutomationResultSummary() const override { return live_.automationResultSummary; }

    std::vector<keelbase::VoiceOperationHistoryEntry> voiceOperationHistoryEntries() const override { return loaded_; }
    std::int64_t voiceOperationHistoryEntriesTotalCount() const override;
    std::string voiceOperationHistoryAudioSizeFormatted() const override { return live_.historyAudioSizeFormatted; }
    keelbase::VoiceOperationHistoryRetention voiceOperationHistoryRetention() const override { return retention_; }
    void setVoiceOperationHistoryRetention(keelbase::VoiceOperationHistoryRetention retention) override;
    std::optional<base::UUID> playingVoiceOperationHistoryEntryID() const override { return playing_; }
    void refreshVoiceOperationHistoryEntries() override;
    void loadMoreVoiceOperationHistoryEntries() override;
    void clearAllVoiceOperationHistory() override;
    std::unordered_set<base::UUID> retryingVoiceOperationHistoryEntryIDs() const override { return retrying_; }
    std::map<base::UUID, std::string> voiceOperationHistoryRetryUnavailableReasons() const override {
        return live_.historyRetryUnavailableReasons;
    }
    std::optional<std::string> voiceOperationHistorySaveFailure() const override { return live_.historySaveFailure; }
    std::optional<std::string> voiceOperationHistoryOpenFailure() const override { return live_.historyOpenFailure; }
    QCoro::Task<void> retryVoiceOperationHistoryEntry(base::UUID id) override;
    QCoro::Task<void> retryVoiceOperationHistoryLLM(base::UUID id) override;
    void deleteVoiceOperationHistoryEntry(const base::UUID& id) override;
    void toggleVoiceOperationHistoryAudio(const base::UUID& id) override;
    void stopVoiceOperationHistoryAudio() override;

    bool isLocalModelInitializing() const override { return live_.isLocalModelInitializing; }
    const std::map<std::string, keelbase::LocalTranscriptionModelState>& localTranscriptionModelStates() const override {
        return live_.localModelStates;
    }
    void refreshLocalTranscriptionModelStates() override;
    std::vector<std::string> loadedLocalModelIDs() const override { return live_.loadedLocalModelIDs; }
    std::int64_t loadedLocalModelsMemoryMB() const override { return live_.loadedLocalModelsMemoryMB; }
    std::string loadedLocalModelsMemoryFormatted() const override { return live_.loadedLocalModelsMemoryFormatted; }
    QCoro::Task<std::optional<keelbase::LocalModelMemoryAssessment>> localTranscriptionModelMemoryAssessment(std::string modelID) override;
    QCoro::Task<void> unloadLocalModels() override;
    QCoro::Task<void> loadLocalTranscriptionModelIntoMemory(std::string modelID) override;
    QCoro::Task<void> installLocalTranscriptionModel(std::string modelID) override;
    void cancelLocalTranscriptionModelInstall(const std::string& modelID) override;
    QCoro::Task<void> deleteLocalTranscriptionModel(std::string modelID) override;

    QCoro::Task<void> saveTranscriptionProviderAPIKey(std::string key, std::string providerID) override;
    QCoro::Task<void> deleteTranscriptionProviderAPIKey(std::string providerID) override;
    QCoro::Task<void> saveTranscriptionProviderCredential(std::string value, std::string providerID, std::string suffix) override;
    QCoro::Task<void> deleteTranscriptionProviderCredential(std::string providerID, std::string suffix) override;
    bool hasStoredTranscriptionProviderCredential(const std::string& providerID, const std::string& suffix) const override;
    StoredCredentialState transcriptionProviderCredentialState(const std::string& providerID, const std::string& suffix) const override;
    // An unreadable state becomes reading, as the program's model's does while it asks again;
    // the test lands the answer with setCredentialsState.
    void readStoredCredentialsAgain() override;
    std::optional<std::string> storedTranscriptionProviderCredential(const std::string& providerID,
                                                                     const std::string& suffix) const override;
    QCoro::Task<void> validateTranscriptionProvider(std::string providerID) override;

    bool hasStoredAIProviderAPIKey(const std::string& configurationID) const override;
    std::optional<std::string> storedAIProviderAPIKey(const std::string& configurationID) const override;
    StoredCredentialState aiProviderAPIKeyState(const std::string& configurationID) const override;
    QCoro::Task<void> saveAIProviderAPIKey(std::string key, std::string configurationID) override;
    QCoro::Task<void> deleteAIProviderAPIKey(std::string configurationID) override;
    QCoro::Task<std::string> saveAIProviderCustomHeaderSecret(std::string value, std::string configurationID,
                                                              std::string headerID) override;
    QCoro::Task<void> deleteAIProviderCustomHeaderSecret(std::string configurationID, std::string headerID) override;
    QCoro::Task<void> refreshAIProviderModelsOfProvider(std::string providerID) override;
    QCoro::Task<void> refreshAIProviderModels(std::string configurationID) override;
    QCoro::Task<keelbase::AIProviderModelDiscoveryDebugResult> debugAIProviderModelDiscovery(std::string configurationID) override;
    QCoro::Task<void> validateAIProviderOfProvider(std::string providerID) override;
    QCoro::Task<void> validateAIProvider(std::string configurationID) override;

    void armSonatraTranscriptionTest() override { log({"armSonatraTranscriptionTest", {}}); }
    void cancelSonatraTranscriptionTest() override { log({"cancelSonatraTranscriptionTest", {}}); }
    void finishActiveVoiceCaptureIfPossible() override { log({"finishActiveVoiceCaptureIfPossible", {}}); }
    keelbase::SonatraDebugInfo latestDebugInfo() const override { return live_.latestDebugInfo; }
    void playLatestCapturedAudio() override { log({"playLatestCapturedAudio", {}}); }
    double latestCapturedAudioDuration() const override { return live_.latestCapturedAudioDuration; }
    bool isAudioCapturing() const override { return live_.isAudioCapturing; }
    std::optional<int> siriRemoteBatteryLevel() const override { return live_.siriRemoteBatteryLevel; }
    bool isSiriRemoteConnected() const override { return live_.isSiriRemoteConnected; }

    bool isTestRecording() const override { return live_.isTestRecording; }
    std::vector<float> testRecordingAmplitudes() const override { return live_.testRecordingAmplitudes; }
    bool hasTestRecording() const override { return live_.hasTestRecording; }
    double testRecordingPlaybackProgress() const override { return live_.testRecordingPlaybackProgress; }
    bool isTestRecordingPlaying() const override { return live_.isTestRecordingPlaying; }
    void startTestRecording() override;
    void stopTestRecording() override;
    void playTestRecording() override;
    void stopTestRecordingPlayback() override;

    std::vector<keelbase::AudioInputDevice> transcriptionInputDevices() const override { return live_.transcriptionInputDevices; }
    void refreshAudioRoutes() override;

    keelbase::AutomationDependencyStatus computerUseAutomationStatus() const override { return live_.computerUseAutomationStatus; }
    keelbase::AutomationDependencyStatus browserUseAutomationStatus() const override { return live_.browserUseAutomationStatus; }
    void recheckAutomationDependencyStatus(keelbase::AIAutomationMethod method) override;
    void recheckAutomationDependencyStatus(keelbase::AIAutomationMethod method, bool openingBrowser) override;
    void openAutomationInstaller(keelbase::AIAutomationMethod method) override;
    keelbase::CUADriverStatus cuaDriverStatus() const override { return live_.cuaDriverStatus; }
    void recheckCUADriverStatus() override { log({"recheckCUADriverStatus", {}}); }
    void openCUADriverInstaller() override { log({"openCUADriverInstaller", {}}); }

    QCoro::Task<std::string> testPrompt(keelbase::TranscriptionPrompt prompt, std::string input) override;
    bool isVoiceFocusAvailable() const override { return live_.isVoiceFocusAvailable; }
    QCoro::Task<keelbase::VoiceFocusModelStatus> voiceFocusModelStatus() override;
    QCoro::Task<keelbase::VADModelStatus> vadModelStatus() override;

    OverlayAppearance overlayAppearance() const override;
#define SONATRASETTINGS_FAKE_OVERLAY_SETTER(name, setter) \
    void setter(SettingArgument<SONATRASETTINGS_SETTING_TYPE(name)> value) override;
    SONATRASETTINGS_OVERLAY_APPEARANCE(SONATRASETTINGS_FAKE_OVERLAY_SETTER)
#undef SONATRASETTINGS_FAKE_OVERLAY_SETTER

private:
    void log(Call call);
    // Logs the call, waits while its script holds, then throws as the script says; true when
    // the call was cancelled while held.
    template <class T>
    QCoro::Task<void> play(Call call, const AsyncScript<T>& script);
    std::string masked(std::string text) const;
    [[noreturn]] void throwWithCauses(const std::string& text, std::span<const std::string> causes) const;
    void resetTranscriptionValidation(const std::string& providerID);
    void writeTranscriptionCredential(const std::string& value, const std::string& providerID, const std::string& suffix);
    void setAIValidation(const std::string& configurationID, const keelbase::AIProviderValidationState& state);
    void loadFirstPage();
    // Both notifiers, after a change of a history member.
    void historyChanged();

    platform::UserDefaults& defaults_;
    platform::ui::Notifier notifier_;
    platform::ui::Notifier historyNotifier_;
    keelbase::SonatraSettings settings_;
    LiveState live_;
    std::vector<keelbase::VoiceOperationHistoryEntry> history_;  // newest first
    std::vector<keelbase::VoiceOperationHistoryEntry> loaded_;
    std::size_t pageOffset_ = 0;
    keelbase::VoiceOperationHistoryRetention retention_ = keelbase::VoiceOperationHistoryRetention::never;
    std::optional<base::UUID> playing_;
    std::unordered_set<base::UUID> retrying_;
    std::map<std::string, std::string> credentials_;
    StoredCredentialState credentialsState_;
    std::vector<Call> calls_;
    HeldCalls held_;
    mirelunestorage::VoiceOperationHistoryStore* store_ = nullptr;
    std::int64_t storeTotalCount_ = 0;
    std::optional<std::vector<keelbase::AudioInputDevice>> listedAudioRoutes_;
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
    std::vector<keelbase::SonatraSettings> settingsAssignments_;
};

}  // namespace sonatrasettings::testing
