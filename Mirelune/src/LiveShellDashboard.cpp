#include <mirelune/LiveShell.h>
#include <mirelune/ShellDashboard.h>

#include <mirelunefeature/dashboard/DashboardSettingsBridge.h>
#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include <functional>

namespace mirelune {

namespace {

class LiveShellDashboard final : public ShellDashboard {
public:
    using ModelAccess = std::function<mirelunefeature::MireluneDashboardModel&()>;
    explicit LiveShellDashboard(ModelAccess model) : model_(std::move(model)) {}

    void configureAnalytics(std::shared_ptr<keelbase::AnalyticsReporting> reporter) override {
        model().configureAnalytics(std::move(reporter));
    }
    void applyFullPrivacyModeIfNeeded() override { model().applyFullPrivacyModeIfNeeded(); }
    void useConnectedRemote() override { model().useConnectedRemote(); }
    void startPacketLoggerCapture() override { model().startPacketLoggerCapture(); }
    void loadIfNeeded() override { model().loadIfNeeded(); }
    void flushAnalytics(bool force) override { model().flushAnalytics(force); }
    void cleanupActivePressedStates() override { model().cleanupActivePressedStates(); }
    void releasePressedButtons() override { model().releasePressedButtons(); }

    void refreshAudioRoutes() override { model().refreshAudioRoutes(); }
    void refreshLocalTranscriptionModelStates() override {
        if (auto* bridge = model().settingsBridge()) bridge->refreshLocalTranscriptionModelStates();
    }
    std::optional<int> siriRemoteBatteryLevel() const override { return model().siriRemoteBatteryLevel(); }
    std::optional<std::string> voiceOperationHistorySaveFailure() const override { return model().voiceOperationHistorySaveFailure(); }
    std::optional<std::string> voiceOperationHistoryOpenFailure() const override { return model().voiceOperationHistoryOpenFailure(); }
    std::vector<keelbase::AudioInputDevice> transcriptionInputDevices() const override {
        return model().audioCaptureDebug().availableRoutes;
    }
    keelbase::SonatraSettings sonatraSettings() const override { return model().sonatraSettings(); }
    void setSonatraSettings(const keelbase::SonatraSettings& settings) override { model().set_sonatraSettings(settings); }
    std::map<std::string, keelbase::LocalTranscriptionModelState> localTranscriptionModelStates() const override {
        return model().localTranscriptionModelStates();
    }
    std::vector<std::string> loadedLocalModelIDs() const override { return model().loadedLocalModelIDs(); }
    std::string loadedLocalModelsMemoryFormatted() const override { return model().loadedLocalModelsMemoryFormatted(); }
    QCoro::Task<std::optional<keelbase::LocalModelMemoryAssessment>> localTranscriptionModelMemoryAssessment(std::string modelID) override {
        return model().localTranscriptionModelMemoryAssessment(std::move(modelID));
    }
    QCoro::Task<void> unloadLocalModels() override { return model().unloadLocalModels(); }

    std::optional<keyvarn::ShortcutKey> tappelinToggleShortcut() const override { return model().tappelinToggleShortcut(); }
    bool isTappelinActive() const override { return model().isTappelinActive(); }
    void toggleTappelin() override { model().toggleTappelin(); }

    keelbase::AutomationDependencyStatus computerUseAutomationStatus() const override { return model().computerUseAutomationStatus(); }
    keelbase::AutomationDependencyStatus browserUseAutomationStatus() const override { return model().browserUseAutomationStatus(); }
    void recheckAutomationDependencyStatus(keelbase::AIAutomationMethod method, bool openingBrowser) override {
        model().recheckAutomationDependencyStatus(method, openingBrowser);
    }
    bool isAIAutomationMethodConfigured(keelbase::AIAutomationMethod method) const override {
        return model().isAIAutomationMethodConfigured(method);
    }
    void handleAIAutomationShortcut(keelbase::AIAutomationMethod method) override { model().handleAIAutomationShortcut(method); }

private:
    mirelunefeature::MireluneDashboardModel& model() const { return model_(); }

    ModelAccess model_;
};

}  // namespace

std::unique_ptr<ShellDashboard> makeLiveShellDashboard() {
    return std::make_unique<LiveShellDashboard>([]() -> mirelunefeature::MireluneDashboardModel& {
        return mirelunefeature::MireluneDashboardModel::shared();
    });
}

std::unique_ptr<ShellDashboard> makeLiveShellDashboard(mirelunefeature::MireluneDashboardModel& model) {
    return std::make_unique<LiveShellDashboard>([&model]() -> mirelunefeature::MireluneDashboardModel& { return model; });
}

}  // namespace mirelune
