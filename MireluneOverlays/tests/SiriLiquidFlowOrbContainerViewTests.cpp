/*
 * Drives the orb's container through entering and leaving a window, showing, hiding and new audio
 * bands, and reads the effect from the calls a recording orb has noted. The container asks a
 * scripted geometry where it stands, and its timers run on a manual scheduler, so a reveal at 56
 * ms can be checked to the millisecond. A test sets the geometry, reports the window change or
 * calls update, then advances the clock; nothing timed happens between advances.
 */
#include <mireluneoverlays/SiriLiquidFlowOrbContainerView.h>

#include <platform/testing/ManualScheduler.h>
#include <platform/ui/testing/RecordingOrb.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <gtest/gtest.h>

namespace {

using namespace mireluneoverlays;
using platform::Duration;
using platform::Rect;
using platform::Size;
using platform::ui::AudioBands;
using platform::ui::OrbMode;

// Geometry a test sets by hand.
struct ScriptedGeometry final : OrbHostGeometry {
    // False at first, so a reveal has to wait until a test enters the window. The host and the orb
    // answer from this one flag and therefore enter and leave together.
    bool inWindow = false;
    bool windowVisible = true;
    Size size{193, 193};
    Rect window{{100, 100}, {193, 193}};
    bool isInWindow() const override { return inWindow; }
    bool isWindowVisible() const override { return windowVisible; }
    Size bounds() const override { return size; }
    Rect windowFrame() const override { return window; }
    bool isOrbInWindow() const override { return inWindow; }
    Size orbBounds() const override { return {193, 193}; }
};

// The recording orb is a widget: the application comes first.
struct WidgetApplication {
    WidgetApplication() { platform::ui::testing::ensureWidgetApplication(); }
};

// The application is made by a base class because bases are constructed before members, and orb is
// a member.
class SiriLiquidFlowOrbContainerViewTest : public ::testing::Test, WidgetApplication {
protected:
    void advance(double seconds) { scheduler.advance(Duration(seconds)); }
    void enterWindow() {
        // Set before the notice, so that a container asking its geometry during the call already
        // gets the new answer.
        geometry.inWindow = true;
        container.viewDidMoveToWindow(true);
    }

