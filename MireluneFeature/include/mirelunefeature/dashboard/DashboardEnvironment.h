#pragma once

#include <mireluneoverlays/OverlaySoundEffect.h>
#include <pellucor/PacketLoggerSystem.h>
#include <sonatra/engines/whisper/WhisperCPPExecutableLocator.h>

#include <platform/BluetoothCentral.h>
#include <platform/EventTap.h>
#include <platform/Geometry.h>
#include <platform/HidManager.h>

#include <keelbase/automation/AIAutomationMethod.h>  // settings bridge
#include <keelbase/automation/AutomationDependencyStatus.h>  // settings bridge

#include <QCoro/QCoroTask>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace platform {
class Accessibility;
class AudioHardware;
class Displays;
class MicrophoneSource;
class MultitouchSource;
class Pasteboard;
class Scheduler;
class SyntheticInput;
class UserDefaults;
class Workspace;
}  // namespace platform

namespace platform::ui {
class WindowPort;
}

namespace padquillsettings {
class SiriRemoteKeyBindingManager;
}
// Voice request, input side.
namespace sonatra {
class CantorelPackage;
class SonatraHTTPClient;
class SonatraWebSocketConnector;
}

namespace mirelunefeature {

class AnalyticsUsageAggregator;  // settings bridge
class DashboardSettingsBridge;
class DashboardSystemInput;
class DashboardVoicePipeline;
class LocalModelDownloads;  // settings bridge
class MireluneDashboardModel;
// The voice request's seams.
class VoiceAutomationHandling;
class VoiceOverlaySync;
class VoiceResultHandling;

// Everything the dashboard is built over: the operating system's seams, the folders and tools the
// services find, and the makers of the neighbour ports. live() is the running desktop; tests
// build one of simulations. The keychain and the modifier-key state are process-wide
// (platform::Keychain::current(), platform::ModifierKeyState::current()), and the data folders
// follow the XDG variables; none of them is carried here.
struct DashboardEnvironment {
    platform::UserDefaults* defaults = nullptr;
    platform::Scheduler* scheduler = nullptr;
    platform::Workspace* workspace = nullptr;
    // The button bindings; read off the main thread too, under the store's own lock.
    padquillsettings::SiriRemoteKeyBindingManager* bindings = nullptr;
    platform::BluetoothCentralFactory makeBluetoothCentral;
    platform::HidManagerFactory makeHidManager;
    std::shared_ptr<platform::MultitouchSource> multitouchSource;
    std::shared_ptr<platform::MicrophoneSource> microphoneSource;
    std::shared_ptr<platform::AudioHardware> audioHardware;
    std::shared_ptr<platform::SyntheticInput> syntheticInput;
    std::shared_ptr<platform::Accessibility> accessibility;
    std::shared_ptr<platform::Displays> displays;
    platform::EventTapFactory makeEventTap;  // the volume-key tap's

    std::filesystem::path audioRingFile;           // shared with the virtual microphone
    std::filesystem::path audioPluginInstallRoot;  // where the microphone plug-in's files are looked for
    pellucor::PacketLoggerSystem packetLoggerSystem;
    sonatra::WhisperCPPExecutableLocator whisperLocator;  // the process variables and search folders
    // Voice request, input side: the speaker isolator's engine package (none takes the
    // process's), and the maker of the streaming sessions' websocket connectors (none makes ones
    // over the system's TLS settings).
    std::shared_ptr<sonatra::CantorelPackage> cantorelPackage;
    std::function<std::shared_ptr<sonatra::SonatraWebSocketConnector>()> makeWebSocketConnector;
    // The HTTP client of every cloud request (speech, language models, model lists); none makes
    // one over the system's network.
    std::shared_ptr<sonatra::SonatraHTTPClient> httpClient;

    std::function<std::unique_ptr<DashboardVoicePipeline>(MireluneDashboardModel&)> makeVoicePipeline;
    std::function<std::unique_ptr<DashboardSystemInput>(MireluneDashboardModel&)> makeSystemInput;
    std::function<std::unique_ptr<DashboardSettingsBridge>(MireluneDashboardModel&)> makeSettingsBridge;

    // The on-screen keyboard's window, made once with its panel: a status-level overlay window in
    // the program.
    std::function<std::unique_ptr<platform::ui::WindowPort>()> makeKeyboardWindow;

    // This program's key window: its frame in global coordinates, none while it has none.
    std::function<std::optional<platform::Rect>()> keyWindowFrame;

    // The voice request's seams to its panels (also makeVoicePipeline), its delivery and its
    // automation side. The automation side left empty gives a dashboard without it; panels and a
    // delivery left empty are the dashboard's own, which a stand-in made here replaces.
    std::function<std::unique_ptr<VoiceOverlaySync>(MireluneDashboardModel&)> makeVoiceOverlaySync;
    std::function<std::unique_ptr<VoiceResultHandling>(MireluneDashboardModel&)> makeVoiceResultHandling;
    std::function<std::unique_ptr<VoiceAutomationHandling>(MireluneDashboardModel&)> makeVoiceAutomationHandling;

    // Delivery and prompts: a new window for each overlay panel made for a screen, the clipboard
    // the capture panel's copy writes, and the overlays' sounds (none: the overlay sound effects
    // under the user's switch).
    std::function<std::shared_ptr<platform::ui::WindowPort>()> makeOverlayPanelWindow;
    std::shared_ptr<platform::Pasteboard> overlayPasteboard;
    std::function<void(mireluneoverlays::OverlaySoundEffect)> playOverlaySound;
    // Settings bridge: the usage counters the dashboard feeds; none takes the process's.
    AnalyticsUsageAggregator* analyticsAggregator = nullptr;
    // Where the Bluetooth logging profile would show, and the tool asked when no file does: Linux
    // has no profiles tool, so only the capture helper is asked.
    std::filesystem::path managedPreferencesRoot = "/Library/Managed Preferences";
    std::optional<std::filesystem::path> profilesToolPath;
    // The readiness check of an outside automation tool; none asks the tools themselves.
    std::function<QCoro::Task<keelbase::AutomationDependencyStatus>(keelbase::AIAutomationMethod, bool openingBrowser)>
        probeAutomationDependency;
    // The model download manager of the model pages; none takes the dashboard's
    // transcriptionModelManager().
    std::shared_ptr<LocalModelDownloads> localModelDownloads;
    // How the memory estimate walks a model's folder; none reads the disk.
    std::function<std::vector<std::filesystem::path>(const std::filesystem::path& folder)> modelFolderWalk;

    static DashboardEnvironment live();
};

}  // namespace mirelunefeature
