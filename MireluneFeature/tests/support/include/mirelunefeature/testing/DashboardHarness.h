#pragma once

#include <mirelunefeature/AnalyticsUsageAggregator.h>
#include <mirelunefeature/dashboard/DashboardEnvironment.h>
#include <mirelunefeature/dashboard/MireluneDashboardModel.h>
#include <mirelunefeature/testing/RecordingDashboardPorts.h>
#include <mirelunefeature/testing/RecordingVoiceSeams.h>

#include <padquillsettings/SiriRemoteKeyBindingManager.h>

#include <platform/testing/FixedDisplays.h>
#include <platform/testing/InMemoryPasteboard.h>
#include <platform/testing/InMemoryKeychain.h>
#include <platform/testing/ManualScheduler.h>
#include <platform/testing/RecordingSyntheticInput.h>
#include <platform/testing/ScriptedAccessibility.h>
#include <platform/testing/ScriptedModifierKeyState.h>
#include <platform/testing/ScriptedWorkspace.h>
#include <platform/testing/SimulatedAudioHardware.h>
#include <platform/testing/SimulatedBluetooth.h>
#include <platform/testing/SimulatedEventTaps.h>
#include <platform/testing/SimulatedHidManager.h>
#include <platform/testing/SimulatedMicrophoneSource.h>
#include <platform/testing/SimulatedMultitouchSource.h>
#include <platform/testing/Testing.h>
#include <platform/ui/testing/FakeWindowPort.h>

#include <filesystem>
#include <memory>

namespace mirelunefeature::testing {

// A dashboard over simulations: the manual clock (installed as the shared scheduler), in-memory
// defaults (or the defaults file of the temporary HOME), a scripted Bluetooth world and HID system, scripted touch frames, a WAV-fed
// microphone, the input recorder, a scripted workspace, one fixed display, scripted event taps,
// scripted modifier keys and an in-memory keychain (both installed process-wide), a temporary
// HOME with its XDG folders, the packet-logger capture running the fake tool with a bluetoothctl
// that lists no device, and the recording ports. Everything is set up before the dashboard is
// made, on the first call of dashboard(), so a test can store settings first. Main thread.
class DashboardHarness {
public:
    enum class DefaultsStore { inMemory, file };

    explicit DashboardHarness(DefaultsStore store = DefaultsStore::inMemory);
    ~DashboardHarness();
    DashboardHarness(const DashboardHarness&) = delete;
    DashboardHarness& operator=(const DashboardHarness&) = delete;

    MireluneDashboardModel& dashboard();
    bool hasDashboard() const { return dashboard_ != nullptr; }
    // Destroys the dashboard, as the program's end does, and lets the delays its end cancelled
    // finish; the harness stays.
    void endDashboard();
    // The environment dashboard() builds on; tests may change it first.
    DashboardEnvironment& environment() { return environment_; }

    // Drains every service queue and the main thread's posted work until nothing is left. Timers
    // of the manual clock stay where they are: time moves only with scheduler.advance().
    void settle();

    // Where a file store of the defaults keeps them: "Mirelune/defaults.json" of the HOME's
    // configuration folder.
    std::filesystem::path defaultsFile() const;

    // Makes an executable file in the folder that stands in for PATH.
    std::filesystem::path addTool(const std::string& name, const std::string& script);

    platform::testing::ScopedHome home;
    platform::testing::ManualScheduler scheduler;
    std::unique_ptr<platform::UserDefaults> defaults;
    platform::testing::SimulatedBluetooth bluetooth;
    platform::testing::SimulatedHidSystem hid;
    std::shared_ptr<platform::testing::SimulatedMultitouchSource> touches;
    platform::MultitouchDevice remoteTouchSurface{};  // the remote's surface, listed by `touches`
    std::shared_ptr<platform::testing::SimulatedMicrophoneSource> microphone;
    std::shared_ptr<platform::testing::SimulatedAudioHardware> audioHardware;
    std::shared_ptr<platform::testing::RecordingSyntheticInput> input;
    std::shared_ptr<platform::testing::ScriptedAccessibility> accessibility;
    std::shared_ptr<platform::testing::FixedDisplays> displays;
    platform::testing::SimulatedEventTaps eventTaps;
    platform::testing::ScriptedWorkspace workspace;
    std::shared_ptr<platform::testing::ScriptedModifierKeyState> modifiers;
    std::shared_ptr<platform::testing::InMemoryKeychain> keychain;
    std::unique_ptr<padquillsettings::SiriRemoteKeyBindingManager> bindings;  // over `defaults` and `workspace`
    std::shared_ptr<DashboardPortLog> ports = std::make_shared<DashboardPortLog>();
    // The voice request's three seams record into `ports`; their answers come from here.
    std::shared_ptr<VoiceSeamScript> voiceSeams = std::make_shared<VoiceSeamScript>();
    std::filesystem::path toolsFolder;  // the PATH of the whisper.cpp tool search
    std::filesystem::path audioRingFile;

    // Settings bridge: the usage counters over `defaults` and the manual clock, in the fixed
    // zone "Europe/Berlin".
    std::unique_ptr<AnalyticsUsageAggregator> analytics;

    // The on-screen keyboard's window, once the dashboard made its panel.
    platform::ui::testing::FakeWindowPort* keyboardWindow = nullptr;
    // Delivery and prompts: every overlay panel's window in the order they were made, the
    // capture panel's clipboard and the overlay sounds played. useDashboardDelivery() on
    // environment() puts the dashboard's own delivery behind the voice seams.
    std::vector<std::shared_ptr<platform::ui::testing::FakeWindowPort>> overlayWindows;
    std::shared_ptr<platform::testing::InMemoryPasteboard> overlayPasteboard = std::make_shared<platform::testing::InMemoryPasteboard>();
    std::vector<mireluneoverlays::OverlaySoundEffect> overlaySounds;

private:
    platform::testing::ScopedSharedScheduler sharedScheduler_{scheduler};
    DashboardEnvironment environment_;
    std::unique_ptr<MireluneDashboardModel> dashboard_;
};

}  // namespace mirelunefeature::testing