    platform::testing::ManualScheduler scheduler;
    // Declared ahead of the container so that its timers land on the manual clock, and destroyed
    // after it.
    platform::testing::ScopedSharedScheduler shared{scheduler};
    platform::ui::testing::RecordingOrb orb;
    ScriptedGeometry geometry;
    SiriLiquidFlowOrbContainerView container{orb, geometry};
};

TEST_F(SiriLiquidFlowOrbContainerViewTest, ConfiguresTheOrbOnce) {
    // The whole list is compared, so an extra call or another order during construction fails too.
    EXPECT_EQ(orb.calls(), (std::vector<std::string>{"wavePreset 0", "motionStretch 0", "audioScale 1", "maxListenScale 1.15", "variant 11",
                                                     "setDisplayVisible 0"}));
    EXPECT_EQ(container.orbFrame(), (Rect{{0, 0}, {193, 193}}));
}

TEST_F(SiriLiquidFlowOrbContainerViewTest, RevealsOnlyInAWindowOnceGeometrySettles) {
    container.update(OrbMode::listening, {0.5f, 0.2f, 0.1f}, true);
    advance(1);
    EXPECT_FALSE(orb.isDisplayVisible());  // not in a window: no reveal
    enterWindow();
    // Samples at 0, 16 and 32 ms agree; the orb shows 24 ms after the third.
    advance(0.055);
    // The reveal is due at 32 + 24 = 56 ms; this looks at 55 ms and the next step at 57 ms.
    EXPECT_FALSE(orb.isDisplayVisible());
    advance(0.002);
    EXPECT_TRUE(orb.isDisplayVisible());
    EXPECT_EQ(orb.calls().back(), "setDisplayVisible 1 animated");
    EXPECT_EQ(orb.count("setBands 0.5 0.2 0.1"), 4);  // with the window, the sample and both sides of the wait
}

TEST_F(SiriLiquidFlowOrbContainerViewTest, AfterTwentyFourUnsettledSamplesTheExpectedSquareShowsAnyway) {
    struct Case {
        Size size;
        bool shows;
    };
    // Sides 0.4 away from the expected 193 still count as the square, while 193.6 is 0.6 away and
    // stays hidden.
    for (const Case c : {Case{{193.4, 192.6}, true}, Case{{193.6, 193}, false}}) {
        platform::ui::testing::RecordingOrb moving;
        ScriptedGeometry settling;
        settling.size = c.size;
        settling.inWindow = true;
        SiriLiquidFlowOrbContainerView host(moving, settling);
        host.viewDidMoveToWindow(true);
        host.update(OrbMode::idle, {}, true);
        // The window keeps moving, so no three samples agree.
        for (int i = 0; i < 30; ++i) {
            settling.window.origin.x += 3;
            // Thirty steps cover 480 ms, and the 24th sample, 23 intervals of 16 ms after the
            // first, falls at 368 ms.
            advance(0.016);
        }
        EXPECT_EQ(moving.isDisplayVisible(), c.shows) << c.size.width;
    }
}

TEST_F(SiriLiquidFlowOrbContainerViewTest, HidingDuringARevealCancelsIt) {
    enterWindow();
    container.update(OrbMode::idle, {}, true);
    // 20 ms lies between the second sample at 16 ms and the third at 32 ms, so the hide arrives
    // while sampling is still under way.
    advance(0.02);
    container.update(OrbMode::idle, {}, false);
    advance(1);
    EXPECT_FALSE(orb.isDisplayVisible());
    EXPECT_EQ(orb.count("setDisplayVisible 1"), 0);
    // Shown, then hidden: at once and animated.
    container.update(OrbMode::idle, {}, true);
    advance(0.1);
    ASSERT_TRUE(orb.isDisplayVisible());
    container.update(OrbMode::idle, {}, false);
    EXPECT_EQ(orb.calls().back(), "setDisplayVisible 0 animated");
}

TEST_F(SiriLiquidFlowOrbContainerViewTest, NewBandsAloneOnlyReachTheOrb) {
    enterWindow();
    container.update(OrbMode::listening, {}, true);
    advance(0.1);
    orb.clearCalls();
    container.update(OrbMode::listening, {0.9f, 0.5f, 0.2f}, true);
    advance(0.1);
    // The list was cleared after the reveal, so a second reveal or a change of visibility would
    // show up here.
    EXPECT_EQ(orb.calls(), (std::vector<std::string>{"setMode 1", "setBands 0.9 0.5 0.2"}));
}

TEST_F(SiriLiquidFlowOrbContainerViewTest, MotionStretchReturns650MillisecondsAfterARevealUnlessHidden) {
    enterWindow();
    container.update(OrbMode::idle, {}, true);
    advance(0.06);  // revealed at 56 ms
    ASSERT_TRUE(orb.isDisplayVisible());
    // The stretch is due at 56 + 650 = 706 ms; the clock stands at 700 ms here and at 710 ms after
    // the next step.
    advance(0.64);
    EXPECT_FALSE(orb.isMotionStretchEnabled());
    advance(0.01);
    EXPECT_TRUE(orb.isMotionStretchEnabled());

    container.update(OrbMode::idle, {}, false);
    EXPECT_FALSE(orb.isMotionStretchEnabled());
    container.update(OrbMode::idle, {}, true);
    advance(0.06);
    container.update(OrbMode::idle, {}, false);  // within 650 ms of the reveal
    // Runs past the moment the second reveal would have brought the stretch back, which shows that
    // hiding dropped that pending step.
    advance(1);
    EXPECT_FALSE(orb.isMotionStretchEnabled());
}

TEST_F(SiriLiquidFlowOrbContainerViewTest, LeavingTheWindowKeepsTheAppliedVisibility) {
    enterWindow();
    container.update(OrbMode::idle, {}, true);
    advance(0.1);
    geometry.inWindow = false;
    container.viewDidMoveToWindow(false);
    EXPECT_FALSE(orb.isMotionStretchEnabled());
    EXPECT_TRUE(container.appliedDisplayVisible());
    orb.clearCalls();
    enterWindow();
    advance(0.1);
    // The orb was still shown when it left, so coming back must not send the visibility again.
    EXPECT_EQ(orb.count("setDisplayVisible"), 0);
}

}  // namespace
