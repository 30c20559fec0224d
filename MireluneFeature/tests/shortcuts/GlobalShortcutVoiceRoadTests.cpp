// The whole road from a key: a raw-output shortcut pressed on the X server starts a real voice
// request on the harness's microphone, its release finishes it, and the recognised text is
// pasted into the xterm in front by the dashboard's own delivery. The chord goes down either
// while the main thread is free or while it is busy past the tap's time limit.
#include "VoiceRequestTestSupport.h"

#include "SpokenClips.h"
#include "dashboard/DesktopSystemInput.h"

#include <mirelunefeature/dashboard/DashboardDelivery.h>
#include <mirelunefeature/shortcuts/GlobalShortcutManager.h>

#include <keelbase/history/VoiceOperationHistoryEntry.h>
#include <mirelunestorage/StorageKeys.h>
#include <mirelunestorage/VoiceOperationHistoryStore.h>
#include <sonatra/testing/BatchTranscriptionServiceFake.h>

#include <base/Text.h>
#include <platform/Accessibility.h>
#include <platform/KeyCodes.h>
#include <platform/SyntheticInput.h>
#include <platform/testing/PrivateXServerTest.h>
#include <platform/testing/PrivateAccessibilityBus.h>
#include <platform/ui/QtWorkspace.h>
#include <platform/ui/testing/X11TestDisplay.h>

#include <QProcess>

#include <fstream>
#include <iostream>
#include <iterator>
#include <thread>

namespace mirelunefeature {
namespace {

using keyvarn::ShortcutKey;
using platform::ui::testing::X11TestDisplay;
using Flags = platform::KeyCodes::Flags;

struct ChordPress {
    std::string name;
    bool mainThreadBusy;
    // What the terminal shows before the delivered text: a press the tap has to let go on.
    std::string replayedBeforeText;
};
void PrintTo(const ChordPress& press, std::ostream* out) { *out << press.name; }

class GlobalShortcutVoiceRoadOnXServer : public ::testing::TestWithParam<ChordPress> {
protected:
    GlobalShortcutVoiceRoadOnXServer() { platform::testing::privateAccessibilityBus(); }
    ~GlobalShortcutVoiceRoadOnXServer() override {
        manager.reset();
        xterm.kill();
        xterm.waitForFinished();
    }

    std::string typed() const {
        std::ifstream file(folder.path() / "out");
        return std::string(std::istreambuf_iterator<char>(file), {});
    }
    // Serves the event loop and moves the harness's clock along until `condition` holds.
    bool runsUntil(const std::function<bool()>& condition, std::chrono::seconds timeout = std::chrono::seconds(30)) {
        return X11TestDisplay::settles(
            [&] {
                harness.scheduler.advance(platform::Duration(0.02));
                return condition();
            },
            timeout);
    }

