#include "DashboardTestSupport.h"

#include "dashboard/DashboardKeyboard.h"

#include <tappelin/KeyItem.h>

namespace mirelunefeature {
namespace {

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

// A keyboard of its own over a harness dashboard's observable state, with nothing but the manual
// clock, the defaults and the dashboard's one 1280 × 800 screen: no input, window or system
// input. The dashboard's own keyboard stays idle meanwhile.
struct KeyboardOverDashboard {
    testing::WidgetApplicationFirst application;
    testing::DashboardHarness harness;
    MireluneDashboardModel& dashboard = harness.dashboard();
    std::unique_ptr<DashboardKeyboard> keyboard = [this] {
        DashboardKeyboard::Seams seams;
        seams.scheduler = &harness.scheduler;
        seams.defaults = harness.defaults.get();
        seams.screens = [this] { return dashboard.currentScreens(); };
        return std::make_unique<DashboardKeyboard>(dashboard, std::move(seams));
    }();

    TimedState timedState() const {
        return {dashboard.isKeyboardTransitioning(),
                dashboard.isTouchGlowVisible(),
                dashboard.keyBackgroundFadingKeyCodes().contains(0),
                dashboard.keyHaloIntensity().contains(0),
                !dashboard.activeKeyBursts().empty(),
                dashboard.batterySequenceState() == tappelin::BatterySequenceState::batteryDisplay,
                dashboard.keyboardWidth()};
    }
};

// The keyboard's tasks run on the dashboard's clock and end with the dashboard. One that comes
// due after the keyboard has gone leaves the dashboard's state alone and, under the sanitizer,
// touches nothing of the keyboard; so do the ones that run even when cancelled, which the
// dashboard's end wakes.
TEST(DashboardKeyboardSeamsTest, StepsComingDueAfterTheKeyboardHasGoneDoNothing) {
    struct Case {
        const char* name;
        bool keyboardGoes;
        TimedState after;  // 11 s on
    };
    const TimedState started{true, true, true, true, true, true, 720 + 45};
    const Case cases[] = {
        {"kept: every step runs, the resize up to the screen's width", false, {false, false, false, false, false, false, 1280}},
        {"gone: none runs", true, started},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyboardOverDashboard fixture;
        fixture.harness.settle();
        fixture.keyboard->activateTappelin();
        fixture.keyboard->handleKeyboardTouches({{1, 0.5f, 0.5f, 0}});
        fixture.keyboard->pressKey(tappelin::KeyItem("a", 0, 1));
        fixture.keyboard->triggerBatterySequence();
        fixture.keyboard->startResizeRepeating(true);
        fixture.keyboard->startBackspaceRepeating();
        ASSERT_EQ(fixture.timedState(), started);

        if (c.keyboardGoes) fixture.keyboard.reset();
        fixture.harness.scheduler.advance(platform::Duration(11));
        fixture.harness.settle();
        EXPECT_EQ(fixture.timedState(), c.after);
    }
}

}  // namespace
}  // namespace mirelunefeature
