#pragma once

#include <mirelune/ShellDashboard.h>

#include <string>
#include <vector>

namespace mirelune::testing {

// A dashboard port with plain state a test sets, that writes each call it gets into `calls`
// ("useConnectedRemote", "flushAnalytics(force)", "recheck(computerUse)", ...).
class RecordingShellDashboard final : public ShellDashboard {
public:
    std::vector<std::string>& calls;
    explicit RecordingShellDashboard(std::vector<std::string>& log) : calls(log) {}

    std::optional<int> batteryLevel;
    std::optional<std::string> historySaveFailure;
    std::optional<std::string> historyOpenFailure;
    std::vector<keelbase::AudioInputDevice> inputDevices;
    keelbase::SonatraSettings settings;
    std::map<std::string, keelbase::LocalTranscriptionModelState> modelStates;
    std::vector<std::string> loadedModels;
    std::string loadedMemory = "0 MB";
    std::optional<keelbase::LocalModelMemoryAssessment> assessment;
    std::optional<keyvarn::ShortcutKey> tappelinShortcut;
    bool tappelinActive = false;
    keelbase::AutomationDependencyStatus computerUseStatus;
    keelbase::AutomationDependencyStatus browserUseStatus;
    std::vector<keelbase::AIAutomationMethod> configuredMethods;
    std::shared_ptr<keelbase::AnalyticsReporting> reporter;

    void configureAnalytics(std::shared_ptr<keelbase::AnalyticsReporting> value) override;
    void applyFullPrivacyModeIfNeeded() override { calls.push_back("applyFullPrivacyModeIfNeeded"); }
    void useConnectedRemote() override { calls.push_back("useConnectedRemote"); }
    void startPacketLoggerCapture() override { calls.push_back("startPacketLoggerCapture"); }
    void loadIfNeeded() override { calls.push_back("loadIfNeeded"); }
    void flushAnalytics(bool force) override { calls.push_back(force ? "flushAnalytics(force)" : "flushAnalytics"); }
    void cleanupActivePressedStates() override { calls.push_back("cleanupActivePressedStates"); }
    void releasePressedButtons() override { calls.push_back("releasePressedButtons"); }

    void refreshAudioRoutes() override { calls.push_back("refreshAudioRoutes"); }
    void refreshLocalTranscriptionModelStates() override { calls.push_back("refreshLocalTranscriptionModelStates"); }
    std::optional<int> siriRemoteBatteryLevel() const override { return batteryLevel; }
    std::optional<std::string> voiceOperationHistorySaveFailure() const override { return historySaveFailure; }
    std::optional<std::string> voiceOperationHistoryOpenFailure() const override { return historyOpenFailure; }
    std::vector<keelbase::AudioInputDevice> transcriptionInputDevices() const override { return inputDevices; }
    keelbase::SonatraSettings sonatraSettings() const override { return settings; }
    void setSonatraSettings(const keelbase::SonatraSettings& value) override;
    std::map<std::string, keelbase::LocalTranscriptionModelState> localTranscriptionModelStates() const override { return modelStates; }
    std::vector<std::string> loadedLocalModelIDs() const override { return loadedModels; }
    std::string loadedLocalModelsMemoryFormatted() const override { return loadedMemory; }
    QCoro::Task<std::optional<keelbase::LocalModelMemoryAssessment>> localTranscriptionModelMemoryAssessment(std::string modelID) override;
    QCoro::Task<void> unloadLocalModels() override;

    std::optional<keyvarn::ShortcutKey> tappelinToggleShortcut() const override { return tappelinShortcut; }
    bool isTappelinActive() const override { return tappelinActive; }
    void toggleTappelin() override { calls.push_back("toggleTappelin"); }

    keelbase::AutomationDependencyStatus computerUseAutomationStatus() const override { return computerUseStatus; }
    keelbase::AutomationDependencyStatus browserUseAutomationStatus() const override { return browserUseStatus; }
    void recheckAutomationDependencyStatus(keelbase::AIAutomationMethod method, bool openingBrowser) override;
    bool isAIAutomationMethodConfigured(keelbase::AIAutomationMethod method) const override;
    void handleAIAutomationShortcut(keelbase::AIAutomationMethod method) override;
};

}  // namespace mirelune::testing
