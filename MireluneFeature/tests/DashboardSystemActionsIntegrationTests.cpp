#include <mirelunefeature/DashboardSystemActions.h>
#include <mirelunefeature/dashboard/DashboardMirrors.h>

#include <padquillsettings/SiriRemoteKeyBindingManager.h>

#include <platform/AudioHardware.h>
#include <platform/testing/DesktopWorkspace.h>
#include <platform/SyntheticInput.h>
#include <platform/testing/InMemoryDefaults.h>
#include <platform/testing/KeyRecordingWindow.h>
#include <platform/testing/PrivateLogind.h>
#include <platform/testing/PrivatePulseAudio.h>
#include <platform/testing/PrivateXServer.h>
#include <platform/testing/PrivateXServerTest.h>
#include <platform/testing/RecordingSyntheticInput.h>
#include <platform/testing/ScriptedWorkspace.h>
#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <algorithm>

namespace mirelunefeature {
namespace {

using padquillsettings::RemoteAction;
using platform::testing::eventually;

// "Mute: no" and the raw channel volumes of a sink, as pactl prints them.
struct SinkReading {
    bool muted = false;
    // Raw values, where 65536 is 100 %, in the order pactl lists the channels.
    std::vector<long> volumes;
    // Compares the mute flag and each channel, so a restore that unmutes but shifts one channel is
    // not equal.
    friend bool operator==(const SinkReading&, const SinkReading&) = default;
};

SinkReading reading(const platform::testing::PrivatePulseAudio& pulse, const std::string& sink) {
    SinkReading result;
    result.muted = pulse.pactl("get-sink-mute " + sink).output.find("yes") != std::string::npos;
    const std::string volume = pulse.pactl("get-sink-volume " + sink).output;
    // "Volume: front-left: 26214 /  40% / -23.88 dB,   front-right: …": the number after each channel name.
    for (std::size_t at = volume.find(": "); at != std::string::npos; at = volume.find(": ", at + 2)) {
        // The ": " after "Volume" is followed by a letter, so no digits are found and it is
        // skipped. After "front-left" the digits 26214 are followed by " / ", so they are taken;
        // the percentage and the decibels don't come after a ": ".
        const std::size_t digits = volume.find_first_not_of("0123456789", at + 2);
        if (digits > at + 2 && volume.compare(digits, 3, " / ") == 0) result.volumes.push_back(std::stol(volume.substr(at + 2, digits - at - 2)));
    }
    std::cout << sink << ": " << (result.muted ? "muted" : "unmuted") << ", " << volume.substr(0, volume.find('\n')) << "\n";
    return result;
}

class DashboardOutputAudioIntegrationTest : public ::testing::Test {
protected:
    // Loads two null sinks with "first" as the default. Its channels get different levels, so a
    // restore that evened them out would be noticed. The body runs after the members are built:
    // `hardware` already exists when the sinks appear and the default is chosen.
    DashboardOutputAudioIntegrationTest() {
        platform::testing::ensureApplication();
        for (const char* sink : {"first", "second"})
            EXPECT_EQ(pulse.pactl(std::string("load-module module-null-sink sink_name=") + sink).exitStatus, 0);
        pulse.pactl("set-default-sink first");
        pulse.pactl("set-sink-volume first 40% 70%");
        pulse.pactl("set-sink-mute first 0");
        pulse.pactl("set-sink-volume second 55%");
    }

