/*
 * Builds a dashboard model on simulated devices, a test-driven scheduler and a home folder owned
 * by the harness. The constructor fills one environment with these fakes and with factories for
 * recording ports; dashboard() creates the model from it on first use. After a test changes
 * something, settle() passes the resulting work between the service queues, the main thread and
 * the scheduler. Teardown drops the model first and only then clears the process-wide modifier and
 * keychain objects.
 */
#include <mirelunefeature/testing/DashboardHarness.h>

#include <pellucor/BluetoothRemoteDiscoveryService.h>
#include <pellucor/PacketLoggerCaptureService.h>
#include <sondrift/SiriRemoteAudioCaptureController.h>

#include <sonatra/testing/FakeWebSocketServer.h>
#include <sonatra/transport/URLSessionSonatraWebSocketConnector.h>

#include <platform/Keychain.h>
#include <platform/ModifierKeyState.h>
#include <platform/testing/InMemoryDefaults.h>

#include <unistd.h>

#include <fstream>

namespace mirelunefeature::testing {

namespace fs = std::filesystem;

namespace {

// The stream is a temporary, so the text is flushed and the file closed when that statement ends,
// before the mode changes. Replacing the permissions gives 0755 whatever the umask left. An
// existing file at the path is truncated first.
void writeExecutable(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    fs::permissions(path, fs::perms(0755), fs::perm_options::replace);
}

}  // namespace

// defaultsFile() reads home while the members are still being initialised, so home has to be
// declared before defaults in the class.
DashboardHarness::DashboardHarness(DefaultsStore store)
    : defaults(store == DefaultsStore::file ? platform::UserDefaults::atFile(defaultsFile()) : platform::testing::inMemoryDefaults()),
      touches(std::make_shared<platform::testing::SimulatedMultitouchSource>()),
      microphone(std::make_shared<platform::testing::SimulatedMicrophoneSource>()),
      audioHardware(std::make_shared<platform::testing::SimulatedAudioHardware>()),
      input(std::make_shared<platform::testing::RecordingSyntheticInput>(platform::Point{400, 300})),
      accessibility(std::make_shared<platform::testing::ScriptedAccessibility>()),
      displays(std::make_shared<platform::testing::FixedDisplays>(std::vector<platform::Rect>{platform::Rect{{0, 0}, {1280, 800}}})),
      modifiers(std::make_shared<platform::testing::ScriptedModifierKeyState>(std::set<std::uint16_t>{})),
      keychain(std::make_shared<platform::testing::InMemoryKeychain>()) {
    platform::testing::ensureApplication();
    // Both calls set static, process-wide objects. Two harnesses alive together would overwrite
    // each other here, and the first one destroyed would clear the objects for both.
    platform::ModifierKeyState::setCurrent(modifiers);
    platform::Keychain::setCurrent(keychain);

    bluetooth.setRadioState(platform::BluetoothRadioState::poweredOn);
    remoteTouchSurface = touches->addDevice(platform::testing::SimulatedMultitouchSource::Device{std::nullopt, {2775, 2775}});

    toolsFolder = home.path() / "tools";
    fs::create_directories(toolsFolder);
    audioRingFile = home.path() / "MireluneAudio.shared";

    // Several fields take plain pointers to objects the harness owns, such as defaults, scheduler,
    // workspace and bindings. Those objects have to outlive the model that uses the environment.
    environment_.defaults = defaults.get();
    environment_.scheduler = &scheduler;
    bindings = std::make_unique<padquillsettings::SiriRemoteKeyBindingManager>(*defaults, workspace);
    environment_.workspace = &workspace;
    environment_.bindings = bindings.get();
    environment_.makeBluetoothCentral = bluetooth.factory();
    environment_.makeHidManager = hid.factory();
    environment_.multitouchSource = touches;
    environment_.microphoneSource = microphone;
    environment_.audioHardware = audioHardware;
    environment_.syntheticInput = input;
    environment_.accessibility = accessibility;
    environment_.displays = displays;
    environment_.makeEventTap = eventTaps.factory();
    environment_.audioRingFile = audioRingFile;
    environment_.audioPluginInstallRoot = home.path() / "plugin-root";

    pellucor::PacketLoggerSystem& system = environment_.packetLoggerSystem;
    system.effectiveUserID = 0;  // the tool runs directly, as it does for root
    system.fileSystemRoot = home.path() / "root";
    system.runtimeRoot = home.path() / "data" / "com.mirelune" / "PacketLoggerHost";
    system.environment["PACKETLOGGER_PATH"] = (platform::testing::sourceRoot() / "Pellucor/tests/fixtures/fake-packetlogger.sh").string();
    // addTool() writes below toolsFolder, so that path must be set before this line.
    system.bluetoothctlPath = addTool("bluetoothctl", "#!/bin/sh\nexit 0\n").string();

    sonatra::WhisperCPPExecutableLocator& locator = environment_.whisperLocator;
    // The search path holds just the harness's own folder, so a tool installed on the machine is
    // not found through it. A test makes a tool available with addTool().
    locator.environment["PATH"] = toolsFolder.string();
    locator.bundledFolder = home.path() / "no-bundled-tools";

    // Voice request, input side: streaming sessions trust the websocket fakes' test CA.
    environment_.makeWebSocketConnector = [] {
        return std::make_shared<sonatra::URLSessionSonatraWebSocketConnector>(sonatra::testing::FakeWebSocketServer::clientConfiguration());
    };

    // Settings bridge.
    analytics = std::make_unique<AnalyticsUsageAggregator>(*defaults, scheduler, AnalyticsUsageAggregator::CollectionGate{},
                                                           [] { return *base::Calendar::withTimeZone("Europe/Berlin"); });
    // The aggregator's calendar is fixed to Europe/Berlin, so its day boundaries do not follow the
    // time zone of the machine.
    environment_.analyticsAggregator = analytics.get();
    environment_.managedPreferencesRoot = home.path() / "root" / "Library" / "Managed Preferences";
    environment_.profilesToolPath = toolsFolder / "profiles";

    // The port factories capture the same log, so calls to different ports land in one list in the
    // order they were made. The capture happens here; assigning another log to the harness later
    // would not reach them.
    environment_.makeVoicePipeline = [log = ports](MireluneDashboardModel&) { return makeRecordingVoicePipeline(log); };
    environment_.makeSystemInput = [log = ports](MireluneDashboardModel&) { return makeRecordingSystemInput(log); };
    environment_.makeSettingsBridge = [log = ports](MireluneDashboardModel&) { return makeRecordingSettingsBridge(log); };
    // The caller owns the window and the harness keeps just a pointer to it. That pointer is
    // usable only while the window lives, and a second call makes it point to the newer window.
    environment_.makeKeyboardWindow = [this] {
        auto window = std::make_unique<platform::ui::testing::FakeWindowPort>();
        keyboardWindow = window.get();
        return std::unique_ptr<platform::ui::WindowPort>(std::move(window));
    };
    // The voice request's seams.
    environment_.makeVoiceOverlaySync = [log = ports](MireluneDashboardModel&) { return makeRecordingVoiceOverlaySync(log); };
    // The script is shared, not copied, so answers a test sets after the model exists still take
    // effect.
    environment_.makeVoiceResultHandling = [log = ports, script = voiceSeams](MireluneDashboardModel&) {
        return makeRecordingVoiceResultHandling(log, script);
    };
    environment_.makeVoiceAutomationHandling = [log = ports, script = voiceSeams](MireluneDashboardModel&) {
        return makeRecordingVoiceAutomationHandling(log, script);
    };
    // Delivery and prompts.
    environment_.makeOverlayPanelWindow = [this] {
        // Here the harness shares ownership, so a test can still inspect an overlay window after
        // the model has let go of it. The newest window is last.
        overlayWindows.push_back(std::make_shared<platform::ui::testing::FakeWindowPort>());
        return std::shared_ptr<platform::ui::WindowPort>(overlayWindows.back());
    };
    environment_.overlayPasteboard = overlayPasteboard;
    environment_.playOverlaySound = [this](mireluneoverlays::OverlaySoundEffect effect) { overlaySounds.push_back(effect); };
}

DashboardHarness::~DashboardHarness() {
    // The model goes while the fake keychain and modifier state are still installed, so its
    // teardown cannot meet the cleared ones.
    endDashboard();
    platform::ModifierKeyState::setCurrent(nullptr);
    platform::Keychain::setCurrent(nullptr);
}

// Does no harm when no model exists. A later dashboard() call builds a new model from the same
// environment, which lets a test play a restart with the stored defaults and files kept.
void DashboardHarness::endDashboard() {
    dashboard_.reset();
    // The dashboard's cancelled delays wake on the clock and then finish on the main thread.
    for (int round = 0; round < 3; ++round) {
        scheduler.runDue();
        platform::testing::processEvents();
    }
}

// Code that needs other factories sets them in the environment before the first call, as
// DashboardSettingsModelHarness does.
MireluneDashboardModel& DashboardHarness::dashboard() {
    if (!dashboard_) dashboard_ = std::make_unique<MireluneDashboardModel>(environment_);
    return *dashboard_;
}

// Runs twelve rounds with no early exit, so a longer chain of hops needs another call. Nothing
// here moves the clock forward, so work planned for a later time stays pending. Without a model
// the service queues are skipped, and none is created.
void DashboardHarness::settle() {
    // Each round lets one hop through: a queue's work posts to the main thread, whose work may
    // post to a queue again. Rounds continue while the main thread still finds work.
    for (int round = 0; round < 12; ++round) {
        if (dashboard_) {
            dashboard_->bluetoothDiscoveryService().drain();
            dashboard_->packetLoggerCaptureService().drain();
            dashboard_->audioCaptureController().drain();
        }
        bluetooth.waitUntilIdle();
        platform::testing::processEvents();
        scheduler.runDue();
    }
}

fs::path DashboardHarness::defaultsFile() const { return home.path() / ".config" / "Mirelune" / "defaults.json"; }

fs::path DashboardHarness::addTool(const std::string& name, const std::string& script) {
    const fs::path path = toolsFolder / name;
    writeExecutable(path, script);
    return path;
}

}  // namespace mirelunefeature::testing
