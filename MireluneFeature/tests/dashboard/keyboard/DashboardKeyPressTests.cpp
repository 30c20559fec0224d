/*
 * Presses keys and remote buttons on a dashboard whose clock the tests advance by hand, then
 * compares the recorded key posts, the feedback collections and the window frame with what is
 * expected. The first fixture calls the dashboard directly, while the second mostly sends remote
 * events through the HID service, so that routing is covered too. Both read the harness's recorded
 * input, which has to be cleared before posts are counted afresh. Deadlines are bracketed: one
 * advance stops just short and the next passes.
 */
#include "KeyboardTestSupport.h"

#include <mirelunestorage/StorageKeys.h>
#include <padquillsettings/SiriRemoteKeyBindingManager.h>
#include <pellucor/ConnectedRemoteHIDService.h>
#include <pellucor/SiriRemoteMultitouchService.h>
#include <tappelin/TappelinSound.h>
#include <tappelinsettings/TappelinSettingsModelProtocol.h>

#include <platform/ui/testing/RecordingSoundEffectPlayer.h>

namespace mirelunefeature {
namespace {

using keelbase::RemoteCommand;
using mirelunestorage::StorageKeys;
using padquillsettings::RemoteAction;
using pellucor::PellucorEvent;
using pellucor::RemoteButtonPhase;
using tappelin::BatterySequenceState;
using tappelin::KeyItem;
using testing::KeyboardFixture;

const KeyItem keyAItem("a", 0, 1);
const KeyItem shiftItem("shift", 56, 2.25);
const KeyItem commandItem("cmd", 55, 1.25);

// One key's feedback: lit, fading, with a halo.
struct FeedbackState {
    bool lit, fading, halo;
    friend bool operator==(const FeedbackState&, const FeedbackState&) = default;
};
using State = FeedbackState;

class DashboardKeyPressTest : public KeyboardFixture {
protected:
    // The width after each step of the clock, from `start`, in steps of `step` seconds.
    std::vector<double> widthsOver(double seconds, double step) {
        std::vector<double> widths;
        for (double t = 0; t < seconds; t += step) {
            advance(step);
            widths.push_back(dashboard.keyboardWidth());
        }
        return widths;
    }
    // The times (since now) at which deletes were posted, over `seconds`, watched every 10 ms.
    std::vector<double> deleteTimes(double seconds) {
        std::vector<double> times;
        // Index of the first post not yet looked at. Starting at 0 lets a delete posted just
        // before the call count as time 0, so the input must hold no deletes from an earlier hold.
        std::size_t seen = 0;
        // Each round looks before it advances, so a post is noticed up to 10 ms late; the
        // tolerances of 0.011 cover that.
        for (double t = 0; t <= seconds; t += 0.01) {
            const auto posted = keys();
            for (; seen < posted.size(); ++seen)
                if (posted[seen].starts_with("51 down")) times.push_back(t);
            advance(0.01);
        }
        return times;
    }
};

TEST_F(DashboardKeyPressTest, StickyModifiersApplyToTheNextKeyWhichCarriesTheTag) {
    showWithoutAnimation();
    dashboard.pressKey(shiftItem);
    EXPECT_TRUE(dashboard.isShiftActive());
    EXPECT_TRUE(keys().empty());
    dashboard.pressKey(shiftItem);
    EXPECT_FALSE(dashboard.isShiftActive());
    EXPECT_TRUE(keys().empty());

    dashboard.pressKey(shiftItem);
    dashboard.pressKey(commandItem);
    dashboard.pressKey(keyAItem);
    // The flags 0x120000 join the shift and command bits on A's own down and up; the modifiers
    // post no events of their own.
    EXPECT_EQ(keys(), (std::vector<std::string>{"0 down 0x120000 tag 0x4f52564b", "0 up 0x120000 tag 0x4f52564b"}));
    EXPECT_FALSE(dashboard.isShiftActive() || dashboard.isCommandActive() || dashboard.isOptionActive() || dashboard.isControlActive());

    harness.input->clear();
    dashboard.pressKey(keyAItem);
    EXPECT_EQ(keys(), (std::vector<std::string>{"0 down 0x0 tag 0x4f52564b", "0 up 0x0 tag 0x4f52564b"}));

    // A key that cannot be made still shows its feedback and clears the modifiers.
    harness.input->refuseKeyCode(11);
    // Option is armed so that the refused key has a modifier to clear. The refusal of code 11
    // stops the post but not the rest of pressKey.
    dashboard.pressKey(KeyItem("option", 58, 1.25));
    dashboard.pressKey(KeyItem("b", 11, 1));
    EXPECT_FALSE(dashboard.isOptionActive());
    EXPECT_TRUE(dashboard.keyBackgroundFadingKeyCodes().contains(11));
}

TEST_F(DashboardKeyPressTest, KeysClickWithTheChosenSoundAndModifiersNever) {
    platform::ui::testing::RecordingSoundEffectPlayer sounds;
    showWithoutAnimation();
    const auto lastSound = [&] { return sounds.played().empty() ? std::string() : sounds.played().back().stem().string(); };
    dashboard.pressKey(KeyItem("caps", 57, 1.75));
    dashboard.pressKey(KeyItem("fn", 63, 1));
    // Caps and fn each post a down and an up, so two presses make 4 posts but 2 clicks: the sound
    // belongs to the press.
    EXPECT_EQ(keys().size(), 4u);
    EXPECT_EQ(sounds.played().size(), 2u);
    // The same call clicks for key 0 further down, so an unchanged count shows that the key code
    // decides the silence inside it.
    for (const std::uint16_t code : MireluneDashboardModel::modifierToggleKeyCodes()) dashboard.registerKeyPressHighlight(code);
    EXPECT_EQ(sounds.played().size(), 2u);

    struct Case {
        std::int64_t stored;
        std::string sound;
    };
    // Numbers outside the choices fall back to the first sound: 0, 5 and -1 give keyboard_1, while
    // 3 gives keyboard_3. One dashboard serves all four cases, so the setting has to be read at
    // each press.
    for (const Case& c : {Case{0, "keyboard_1"}, Case{5, "keyboard_1"}, Case{-1, "keyboard_1"}, Case{3, "keyboard_3"}}) {
        StorageKeys.keyboardSoundEffect.write(c.stored, *harness.defaults);
        dashboard.registerKeyPressHighlight(0);
        EXPECT_EQ(lastSound(), c.sound) << c.stored;
    }
    // Unlike the writes in the loop, this one does not name the harness's defaults, and the value
    // is set back to true at the end. The EXPECT in between does not leave the test on failure, so
    // that restore still runs.
    StorageKeys.keyboardSoundEffectsEnabled.write(false);
    const std::size_t before = sounds.played().size();
    dashboard.registerKeyPressHighlight(0);
    EXPECT_EQ(sounds.played().size(), before);
    StorageKeys.keyboardSoundEffectsEnabled.write(true);
}

TEST_F(DashboardKeyPressTest, TheHighlightedKeyWaitsHalfASecondAfterAConfirmation) {
    showWithoutAnimation();
    dashboard.pressHighlightedKey();
    EXPECT_TRUE(keys().empty()) << "no key highlighted";
    dashboard.set_highlightedKey(keyAItem);
    dashboard.set_lastTranscriptionConfirmationTime(harness.scheduler.uptime());
    // The press at 0.4 s is dropped, not queued: at 0.4 + 0.2 = 0.6 s one press posts exactly its
    // down and up.
    advance(0.4);
    dashboard.pressHighlightedKey();
    EXPECT_TRUE(keys().empty());
    advance(0.2);
    dashboard.pressHighlightedKey();
    EXPECT_EQ(keys().size(), 2u);
}

TEST_F(DashboardKeyPressTest, PressFeedbackFollowsItsTimeline) {
    showWithoutAnimation();
    // A halo counts as present while the key has an entry in the map, whatever its intensity, so
    // an idle key needs its entry removed and not just lowered to zero.
    const auto state = [&](std::uint16_t k) {
        return State{dashboard.keyBackgroundLitKeyCodes().contains(k), dashboard.keyBackgroundFadingKeyCodes().contains(k),
                     dashboard.keyHaloIntensity().contains(k)};
    };
    dashboard.registerKeyPressHighlight(0);
    EXPECT_EQ(state(0), (State{true, false, true})) << "pressed";
    EXPECT_EQ(dashboard.keyHaloIntensity().at(0), 1.0);
    // Release swaps lit for fading at once and starts two periods, 0.3 s for the background and
    // 0.5 s for the halo. The advances reach 0.301 s and then 0.501 s.
    dashboard.releaseKeyPressHighlight(0);
    EXPECT_EQ(state(0), (State{false, true, true})) << "released";
    advance(0.301);
    EXPECT_EQ(state(0), (State{false, false, true})) << "faded";
    advance(0.2);
    EXPECT_EQ(state(0), (State{false, false, false})) << "idle";
    EXPECT_TRUE(dashboard.backgroundFadeTasks().empty());
    EXPECT_TRUE(dashboard.haloDecayTasks().empty());

    // Pressed again 100 ms after a release: the first release's timers never act.
    dashboard.registerKeyPressHighlight(1);
    dashboard.releaseKeyPressHighlight(1);
    advance(0.1);
    dashboard.registerKeyPressHighlight(1);
    // Now 0.1 + 0.45 = 0.55 s after the first release, both its deadlines have passed. A stale
    // timer would have taken the halo from a key that is still held.
    advance(0.45);
    EXPECT_EQ(state(1), (State{true, false, true}));
    dashboard.releaseKeyPressHighlight(1);
    // The second release counts from zero: 0.299 s is inside the fade, 0.498 s is past it but
    // inside the halo, and 0.501 s is past both.
    advance(0.299);
    EXPECT_EQ(state(1), (State{false, true, true}));
    advance(0.199);
    EXPECT_EQ(state(1), (State{false, false, true}));
    advance(0.003);
    EXPECT_EQ(state(1), (State{false, false, false}));
}

TEST_F(DashboardKeyPressTest, EachPressBurstsForItsOwnThreeQuartersOfASecond) {
    showWithoutAnimation();
    const auto burstsOf = [&](std::uint16_t k) { return dashboard.tappelinModel().activeBurstIDs(k).size(); };
    dashboard.pressKey(keyAItem);
    advance(0.1);
    dashboard.pressKey(keyAItem);
    EXPECT_EQ(burstsOf(0), 2u);
    // The first burst is now 0.1 + 0.651 = 0.751 s old and gone, the second only 0.651 s. One
    // timer shared by the key could not remove them separately.
    advance(0.651);
    EXPECT_EQ(burstsOf(0), 1u);
    advance(0.1);
    EXPECT_EQ(burstsOf(0), 0u);
    EXPECT_TRUE(dashboard.burstRemovalTasks().empty());

    StorageKeys.keyPressBurstEffect.write(false, *harness.defaults);
    dashboard.pressKey(keyAItem);
    EXPECT_EQ(burstsOf(0), 0u);
    EXPECT_TRUE(dashboard.keyBackgroundFadingKeyCodes().contains(0));

    // Hiding the keyboard clears every feedback at once, with its timers.
    StorageKeys.keyPressBurstEffect.write(true, *harness.defaults);
    dashboard.pressKey(keyAItem);
    // Never released, so key 2 is lit while key 0 is fading; between them they fill every
    // collection that the hide must empty.
    dashboard.registerKeyPressHighlight(2);
    dashboard.deactivateTappelin();
    EXPECT_TRUE(dashboard.keyBackgroundLitKeyCodes().empty() && dashboard.keyBackgroundFadingKeyCodes().empty());
    EXPECT_TRUE(dashboard.keyHaloIntensity().empty() && dashboard.activeKeyBursts().empty());
    EXPECT_TRUE(dashboard.backgroundFadeTasks().empty() && dashboard.haloDecayTasks().empty() && dashboard.burstRemovalTasks().empty());
}

TEST_F(DashboardKeyPressTest, HeldVolumeButtonsResizeFasterAndFasterUntilReleased) {
    // Wide enough to keep the loop below clear of the limit: 150 steps of at most 15 from 649.3
    // end no higher than 2899.3.
    harness.displays->setFrames({{{0, 0}, {3000, 2000}}});
    showWithoutAnimation();
    dashboard.updateKeyboardWidth(600);
    // The press itself widens by 45, from 600 to 645, and the repeat then waits 0.35 s, so a short
    // press gives this one step.
    dashboard.startResizeRepeating(true);
    EXPECT_EQ(dashboard.keyboardWidth(), 645);
    advance(0.34);
    EXPECT_EQ(dashboard.keyboardWidth(), 645);
    advance(0.011);
    // The first repeat adds 8 × 0.35 + 1.5 = 4.3 points, which is also where the loop's
    // previousStep starts.
    EXPECT_NEAR(dashboard.keyboardWidth(), 645 + 8 * 0.35 + 1.5, 1e-6);
    double previous = dashboard.keyboardWidth(), previousStep = 4.3;
    for (int tick = 0; tick < 150; ++tick) {
        // Each 16 ms advance runs one repeat, so the difference in width is a single step. The 150
        // rounds add 2.4 s, enough to reach the cap of 15.
        advance(0.016);
        const double step = dashboard.keyboardWidth() - previous;
        EXPECT_GE(step, previousStep - 1e-6);
        EXPECT_LE(step, 15 + 1e-9);
        previous = dashboard.keyboardWidth();
        previousStep = step;
    }
    EXPECT_NEAR(previousStep, 15, 1e-9);
    dashboard.stopResizeRepeating();
    advance(0.1);
    EXPECT_EQ(dashboard.keyboardWidth(), previous);
    EXPECT_EQ(dashboard.resizeStartTime(), std::nullopt);

    // Never past the widest panel of the screen.
    dashboard.startResizeRepeating(true);
    advance(5);
    EXPECT_EQ(dashboard.keyboardWidth(), dashboard.maxKeyboardWidth());
    dashboard.stopResizeRepeating();
}

TEST_F(DashboardKeyPressTest, HeldDirectionsMoveThePanelAndAnotherDirectionTakesOver) {
    // The height leaves room for the upward hold: 2.5 s of steps of at most 25 points every 16 ms
    // stay under 4,000 points.
    harness.displays->setFrames({{{0, 0}, {3000, 20000}}});
    showWithoutAnimation();
    const double x = window().frame().minX(), y = window().frame().minY();
    dashboard.startDirectionRepeating(RemoteCommand::right);
    EXPECT_EQ(window().frame().minX(), x + 50);
    advance(0.351);
    EXPECT_NEAR(window().frame().minX(), x + 50 + 10 * 0.35 + 1.5, 1e-6);
    // No stop comes first: starting upwards has to cancel the repeat to the right by itself.
    // Upwards means a larger y here.
    dashboard.startDirectionRepeating(RemoteCommand::up);
    const double stoppedX = window().frame().minX();
    EXPECT_EQ(window().frame().minY(), y + 50);
    advance(0.5);
    EXPECT_EQ(window().frame().minX(), stoppedX);
    EXPECT_GT(window().frame().minY(), y + 50);
    advance(2.0);
    const double before = window().frame().minY();
    advance(0.016);
    EXPECT_NEAR(window().frame().minY() - before, 25, 1e-6) << "capped at 25 points";
    dashboard.stopDirectionRepeating();
    EXPECT_EQ(dashboard.directionRepeatTask(), std::nullopt);
}

TEST_F(DashboardKeyPressTest, HeldBackDeletesUntilReleasedOrForTenSeconds) {
    showWithoutAnimation();
    // The call posts the first delete itself, the second follows after 0.5 s and the rest every
    // 0.08 s. Within 0.9 s that surely covers 0, 0.5, 0.58, 0.66, 0.74 and 0.82, the six required.
    dashboard.startBackspaceRepeating();
    const auto times = deleteTimes(0.9);
    ASSERT_GE(times.size(), 6u);
    EXPECT_NEAR(times[0], 0, 1e-9);
    EXPECT_NEAR(times[1], 0.5, 0.011);
    for (std::size_t i = 2; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], 0.08, 0.011);
    for (const auto& event : harness.input->events()) {
        // std::get throws on another kind of event, so the loop also proves that the hold posted
        // nothing but keys. Unlike pressKey's posts, these carry no tag.
        const auto& key = std::get<platform::testing::RecordingSyntheticInput::KeyEvent>(event);
        EXPECT_EQ(key.flags, 0u);
        EXPECT_EQ(key.details.tag, std::nullopt);
    }
    dashboard.stopBackspaceRepeating();
    harness.input->clear();
    advance(1);
    EXPECT_TRUE(keys().empty());