    platform::testing::ScopedHome home;
    // Must stay above `hardware`, which is made for the default server and so needs the private
    // one running. Members are destroyed in reverse, so the server also outlives it.
    platform::testing::PrivatePulseAudio pulse;
    std::unique_ptr<platform::AudioHardware> hardware = platform::AudioHardware::makeDefault();
    std::unique_ptr<platform::UserDefaults> defaults = platform::testing::inMemoryDefaults();
    platform::testing::RecordingSyntheticInput input;
    platform::testing::ScriptedWorkspace workspace;
    padquillsettings::SiriRemoteKeyBindingManager bindings{*defaults, workspace};
    DashboardMirrors mirrors;
    // Built from the members above, so it has to come last. The null stands where the volume key
    // test passes an event tap factory; these tests need no tap.
    DashboardSystemActions actions{{input, workspace, *hardware, nullptr, bindings, mirrors}};
};

TEST_F(DashboardOutputAudioIntegrationTest, DictationMutesTheSinkAndRestoresItExactly) {
    std::cout << "before the mute:\n";
    const SinkReading before = reading(pulse, "first");
    // 40 % and 70 % of 65536 are 26214.4 and 45875.2, held as the whole numbers 26214 and 45875.
    // Asserted first, since the later comparisons mean nothing from another starting point.
    ASSERT_EQ(before, (SinkReading{false, {26214, 45875}}));
    actions.muteSystemAudioForDictation();
    std::cout << "during the mute:\n";
    // The levels stay as they were during the mute: the sink's mute flag does the silencing, not a
    // volume of zero.
    EXPECT_EQ(reading(pulse, "first"), (SinkReading{true, {26214, 45875}}));
    actions.restoreSystemAudioAfterDictation();
    std::cout << "after the restore:\n";
    EXPECT_EQ(reading(pulse, "first"), before);
}

TEST_F(DashboardOutputAudioIntegrationTest, RestoreGoesToTheSinkThatWasMuted) {
    const SinkReading second = reading(pulse, "second");
    actions.muteSystemAudioForDictation();
    // The default changes between mute and restore. A restore that asked for the default again
    // would leave "first" muted and touch "second" instead.
    pulse.pactl("set-default-sink second");
    actions.restoreSystemAudioAfterDictation();
    EXPECT_EQ(reading(pulse, "first"), (SinkReading{false, {26214, 45875}}));
    EXPECT_EQ(reading(pulse, "second"), second);
}

// The binding store of a fixture application, as the button presses would resolve it.
void printResolvedActions(const padquillsettings::SiriRemoteKeyBindingManager& bindings, const std::string& profile) {
    std::cout << "bindings of " << profile << ":\n";
    for (auto command : base::allCases<keelbase::RemoteCommand>())
        std::cout << "  " << base::rawValue(command) << ": " << bindings.action(command, profile).displayString() << "\n";
}

TEST(DashboardVolumeTapIntegrationTest, VolumeKeysStayFromTheFocusedWindowWhileTheKeyboardShows) {
    platform::testing::ensureApplication();
    platform::testing::PrivateXServer server;
    platform::testing::KeyRecordingWindow window;
    // The window reports keycodes, with "+" for a press and "-" for a release, so the keys are
    // turned into codes once for the comparisons below.
    const auto raise = std::to_string(window.keycode(0x1008FF13));
    const auto mute = std::to_string(window.keycode(0x1008FF12));
    auto defaults = platform::testing::inMemoryDefaults();
    platform::testing::ScriptedWorkspace workspace;
    // The frontmost application has the id of the profile added below, so the mute binding made
    // later in that profile is the one that applies.
    workspace.frontmost = platform::RunningApplication{"org.example.Editor", "Fixture Editor", 1};
    padquillsettings::SiriRemoteKeyBindingManager bindings(*defaults, workspace);
    bindings.addProfile("org.example.Editor");
    bindings.setAction(RemoteAction::systemAction(padquillsettings::SystemActionType::playPause), keelbase::RemoteCommand::select,
                       "global");
    printResolvedActions(bindings, "org.example.Editor");

    auto input = platform::makeX11SyntheticInput();
    std::unique_ptr<platform::AudioHardware> audio = platform::AudioHardware::makeDefault();
    DashboardMirrors mirrors;
    DashboardSystemActions actions({*input, workspace, *audio, platform::systemEventTapFactory(), bindings, mirrors});
    actions.setupVolumeEventTap();
    // Without a tap every key would reach the window and the checks below would say nothing about
    // holding keys back.
    ASSERT_TRUE(actions.hasVolumeEventTap());
    // Each key is followed by "a", which the tap never grabs: the keyboard waits on the tap's
    // verdict on a held key, so once the "a" is back up in the window, the key before it has been
    // judged and has arrived or been dropped. The keys seen, without the "a"s.
    const auto marker = std::to_string(window.keycode(0x61));
    // The window's list is never emptied, so the releases of "a" are counted over the whole test:
    // after the third press there must be three.
    std::size_t markers = 0;
    // Returns the keys seen since the test began, not just the latest, so each expected list
    // includes what got through earlier. Events are processed during the wait, and a marker that
    // never arrives fails the check with the key's name.
    auto press = [&](const char* key) {
        platform::testing::runCommand(std::string("xdotool key ") + key + " a");
        ++markers;
        EXPECT_TRUE(platform::testing::eventually(
            [&] {
                const auto keys = window.keys();
                return std::size_t(std::count(keys.begin(), keys.end(), "-" + marker)) == markers;
            },
            [] { platform::testing::processEvents(); }))
            << key;
        std::vector<std::string> keys;
        for (const auto& seen : window.keys())
            if (seen.substr(1) != marker) keys.push_back(seen);
        return keys;
    };

    actions.setTappelinActiveBackground(true);
    // Raise volume is held back as soon as the keyboard is active, without any binding, whereas
    // mute passes until it is bound.
    EXPECT_TRUE(press("XF86AudioRaiseVolume").empty());
    EXPECT_EQ(press("XF86AudioMute"), (std::vector<std::string>{"+" + mute, "-" + mute})) << "mute is not bound to the keyboard";
    bindings.setAction(RemoteAction::toggleTappelin(), keelbase::RemoteCommand::mute, "org.example.Editor");
    // The two entries are the press and release from the earlier mute; had this one got through,
    // there would be four.
    EXPECT_EQ(press("XF86AudioMute").size(), 2u) << "bound to the keyboard, mute is held back";

    actions.setTappelinActiveBackground(false);
    // The first pair is again the earlier mute. The new pair shows that raise volume reaches the
    // window once the keyboard is inactive.
    EXPECT_EQ(press("XF86AudioRaiseVolume"), (std::vector<std::string>{"+" + mute, "-" + mute, "+" + raise, "-" + raise}));
}

// Qt keeps the first system bus the process reaches: the mock's runs in a process of its own.
struct LogindSession : ::testing::Test {};

MIRELUNE_OWN_PROCESS_TEST_F(DashboardSessionActionsIntegrationTest, LogindSession, LockAndSleepAskLogindWithoutWaiting) {
    platform::testing::ensureApplication();
    // The mock takes 20 seconds to answer a lock, so a caller that waited would be plainly late.
    // It is started before the workspace that will call it.
    platform::testing::PrivateLogind logind(20.0);
    platform::testing::ScopedEnvironment noDisplay("DISPLAY", std::nullopt);
    platform::testing::DesktopWorkspace workspace(std::vector<std::filesystem::path>{});
    auto defaults = platform::testing::inMemoryDefaults();
    platform::testing::RecordingSyntheticInput input;
    padquillsettings::SiriRemoteKeyBindingManager bindings(*defaults, workspace);
    auto audio = platform::AudioHardware::makeDefault();
    DashboardMirrors mirrors;
    DashboardSystemActions actions({input, workspace, *audio, nullptr, bindings, mirrors});

    const auto started = std::chrono::steady_clock::now();
    // The second lock is asked for while the first is still unanswered. Waiting for both would
    // take about 40 seconds, far over the limit of 10, and both must reach the session rather than
    // being merged into one.
    actions.executeSystemAction(padquillsettings::SystemActionType::lockScreen);
    actions.executeSystemAction(padquillsettings::SystemActionType::lockScreen);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10)) << "the lock's answer takes 20 s";
    actions.executeSystemAction(padquillsettings::SystemActionType::sleep);
    EXPECT_TRUE(eventually([&] { return logind.sessionCalls() == std::vector<std::string>{"Lock", "Lock"}; }))
        << ::testing::PrintToString(logind.sessionCalls());
    // Looks for the suspend among the manager's calls, so others may stand beside it, while the
    // session's list above has to match exactly. Both are polled, since the requests can arrive
    // after the actions have returned.
    EXPECT_TRUE(eventually([&] {
        const auto calls = logind.managerCalls();
        return std::find(calls.begin(), calls.end(), "Suspend true") != calls.end();
    }, platform::testing::hangGuard)) << ::testing::PrintToString(logind.managerCalls());
}

}  // namespace
}  // namespace mirelunefeature
