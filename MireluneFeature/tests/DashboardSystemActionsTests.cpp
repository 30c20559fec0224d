#include <mirelunefeature/DashboardSystemActions.h>
#include <mirelunefeature/dashboard/DashboardMirrors.h>

#include <padquillsettings/SiriRemoteKeyBindingManager.h>

#include <platform/testing/InMemoryDefaults.h>
#include <platform/testing/RecordingSyntheticInput.h>
#include <platform/testing/ScriptedWorkspace.h>
#include <platform/testing/SimulatedAudioHardware.h>
#include <platform/testing/SimulatedEventTaps.h>
#include <platform/testing/Testing.h>

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <bit>
#include <thread>

namespace mirelunefeature {
namespace {

using padquillsettings::RemoteAction;
using padquillsettings::SystemActionType;
using platform::AudioHardware;
using platform::AudioPropertyAddress;
using platform::EventTap;
using platform::TapEvent;
using SystemDefined = platform::testing::RecordingSyntheticInput::SystemDefined;
using Write = platform::testing::SimulatedAudioHardware::Write;

constexpr AudioPropertyAddress dOut{AudioHardware::defaultOutputDevice, AudioHardware::globalScope, 0};
constexpr AudioPropertyAddress mute{AudioHardware::mute, AudioHardware::outputScope, 0};
constexpr AudioPropertyAddress vmvc{AudioHardware::virtualMainVolume, AudioHardware::outputScope, 0};
AudioPropertyAddress volm(std::uint32_t element) { return {AudioHardware::volumeScalar, AudioHardware::outputScope, element}; }
std::uint32_t bits(float value) { return std::bit_cast<std::uint32_t>(value); }

class DashboardSystemActionsTest : public ::testing::Test {
protected:
    DashboardSystemActionsTest() { platform::testing::ensureApplication(); }

    DashboardSystemActions& actions() {
        if (!actions_)
            actions_ = std::make_unique<DashboardSystemActions>(
                DashboardSystemActions::Services{input, workspace, audio, taps.factory(), bindings, mirrors});
        return *actions_;
    }

