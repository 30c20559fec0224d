/*
 * Checks where overlay panels are placed on a screen and how dragging moves them. Placement is
 * calculated from a fixed screen whose y axis points up, then applied to a fake window that
 * records its frame changes. The drag handler hooks one window's events and moves a panel, which
 * may be another window. Panel, handler and hooked window can each go away at a different time,
 * and the last test covers that.
 */
#include <mireluneoverlays/OverlayPanelDragHandler.h>
#include <mireluneoverlays/OverlayPanelPositioning.h>

#include <platform/testing/ManualScheduler.h>
#include <platform/ui/WindowPort.h>
#include <platform/ui/testing/FakeWindowPort.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace mireluneoverlays;
using platform::Point;
using platform::Rect;
using platform::Size;
using platform::ui::WindowEvent;
using platform::ui::testing::FakeWindowPort;

// 1512 × 982 with a 32-point menu bar and a 60-point dock, its visible frame 10 points in.
platform::ui::Screen positioningScreen() { return {{{0, 0}, {1512, 982}}, {{10, 60}, {1492, 890}}, 32, 640, 640, 2}; }

// Panels are centred by x = middle − width / 2, so a width of 200 gives 756 − 100 = 656. The last
// two arguments of the call are the top offset 5 and the bottom offset 8. The island is measured
// from the full screen, 982 high, where the other styles use the visible frame.
TEST(OverlayPanelPositioningTest, PlacesByStyleNameWithSideMargins) {
    struct Case {
        const char* position;
        Size size;
        Point expected;
    };
    // midX of the visible frame is 756; the visible frame spans y 60 … 950.
    const Case cases[] = {
        {"bottom", {200, 60}, {656, 60 + 8}},
        {"siri", {193, 193}, {756 - 96.5, 60 + 8}},
        {"top", {200, 60}, {656, 950 - 60 - 5}},
        {"Top", {200, 60}, {656, 950 - 60 - 5}},        // names compare exactly: this is an unknown text
        {"floating", {200, 60}, {656, 950 - 60 - 5}},   // any other text is the top
        {"dynamicIsland", {270, 32}, {621, 982 - 32}},  // over the menu bar, offsets unused
        {"bottom", {1480, 60}, {10 + 24, 68}},          // too wide for the margins: at the left margin
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OverlayPanelPositioning::origin(positioningScreen(), c.size, c.position, 5, 8), c.expected) << c.position;
    }
}

// The margins are 24 points at the sides and 12 above and below. For a 200 × 100 panel, x
// therefore runs from 10 + 24 = 34 to 1502 − 24 − 200 = 1278, and y, when limited, from 60 + 12 =
// 72 to 950 − 12 − 100 = 838.
TEST(OverlayPanelPositioningTest, ClampsAPreferredOriginSidewaysAndOnlyWhenAskedVertically) {
    struct Case {
        Point preferred;
        bool clampVertically;
        Point expected;
    };
    const Case cases[] = {
        {{500, 400}, true, {500, 400}},
        {{-300, -500}, false, {34, -500}},
        {{-300, -500}, true, {34, 72}},
        {{2000, 2000}, false, {1478 - 200, 2000}},
        {{2000, 2000}, true, {1278, 950 - 12 - 100}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OverlayPanelPositioning::clampedOrigin(positioningScreen(), {200, 100}, c.preferred, c.clampVertically), c.expected);
    }
}

TEST(OverlayPanelPositioningTest, PositionsAtOnceOrIn280MillisecondsEaseInOutEvenUnderReduceMotion) {
    platform::testing::ManualScheduler scheduler;
    platform::testing::ScopedSharedScheduler shared{scheduler};
    FakeWindowPort window;
    OverlayPanelPositioning::position(window, positioningScreen(), {200, 60}, "bottom", 0, 8, false);
    OverlayPanelPositioning::position(window, positioningScreen(), {200, 60}, "top", 5, 0, true);
    const Rect bottom{{656, 68}, {200, 60}}, top{{656, 885}, {200, 60}};
    // Each record holds the frame, whether the change was animated, and its duration in seconds.
    EXPECT_EQ(window.frameChanges(), (std::vector<FakeWindowPort::FrameChange>{{bottom, false, 0}, {top, true, 0.28}}));
    // 0.3 s is just beyond the 0.28 s animation, so the window must have arrived.
    scheduler.advance(platform::Duration(0.3));
    EXPECT_EQ(window.frame(), top);
}

