#include <platform/KeyboardLayout.h>
#include <platform/ModifierKeyState.h>
#include <platform/Accessibility.h>
#include <platform/Displays.h>
#include <platform/SyntheticInput.h>
#include <platform/testing/PrivateXServer.h>
#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <string>

#include <platform/testing/Xlib.h>

namespace {

// A private X server for each test.
class X11BackendsIntegrationTest : public ::testing::Test {
protected:
    void TearDown() override {
        platform::KeyboardLayout::setCurrent(nullptr);
        platform::ModifierKeyState::setCurrent(nullptr);
    }

    platform::testing::PrivateXServer server;
    const std::string& display_ = server.display();
};

// 1920 by 1080 with openbox managing a test window.
class X11PointerAndWindowsIntegrationTest : public ::testing::Test {
protected:
    platform::testing::PrivateXServer server{"1920x1080x24", true};
};

}  // namespace

TEST_F(X11BackendsIntegrationTest, KeyboardLayoutIsTheServersWhileADisplayOpens) {
    // The server runs the default "us" layout; the environment's layout only counts without it.
    platform::testing::ScopedEnvironment layout("XKB_DEFAULT_LAYOUT", "de");
    platform::KeyboardLayout::setCurrent(nullptr);
    EXPECT_EQ(platform::KeyboardLayout::current().translate(16), "y");
    EXPECT_EQ(platform::KeyboardLayout::current().translate(41), ";");
}

TEST_F(X11BackendsIntegrationTest, ModifierStateSeesTheKeysHeldDown) {
    Display* display = XOpenDisplay(display_.c_str());
    ASSERT_NE(display, nullptr);
    platform::ModifierKeyState::setCurrent(nullptr);
    const auto& state = platform::ModifierKeyState::current();

    struct Case {
        const char* name;
        unsigned xKeyCode;  // evdev + 8
        std::uint16_t macKeyCode;
    };
    const Case cases[] = {
        {"left shift", 50, 56},  {"right shift", 62, 60}, {"left control", 37, 59}, {"right control", 105, 62},
        {"left alt", 64, 58},    {"right alt", 108, 61},  {"left super", 133, 55},  {"right super", 134, 54},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        XTestFakeKeyEvent(display, c.xKeyCode, platform::testing::xlib::trueValue, CurrentTime);
        XSync(display, platform::testing::xlib::falseValue);
        for (std::uint16_t macKeyCode = 54; macKeyCode <= 63; ++macKeyCode)
            EXPECT_EQ(state.isKeyDown(macKeyCode), macKeyCode == c.macKeyCode) << macKeyCode;
        XTestFakeKeyEvent(display, c.xKeyCode, platform::testing::xlib::falseValue, CurrentTime);
        XSync(display, platform::testing::xlib::falseValue);
        EXPECT_FALSE(state.isKeyDown(c.macKeyCode));
    }
    XTestFakeKeyEvent(display, 50, platform::testing::xlib::trueValue, CurrentTime);
    XSync(display, platform::testing::xlib::falseValue);
    XCloseDisplay(display);

    // The server going away reads as nothing down; it does not end the process.
    server.kill();
    EXPECT_FALSE(state.isKeyDown(56));
}

