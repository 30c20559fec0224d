#include "dashboard/keyboard/DashboardKeyboard.h"

#include <tappelin/KeyItem.h>

#include <platform/testing/InMemoryDefaults.h>
#include <platform/testing/ManualScheduler.h>
#include <platform/testing/RecordingSyntheticInput.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>

namespace mirelunefeature {
namespace {

using Strings = std::vector<std::string>;

// What the keyboard's timed steps change: the fade-in's end, the glow, the key's fade and halo,
// its burst, the battery reveal and the held volume button's resize.
struct TimedState {
    bool transitioning, glowing, fading, halo, burst, batteryShown;
    double width;
    friend bool operator==(const TimedState&, const TimedState&) = default;
    friend void PrintTo(const TimedState& s, std::ostream* out) {
        *out << "transitioning " << s.transitioning << ", glowing " << s.glowing << ", fading " << s.fading << ", halo " << s.halo
             << ", burst " << s.burst << ", battery shown " << s.batteryShown << ", width " << s.width;
    }
};

// A keyboard over nothing but its seams: the manual clock, the defaults, a recording input, one
// 1280 × 800 screen, its owner's lifetime, and the owner's side of the result panel. What it
// tells its owner lands in `told`, with the name of every property it signals.
struct KeyboardAlone {
    KeyboardAlone() {
        platform::ui::testing::ensureWidgetApplication();
        DashboardKeyboard::Seams seams;
        seams.scheduler = &scheduler;
        seams.defaults = defaults.get();
        seams.input = &input;
        seams.screens = [] {
            const platform::Rect frame{{0, 0}, {1280, 800}};
            return std::vector<platform::ui::Screen>{{.frame = frame, .visibleFrame = frame}};
        };
        seams.lifetime = ownerLifetime;
        seams.activeChanged = [this](bool active) { told.push_back(active ? "shown" : "hidden"); };
        seams.followPhysicalKeyboard = [this](bool follows) { told.push_back(follows ? "follow the keys" : "stop following"); };
        seams.isResultShown = [this] { return resultShown; };
        seams.lastResultConfirmation = [this] { return resultConfirmedAt; };
        keyboard = std::make_unique<DashboardKeyboard>(std::move(seams));
        QObject::connect(keyboard.get(), &DashboardKeyboard::changed, [this](DashboardProperty property) { signalled.push_back(property); });
    }
    // The owner's end, which wakes the tasks still waiting on the clock, and their end.
    ~KeyboardAlone() {
        ownerLifetime.cancel();
        scheduler.runDue();
    }

    TimedState timedState() const {
        return {keyboard->isKeyboardTransitioning(),
                keyboard->isTouchGlowVisible(),
                keyboard->keyBackgroundFadingKeyCodes().contains(0),
                keyboard->keyHaloIntensity().contains(0),
                !keyboard->activeKeyBursts().empty(),
                keyboard->batterySequenceState() == tappelin::BatterySequenceState::batteryDisplay,
                keyboard->keyboardWidth()};
    }
    std::size_t postedKeys() const {
        const auto events = input.events();
        return std::count_if(events.begin(), events.end(), [](const auto& event) {
            return std::holds_alternative<platform::testing::RecordingSyntheticInput::KeyEvent>(event);
        });
    }
    // A touch that rests on the middle of the surface and lifts at once.
    void tap() {
        keyboard->handleKeyboardTouches({{1, 0.5f, 0.5f, 0}});
        keyboard->handleKeyboardTouches({{1, 0.5f, 0.5f, 0}});
        keyboard->handleKeyboardTouches({});
    }

