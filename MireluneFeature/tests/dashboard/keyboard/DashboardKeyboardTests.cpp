#include "KeyboardTestSupport.h"

#include <mireluneoverlays/TranscriptionResultPresentation.h>
#include <mirelunestorage/StorageKeys.h>
#include <tappelin/TappelinScrollHandling.h>

#include <platform/testing/RecordingSyntheticInput.h>

namespace mirelunefeature {
namespace {

using mirelunestorage::StorageKeys;
using platform::Rect;
using platform::testing::RecordingSyntheticInput;
using testing::DashboardSpy;
using testing::KeyboardFixture;
using testing::near;
using testing::spanOf;

constexpr double aspect = 294.0 / 715.0;

bool sameFrame(const Rect& a, const Rect& b) {
    return near(a.minX(), b.minX()) && near(a.minY(), b.minY()) && near(a.size.width, b.size.width) && near(a.size.height, b.size.height);
}

std::string text(const Rect& r) {
    return std::to_string(r.minX()) + "," + std::to_string(r.minY()) + " " + std::to_string(r.size.width) + "x" + std::to_string(r.size.height);
}

class DashboardKeyboardTest : public KeyboardFixture {};

TEST(DashboardKeyboardPlacementTest, ActivationPlacesThePanelOnTheScreenUnderThePointer) {
    struct Case {
        const char* name;
        std::optional<double> storedWidth;
        std::optional<platform::Point> storedOrigin;
        std::vector<Rect> displays;  // top-left frames
        platform::Point pointer;     // top-left
        Rect frame;
    };
    const std::vector<Rect> one{{{0, 0}, {1280, 800}}};
    const std::vector<Rect> two{{{0, 0}, {1280, 800}}, {{1280, 0}, {1920, 1080}}};
    const Case cases[] = {
        {"nothing stored: 720 wide, centred 80 above the bottom", {}, {}, one, {400, 300}, {{280, 80}, {720, 720 * aspect}}},
        {"a stored origin that meets the screen", 720.0, platform::Point{100, 200}, one, {400, 300}, {{100, 200}, {720, 720 * aspect}}},
        {"an off-screen stored origin gives the default", 720.0, platform::Point{5000, 5000}, one, {400, 300}, {{280, 80}, {720, 720 * aspect}}},
        {"850 gives 715", 850.0, {}, one, {400, 300}, {{282.5, 80}, {715, 294}}},
        {"0 gives 715", 0.0, {}, one, {400, 300}, {{282.5, 80}, {715, 294}}},
        {"too large keeps its left and bottom edges in", 2000.0, {}, one, {400, 300}, {{0, 0}, {2000, 2000 * aspect}}},
        // The second display lies 1080 tall beside the 800-tall primary: its bottom is at -280.
        {"the pointer on the second screen", {}, {}, two, {2000, 500}, {{1880, -200}, {720, 720 * aspect}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::WidgetApplicationFirst application;
        testing::DashboardHarness harness;
        if (c.storedWidth) StorageKeys.keyboardWidth.write(*c.storedWidth, *harness.defaults);
        if (c.storedOrigin) {
            StorageKeys.keyboardX.write(c.storedOrigin->x, *harness.defaults);
            StorageKeys.keyboardY.write(c.storedOrigin->y, *harness.defaults);
        }
        harness.displays->setFrames(c.displays);
        harness.input->setPointer(c.pointer);
        harness.dashboard().set_isKeyboardAnimationsEnabled(false);
        harness.dashboard().activateTappelin();
        ASSERT_NE(harness.keyboardWindow, nullptr);
        EXPECT_TRUE(sameFrame(harness.keyboardWindow->frame(), c.frame)) << text(harness.keyboardWindow->frame());
        EXPECT_TRUE(harness.keyboardWindow->isVisible());
    }
}

TEST_F(DashboardKeyboardTest, ShowingTwiceShowsOnceAndHidingAHiddenKeyboardTouchesNothing) {
    dashboard.deactivateTappelin();
    EXPECT_TRUE(harness.input->events().empty());
    EXPECT_EQ(harness.keyboardWindow, nullptr);

    dashboard.set_isKeyboardAnimationsEnabled(false);
    dashboard.activateTappelin();
    dashboard.activateTappelin();
    EXPECT_EQ(window().orderFrontCount(), 1);
    EXPECT_EQ(harness.ports->count("startPhysicalKeyboardSync"), 1u);

    // The pointer hides, then warps to the panel's centre in top-left coordinates.
    const Rect frame = window().frame();
    const platform::Point centre{frame.minX() + frame.size.width / 2, 800 - (frame.minY() + frame.size.height / 2)};
    EXPECT_EQ(harness.input->events(), (std::vector<RecordingSyntheticInput::Event>{RecordingSyntheticInput::PointerVisibility{false},
                                                                                    RecordingSyntheticInput::PointerWarp{centre}}));
    harness.input->clear();
    dashboard.deactivateTappelin();
    dashboard.deactivateTappelin();
    EXPECT_EQ(harness.input->events(), (std::vector<RecordingSyntheticInput::Event>{RecordingSyntheticInput::PointerVisibility{true}}));
    EXPECT_EQ(harness.ports->count("stopPhysicalKeyboardSync"), 1u);
    EXPECT_FALSE(window().isVisible());

    // The panel is made once and kept.
    auto* first = harness.keyboardWindow;
    dashboard.activateTappelin();
    EXPECT_EQ(harness.keyboardWindow, first);
    EXPECT_TRUE(window().isVisible());
}

TEST_F(DashboardKeyboardTest, TransitionsFadeOverAHundredAndFiftyMilliseconds) {
    dashboard.set_isKeyboardAnimationsEnabled(false);
    dashboard.activateTappelin();
    EXPECT_FALSE(dashboard.isKeyboardTransitioning());
    EXPECT_TRUE(dashboard.isKeyboardContentVisible());
    EXPECT_EQ(window().alpha(), 1);
    dashboard.deactivateTappelin();
    EXPECT_FALSE(dashboard.isKeyboardTransitioning());
    EXPECT_FALSE(dashboard.isKeyboardContentVisible());
    EXPECT_FALSE(window().isVisible());

    dashboard.set_isKeyboardAnimationsEnabled(true);
    dashboard.activateTappelin();
    EXPECT_TRUE(dashboard.isKeyboardTransitioning());
    EXPECT_TRUE(dashboard.isKeyboardContentVisible());
    EXPECT_LT(window().alpha(), 0.01);
    EXPECT_EQ(window().targetAlpha(), 1);
    advance(0.16);
    EXPECT_FALSE(dashboard.isKeyboardTransitioning());
    EXPECT_EQ(window().alpha(), 1);

    // Hidden 50 ms into a showing, the panel closes 150 ms after the hiding.
    dashboard.deactivateTappelin();
    advance(0.16);
    dashboard.activateTappelin();
    advance(0.05);
    dashboard.deactivateTappelin();
    EXPECT_TRUE(dashboard.isKeyboardTransitioning());
    EXPECT_FALSE(dashboard.isKeyboardContentVisible());
    EXPECT_EQ(window().targetAlpha(), 0);
    advance(0.14);
    EXPECT_TRUE(window().isVisible());
    advance(0.02);
    EXPECT_FALSE(window().isVisible());
    EXPECT_EQ(window().alpha(), 1);

    // Shown again within the 150 ms, it stays.
    dashboard.activateTappelin();
    advance(0.16);
    dashboard.deactivateTappelin();
    advance(0.05);
    dashboard.activateTappelin();
    advance(0.2);
    EXPECT_TRUE(window().isVisible());
}

TEST_F(DashboardKeyboardTest, HidingClearsTheKeyboardStateAndStopsItsTasks) {
    showWithoutAnimation();
    dashboard.set_highlightedKey(tappelin::KeyItem("a", 0, 1));
    dashboard.set_physicallyPressedKeyCodes({0, 1});
    dashboard.set_longPressKeyCode(14);
    dashboard.set_longPressAlternates({"é", "è"});
    dashboard.pressKey(tappelin::KeyItem("shift", 56, 2));
    dashboard.pressKey(tappelin::KeyItem("cmd", 55, 1.25));
    dashboard.registerKeyPressHighlight(11);
    touch(0.5, 0.5);
    dashboard.startBackspaceRepeating();
    dashboard.startDirectionRepeating(keelbase::RemoteCommand::up);
    dashboard.startResizeRepeating(true);
    dashboard.triggerBatterySequence();
    harness.input->clear();

    dashboard.deactivateTappelin();
    EXPECT_EQ(dashboard.highlightedKey(), std::nullopt);
    EXPECT_TRUE(dashboard.physicallyPressedKeyCodes().empty());
    EXPECT_EQ(dashboard.longPressKeyCode(), std::nullopt);
    EXPECT_TRUE(dashboard.longPressAlternates().empty());
    EXPECT_FALSE(dashboard.isShiftActive() || dashboard.isCommandActive() || dashboard.isOptionActive() || dashboard.isControlActive());
    EXPECT_TRUE(dashboard.keyBackgroundLitKeyCodes().empty());
    EXPECT_TRUE(dashboard.keyHaloIntensity().empty());
    EXPECT_TRUE(dashboard.activeKeyBursts().empty());
    EXPECT_EQ(dashboard.lastTouchPos(), std::nullopt);
    EXPECT_FALSE(dashboard.isTouchGlowVisible());
    EXPECT_EQ(dashboard.backspaceRepeatTask(), std::nullopt);
    EXPECT_EQ(dashboard.directionRepeatTask(), std::nullopt);
    EXPECT_EQ(dashboard.resizeRepeatTask(), std::nullopt);
    EXPECT_EQ(dashboard.directionStartTime(), std::nullopt);
    EXPECT_EQ(dashboard.resizeStartTime(), std::nullopt);
    EXPECT_EQ(dashboard.batterySequenceState(), tappelin::BatterySequenceState::idle);
    const double width = dashboard.keyboardWidth();
    advance(2);
    EXPECT_TRUE(keys().empty());
    EXPECT_EQ(dashboard.keyboardWidth(), width);
}

TEST_F(DashboardKeyboardTest, ATapPressesTheHighlightedKeyOnLift) {
    struct Case {
        const char* name;
        double duration;
        double movement;
        bool resultShowing;
        bool presses;
    };
    const Case cases[] = {
        {"0.3 s within 0.06", 0.3, 0.0, false, true},
        {"0.35 s is too long", 0.3501, 0.0, false, false},
        {"0.061 away is a move", 0.3, 0.061, false, false},
        {"a result on screen takes no tap", 0.3, 0.0, true, false},
    };
    showWithoutAnimation();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dashboard.setTranscriptionResultPresentation(
            c.resultShowing ? std::optional(mireluneoverlays::TranscriptionResultPresentation("Hi", std::nullopt, std::nullopt, std::nullopt,
                                                                                         mireluneoverlays::TranscriptionResultPresentation::Mode::transcription,
                                                                                         false))
                            : std::nullopt);
        dashboard.set_keyboardTrackpadSpeed(0.1);
        dashboard.set_highlightedKey(tappelin::KeyItem("a", 0, 1));
        harness.input->clear();
        touch(0.5, 0.5);
        if (c.movement > 0) {
            touch(0.5 + c.movement / 2, 0.5);
            touch(0.5 + c.movement, 0.5);
            dashboard.set_highlightedKey(tappelin::KeyItem("a", 0, 1));
        }
        advance(c.duration);
        lift();
        EXPECT_EQ(!keys().empty(), c.presses);
        EXPECT_EQ(dashboard.touchStartTime(), std::nullopt);
        EXPECT_FALSE(dashboard.hasMovedSignificantly());
    }
}

TEST_F(DashboardKeyboardTest, TheFocusMovesLikeATrackpadAndPicksTheKeyUnderIt) {
    const auto& rows = tappelin::keyboardLayout();
    const auto& top = rows.front();
    double topTotal = 0;
    for (const auto& key : top) topTotal += key.width;
    const auto arrows = spanOf(126);
    struct Case {
        const char* name;
        double focusX, focusY;
        std::string key;  // the chosen key's id
    };
    const Case cases[] = {
        {"(1, 1) is the rightmost top key", 1.0, 1.0, top.back().id},
        {"a shared edge gives the left key", top[0].width / topTotal, 0.99, top[0].id},
        {"0.05 on the arrows is down", (arrows.left + arrows.right) / 2, 0.05, "▼-125"},
        {"0.1 on the arrows is up", (arrows.left + arrows.right) / 2, 0.1, "▲-126"},
    };
    showWithoutAnimation();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dashboard.set_keyboardFocusX(c.focusX);
        dashboard.set_keyboardFocusY(c.focusY);
        touch(0.2, 0.2);
        EXPECT_EQ(dashboard.highlightedKey(), std::nullopt) << "the first frame moves nothing";
        touch(0.2, 0.2);
        ASSERT_TRUE(dashboard.highlightedKey());
        EXPECT_EQ(dashboard.highlightedKey()->id, c.key);
        EXPECT_TRUE(near(dashboard.keyboardFocusX(), c.focusX));
        lift();
        dashboard.set_highlightedKey(std::nullopt);
    }

    // Speed 1.5 and +0.2 from 0.9 stops at 1.0.
    dashboard.set_keyboardTrackpadSpeed(1.5);
    dashboard.set_keyboardFocusX(0.9);
    touch(0.1, 0.5);
    touch(0.3, 0.5);
    EXPECT_EQ(dashboard.keyboardFocusX(), 1.0);
    lift();
}

TEST_F(DashboardKeyboardTest, TheGlowFollowsMovementAndTheHighlightSignalsOnlyOnAChange) {
    showWithoutAnimation();
    DashboardSpy spy(dashboard, *harness.defaults);
    dashboard.set_keyboardTrackpadSpeed(1.0);
    touch(0.5, 0.5);
    EXPECT_TRUE(dashboard.isTouchGlowVisible());
    touch(0.5001, 0.5);  // within the same key, and too small a step to keep the glow
    touch(0.5002, 0.5);
    EXPECT_EQ(spy.signals[DashboardProperty::highlightedKey], 1);
    advance(1.19);
    EXPECT_TRUE(dashboard.isTouchGlowVisible());
    advance(0.02);
    EXPECT_FALSE(dashboard.isTouchGlowVisible());

    touch(0.6, 0.5);
    EXPECT_TRUE(dashboard.isTouchGlowVisible());
    advance(1.0);
    lift();
    EXPECT_FALSE(dashboard.isTouchGlowVisible());
}

TEST_F(DashboardKeyboardTest, WidthBoundsFollowTheScreenUnderThePointer) {
    struct Case {
        const char* name;
        std::vector<Rect> displays;
        double max;
    };
    const Case cases[] = {
        {"no screen: 1440 × 900", {}, 1440},
        {"1512 × 944", {{{0, 0}, {1512, 944}}}, 1512},
        {"1920 × 700", {{{0, 0}, {1920, 700}}}, 700 * 715.0 / 294.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        harness.displays->setFrames(c.displays);
        EXPECT_NEAR(dashboard.maxKeyboardWidth(), c.max, 1e-9);
    }
    EXPECT_NEAR(700 * 715.0 / 294.0, 1702.4, 0.05);
    EXPECT_EQ(dashboard.keyboardHeight(), 294);

    // Without a panel only the width changes.
    harness.displays->setFrames({{{0, 0}, {1440, 500}}});
    dashboard.set_keyboardWidth(1200);
    dashboard.resizeKeyboard(true, 45, false);
    EXPECT_NEAR(dashboard.keyboardWidth(), 500 * 715.0 / 294.0, 1e-9);
    EXPECT_NEAR(dashboard.keyboardWidth(), 1216, 0.5);
    EXPECT_FALSE(StorageKeys.keyboardX.read(*harness.defaults));
    dashboard.set_keyboardWidth(380);
    dashboard.resizeKeyboard(false, 45, false);
    EXPECT_EQ(dashboard.keyboardWidth(), 350);
}

TEST_F(DashboardKeyboardTest, MovesAndResizesStayOnScreenAndAreSavedAtOnce) {
    showWithoutAnimation();
    const double width = dashboard.keyboardWidth();
    dashboard.moveKeyboardPanel(keelbase::RemoteCommand::right, 2000, false);
    EXPECT_EQ(window().frame().minX(), 1280 - width);
    EXPECT_EQ(StorageKeys.keyboardX.read(*harness.defaults), 1280 - width);
    dashboard.moveKeyboardPanel(keelbase::RemoteCommand::up, 30, false);
    EXPECT_EQ(window().frame().minY(), 110);
    dashboard.moveKeyboardPanel(keelbase::RemoteCommand::select, 30, false);
    EXPECT_EQ(window().frame().minY(), 110);

    // The scroll wheel over the panel: 15 points per unit, nothing at or under half a point.
    ASSERT_NE(dashboard.keyboardScrollHandler(), nullptr);
    const auto& scroll = dashboard.keyboardScrollHandler()->onScrollWheel();
    ASSERT_TRUE(scroll);
    scroll(0.02);
    EXPECT_EQ(dashboard.keyboardWidth(), width);
    scroll(0.05);
    EXPECT_NEAR(dashboard.keyboardWidth(), width + 0.75, 1e-9);

    // An animated resize keeps the centre and saves before the animation ends.
    dashboard.moveKeyboardPanel(keelbase::RemoteCommand::left, 500, false);
    dashboard.set_isKeyboardAnimationsEnabled(true);
    const Rect before = window().frame();
    dashboard.resizeKeyboard(false, 45, true);
    EXPECT_TRUE(window().isAnimatingFrame());
    const double newWidth = before.size.width - 45;
    EXPECT_EQ(StorageKeys.keyboardWidth.read(*harness.defaults), newWidth);
    EXPECT_NEAR(*StorageKeys.keyboardX.read(*harness.defaults), before.minX() + 22.5, 1e-9);
    advance(0.3);
    EXPECT_FALSE(window().isAnimatingFrame());
    EXPECT_NEAR(window().frame().minX() + window().frame().size.width / 2, before.minX() + before.size.width / 2, 1e-9);
    EXPECT_NEAR(window().frame().size.height, newWidth * aspect, 1e-9);

    // The settings page's width is taken as given.
    dashboard.updateKeyboardWidth(500);
    EXPECT_EQ(window().frame().size.width, 500);
    EXPECT_FALSE(window().isAnimatingFrame());
}

}  // namespace
}  // namespace mirelunefeature