    std::unique_ptr<platform::UserDefaults> defaults = platform::testing::inMemoryDefaults();
    platform::testing::RecordingSyntheticInput input;
    platform::testing::ScriptedWorkspace workspace;
    platform::testing::SimulatedAudioHardware audio;
    platform::testing::SimulatedEventTaps taps;
    padquillsettings::SiriRemoteKeyBindingManager bindings{*defaults, workspace};
    DashboardMirrors mirrors;
    std::unique_ptr<DashboardSystemActions> actions_;
};

TEST_F(DashboardSystemActionsTest, MediaKeysPostTheirKeyTypeDownThenUp) {
    struct Case {
        SystemActionType action;
        std::int64_t keyType;
    };
    const Case cases[] = {
        {SystemActionType::volumeUp, 0},    {SystemActionType::volumeDown, 1}, {SystemActionType::mute, 7},
        {SystemActionType::brightnessUp, 2}, {SystemActionType::brightnessDown, 3}, {SystemActionType::playPause, 16},
        {SystemActionType::nextTrack, 17},  {SystemActionType::prevTrack, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(title(c.action));
        input.clear();
        actions().executeSystemAction(c.action);
        const std::vector<platform::testing::RecordingSyntheticInput::Event> expected = {
            SystemDefined{8, c.keyType << 16 | 0xA00, -1}, SystemDefined{8, c.keyType << 16 | 0xB00, -1}};
        EXPECT_EQ(input.events(), expected);
    }
    EXPECT_TRUE(workspace.openedURLs.empty());
    EXPECT_EQ(workspace.lockCount + workspace.suspendCount + workspace.showDesktopCount, 0);
}

TEST_F(DashboardSystemActionsTest, SessionActionsMakeOneRequestEach) {
    actions().executeSystemAction(SystemActionType::lockScreen);
    actions().executeSystemAction(SystemActionType::sleep);
    actions().executeSystemAction(SystemActionType::showDesktop);
    actions().executeSystemAction(SystemActionType::launchpad);
    actions().executeSystemAction(SystemActionType::missionControl);
    actions().executeSystemAction(SystemActionType::triggerSiri);
    EXPECT_EQ(workspace.lockCount, 1);
    EXPECT_EQ(workspace.suspendCount, 1);
    EXPECT_EQ(workspace.showDesktopCount, 1);
    EXPECT_EQ(workspace.launchedNames, std::vector<std::string>{"Launchpad"});
    EXPECT_EQ(workspace.openedURLs, (std::vector<std::string>{"file:///System/Applications/Mission%20Control.app",
                                                              "file:///System/Applications/Siri.app"}));
    EXPECT_TRUE(input.events().empty());
}

// One output device, 5, as the tables describe it.
struct Device {
    std::optional<std::uint32_t> mute;  // absent: no mute property
    bool muteWritable = true;
    std::vector<std::pair<AudioPropertyAddress, float>> volumes;
    bool readable = true;
};

void install(platform::testing::SimulatedAudioHardware& audio, std::uint32_t id, const Device& device) {
    if (device.mute) audio.define(id, mute, *device.mute, device.readable, device.muteWritable);
    for (const auto& [address, value] : device.volumes) audio.define(id, address, bits(value), device.readable);
}

TEST_F(DashboardSystemActionsTest, DictationMutesAndRestoresTheDefaultOutput) {
    const std::vector<std::pair<AudioPropertyAddress, float>> stereo = {{vmvc, 0.7f}, {volm(1), 0.4f}, {volm(2), 0.7f}};
    struct Case {
        const char* name;
        Device device;
        std::optional<DashboardSystemActions::SystemAudioOutputSnapshot> saved;
        std::vector<Write> muting;     // writes of the mute
        std::vector<Write> restoring;  // writes of the restore
    };
    const Case cases[] = {
        {"a device with mute: only mute changes",
         {0, true, stereo},
         DashboardSystemActions::SystemAudioOutputSnapshot{5, 0u, {{vmvc.selector, vmvc.scope, 0, 0.7f},
                                                                   {volm(1).selector, volm(1).scope, 1, 0.4f},
                                                                   {volm(2).selector, volm(2).scope, 2, 0.7f}}},
         {{5, mute, 1}},
         {{5, vmvc, bits(0.7f)}, {5, volm(1), bits(0.4f)}, {5, volm(2), bits(0.7f)}, {5, mute, 0}}},
        {"a device without mute: main volume and element 0 go to zero",
         {std::nullopt, true, {{vmvc, 0.5f}, {volm(0), 0.5f}, {volm(1), 0.3f}, {volm(2), 0.6f}}},
         DashboardSystemActions::SystemAudioOutputSnapshot{5, std::nullopt, {{vmvc.selector, vmvc.scope, 0, 0.5f},
                                                                              {volm(0).selector, volm(0).scope, 0, 0.5f},
                                                                              {volm(1).selector, volm(1).scope, 1, 0.3f},
                                                                              {volm(2).selector, volm(2).scope, 2, 0.6f}}},
         {{5, vmvc, bits(0)}, {5, volm(0), bits(0)}},
         {{5, vmvc, bits(0.5f)}, {5, volm(0), bits(0.5f)}, {5, volm(1), bits(0.3f)}, {5, volm(2), bits(0.6f)}}},
        {"a mute that cannot be written falls back to the volumes",
         {1, false, {{vmvc, 0.25f}}},
         DashboardSystemActions::SystemAudioOutputSnapshot{5, 1u, {{vmvc.selector, vmvc.scope, 0, 0.25f}}},
         {{5, vmvc, bits(0)}},
         {{5, vmvc, bits(0.25f)}}},
        {"nothing readable: nothing saved or changed", {0, true, stereo, false}, std::nullopt, {}, {}},
        {"no properties at all", {}, std::nullopt, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::testing::SimulatedAudioHardware hardware;
        hardware.define(AudioHardware::systemObject, dOut, 5);
        install(hardware, 5, c.device);
        DashboardSystemActions dictation({input, workspace, hardware, taps.factory(), bindings, mirrors});
        dictation.muteSystemAudioForDictation();
        EXPECT_EQ(dictation.savedSystemAudioOutputSnapshot(), c.saved);
        EXPECT_EQ(hardware.writes(), c.muting);
        dictation.muteSystemAudioForDictation();  // a second mute keeps the first snapshot
        EXPECT_EQ(dictation.savedSystemAudioOutputSnapshot(), c.saved);
        dictation.restoreSystemAudioAfterDictation();
        auto restoring = hardware.writes();
        restoring.erase(restoring.begin(), restoring.begin() + std::ptrdiff_t(c.muting.size()));
        EXPECT_EQ(restoring, c.restoring);
        EXPECT_EQ(dictation.savedSystemAudioOutputSnapshot(), std::nullopt);
        dictation.restoreSystemAudioAfterDictation();  // nothing saved: nothing written
        EXPECT_EQ(hardware.writes().size(), c.muting.size() + c.restoring.size());
    }
}

TEST_F(DashboardSystemActionsTest, RestoreGoesToTheDeviceThatWasMuted) {
    struct Case {
        const char* name;
        bool changeDefault;
        bool removeDevice;
        std::vector<Write> restoring;
    };
    const Case cases[] = {
        {"the default changed", true, false, {{5, vmvc, bits(0.8f)}, {5, mute, 0}}},
        {"the device is gone", false, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::testing::SimulatedAudioHardware hardware;
        hardware.define(AudioHardware::systemObject, dOut, 5);
        install(hardware, 5, {0, true, {{vmvc, 0.8f}}});
        install(hardware, 6, {0, true, {{vmvc, 0.3f}}});
        DashboardSystemActions dictation({input, workspace, hardware, taps.factory(), bindings, mirrors});
        dictation.muteSystemAudioForDictation();
        if (c.changeDefault) hardware.setProperty(AudioHardware::systemObject, dOut, 6);
        if (c.removeDevice) hardware.removeObject(5);
        const auto before = hardware.writes().size();
        dictation.restoreSystemAudioAfterDictation();
        auto writes = hardware.writes();
        writes.erase(writes.begin(), writes.begin() + std::ptrdiff_t(before));
        EXPECT_EQ(writes, c.restoring);
        EXPECT_EQ(hardware.value(6, mute), 0u);
        EXPECT_EQ(dictation.savedSystemAudioOutputSnapshot(), std::nullopt);
    }
}

TEST_F(DashboardSystemActionsTest, NoDefaultOutputMutesNothing) {
    audio.define(AudioHardware::systemObject, dOut, 0);
    install(audio, 0, {0, true, {{vmvc, 1}}});
    actions().muteSystemAudioForDictation();
    EXPECT_EQ(actions().savedSystemAudioOutputSnapshot(), std::nullopt);
    EXPECT_TRUE(audio.writes().empty());
}

TEST_F(DashboardSystemActionsTest, QuittingRestoresTheOutput) {
    audio.define(AudioHardware::systemObject, dOut, 5);
    install(audio, 5, {0, true, {{vmvc, 0.6f}}});
    actions().muteSystemAudioForDictation();
    ASSERT_EQ(audio.value(5, mute), 1u);
    QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection);
    EXPECT_EQ(audio.value(5, mute), 0u);
    EXPECT_EQ(actions().savedSystemAudioOutputSnapshot(), std::nullopt);
}

TEST_F(DashboardSystemActionsTest, VolumeTapDecisions) {
    actions().setupVolumeEventTap();
    ASSERT_TRUE(actions().hasVolumeEventTap());
    const EventTap::Request expected{EventTap::Location::hid, EventTap::Placement::headInsert, EventTap::Mode::active, 1u << 14};
    EXPECT_EQ(taps.requests(), std::vector<EventTap::Request>{expected});
    workspace.frontmost = platform::RunningApplication{"org.gnome.TextEditor", "Text Editor", 1};

    enum class MuteBinding { none, frontmostProfile, globalOnly };
    using Verdict = EventTap::Verdict;
    struct Case {
        std::int64_t keyType;
        bool shown;
        MuteBinding binding;
        Verdict expected;
    };
    const Case cases[] = {
        {0, false, MuteBinding::none, Verdict::pass},
        {1, false, MuteBinding::none, Verdict::pass},
        {7, false, MuteBinding::frontmostProfile, Verdict::pass},
        {0, true, MuteBinding::none, Verdict::drop},
        {1, true, MuteBinding::none, Verdict::drop},
        {7, true, MuteBinding::none, Verdict::pass},
        {7, true, MuteBinding::frontmostProfile, Verdict::drop},
        {7, true, MuteBinding::globalOnly, Verdict::drop},
        {2, true, MuteBinding::frontmostProfile, Verdict::pass},
        {16, true, MuteBinding::frontmostProfile, Verdict::pass},
    };
    for (const Case& c : cases) {
        for (std::int64_t state : {0xA00, 0xB00}) {
            SCOPED_TRACE(::testing::Message() << "key " << c.keyType << " state " << std::hex << state << " shown " << c.shown
                                            << " binding " << int(c.binding));
            auto caseDefaults = platform::testing::inMemoryDefaults();
            padquillsettings::SiriRemoteKeyBindingManager frontmost(*caseDefaults, workspace);
            if (c.binding == MuteBinding::frontmostProfile) {
                frontmost.setAction(RemoteAction::toggleTappelin(), keelbase::RemoteCommand::mute, "org.gnome.TextEditor");
                frontmost.setAction(RemoteAction::none(), keelbase::RemoteCommand::mute, "global");
            }
            if (c.binding == MuteBinding::globalOnly)
                frontmost.setAction(RemoteAction::toggleTappelin(), keelbase::RemoteCommand::mute, "global");
            DashboardMirrors caseMirrors;
            DashboardSystemActions tapOwner({input, workspace, audio, taps.factory(), frontmost, caseMirrors});
            tapOwner.setTappelinActiveBackground(c.shown);
            const TapEvent event{.type = TapEvent::systemDefined, .subtype = 8, .data1 = c.keyType << 16 | state, .data2 = -1};
            EXPECT_EQ(tapOwner.volumeEventTapCallback(event), c.expected);
        }
    }
    // Other system-defined subtypes and other event types pass untouched.
    actions().setTappelinActiveBackground(true);
    EXPECT_EQ(actions().volumeEventTapCallback({.type = TapEvent::systemDefined, .subtype = 7, .data1 = 0xA00}), Verdict::pass);
    EXPECT_EQ(actions().volumeEventTapCallback({.type = TapEvent::keyDown}), Verdict::pass);
    EXPECT_EQ(taps.post({.type = TapEvent::systemDefined, .subtype = 8, .data1 = 0xA00}), std::vector<Verdict>{Verdict::drop});
}

TEST_F(DashboardSystemActionsTest, DisabledTapIsEnabledAgainAtTheNotice) {
    actions().setupVolumeEventTap();
    for (std::uint32_t notice : {TapEvent::tapDisabledByTimeout, TapEvent::tapDisabledByUserInput}) {
        SCOPED_TRACE(notice);
        taps.disableAll(notice);
        EXPECT_EQ(taps.enabledTapCount(), 1u);
    }
    EXPECT_EQ(taps.enables(), (std::vector<bool>{true, true, true}));
}

TEST_F(DashboardSystemActionsTest, RefusedTapIsReportedOnceAndNotTriedAgain) {
    taps.refusedLocations = {EventTap::Location::hid};
    ::testing::internal::CaptureStdout();
    actions().setupVolumeEventTap();
    actions().setupVolumeEventTap();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "Mirelune: Failed to create CGEventTap. Accessibility permission may be missing.\n");
    EXPECT_EQ(taps.requests().size(), 1u);
    EXPECT_FALSE(actions().hasVolumeEventTap());
    actions().setTappelinActiveBackground(true);  // no tap: nothing to take the keys
}

TEST_F(DashboardSystemActionsTest, KeyboardMirrorMovesTheKeysToTheTap) {
    actions().setupVolumeEventTap();
    actions().setTappelinActiveBackground(true);
    actions().setTappelinActiveBackground(true);
    std::thread writer([&] { actions().setTappelinActiveBackground(false); });
    writer.join();
    EXPECT_FALSE(actions().isTappelinActiveBackground());
    platform::testing::processEvents();
    EXPECT_EQ(taps.interceptions(), (std::vector<bool>{false, true, false}));
}

}  // namespace
}  // namespace mirelunefeature
