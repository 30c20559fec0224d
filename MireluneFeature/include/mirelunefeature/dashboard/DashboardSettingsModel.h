#pragma once

#include <mirelunefeature/dashboard/DashboardCapabilities.h>
#include <mirelunefeature/dashboard/DashboardProperties.h>

#include <padquillsettings/PadquillSettingsModelProtocol.h>
#include <prefalda/PrefaldaModelProtocol.h>
#include <sonatrasettings/SonatraSettingsContainerModel.h>

#include <platform/ui/Notifier.h>

#include <QMetaObject>

// The General page's members that only read and write a stored setting, as (member, setter);
// the overlay page's are SONATRASETTINGS_OVERLAY_APPEARANCE.
#define MIRELUNE_GENERAL_PAGE_STORED_SETTINGS(X) X(voiceOperationHistoryEnabled, setVoiceOperationHistoryEnabled)

namespace mirelunefeature {

class MireluneDashboardModel;

namespace settingsmodel_detail {

// One page protocol with its own change signal, so a page hears only its members' changes.
template <class Protocol>
class WithOwnChanges : public Protocol {
public:
    platform::ui::Notifier& changes() final { return changes_; }

protected:
    platform::ui::Notifier changes_;
};

}  // namespace settingsmodel_detail

// The dashboard as the settings pages' model: every member of the General page, the
// remote-bindings page and the voice AI pages (their two protocols, the container's model, the
// overlay page's included) forwards to the dashboard member of the same name (a setter to the
// property's set_; a member two pages share forwards once; the capture diagnostics and the
// overlay appearance as one value each), and each protocol signals when the dashboard's
// changed() names a member it exposes, the voice AI protocol's history members on a signal of
// their own too. The keyboard page's model is the dashboard's keyboard model, tappelinModel().
// It keeps nothing but the dashboard and the four signals.
// Main thread.
class DashboardSettingsModel final : public settingsmodel_detail::WithOwnChanges<prefalda::PrefaldaModelProtocol>,
                                     public settingsmodel_detail::WithOwnChanges<padquillsettings::PadquillSettingsModelProtocol>,
                                     public settingsmodel_detail::WithOwnChanges<sonatrasettings::SonatraSettingsContainerModel> {
public:
    explicit DashboardSettingsModel(MireluneDashboardModel& dashboard);
    ~DashboardSettingsModel() override;
    DashboardSettingsModel(const DashboardSettingsModel&) = delete;
    DashboardSettingsModel& operator=(const DashboardSettingsModel&) = delete;

    // Whether a change of `property` is one of the page protocol's members.
    static bool isPrefaldaMember(DashboardProperty property);
    static bool isPadquillMember(DashboardProperty property);
    static bool isOverlayMember(DashboardProperty property);
    // The voice AI container's: the voice AI protocol's members and the overlay page's.
    static bool isSonatraSettingsMember(DashboardProperty property);
    // The voice AI protocol's history members, which historyChanges() signals as well.
    static bool isHistoryMember(DashboardProperty property);

    platform::ui::Notifier& historyChanges() override { return historyChanges_; }

    std::optional<keelbase::RemoteDeviceInfo> connectedDevice() const override;
    bool isBluetoothProfileInstalled() const override;
    bool isAudioDriverInstalled() const override;
    // The overlay page's style, which the General page reads as well.
    std::string overlayStyle() const override;
    std::vector<keelbase::BluetoothRemoteDevice> bluetoothDevices() const override;
    std::optional<base::UUID> connectedBluetoothDeviceID() const override;
    void startBluetoothScan() override;
    void stopBluetoothScan() override;
    void connectToBluetoothDevice(const keelbase::BluetoothRemoteDevice& device) override;
    void disconnectBluetoothDevice() override;
    std::unordered_set<keelbase::RemoteCommand> activePressedButtons() const override;
    std::vector<keelbase::SiriRemoteTouchPoint> activeTouches() const override;
    std::vector<keelbase::TranscriptionPrompt> transcriptionPrompts() const override;
    bool isBluetoothScanning() const override;
    std::optional<keelbase::BluetoothScanObstacle> bluetoothScanObstacle() const override;
    void checkForUpdates() override;
    std::int64_t voiceOperationHistoryEntriesTotalCount() const override;
    void refreshVoiceOperationHistoryEntries() override;
    void clearAllVoiceOperationHistory() override;
    bool isPacketLoggerHelperInstalled() const override;
    QCoro::Task<void> installBluetoothProfile() override;
    QCoro::Task<void> installAudioDriver() override;
    QCoro::Task<void> installPacketLoggerHelper() override;
    void startPacketLoggerCapture() override;
    prefalda::PermissionStatus microphonePermissionStatus() const override;
    QCoro::Task<void> requestMicrophonePermission() override;
    std::optional<std::string> packetLoggerRemoteAddress() const override;
    prefalda::CaptureDiagnostics captureDiagnostics() const override;
    // The voice AI pages read it on its own; the General page reads it in captureDiagnostics().
    bool isAudioCapturing() const override;

    // The voice AI pages' members beyond those above.
    const keelbase::SonatraSettings& sonatraSettings() const override;
    void setSonatraSettings(const keelbase::SonatraSettings& settings) override;
    keelbase::SonatraExecutionState sonatraExecutionState() const override;
    std::optional<std::string> sonatraAutomationResultSummary() const override;
    std::vector<keelbase::VoiceOperationHistoryEntry> voiceOperationHistoryEntries() const override;
    std::string voiceOperationHistoryAudioSizeFormatted() const override;
    keelbase::VoiceOperationHistoryRetention voiceOperationHistoryRetention() const override;
    void setVoiceOperationHistoryRetention(keelbase::VoiceOperationHistoryRetention retention) override;
    std::optional<base::UUID> playingVoiceOperationHistoryEntryID() const override;
    void loadMoreVoiceOperationHistoryEntries() override;
    std::unordered_set<base::UUID> retryingVoiceOperationHistoryEntryIDs() const override;
    std::map<base::UUID, std::string> voiceOperationHistoryRetryUnavailableReasons() const override;
    std::optional<std::string> voiceOperationHistorySaveFailure() const override;
    std::optional<std::string> voiceOperationHistoryOpenFailure() const override;
    QCoro::Task<void> retryVoiceOperationHistoryEntry(base::UUID id) override;
    QCoro::Task<void> retryVoiceOperationHistoryLLM(base::UUID id) override;
    void deleteVoiceOperationHistoryEntry(const base::UUID& id) override;
    void toggleVoiceOperationHistoryAudio(const base::UUID& id) override;
    void stopVoiceOperationHistoryAudio() override;
    bool isLocalModelInitializing() const override;
    const std::map<std::string, keelbase::LocalTranscriptionModelState>& localTranscriptionModelStates() const override;
    void refreshLocalTranscriptionModelStates() override;
    std::vector<std::string> loadedLocalModelIDs() const override;
    std::int64_t loadedLocalModelsMemoryMB() const override;
    std::string loadedLocalModelsMemoryFormatted() const override;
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
    std::optional<std::string> storedTranscriptionProviderCredential(const std::string& providerID, const std::string& suffix) const override;
    sonatrasettings::StoredCredentialState transcriptionProviderCredentialState(const std::string& providerID, const std::string& suffix) const override;
    QCoro::Task<void> validateTranscriptionProvider(std::string providerID) override;
    bool hasStoredAIProviderAPIKey(const std::string& configurationID) const override;
    std::optional<std::string> storedAIProviderAPIKey(const std::string& configurationID) const override;
    sonatrasettings::StoredCredentialState aiProviderAPIKeyState(const std::string& configurationID) const override;
    void readStoredCredentialsAgain() override;
    QCoro::Task<void> saveAIProviderAPIKey(std::string key, std::string configurationID) override;
    QCoro::Task<void> deleteAIProviderAPIKey(std::string configurationID) override;
    QCoro::Task<std::string> saveAIProviderCustomHeaderSecret(std::string value, std::string configurationID, std::string headerID) override;
    QCoro::Task<void> deleteAIProviderCustomHeaderSecret(std::string configurationID, std::string headerID) override;
    QCoro::Task<void> refreshAIProviderModelsOfProvider(std::string providerID) override;
    QCoro::Task<void> refreshAIProviderModels(std::string configurationID) override;
    QCoro::Task<keelbase::AIProviderModelDiscoveryDebugResult> debugAIProviderModelDiscovery(std::string configurationID) override;
    QCoro::Task<void> validateAIProviderOfProvider(std::string providerID) override;
    QCoro::Task<void> validateAIProvider(std::string configurationID) override;
    void armSonatraTranscriptionTest() override;
    void cancelSonatraTranscriptionTest() override;
    void finishActiveVoiceCaptureIfPossible() override;
    keelbase::SonatraDebugInfo latestDebugInfo() const override;
    void playLatestCapturedAudio() override;
    double latestCapturedAudioDuration() const override;
    std::optional<int> siriRemoteBatteryLevel() const override;
    bool isSiriRemoteConnected() const override;
    bool isTestRecording() const override;
    std::vector<float> testRecordingAmplitudes() const override;
    bool hasTestRecording() const override;
    double testRecordingPlaybackProgress() const override;
    bool isTestRecordingPlaying() const override;
    void startTestRecording() override;
    void stopTestRecording() override;
    void playTestRecording() override;
    void stopTestRecordingPlayback() override;
    std::vector<keelbase::AudioInputDevice> transcriptionInputDevices() const override;
    void refreshAudioRoutes() override;
    keelbase::AutomationDependencyStatus computerUseAutomationStatus() const override;
    keelbase::AutomationDependencyStatus browserUseAutomationStatus() const override;
    void recheckAutomationDependencyStatus(keelbase::AIAutomationMethod method) override;
    void recheckAutomationDependencyStatus(keelbase::AIAutomationMethod method, bool openingBrowser) override;
    void openAutomationInstaller(keelbase::AIAutomationMethod method) override;
    keelbase::CUADriverStatus cuaDriverStatus() const override;
    void recheckCUADriverStatus() override;
    void openCUADriverInstaller() override;
    QCoro::Task<std::string> testPrompt(keelbase::TranscriptionPrompt prompt, std::string input) override;
    bool isVoiceFocusAvailable() const override;
    QCoro::Task<keelbase::VoiceFocusModelStatus> voiceFocusModelStatus() override;
    QCoro::Task<keelbase::VADModelStatus> vadModelStatus() override;

    // The members that only read and write a stored setting of the same name, their types those
    // of its row in mirelunestorage::StorageKeys; each forwards to the dashboard property.
    sonatrasettings::OverlayAppearance overlayAppearance() const override;
#define MIRELUNE_SETTINGS_MODEL_OVERLAY_SETTER(name, setter) \
    void setter(sonatrasettings::SettingArgument<SONATRASETTINGS_SETTING_TYPE(name)> value) override;
    SONATRASETTINGS_OVERLAY_APPEARANCE(MIRELUNE_SETTINGS_MODEL_OVERLAY_SETTER)
#undef MIRELUNE_SETTINGS_MODEL_OVERLAY_SETTER
#define MIRELUNE_SETTINGS_MODEL_STORED_SETTING(name, setter)     \
    SONATRASETTINGS_SETTING_TYPE(name) name() const override; \
    void setter(sonatrasettings::SettingArgument<SONATRASETTINGS_SETTING_TYPE(name)> value) override;
    MIRELUNE_GENERAL_PAGE_STORED_SETTINGS(MIRELUNE_SETTINGS_MODEL_STORED_SETTING)
#undef MIRELUNE_SETTINGS_MODEL_STORED_SETTING

private:
    MireluneDashboardModel& dashboard_;
    DashboardCapabilities capabilities_;  // the settings-side objects, reached directly
    platform::ui::Notifier historyChanges_;
    QMetaObject::Connection connection_;
};

}  // namespace mirelunefeature