    // A release that never comes: the repeat gives up after 10 s, saying so.
    ::testing::internal::CaptureStdout();
    dashboard.startBackspaceRepeating();
    const auto held = deleteTimes(11);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    // One delete at once and 119 repeats: the last falls at 0.5 + 118 × 0.08 = 9.94 s, and the
    // next would be at 10.02 s, past the limit.
    EXPECT_EQ(held.size(), 120u);
    EXPECT_LE(held.back(), 10.0);
    EXPECT_GT(held.back(), 9.9);
    EXPECT_NE(printed.find("Mirelune: backspace repeat stopped after 10 s without a release"), std::string::npos);
    harness.input->clear();
    dashboard.startBackspaceRepeating();
    // The repeat that timed out was not stopped by hand, yet a new one starts. In 0.55 s it
    // deletes at 0 and 0.5 s, a down and an up each.
    advance(0.55);
    EXPECT_EQ(keys().size(), 4u) << "a new press repeats again";
}

TEST_F(DashboardKeyPressTest, PowerRevealsTheBatteryForOnePointSixSeconds) {
    dashboard.triggerBatterySequence();
    EXPECT_EQ(dashboard.batterySequenceState(), BatterySequenceState::idle) << "hidden keyboard";
    showWithoutAnimation();
    dashboard.triggerBatterySequence();
    EXPECT_EQ(dashboard.batterySequenceState(), BatterySequenceState::batteryDisplay);
    EXPECT_EQ(dashboard.batteryShakeTrigger(), 0);
    // A second press during the reveal adds a shake and restarts the 1.6 s: the battery still
    // shows 1.59 s later, 2.59 s after the first press, and is gone at 1.61 s. The end also resets
    // the shake count.
    advance(1);
    dashboard.triggerBatterySequence();
    EXPECT_EQ(dashboard.batteryShakeTrigger(), 1);
    advance(1.59);
    EXPECT_EQ(dashboard.batterySequenceState(), BatterySequenceState::batteryDisplay);
    advance(0.02);
    EXPECT_EQ(dashboard.batterySequenceState(), BatterySequenceState::idle);
    EXPECT_EQ(dashboard.batteryShakeTrigger(), 0);
}

// The remote's buttons while the keyboard shows, through the routing of a delivered batch.
class DashboardKeyboardRoutingTest : public KeyboardFixture {
protected:
    // Settling runs the tasks that the events queued, so the caller can check the outcome straight
    // away.
    void deliver(const std::vector<PellucorEvent>& events) {
        dashboard.connectedHIDService().onTransportEvents(events);
        harness.settle();
    }
    void click(RemoteCommand button) {
        deliver({PellucorEvent::button(button, RemoteButtonPhase::pressed)});
        deliver({PellucorEvent::button(button, RemoteButtonPhase::released)});
    }
    void bind(RemoteCommand button, RemoteAction action) { harness.bindings->setAction(action, button, "global"); }
};

TEST_F(DashboardKeyboardRoutingTest, AToggleBindingShowsTheKeyboardInALaterTask) {
    bind(RemoteCommand::home, RemoteAction::toggleTappelin());
    dashboard.set_isKeyboardAnimationsEnabled(false);
    // The call returns with the keyboard still hidden, because the toggle waits in a queued task
    // until the harness settles.
    dashboard.executeActionBackground(RemoteCommand::home, RemoteButtonPhase::pressed);
    EXPECT_FALSE(dashboard.isTappelinActive());
    harness.settle();
    EXPECT_TRUE(dashboard.isTappelinActive());
}

TEST_F(DashboardKeyboardRoutingTest, TheKeyboardTakesTheButtonsAndEachReleaseStopsItsRepeat) {
    // Both shortcuts would post input if the keyboard did not take the buttons first. Select must
    // type the highlighted key instead, and power must post nothing.
    bind(RemoteCommand::select, RemoteAction::shortcut(testing::commandShift4()));
    bind(RemoteCommand::power, RemoteAction::shortcut(testing::commandShift4()));
    showWithoutAnimation();
    dashboard.set_highlightedKey(keyAItem);
    harness.ports->clear();

    click(RemoteCommand::select);
    EXPECT_EQ(keys(), (std::vector<std::string>{"0 down 0x0 tag 0x4f52564b", "0 up 0x0 tag 0x4f52564b"}));
    harness.input->clear();

    click(RemoteCommand::power);
    EXPECT_EQ(dashboard.batterySequenceState(), BatterySequenceState::batteryDisplay);
    EXPECT_TRUE(harness.input->events().empty()) << "no binding, no gesture";

    struct Case {
        RemoteCommand button;
        std::function<bool(const MireluneDashboardModel&)> repeating;
    };
    const Case cases[] = {
        {RemoteCommand::back, [](const MireluneDashboardModel& d) { return d.backspaceRepeatTask().has_value(); }},
        {RemoteCommand::left, [](const MireluneDashboardModel& d) { return d.directionRepeatTask().has_value(); }},
        {RemoteCommand::volumeDown, [](const MireluneDashboardModel& d) { return d.resizeRepeatTask().has_value(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(keelbase::id(c.button));
        deliver({PellucorEvent::button(c.button, RemoteButtonPhase::pressed)});
        EXPECT_TRUE(c.repeating(dashboard));
        deliver({PellucorEvent::button(c.button, RemoteButtonPhase::released)});
        EXPECT_FALSE(c.repeating(dashboard));
    }
}

TEST_F(DashboardKeyboardRoutingTest, AMicrophoneBoundToTheToggleHidesTheKeyboardWithoutListening) {
    bind(RemoteCommand::microphoneHold, RemoteAction::toggleTappelin());
    showWithoutAnimation();
    harness.ports->clear();
    deliver({PellucorEvent::button(RemoteCommand::microphoneHold, RemoteButtonPhase::pressed)});
    EXPECT_FALSE(dashboard.isTappelinActive());
    EXPECT_TRUE(harness.ports->callsStartingWith("beginSiriRemote").empty());
    EXPECT_FALSE(dashboard.isSiriRemoteMicrophoneCaptureActive());
}

TEST_F(DashboardKeyboardRoutingTest, CleanupHidesTheKeyboardFirstAndTouchesSteerOnlyTheKeyboard) {
    showWithoutAnimation();
    dashboard.set_keyboardTrackpadSpeed(1.0);
    const std::vector<keelbase::SiriRemoteTouchPoint> start{{1, 0.2f, 0.5f, 0}}, moved{{1, 0.4f, 0.5f, 0}};
    dashboard.multitouchService().onTouchesChanged(start);
    harness.settle();
    // The first contact only sets the reference. The same finger, id 1, then travels 0.4 - 0.2 =
    // 0.2, which at speed 1.0 carries the focus from 0.5 to 0.7.
    dashboard.multitouchService().onTouchesChanged(moved);
    harness.settle();
    EXPECT_NEAR(dashboard.keyboardFocusX(), 0.7, 1e-6);
    EXPECT_TRUE(dashboard.highlightedKey());
    for (const auto& event : harness.input->events())
        EXPECT_FALSE(std::holds_alternative<platform::testing::RecordingSyntheticInput::MouseEvent>(event)) << "no pointer moved";

    // Sets up a back button still held when cleanup comes. No release follows, so cleanup itself
    // has to end the delete repeat.
    dashboard.set_activePressedButtons({RemoteCommand::back});
    dashboard.startBackspaceRepeating();
    dashboard.cleanupActivePressedStates();
    EXPECT_FALSE(dashboard.isTappelinActive());
    EXPECT_EQ(dashboard.backspaceRepeatTask(), std::nullopt);
}

}  // namespace
}  // namespace mirelunefeature
