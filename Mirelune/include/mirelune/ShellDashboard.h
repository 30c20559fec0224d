#pragma once

#include <keelbase/analytics/AnalyticsReporting.h>
#include <keelbase/audio/AudioInputDevice.h>
#include <keelbase/automation/AIAutomationMethod.h>
#include <keelbase/automation/AutomationDependencyStatus.h>
#include <keelbase/models/LocalModelMemoryAssessment.h>
#include <keelbase/models/LocalTranscriptionModelState.h>
#include <keelbase/settings/SonatraSettings.h>
#include <keyvarn/ShortcutKey.h>

#include <QCoro/QCoroTask>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mirelune {

// What the shell asks of the dashboard: its start, its end, and the state and actions the status
// menu shows. The program's is the shared dashboard (makeLiveShellDashboard()). Main thread.
class ShellDashboard {
public:
    virtual ~ShellDashboard() = default;

    virtual void configureAnalytics(std::shared_ptr<keelbase::AnalyticsReporting> reporter) = 0;
    virtual void applyFullPrivacyModeIfNeeded() = 0;
    virtual void useConnectedRemote() = 0;
    virtual void startPacketLoggerCapture() = 0;
    virtual void loadIfNeeded() = 0;
    virtual void flushAnalytics(bool force) = 0;
    virtual void cleanupActivePressedStates() = 0;
    // The same, leaving the on-screen keyboard shown.
    virtual void releasePressedButtons() = 0;

    virtual void refreshAudioRoutes() = 0;
    virtual void refreshLocalTranscriptionModelStates() = 0;
    virtual std::optional<int> siriRemoteBatteryLevel() const = 0;
    // Why the history's saves fail, until one succeeds.
    virtual std::optional<std::string> voiceOperationHistorySaveFailure() const = 0;
    // Why the history cannot be opened, until an opening succeeds.
    virtual std::optional<std::string> voiceOperationHistoryOpenFailure() const = 0;
    virtual std::vector<keelbase::AudioInputDevice> transcriptionInputDevices() const = 0;
    virtual keelbase::SonatraSettings sonatraSettings() const = 0;
    virtual void setSonatraSettings(const keelbase::SonatraSettings& settings) = 0;
    virtual std::map<std::string, keelbase::LocalTranscriptionModelState> localTranscriptionModelStates() const = 0;
    virtual std::vector<std::string> loadedLocalModelIDs() const = 0;
    virtual std::string loadedLocalModelsMemoryFormatted() const = 0;
    virtual QCoro::Task<std::optional<keelbase::LocalModelMemoryAssessment>> localTranscriptionModelMemoryAssessment(
        std::string modelID) = 0;
    virtual QCoro::Task<void> unloadLocalModels() = 0;

    virtual std::optional<keyvarn::ShortcutKey> tappelinToggleShortcut() const = 0;
    virtual bool isTappelinActive() const = 0;
    virtual void toggleTappelin() = 0;

    virtual keelbase::AutomationDependencyStatus computerUseAutomationStatus() const = 0;
    virtual keelbase::AutomationDependencyStatus browserUseAutomationStatus() const = 0;
    virtual void recheckAutomationDependencyStatus(keelbase::AIAutomationMethod method, bool openingBrowser) = 0;
    virtual bool isAIAutomationMethodConfigured(keelbase::AIAutomationMethod method) const = 0;
    virtual void handleAIAutomationShortcut(keelbase::AIAutomationMethod method) = 0;
};

}  // namespace mirelune