    X11TestDisplay display;  // before anything makes the application
    testing::WidgetApplicationFirst application;
    testing::DashboardHarness harness;
    platform::ui::QtWorkspace workspace;
    platform::QtScheduler clock;  // the paste's waits take real time
    std::shared_ptr<platform::Accessibility> accessibility = platform::makeDesktopAccessibility();
    platform::testing::TemporaryDirectory folder;
    QProcess xterm;
    base::NotificationCenter notifications;
    std::unique_ptr<GlobalShortcutManager> manager;
};

// Puts the chord down. A busy main thread hears of the press only after the tap's time limit
// (on the harness's clock) let it go on to the terminal and the held key began to repeat.
bool pressChord(const ChordPress& press, platform::testing::ManualScheduler& tapClock) {
    if (!press.mainThreadBusy) return X11TestDisplay::xdotool("keydown ctrl+shift+r");
    // The main thread is held on purpose: blocked on xdotool, then until the tap holds the press
    // and its clock is past the limit, then through the X server's own delay before a repeat.
    const std::size_t pending = tapClock.pendingTimerCount();
    platform::testing::runCommand("xdotool keydown ctrl+shift+r");
    if (!platform::testing::eventually([&] { return tapClock.pendingTimerCount() > pending; })) return false;
    tapClock.advance(platform::Duration(0.6));
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    return true;
}

TEST_P(GlobalShortcutVoiceRoadOnXServer, DISABLED_ARawOutputShortcutDictatesIntoTheTerminalInFront) {
    xterm.setWorkingDirectory(QString::fromStdString(folder.path().string()));
    xterm.start("xterm", {"-xrm", "XTerm*VT100.translations: #override Ctrl Shift <Key>V: insert-selection(CLIPBOARD)", "-e", "sh", "-c",
                          "stty raw -echo; exec cat -v > out"});
    ASSERT_TRUE(xterm.waitForStarted());
    ASSERT_TRUE(X11TestDisplay::settles(
        [&] {
            const auto frontmost = workspace.frontmostApplication();
            return frontmost && frontmost->processIdentifier == xterm.processId() && std::filesystem::exists(folder.path() / "out");
        },
        platform::testing::hangGuard));

    useDashboardDelivery(harness.environment());
    harness.environment().makeSystemInput = [this](MireluneDashboardModel&) {
        return makeDesktopSystemInput(accessibility, workspace, platform::makeX11SyntheticInput(), clock, harness.eventTaps.factory());
    };
    MireluneDashboardModel& dashboard = harness.dashboard();
    sonatra::testing::FakeHttpServer server;
    sonatra::testing::BatchTranscriptionServiceFake service{server, keelbase::CloudTranscriptionProviderAPI::openAICompatible, "sk-test",
                                                            testing::spokenText};
    testing::selectFakeCloudProvider(dashboard, server);
    keelbase::SonatraSettings settings = dashboard.sonatraSettings();
    settings.rawOutputShortcut = ShortcutKey(15, Flags::control | Flags::shift, {});
    dashboard.set_sonatraSettings(settings);
    mirelunestorage::StorageKeys.transcriptionKeyboardPushToTalk.write(true, *harness.defaults);
    harness.microphone->setDevices({platform::MicrophoneDevice{"mic-a", "Desk microphone", true}});
    const auto wav = folder.path() / "speech.wav";
    ASSERT_EQ(platform::testing::runCommand("espeak-ng -w '" + (folder.path() / "spoken.wav").string() + "' '" + testing::spokenText +
                                            "' && sox '" + (folder.path() / "spoken.wav").string() + "' -r 16000 -c 1 -b 16 -e signed-integer '" +
                                            wav.string() + "' pad 0.2 0.3")
                  .exitStatus,
              0);
    std::ifstream file(wav, std::ios::binary);
    harness.microphone->loadWav(std::string(std::istreambuf_iterator<char>(file), {}));
    dashboard.refreshAudioRoutes();
    harness.settle();

    manager = std::make_unique<GlobalShortcutManager>(GlobalShortcutDashboard::forDashboard(dashboard), platform::systemEventTapFactory(),
                                                      harness.accessibility, *harness.defaults, harness.scheduler, notifications);
    manager->startMonitoring();
    ASSERT_TRUE(manager->hasEventTap());

    ASSERT_TRUE(pressChord(GetParam(), harness.scheduler));
    // The microphone starts on the capture's own queue, after the request shows as capturing; a
    // pump before that delivers nothing.
    ASSERT_TRUE(runsUntil([&] {
        return dashboard.isRawOutputVoiceCaptureActive() && dashboard.isSonatraCapturing() && harness.microphone->isRunning();
    })) << "the shortcut's press starts a raw-output request";
    std::cout << "Saw: rawOutput, the request records from " << harness.microphone->devices().front().name << std::endl;
    while (harness.microphone->pump(1600)) harness.settle();
    ASSERT_TRUE(X11TestDisplay::xdotool("keyup r keyup ctrl+shift"));
    ASSERT_TRUE(runsUntil([&] { return !dashboard.isSonatraCapturing(); })) << "its release finishes it";
    std::cout << "Saw: finishRawOutput, the request is processed" << std::endl;

    // The replayed press may already stand in the terminal: the wait is for what comes after it.
    ASSERT_TRUE(runsUntil([&] { return !dashboard.activeSonatraRequestID() && typed().size() > GetParam().replayedBeforeText.size(); }))
        << typed();
    const auto entries = dashboard.voiceOperationHistoryStore()->loadEntries(10, 0);
    ASSERT_EQ(entries.size(), 1u);
    std::cout << "Saw: the terminal received \"" << typed() << "\"" << std::endl;
    EXPECT_EQ(typed(), GetParam().replayedBeforeText + entries[0].finalText);
    EXPECT_NE(base::lowercased(typed()).find("hello from the remote"), std::string::npos) << typed();
}

// The held key's repeats are no new presses, however late the press's verdict came: one
// raw-output request, and the repeats reach nobody.
const auto chordPresses = ::testing::Values(ChordPress{"WhileTheMainThreadIsFree", false, ""},
                                            ChordPress{"WhileTheMainThreadIsBusyPastTheTapsLimit", true, "^R"});
const auto chordPressName = [](const auto& info) { return info.param.name; };
INSTANTIATE_TEST_SUITE_P(Presses, GlobalShortcutVoiceRoadOnXServer, chordPresses, chordPressName);

// The display and the application are the process's: each press runs in a process of its own.
class GlobalShortcutVoiceRoadIntegrationTest : public ::testing::TestWithParam<ChordPress> {};

TEST_P(GlobalShortcutVoiceRoadIntegrationTest, ARawOutputShortcutDictatesIntoTheTerminalInFront) {
    platform::testing::runTestInOwnProcess("Presses/GlobalShortcutVoiceRoadOnXServer.DISABLED_ARawOutputShortcutDictatesIntoTheTerminalInFront/" +
                                           GetParam().name);
}
INSTANTIATE_TEST_SUITE_P(Presses, GlobalShortcutVoiceRoadIntegrationTest, chordPresses, chordPressName);

}  // namespace
}  // namespace mirelunefeature