class OverlayPanelDragHandlerTest : public ::testing::Test {
protected:
    OverlayPanelDragHandlerTest() {
        // This call is itself recorded as a frame change, so a test in which nothing moves still
        // finds one.
        window->setFrame({{100, 100}, {300, 80}});
        handler.install(*window);
    }
    static WindowEvent drag(double x, double y) { return {WindowEvent::Kind::leftDrag, {x, y}}; }
    static WindowEvent release() { return {WindowEvent::Kind::leftRelease, {}}; }

    std::shared_ptr<FakeWindowPort> window = std::make_shared<FakeWindowPort>();
    int marks = 0;
    // Declared after the window because it is built from it.
    OverlayPanelDragHandler handler{window, [this] { ++marks; }};
};

TEST_F(OverlayPanelDragHandlerTest, AFirstDragMarksLaterDragsFollowThePointerUnclampedAndAReleaseForgets) {
    // The first drag moves nothing. It fixes the pointer's distance from the panel's origin, here
    // (150 − 100, 120 − 100) = (50, 20), and reports the drag through the callback.
    window->deliver(drag(150, 120));
    EXPECT_EQ(marks, 1);
    EXPECT_EQ(window->frame().origin, (Point{100, 100}));
    // The origin is the pointer less that distance: (170 − 50, 90 − 20) = (120, 70).
    window->deliver(drag(170, 90));
    EXPECT_EQ(window->frame().origin, (Point{120, 70}));
    window->deliver(drag(-1000, -900));  // off every screen: not clamped
    EXPECT_EQ(window->frame(), (Rect{{-1050, -920}, {300, 80}}));
    EXPECT_EQ(marks, 1);

    window->deliver(release());
    EXPECT_FALSE(handler.isDragging());
    window->deliver(drag(0, 0));  // a new drag starts from where the panel is now
    // The second drag's distance is (0 + 1050, 0 + 920), so the origin becomes (10 − 1050, 10 −
    // 920) = (−1040, −910).
    window->deliver(drag(10, 10));
    EXPECT_EQ(marks, 2);
    EXPECT_EQ(window->frame().origin, (Point{-1040, -910}));
}

TEST_F(OverlayPanelDragHandlerTest, KeyPressesAndAReleaseWithoutADragChangeNothing) {
    window->deliver({WindowEvent::Kind::keyPress, {}, 0x20});
    window->deliver(release());
    EXPECT_EQ(marks, 0);
    EXPECT_EQ(window->frameChanges().size(), 1u);
}

TEST(OverlayPanelDragHandlerGoneTest, APanelGoneOrAHandlerGoneDoesNothing) {
    // The hooked window is separate from the panel and declared outside the block, so it can still
    // deliver events once the panel, and then the handler, are gone.
    FakeWindowPort hookedWindow;
    int marks = 0;
    {
        auto panel = std::make_shared<FakeWindowPort>();
        OverlayPanelDragHandler handler{panel, [&] { ++marks; }};
        handler.install(hookedWindow);
        // The handler does not keep the panel alive, so a drag that arrives now must find it gone
        // and leave the callback uncalled.
        panel.reset();
        hookedWindow.deliver({WindowEvent::Kind::leftDrag, {1, 1}});
        EXPECT_EQ(marks, 0);
        EXPECT_FALSE(handler.isDragging());
    }
    hookedWindow.deliver({WindowEvent::Kind::leftDrag, {1, 1}});  // the hook outlived its handler
    EXPECT_EQ(marks, 0);
}

}  // namespace