TEST_F(X11PointerAndWindowsIntegrationTest, DisplaysPointerAndWindowFrames) {
    EXPECT_EQ(platform::makeX11Displays()->frames(), (std::vector<platform::Rect>{{{0, 0}, {1920, 1080}}}));

    auto input = platform::makeX11SyntheticInput();
    ASSERT_TRUE(input->postMouseEvent(platform::MouseEventType::mouseMoved, {321, 654}));
    EXPECT_EQ(input->pointerLocation(), (platform::Point{321, 654}));
    const auto location = platform::testing::runCommand("xdotool getmouselocation");
    EXPECT_EQ(location.output.substr(0, 12), "x:321 y:654 ") << location.output;

    const auto window = server.openWindow(300, 200, 400, 300);
    auto accessibility = platform::makeX11Accessibility();
    EXPECT_TRUE(accessibility->isProcessTrusted());
    const platform::AccessibilityElement element{window};
    EXPECT_EQ(accessibility->role(element), platform::Accessibility::windowRole);
    const auto position = accessibility->position(element);
    const auto size = accessibility->size(element);
    ASSERT_TRUE(position && size);
    // The frame is grown by openbox's title bar above the client area.
    EXPECT_GT(size->height, 300);
    EXPECT_GE(size->width, 400);
    const platform::Point titleBar{position->x + size->width / 2, position->y + 5};
    EXPECT_EQ(accessibility->elementAt(titleBar), element);
    EXPECT_TRUE(accessibility->setPosition(element, {1700, 100}));
    EXPECT_TRUE(platform::testing::eventually([&] { return accessibility->position(element) == platform::Point{1700, 100}; }));

    // The server going away reads as failure; it does not end the process.
    server.kill();
    EXPECT_EQ(input->pointerLocation(), std::nullopt);
    EXPECT_FALSE(input->postMouseEvent(platform::MouseEventType::mouseMoved, {1, 1}));
    EXPECT_FALSE(accessibility->isProcessTrusted());
    EXPECT_EQ(accessibility->position(element), std::nullopt);
}

namespace {

// Marks a window as a process's, as its toolkit would.
void markWindowOfProcess(std::uint32_t window, int pid) {
    platform::testing::runCommand("xprop -id " + std::to_string(window) + " -f _NET_WM_PID 32c -set _NET_WM_PID " + std::to_string(pid));
}

}  // namespace

TEST_F(X11PointerAndWindowsIntegrationTest, AProcesssMainWindowIsItsTopmostAndItsFocusedOneTheActiveWindow) {
    auto accessibility = platform::makeX11Accessibility();
    const auto lower = server.openWindow(100, 100, 300, 200);
    const auto upper = server.openWindow(600, 100, 300, 200);
    const auto other = server.openWindow(100, 500, 300, 200);
    EXPECT_EQ(accessibility->mainWindow(4242), std::nullopt) << "no window names its process";
    EXPECT_EQ(accessibility->focusedWindow(4242), std::nullopt);

    markWindowOfProcess(lower, 4242);
    markWindowOfProcess(upper, 4242);
    markWindowOfProcess(other, 7);
    platform::testing::runCommand("xdotool windowactivate " + std::to_string(other));
    EXPECT_TRUE(platform::testing::eventually([&] { return accessibility->mainWindow(4242) == platform::AccessibilityElement{upper}; }));
    EXPECT_EQ(accessibility->focusedWindow(4242), std::nullopt) << "the active window is another process's";
    EXPECT_EQ(accessibility->focusedWindow(7), platform::AccessibilityElement{other});

    platform::testing::runCommand("xdotool windowactivate " + std::to_string(lower));
    EXPECT_TRUE(platform::testing::eventually([&] { return accessibility->focusedWindow(4242) == platform::AccessibilityElement{lower}; }));
    // Activated, the lower window is raised above the other one.
    EXPECT_TRUE(platform::testing::eventually([&] { return accessibility->mainWindow(4242) == platform::AccessibilityElement{lower}; }));
    const auto main = *accessibility->mainWindow(4242);
    EXPECT_GE(accessibility->size(main)->width, 300);
}

