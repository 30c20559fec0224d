/*
 * Checks the running manager as a whole: starting and stopping, the event tap and its refusal, the
 * two monitors, the grab set and the moment at which actions run. Events fed to the tap get a
 * verdict, and those it passes can still be acted on by the monitor for other applications.
 * Dashboard calls are recorded by the script, and actions put off by the tap's callback run when
 * the harness settles.
 */
#include "ShortcutTestSupport.h"

#include <platform/ui/LocalEventMonitor.h>

namespace mirelunefeature::shortcuttest {
namespace {

using platform::EventTap;
using Verdict = EventTap::Verdict;
using Stage = keelbase::VoiceCaptureStage;

class GlobalShortcutLifecycleTest : public ShortcutManagerFixture {
protected:
    // Returns what startMonitoring printed to standard output, which is where a refused tap is
    // reported. An empty string therefore means that nothing was reported.
    std::string startCapturingOutput() {
        ::testing::internal::CaptureStdout();
        manager().startMonitoring();
        return ::testing::internal::GetCapturedStdout();
    }
};

TEST_F(GlobalShortcutLifecycleTest, StartsOnceWithAnActiveKeyTapAndBothMonitors) {
    // The handler count is shared by the whole process, so the test compares against the count
    // before the start and not against fixed numbers.
    const std::size_t monitorsBefore = platform::ui::LocalEventMonitor::handlerCount();
    EXPECT_EQ(startCapturingOutput(), "");
    // A second start must change nothing: one tap request and one additional local handler are
    // still expected below.
    manager().startMonitoring();
    ASSERT_EQ(harness.eventTaps.requests().size(), 1u);
    EXPECT_EQ(harness.eventTaps.requests()[0],
              (EventTap::Request{EventTap::Location::hid, EventTap::Placement::headInsert, EventTap::Mode::active, 0x6001C00}));
    EXPECT_EQ(harness.eventTaps.enabledTapCount(), 1u);
    EXPECT_TRUE(manager().hasGlobalMonitor());
    EXPECT_EQ(platform::ui::LocalEventMonitor::handlerCount(), monitorsBefore + 1);

    // Stop takes everything down, the pending finishes too, and the change notice is no longer heard.
    manager().schedulePromptFinish("p1");
    // One pending finish of each kind, so that stopping is shown to clear the three of them.
    manager().scheduleAutomationFinish(AIAutomationMethod::browserUse);
    manager().scheduleRawOutputFinish();
    manager().stopMonitoring();
    EXPECT_EQ(harness.eventTaps.liveTapCount(), 0u);
    EXPECT_FALSE(manager().hasGlobalMonitor());
    EXPECT_FALSE(manager().hasLocalMonitor());
    EXPECT_EQ(platform::ui::LocalEventMonitor::handlerCount(), monitorsBefore);
    EXPECT_EQ(manager().pendingPromptFinishID(), std::nullopt);
    EXPECT_EQ(manager().pendingAutomationFinishMethod(), std::nullopt);
    EXPECT_FALSE(manager().hasPendingRawOutputFinish());
    // Gives a leftover finish something to act on. Without an active prompt, an empty call list
    // after the clock moves on would prove little.
    script->activePromptID = "p1";
    harness.scheduler.advance(platform::Duration(1));
    harness.settle();
    EXPECT_EQ(script->calls, std::vector<std::string>{});
    storeToggleShortcut(chord(keyT, Flags::control));
    notifications.post(GlobalShortcutManager::toggleShortcutChangedNotification);
    harness.settle();
    // The new toggle is in the store and its notice was posted, yet the stopped manager still has
    // none.
    EXPECT_EQ(manager().toggleShortcut(), std::nullopt);
}

TEST_F(GlobalShortcutLifecycleTest, WithoutTrustNoTapAndNoMessageButBothMonitors) {
    // Without the accessibility permission the tap is not even requested, so there is no refusal
    // to print. The monitors are installed all the same.
    harness.accessibility->trusted = false;
    EXPECT_EQ(startCapturingOutput(), "");
    EXPECT_TRUE(harness.eventTaps.requests().empty());
    EXPECT_TRUE(manager().hasGlobalMonitor());
    EXPECT_TRUE(manager().hasLocalMonitor());
}

TEST_F(GlobalShortcutLifecycleTest, ARefusedTapIsSaidAndAToggleChangeTriesAgain) {
    harness.eventTaps.refusedLocations = {EventTap::Location::hid};
    EXPECT_EQ(startCapturingOutput(), std::string(GlobalShortcutManager::tapCreationFailedMessage) + "\n");
    EXPECT_FALSE(manager().hasEventTap());
    // Lifting the refusal does nothing by itself. It is the change notice below that makes the
    // manager try for a tap again, and the same notice loads the new toggle.
    harness.eventTaps.refusedLocations.clear();
    storeToggleShortcut(chord(keyT, Flags::control));
    notifications.post(GlobalShortcutManager::toggleShortcutChangedNotification);
    harness.settle();
    EXPECT_TRUE(manager().hasEventTap());
    EXPECT_EQ(manager().toggleShortcut(), chord(keyT, Flags::control));
    // Shows that the late tap really works and is not merely present: it takes Control-T and the
    // toggle call arrives.
    EXPECT_EQ(feed(down(keyT, ctrl)), Verdict::drop);
    EXPECT_EQ(script->calls, std::vector<std::string>{"toggleTappelin"});
}

TEST_F(GlobalShortcutLifecycleTest, UndecodableToggleDataGivesNoToggleWhileTheOthersWork) {
    // Data that cannot be decoded must count as no toggle and must not keep monitoring from
    // starting, as the prompt's Command-1 shows.
    storeToggleData("{not a shortcut");
    script->settings.prompts = {prompt("p1", chord(key1, Flags::command))};
    manager().startMonitoring();
    EXPECT_EQ(manager().toggleShortcut(), std::nullopt);
    EXPECT_EQ(feed(down(key1, cmd)), Verdict::drop);
    EXPECT_EQ(script->calls, std::vector<std::string>{"handlePromptShortcut p1"});
}

TEST_F(GlobalShortcutLifecycleTest, BothDisableNoticesEnableTheTapAgain) {
    manager().startMonitoring();
    // The tap is disabled anew for each of the two notices, so neither can pass on the strength of
    // the other.
    for (std::uint32_t notice : {TapEvent::tapDisabledByTimeout, TapEvent::tapDisabledByUserInput}) {
        harness.eventTaps.disableAll(notice);
        EXPECT_EQ(harness.eventTaps.enabledTapCount(), 1u) << notice;
    }
}

// An event must act once at most. A dropped one never reaches the monitor, so p1 is called a
// single time, while a passed Escape is left for the monitor to cancel with.
TEST_F(GlobalShortcutLifecycleTest, TheTapTakesWhatActsAndTheMonitorSeesTheRest) {
    script->settings.prompts = {prompt("p1", chord(keyR, Flags::control | Flags::shift))};
    manager().startMonitoring();
    struct Case {
        const char* name;
        TapEvent event;
        Verdict verdict;
        std::vector<std::string> calls;
        // Lets the Escape case enter the recording stage after monitoring has started, leaving the
        // earlier cases idle.
        std::function<void()> first = {};
    };
    const std::vector<Case> cases = {
        {"a bound chord is taken and starts once: the monitor never sees it", down(keyR, ctrl | shift), Verdict::drop,
         {"handlePromptShortcut p1"}},
        {"its release goes on", up(keyR, ctrl), Verdict::pass, {}},
        {"an unbound chord goes on", down(keyT, ctrl | shift), Verdict::pass, {}},
        {"Escape while recording goes on, and the monitor for other applications cancels", down(keyEscape), Verdict::pass,
         {"cancelActiveVoiceRequest"}, [&] { script->stage = Stage{Stage::Recording{}}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.first) c.first();
        // Cleared after the setup and before the event, so that the comparison covers the calls of
        // this case only.
        script->calls.clear();
        EXPECT_EQ(feed(c.event), c.verdict);
        EXPECT_EQ(script->calls, c.calls);
    }
}

TEST_F(GlobalShortcutLifecycleTest, TheLocalMonitorSwallowsWhatActs) {
    script->settings.prompts = {prompt("p1", chord(key1, Flags::command))};
    manager().startMonitoring();
    // True means the event was swallowed and goes no further in the application. Command-2 is
    // bound to nothing and must come back false, or ordinary typing would be lost.
    EXPECT_TRUE(platform::ui::LocalEventMonitor::dispatch(down(key1, cmd)));
    EXPECT_FALSE(platform::ui::LocalEventMonitor::dispatch(down(key2, cmd)));
    harness.settle();
    EXPECT_EQ(script->calls, std::vector<std::string>{"handlePromptShortcut p1"});
}

TEST_F(GlobalShortcutLifecycleTest, TheGrabSetFollowsTheDashboardAndTheToggle) {
    using Press = EventTap::DroppablePress;
    script->settings.prompts = {prompt("p1", chord(keyR, Flags::control))};
    manager().startMonitoring();
    // Looks up the newest set at every use, so the checks below see what was sent after the change
    // just made.
    const auto last = [&] { return harness.eventTaps.droppablePresses().back(); };
    EXPECT_EQ(last(), (std::vector<Press>{{Press::Kind::key, keyR, Flags::control, false}}));
    showResultPanel(std::vector<std::string>{"a"});
    EXPECT_EQ(last(), manager().currentGrabSet());
    // The prompt's one press grows to six entries while the panel is shown. The toggle then adds
    // one more, making seven.
    EXPECT_EQ(last().size(), 6u);
    storeToggleShortcut(chord(keyT, Flags::control | Flags::option | Flags::shift | Flags::command));
    // Calls the handler directly, so the new set can be checked without posting a notice and
    // settling.
    manager().handleToggleShortcutChanged();
    EXPECT_EQ(last().size(), 7u);
    // Remembers how many sets were sent so far. A change notice from the script with nothing
    // changed must leave that number alone.
    const std::size_t sent = harness.eventTaps.droppablePresses().size();
    script->changed();
    EXPECT_EQ(harness.eventTaps.droppablePresses().size(), sent) << "an unchanged set is not sent again";
}

// Confirming a result delivers text into another application; it must never run inside the
// tap's callback, and it keeps its place among the actions of the events around it.
TEST_F(GlobalShortcutLifecycleTest, ResultPanelKeysActAfterTheCallbackInEventOrder) {
    storeToggleShortcut(chord(keyT, Flags::control));
    manager().startMonitoring();
    showResultPanel(std::vector<std::string>{"a", "b"});
    // Uses post and not feed, so that the drop verdicts are in while the actions still wait. The
    // panel keys stand between two toggles to make any change of order visible.
    for (const TapEvent& event : {down(keyT, ctrl), down(keyReturn), down(keyDown), down(keyT, ctrl)})
        EXPECT_EQ(harness.eventTaps.post(event), std::vector<Verdict>{Verdict::drop});
    EXPECT_EQ(script->calls, std::vector<std::string>{}) << "nothing ran inside the callback";
    EXPECT_EQ(script->overlay.selectedOptionIndex(), 0);
    harness.settle();
    // Four events but three calls, since Down only moves the selection. Confirm sits between the
    // toggles, just as Return did.
    EXPECT_EQ(script->calls, (std::vector<std::string>{"toggleTappelin", "confirmCurrentTranscriptionResult", "toggleTappelin"}));
    EXPECT_EQ(script->overlay.selectedOptionIndex(), 1);

    // Down at the last option and Up at the first change nothing; Escape dismisses.
    script->calls.clear();
    // From index 1, Down stays at 1, the first Up goes to 0 and the second stays there. These keys
    // are dropped even when the selection cannot move.
    for (const TapEvent& event : {down(keyDown), down(keyUp), down(keyUp), down(keyEscape)}) EXPECT_EQ(feed(event), Verdict::drop);
    EXPECT_EQ(script->overlay.selectedOptionIndex(), 0);
    EXPECT_EQ(script->calls, std::vector<std::string>{"dismissTranscriptionResultOverlay"});
}

}  // namespace
}  // namespace mirelunefeature::shortcuttest
