#include <mirelunefeature/dashboard/DashboardEnvironment.h>

#include "dashboard/DesktopSystemInput.h"

#include <mirelunefeature/bridge/LiveSettingsBridge.h>  // settings bridge

#include <mirelunefeature/automation/DashboardAutomation.h>

#include <padquillsettings/SiriRemoteKeyBindingManager.h>
#include <pellucor/ConnectedRemoteHIDDevice.h>
#include <sondrift/MireluneAudioIdentity.h>

#include <platform/Accessibility.h>
#include <platform/AudioHardware.h>
#include <platform/Displays.h>
#include <platform/MicrophoneSource.h>
#include <platform/MultitouchSource.h>
#include <platform/Scheduler.h>
#include <platform/SyntheticInput.h>
#include <platform/UserDefaults.h>
#include <platform/ui/OverlayWindow.h>
#include <platform/ui/QtWorkspace.h>

#include <QGuiApplication>
#include <QWindow>

namespace mirelunefeature {

DashboardEnvironment DashboardEnvironment::live() {
    const auto& products = pellucor::ConnectedRemoteHIDDevice::knownSiriRemoteProductIDs;
    DashboardEnvironment environment;
    environment.defaults = &platform::UserDefaults::standard();
    environment.scheduler = &platform::Scheduler::shared();
    environment.workspace = &platform::ui::workspace();
    environment.bindings = &padquillsettings::SiriRemoteKeyBindingManager::shared();
    environment.makeBluetoothCentral = platform::systemBluetoothCentralFactory();
    environment.makeHidManager = platform::systemHidManagerFactory();
    environment.multitouchSource = platform::makeEvdevMultitouchSource(pellucor::ConnectedRemoteHIDDevice::appleVendorID,
                                                                       std::vector<std::int64_t>(products.begin(), products.end()));
    environment.microphoneSource = platform::MicrophoneSource::makeDefault();
    environment.audioHardware = platform::AudioHardware::makeDefault();
    environment.syntheticInput = platform::makeSyntheticInput();
    environment.accessibility = platform::makeDesktopAccessibility();
    environment.displays = platform::makeX11Displays();
    environment.makeEventTap = platform::systemEventTapFactory();
    environment.audioRingFile = sondrift::MireluneAudioIdentity::sharedMemoryFile();
    environment.audioPluginInstallRoot = "/";
    environment.packetLoggerSystem = pellucor::PacketLoggerSystem::current();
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
    return environment;
}

}  // namespace mirelunefeature
