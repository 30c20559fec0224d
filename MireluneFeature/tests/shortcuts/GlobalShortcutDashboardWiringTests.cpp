// The manager over the dashboard itself: its shortcuts arm and finish the dashboard's real
// voice request, and the grab set follows the dashboard's state.
#include "VoiceRequestTestSupport.h"

#include <mirelunefeature/shortcuts/GlobalShortcutManager.h>

#include <mirelunestorage/StorageKeys.h>
#include <sonatra/testing/BatchTranscriptionServiceFake.h>

#include <platform/KeyCodes.h>

namespace mirelunefeature {
namespace {

using keyvarn::ShortcutKey;
using platform::EventTap;
using platform::TapEvent;
using Flags = platform::KeyCodes::Flags;

// Walks one push-to-talk cycle, press, repeat and release, and checks the tap's verdict, the
// dashboard's state and the grab set along the way.
TEST(GlobalShortcutDashboardWiringTest, ARawOutputShortcutArmsAndFinishesTheDashboardsRequest) {
    testing::DashboardHarness harness;
    MireluneDashboardModel& dashboard = harness.dashboard();
    sonatra::testing::FakeHttpServer server;
    sonatra::testing::BatchTranscriptionServiceFake service{server, keelbase::CloudTranscriptionProviderAPI::openAICompatible,
                                                            "sk-test", "hello"};
    testing::selectFakeCloudProvider(dashboard, server);
    keelbase::SonatraSettings settings = dashboard.sonatraSettings();
    settings.rawOutputShortcut = ShortcutKey(15, Flags::control | Flags::shift, {});
    dashboard.set_sonatraSettings(settings);
    // Without push-to-talk the release posted at the end would not finish the request. It is
    // written before the manager starts, into the same defaults the manager is given.
    mirelunestorage::StorageKeys.transcriptionKeyboardPushToTalk.write(true, *harness.defaults);
    base::NotificationCenter notifications;
    GlobalShortcutManager manager(GlobalShortcutDashboard::forDashboard(dashboard), harness.eventTaps.factory(), harness.accessibility,
                                  *harness.defaults, harness.scheduler, notifications);
    manager.startMonitoring();
    // The one press the tap may withhold while idle: key 15 with exactly Control and Shift, the
    // same numbers as the shortcut stored above.
    const EventTap::DroppablePress chord{EventTap::DroppablePress::Kind::key, 15, Flags::control | Flags::shift, false};
    ASSERT_FALSE(harness.eventTaps.droppablePresses().empty());
    EXPECT_EQ(harness.eventTaps.droppablePresses().back(), std::vector{chord});

    // Real events name the side of a modifier along with the modifier. The shortcut was stored
    // with no sides, so the extra left-hand bits must not stop the match.
    const std::uint64_t flags = Flags::control | Flags::shift | Flags::deviceLeftControl | Flags::deviceLeftShift;
    EXPECT_EQ(harness.eventTaps.post({.type = TapEvent::keyDown, .keyCode = 15, .flags = flags}), std::vector{EventTap::Verdict::drop});
    // The verdict is given at once, but the dashboard is armed by work that runs later, so its
    // state can only be read after settling.
    harness.settle();
    EXPECT_TRUE(dashboard.rawOutputCaptureArmed());
    EXPECT_TRUE(dashboard.isRawOutputVoiceCaptureActive());
    // While it records, its key is taken under any modifiers, so its repeats never reach the
    // application being dictated into.
    EXPECT_EQ(harness.eventTaps.droppablePresses().back(),
              (std::vector{chord, EventTap::DroppablePress{EventTap::DroppablePress::Kind::key, 15, 0, true}}));
    EXPECT_EQ(harness.eventTaps.post({.type = TapEvent::keyDown, .keyCode = 15, .flags = flags, .isAutoRepeat = true}),
              std::vector{EventTap::Verdict::drop});

    // The release is dropped too, because it ends the capture its press began.
    EXPECT_EQ(harness.eventTaps.post({.type = TapEvent::keyUp, .keyCode = 15, .flags = flags}), std::vector{EventTap::Verdict::drop});
    harness.settle();
    EXPECT_FALSE(dashboard.rawOutputCaptureArmed());
    EXPECT_FALSE(dashboard.isRawOutputVoiceCaptureActive());
    // The entry that took the key under any modifiers must go with the capture, or plain presses
    // of that key would stay withheld from other applications.
    EXPECT_EQ(harness.eventTaps.droppablePresses().back(), std::vector{chord});
    manager.stopMonitoring();
}

}  // namespace
}  // namespace mirelunefeature