    platform::testing::ManualScheduler scheduler;
    std::unique_ptr<platform::UserDefaults> defaults = platform::testing::inMemoryDefaults();
    platform::testing::RecordingSyntheticInput input;
    base::CancellationToken ownerLifetime;
    bool resultShown = false;
    std::optional<platform::Duration> resultConfirmedAt;
    Strings told;
    std::vector<DashboardProperty> signalled;
    std::unique_ptr<DashboardKeyboard> keyboard;
};

// The keyboard's tasks run on its clock and end with its owner. One that comes due after the
// keyboard has gone posts nothing and, under the sanitizer, touches nothing of the keyboard; so
// do the ones that run even when cancelled, which the owner's end wakes.
TEST(DashboardKeyboardSeamsTest, StepsComingDueAfterTheKeyboardHasGoneDoNothing) {
    struct Case {
        const char* name;
        bool keyboardGoes;
        std::optional<TimedState> after;  // 11 s on, of a keyboard kept
        bool deletesRepeated;
    };
    const Case cases[] = {
        {"kept: every step runs, the resize up to the screen's width", false, TimedState{false, false, false, false, false, false, 1280},
         true},
        {"gone: none runs", true, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyboardAlone fixture;
        fixture.keyboard->activateTappelin();
        fixture.keyboard->handleKeyboardTouches({{1, 0.5f, 0.5f, 0}});
        fixture.keyboard->pressKey(tappelin::KeyItem("a", 0, 1));
        fixture.keyboard->triggerBatterySequence();
        fixture.keyboard->startResizeRepeating(true);
        fixture.keyboard->startBackspaceRepeating();
        ASSERT_EQ(fixture.timedState(), (TimedState{true, true, true, true, true, true, 720 + 45}));
        const std::size_t postedBefore = fixture.postedKeys();

        if (c.keyboardGoes) {
            fixture.keyboard.reset();
            fixture.ownerLifetime.cancel();
        }
        fixture.scheduler.advance(platform::Duration(11));
        if (c.after) {
            EXPECT_EQ(fixture.timedState(), *c.after);
        }
        EXPECT_EQ(fixture.postedKeys() > postedBefore, c.deletesRepeated);
    }
}

// Showing and hiding are told to the owner (the volume keys' mirror) after the keyboard took
// them, and start and stop the physical keyboard's mirror; every change is signalled by name.
TEST(DashboardKeyboardSeamsTest, ShowingAndHidingAreToldToTheOwnerAndSignalled) {
    KeyboardAlone fixture;
    fixture.keyboard->toggleTappelin();
    EXPECT_EQ(fixture.told, (Strings{"shown", "follow the keys"}));
    EXPECT_TRUE(fixture.keyboard->isTappelinActive());
    fixture.keyboard->toggleTappelin();
    EXPECT_EQ(fixture.told, (Strings{"shown", "follow the keys", "hidden", "stop following"}));
    EXPECT_EQ(std::count(fixture.signalled.begin(), fixture.signalled.end(), DashboardProperty::isTappelinActive), 2);
}

// The result panel's side decides whether a tap presses the highlighted key: not while a result
// shows, nor within half a second of its confirmation.
TEST(DashboardKeyboardSeamsTest, ATapPressesTheHighlightedKeyUnlessAResultShowsOrWasJustConfirmed) {
    struct Case {
        const char* name;
        bool resultShown;
        std::optional<double> confirmedSecondsAgo;
        std::size_t postedKeys;  // a press posts the key down and up
    };
    const Case cases[] = {
        {"no result", false, std::nullopt, 2},
        {"a result shows", true, std::nullopt, 0},
        {"a result confirmed 0.3 s ago", false, 0.3, 0},
        {"a result confirmed 0.6 s ago", false, 0.6, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyboardAlone fixture;
        fixture.scheduler.advance(platform::Duration(1));
        fixture.keyboard->activateTappelin();
        fixture.resultShown = c.resultShown;
        if (c.confirmedSecondsAgo) fixture.resultConfirmedAt = fixture.scheduler.uptime() - platform::Duration(*c.confirmedSecondsAgo);
        fixture.tap();
        EXPECT_EQ(fixture.postedKeys(), c.postedKeys);
    }
}

}  // namespace
}  // namespace mirelunefeature
