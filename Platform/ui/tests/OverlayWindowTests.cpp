/*
 * Checks OverlayWindow and Screen against a real X server started for the test, by asking
 * command-line tools what the server knows and not only what the classes report. The fixture's
 * start() brings up the server, then selects Qt's xcb platform, then makes the application, and a
 * test calls it before it creates a window. From there a test sets a frame in coordinates that
 * count upwards from the bottom of the screen, shows the window and polls until X reports the
 * matching top edge. Only then does it click, read focus or look at the stacking order, since X
 * handles requests asynchronously.
 */
#include <platform/testing/PrivateXServerTest.h>
#include <platform/ui/OverlayWindow.h>
#include <platform/ui/Screen.h>
#include <platform/ui/testing/WidgetApplication.h>
#include <platform/ui/testing/WindowBelow.h>

#include <platform/testing/PrivateXServer.h>
#include <platform/testing/Testing.h>

#include <QApplication>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <regex>

namespace {

using platform::Rect;
using platform::testing::eventually;
using platform::testing::runCommand;
using platform::ui::OverlayWindow;
using platform::ui::testing::WindowBelow;

// No compositing manager runs here, so the window is only what it paints: it paints it all.
void paintWhole(OverlayWindow& window, QSize size) {
    // The window is the parent and so owns the filler; it is deleted with the window.
    auto* filled = new QWidget(&window);
    filled->setAutoFillBackground(true);
    filled->resize(size);
}

// Members are destroyed in reverse order, so the environment override goes before the server does.
class OverlayWindowOnXServer : public ::testing::Test {
protected:
    // Qt opens its display when the application is constructed, so the server and the platform
    // name have to be in place before the last line. A test must call this before it makes any
    // widget.
    void start(bool withWindowManager) {
        server_ = std::make_unique<platform::testing::PrivateXServer>("1920x1080x24", withWindowManager);
        platform_ = std::make_unique<platform::testing::ScopedEnvironment>("QT_QPA_PLATFORM", "xcb");
        platform::ui::testing::ensureWidgetApplication();
    }

    // Runs the event loop before each look at the condition, because the window's own X events are
    // handled on this thread and nothing would progress in a plain sleep. Returns false when the
    // time runs out.
    static bool settles(const std::function<bool()>& condition, std::chrono::milliseconds timeout = platform::testing::hangGuard) {
        return eventually(
            [&] {
                QApplication::processEvents();
                return condition();
            },
            timeout);
    }

    // Gives the tool's output whatever its exit status, so a failure shows up as text that lacks
    // what the test looks for.
    static std::string info(OverlayWindow& window, const char* tool, const char* arguments = "") {
        return runCommand(std::string(tool) + " -id " + std::to_string(window.winId()) + " " + arguments).output;
    }

    // Answers -1 when the tool prints no position, which none of the awaited values (930, 100 and
    // 120) can be mistaken for, so a poll just goes on.
    static int absoluteTop(OverlayWindow& window) {
        std::smatch match;
        const std::string text = info(window, "xwininfo");
        return std::regex_search(text, match, std::regex("Absolute upper-left Y:\\s+(-?\\d+)")) ? std::stoi(match[1]) : -1;
    }

    // The window id in decimal with the tool's trailing newline still on it; comparisons have to
    // add the newline.
    static std::string focus() { return runCommand("xdotool getwindowfocus").output; }

