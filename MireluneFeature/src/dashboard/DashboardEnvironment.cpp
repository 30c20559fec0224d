#include <mirelunefeature/dashboard/DashboardEnvironment.h>

#include "dashboard/DesktopSystemInput.h"

#include <mirelunefeature/settings/LiveSettingsBridge.h>  // settings bridge

#include <mirelunefeature/automation/DashboardAutomation.h>
#include <mirelunefeature/dashboard/DashboardDelivery.h>
#include <mirelunefeaturecore/CoreDashboardEnvironment.h>

#include <padquillsettings/SiriRemoteKeyBindingManager.h>

#include <platform/Accessibility.h>
#include <platform/AudioHardware.h>
#include <platform/Displays.h>
#include <platform/MicrophoneSource.h>
#include <platform/MultitouchSource.h>
#include <platform/Scheduler.h>
#include <platform/SyntheticInput.h>
#include <platform/UserDefaults.h>
#include <platform/ui/ClipboardPasteboard.h>
#include <platform/ui/OverlayWindow.h>
#include <platform/ui/QtWorkspace.h>

#include <QGuiApplication>
#include <QWindow>

namespace mirelunefeature {

DashboardEnvironment DashboardEnvironment::live() {
    // The remote's services run on the same backends as the reduced dashboard's.
    mirelunefeaturecore::CoreDashboardEnvironment core = mirelunefeaturecore::CoreDashboardEnvironment::live();
    DashboardEnvironment environment;
    environment.defaults = &platform::UserDefaults::standard();
    environment.scheduler = &platform::Scheduler::shared();
    environment.workspace = &platform::ui::workspace();
    environment.bindings = &padquillsettings::SiriRemoteKeyBindingManager::shared();
    environment.makeBluetoothCentral = platform::systemBluetoothCentralFactory();
    environment.makeHidManager = std::move(core.makeHidManager);
    environment.multitouchSource = std::move(core.multitouchSource);
    environment.microphoneSource = std::move(core.microphoneSource);
    environment.audioHardware = std::move(core.audioHardware);
    environment.syntheticInput = std::move(core.syntheticInput);
    environment.accessibility = std::move(core.accessibility);
    environment.displays = std::move(core.displays);
    environment.makeEventTap = platform::systemEventTapFactory();
    environment.audioRingFile = std::move(core.audioRingFile);
    environment.audioPluginInstallRoot = std::move(core.audioPluginInstallRoot);
    environment.packetLoggerSystem = std::move(core.packetLoggerSystem);
    environment.whisperLocator = sonatra::WhisperCPPExecutableLocator::standard();
    environment.makeSystemInput = [accessibility = environment.accessibility, workspace = environment.workspace,
                                   input = environment.syntheticInput, scheduler = environment.scheduler,
                                   makeEventTap = environment.makeEventTap](MireluneDashboardModel&) {
        return makeDesktopSystemInput(accessibility, *workspace, input, *scheduler, makeEventTap);
    };
    environment.makeSettingsBridge = [](MireluneDashboardModel& dashboard) { return makeLiveSettingsBridge(dashboard); };  // settings bridge
    environment.makeKeyboardWindow = [] { return std::make_unique<platform::ui::OverlayWindow>(platform::ui::statusWindowLevel); };
    // The automation side, over the real clients.
    environment.makeVoiceAutomationHandling = [](MireluneDashboardModel& model) -> std::unique_ptr<VoiceAutomationHandling> {
        return std::make_unique<DashboardAutomation>(model, AutomationClientFactory::live(model));
    };
    environment.keyWindowFrame = []() -> std::optional<platform::Rect> {
        const QWindow* window = QGuiApplication::focusWindow();
        if (!window) return std::nullopt;
        const QRect frame = window->frameGeometry();
        return platform::Rect{{double(frame.x()), double(frame.y())}, {double(frame.width()), double(frame.height())}};
    };
    // Delivery and prompts.
    environment.makeOverlayPanelWindow = [] { return std::make_shared<platform::ui::OverlayWindow>(platform::ui::statusWindowLevel); };
    environment.overlayPasteboard = std::make_shared<platform::ui::ClipboardPasteboard>();
    useDashboardDelivery(environment);
    return environment;
}

}  // namespace mirelunefeature