// Without a window manager, whose reaction to a change (a new _NET_WORKAREA) could stand in for
// the server's own notice: each step must be announced by the server itself.
TEST(X11MonitorsIntegrationTest, MonitorsKeepTheirIdsAndChangesAreAnnounced) {
    platform::testing::ensureApplication();
    platform::testing::PrivateXServer server("3840x1080x24");
    auto displays = platform::makeX11Displays();
    int changes = 0;
    displays->addChangeObserver([&] { ++changes; });
    struct Step {
        const char* command;
        std::vector<std::string> names;
    };
    const Step steps[] = {
        {"xrandr --setmonitor Left 1920/508x1080/286+0+0 screen", {"Left"}},
        {"xrandr --setmonitor Right 1920/508x1080/286+1920+0 none", {"Left", "Right"}},
        {"xrandr --delmonitor Right", {"Left"}},
        // A monitor that goes and comes back is a new one.
        {"xrandr --setmonitor Right 1920/508x1080/286+1920+0 none", {"Left", "Right"}},
        {"xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA 0,30,3840,1050", {"Left", "Right"}},
    };
    std::vector<std::vector<platform::Monitor>> seen;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.command);
        const int before = changes;
        ASSERT_EQ(platform::testing::runCommand(step.command).exitStatus, 0);
        ASSERT_TRUE(platform::testing::eventually([&] {
            platform::testing::processEvents();
            return changes > before;
        }));
        seen.push_back(displays->monitors());
        std::vector<std::string> names;
        for (const auto& monitor : seen.back()) names.push_back(monitor.name);
        EXPECT_EQ(names, step.names);
    }
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[1][1].frame, (platform::Rect{{1920, 0}, {1920, 1080}}));
    EXPECT_NE(seen[1][0].id, seen[1][1].id);
    EXPECT_EQ(seen[1][0].id, seen[0][0].id);
    EXPECT_EQ(seen[2][0].id, seen[0][0].id);
    ASSERT_EQ(seen[3].size(), 2u);
    EXPECT_NE(seen[3][1].id, seen[1][1].id);
    EXPECT_EQ(seen[4][1].id, seen[3][1].id);
    EXPECT_EQ(seen[4][1].visibleFrame, (platform::Rect{{1920, 30}, {1920, 1050}}));
}

TEST_F(X11PointerAndWindowsIntegrationTest, ThePointerHidesShowsAndWarps) {
    auto input = platform::makeX11SyntheticInput();
    EXPECT_TRUE(input->hidePointer());
    EXPECT_TRUE(input->hidePointer());
    EXPECT_TRUE(input->warpPointer({700, 400}));
    EXPECT_EQ(platform::testing::runCommand("xdotool getmouselocation").output.substr(0, 12), "x:700 y:400 ");
    EXPECT_TRUE(input->showPointer());
    EXPECT_TRUE(input->showPointer());
    server.kill();
    // No server started meanwhile (another test's) takes the display over: the input, finding its
    // connection broken, connects again to the display it knows, and would move that pointer.
    {
        const platform::testing::PrivateXServer next;
        EXPECT_NE(next.display(), server.display());
    }
    EXPECT_FALSE(input->hidePointer());
    EXPECT_FALSE(input->warpPointer({1, 1}));
}

TEST(X11WindowLookupIntegrationTest, WithoutAWindowManagerNoWindowIsFound) {
    platform::testing::PrivateXServer server("640x480x24");
    const auto window = server.openWindow(10, 10, 100, 100);
    markWindowOfProcess(window, 4242);
    auto accessibility = platform::makeX11Accessibility();
    EXPECT_EQ(accessibility->mainWindow(4242), std::nullopt);
    EXPECT_EQ(accessibility->focusedWindow(4242), std::nullopt);
}

TEST(X11NoDisplayIntegrationTest, NothingIsTrustedOrReadWithoutADisplay) {
    platform::testing::ScopedEnvironment noDisplay("DISPLAY", std::nullopt);
    EXPECT_FALSE(platform::makeX11Accessibility()->isProcessTrusted());
    EXPECT_TRUE(platform::makeX11Displays()->frames().empty());
    EXPECT_EQ(platform::makeX11SyntheticInput()->pointerLocation(), std::nullopt);
    EXPECT_EQ(platform::makeX11Accessibility()->mainWindow(1), std::nullopt);
}
