#include <mirelune/LiveShell.h>
#include <mirelune/ShellDashboard.h>

#include <mirelunefeature/dashboard/DashboardSettingsBridge.h>
#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

namespace mirelune {

namespace {

class LiveShellDashboard final : public ShellDashboard {
public:
    void configureAnalytics(std::shared_ptr<keelbase::AnalyticsReporting> reporter) override {
        model().configureAnalytics(std::move(reporter));
    }
    void applyFullPrivacyModeIfNeeded() override { model().applyFullPrivacyModeIfNeeded(); }
    void useConnectedRemote() override { model().useConnectedRemote(); }
    void startPacketLoggerCapture() override { model().startPacketLoggerCapture(); }
    void loadIfNeeded() override { model().loadIfNeeded(); }
    void flushAnalytics(bool force) override { model().flushAnalytics(force); }
    void cleanupActivePressedStates() override { model().cleanupActivePressedStates(); }

    void refreshAudioRoutes() override { model().refreshAudioRoutes(); }
    void refreshLocalTranscriptionModelStates() override {
        if (auto* bridge = model().settingsBridge()) bridge->refreshLocalTranscriptionModelStates();
    }
    std::optional<int> siriRemoteBatteryLevel() const override { return model().siriRemoteBatteryLevel(); }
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
    QCoro::Task<std::optional<keelbase::LocalModelMemoryAssessment>> localTranscriptionModelMemoryAssessment(std::string) override {
        co_return std::nullopt;
    }
    QCoro::Task<void> unloadLocalModels() override { co_return; }

    std::optional<keyvarn::ShortcutKey> tappelinToggleShortcut() const override { return std::nullopt; }
    bool isTappelinActive() const override { return model().isTappelinActive(); }
    void toggleTappelin() override { model().toggleTappelin(); }

    keelbase::AutomationDependencyStatus computerUseAutomationStatus() const override { return model().computerUseAutomationStatus(); }
    keelbase::AutomationDependencyStatus browserUseAutomationStatus() const override { return model().browserUseAutomationStatus(); }
    void recheckAutomationDependencyStatus(keelbase::AIAutomationMethod, bool) override {}
    bool isAIAutomationMethodConfigured(keelbase::AIAutomationMethod) const override { return false; }
    void handleAIAutomationShortcut(keelbase::AIAutomationMethod method) override { model().handleAIAutomationShortcut(method); }

private:
    static mirelunefeature::MireluneDashboardModel& model() { return mirelunefeature::MireluneDashboardModel::shared(); }
};

}  // namespace

std::unique_ptr<ShellDashboard> makeLiveShellDashboard() { return std::make_unique<LiveShellDashboard>(); }

}  // namespace mirelune