    std::unique_ptr<platform::testing::PrivateXServer> server_;
    std::unique_ptr<platform::testing::ScopedEnvironment> platform_;
};

MIRELUNE_OWN_PROCESS_TEST_F(OverlayWindowIntegrationTest, OverlayWindowOnXServer, PlacesFramesInOverlayCoordinatesOverrideRedirectAtStatusLevels) {
    start(false);
    for (const int level : {platform::ui::statusWindowLevel, platform::ui::statusWindowLevel + 2}) {
        OverlayWindow window(level);
        window.setFrame({{100, 100}, {200, 50}});
        window.orderFrontRegardless();
        // X counts from the top of the 1080-pixel screen and the frame from the bottom: 1080 - 100
        // - 50 = 930.
        ASSERT_TRUE(settles([&] { return absoluteTop(window) == 930; })) << info(window, "xwininfo");
        EXPECT_NE(info(window, "xwininfo", "-all").find("Override Redirect State: yes"), std::string::npos);
        // The frame reads back in the coordinates it was set in, not in X's.
        EXPECT_EQ(window.frame(), (Rect{{100, 100}, {200, 50}}));
    }
}

MIRELUNE_OWN_PROCESS_TEST_F(OverlayWindowIntegrationTest, OverlayWindowOnXServer, TheVisibleFrameLeavesOutTheDesktopsPanels) {
    start(false);
    // Before a work area is published, the visible frame is the whole screen.
    EXPECT_EQ(platform::ui::Screen::current().front().visibleFrame, (Rect{{0, 0}, {1920, 1080}}));
    // A 30-point panel along the top of the current desktop.
    ASSERT_EQ(runCommand("xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA 0,30,1920,1050").exitStatus, 0);
    // Asks for the screens again after the property has changed; auto copies the element, so it
    // outlives the list it came from.
    const auto screen = platform::ui::Screen::current().front();
    EXPECT_EQ(screen.frame, (Rect{{0, 0}, {1920, 1080}}));
    // The work area starts 30 below the top and is 1050 high, so it reaches the bottom edge.
    // Counted from the bottom its origin is therefore 0, and only the height shrinks.
    EXPECT_EQ(screen.visibleFrame, (Rect{{0, 0}, {1920, 1050}}));
    EXPECT_EQ(screen.backingScaleFactor, 1);
}

MIRELUNE_OWN_PROCESS_TEST_F(OverlayWindowIntegrationTest, OverlayWindowOnXServer, FloatingIsAManagedWindowKeptAboveOnEveryDesktop) {
    start(true);
    OverlayWindow window(platform::ui::floatingWindowLevel);
    window.setFrame({{300, 300}, {120, 40}});
    window.orderFrontRegardless();
    // openbox has no sticky state; it shows a window on every desktop as desktop 0xFFFFFFFF.
    ASSERT_TRUE(settles([&] {
        // Read again at each poll, since the window manager sets these properties in its own time
        // after the window is shown.
        const std::string state = info(window, "xprop", "_NET_WM_STATE _NET_WM_DESKTOP");
        return state.find("_NET_WM_STATE_ABOVE") != std::string::npos && state.find("_NET_WM_STATE_SKIP_TASKBAR") != std::string::npos &&
               (state.find("_NET_WM_STATE_STICKY") != std::string::npos || state.find("= 4294967295") != std::string::npos);
    })) << info(window, "xprop", "_NET_WM_STATE _NET_WM_DESKTOP");
    // A window with override redirect would bypass the manager, and none of the states above would
    // be applied to it.
    EXPECT_NE(info(window, "xwininfo", "-all").find("Override Redirect State: no"), std::string::npos);
}

MIRELUNE_OWN_PROCESS_TEST_F(OverlayWindowIntegrationTest, OverlayWindowOnXServer, ClicksOutsideTheInputRegionOrThroughAClickThroughWindowReachTheWindowBelow) {
    start(false);
    // Covers the whole screen, so a click that passes through the overlay has somewhere to be
    // counted.
    WindowBelow below(0, 0, 1920, 1080);
    OverlayWindow window;
    paintWhole(window, {200, 100});
    window.setFrame({{100, 880}, {200, 100}});  // top-left (100, 100)
    // The left half of the window: x from 100 to 200 on the screen. The region has the window's
    // full height, so only x decides whether a click is inside.
    window.setInputRegion(std::vector<Rect>{{{0, 0}, {100, 100}}});
    window.orderFrontRegardless();
    ASSERT_TRUE(settles([&] { return absoluteTop(window) == 100; }));

    runCommand("xdotool mousemove 150 150 click 1");  // inside the input region
    runCommand("xdotool mousemove 250 150 click 1");  // in the window, outside its region
    // The window below sees its clicks in order: once the second is there, so would the first be.
    EXPECT_TRUE(settles([&] { return below.clicks() >= 1; }));
    // The wait above ends at the first click seen below. Exactly one means the click at 250 came
    // through and the one at 150 did not.
    EXPECT_EQ(below.clicks(), 1) << "the click inside the input region stays with the window";

    // The region is taken away first, so that the click at 150, which stayed with the window
    // before, can pass only because of the click-through flag.
    window.setInputRegion(std::nullopt);
    window.setIgnoresMouseEvents(true);
    runCommand("xdotool mousemove 150 150 click 1");
    EXPECT_TRUE(settles([&] { return below.clicks() == 2; }));
}

MIRELUNE_OWN_PROCESS_TEST_F(OverlayWindowIntegrationTest, OverlayWindowOnXServer, ShowingNeverTakesTheKeyboardAndAClickDoesWhenAsked) {
    start(true);
    const auto other = server_->openWindow(600, 600, 200, 200);
    // Waits until the focus has really moved, or the next line could record the earlier holder.
    runCommand("xdotool windowfocus --sync " + std::to_string(other));
    const std::string before = focus();
    OverlayWindow window;
    paintWhole(window, {200, 100});
    window.setTakesKeyboardOnClick(true);
    window.setFrame({{100, 880}, {200, 100}});
    window.orderFrontRegardless();
    ASSERT_TRUE(settles([&] { return absoluteTop(window) == 100; }));
    // The condition never holds, so this runs the event loop for the full five seconds and gives a
    // late grab of the focus time to show.
    settles([] { return false; }, std::chrono::seconds(5));
    EXPECT_EQ(focus(), before);

    int releases = 0;
    window.setEventHook([&](const platform::ui::WindowEvent& event) { releases += event.kind == platform::ui::WindowEvent::Kind::leftRelease; });
    runCommand("xdotool mousemove 150 150 click 1");
    EXPECT_TRUE(settles([&] { return focus() == std::to_string(window.winId()) + "\n"; })) << focus();
    // The click that brings the keyboard is also delivered to the window as an ordinary one, and
    // once.
    EXPECT_EQ(releases, 1);
}

MIRELUNE_OWN_PROCESS_TEST_F(OverlayWindowIntegrationTest, OverlayWindowOnXServer, AHigherLevelStaysAboveALowerOneOrderedFrontLater) {
    // Without a window manager the windows stay direct children of the root, which is what lets
    // the loop below find them by their own ids.
    start(false);
    OverlayWindow high(platform::ui::statusWindowLevel + 2);
    high.setFrame({{100, 880}, {200, 100}});
    high.orderFrontRegardless();
    OverlayWindow low(platform::ui::statusWindowLevel);
    // Its top is 1080 - 860 - 100 = 120, so it overlaps the higher window, whose top is 100.
    low.setFrame({{150, 860}, {200, 100}});
    low.orderFrontRegardless();
    ASSERT_TRUE(settles([&] { return absoluteTop(low) == 120; }));
    // The stacking order of the root's children, bottom first.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    auto* children = xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr);
    ASSERT_NE(children, nullptr);
    const xcb_window_t* windows = xcb_query_tree_children(children);
    int highIndex = -1, lowIndex = -1;
    for (int i = 0; i < xcb_query_tree_children_length(children); ++i) {
        if (windows[i] == high.winId()) highIndex = i;
        if (windows[i] == low.winId()) lowIndex = i;
    }
    // The child list lies inside the reply, so it may be freed only after the loop.
    std::free(children);
    xcb_disconnect(connection);
    EXPECT_GT(highIndex, lowIndex);
    // Needed beside the comparison: a low window missing from the list would leave -1, and any
    // index found for the high one would pass as greater.
    EXPECT_GE(lowIndex, 0);
}

}  // namespace
