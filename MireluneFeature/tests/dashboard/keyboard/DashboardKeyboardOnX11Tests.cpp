/*
 * Runs the dashboard's keyboard against a private X server and checks the results from outside,
 * through xdotool and a focused xterm. SetUp splits the screen and puts the X11 input, displays
 * and panel window into the harness before a test asks for its dashboard. The keyboard's timers
 * still follow the harness's manual clock, while the server and the terminal answer in real time,
 * so their results are mostly polled.
 */
#include "KeyboardTestSupport.h"

#include <pellucor/ConnectedRemoteHIDService.h>

#include <base/Text.h>
#include <platform/testing/PrivateXServerTest.h>
#include <platform/Displays.h>
#include <platform/ModifierKeyState.h>
#include <platform/SyntheticInput.h>
#include <platform/testing/DesktopWorkspace.h>
#include <platform/testing/FocusedXterm.h>
#include <platform/testing/PrivateXServer.h>
#include <platform/ui/OverlayWindow.h>

#include <QApplication>

#include <optional>

namespace mirelunefeature {
namespace {

using keelbase::RemoteCommand;
using pellucor::PellucorEvent;
using pellucor::RemoteButtonPhase;
using platform::testing::eventually;
using platform::testing::runCommand;

// ASSERT_EQ returns only from this helper, so a failed command marks the test as failed but the
// caller carries on.
void run(const std::string& command) { ASSERT_EQ(runCommand(command).exitStatus, 0) << command; }
std::string trimmed(const std::string& text) { return base::trimmed(text); }

// A 3840 × 1080 server with openbox, split into two side-by-side RandR monitors, and the
// dashboard over the real input, displays and panel window.
class DashboardKeyboardOnXServer : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse: the server and the platform name
    // must be in place before the Qt application starts, and the server has to outlast everything
    // that talks to it.
    platform::testing::PrivateXServer server{"3840x1080x24", true};
    platform::testing::ScopedEnvironment qpa{"QT_QPA_PLATFORM", "xcb"};
    testing::WidgetApplicationFirst application;
    // Outlives the dashboard, which removes its observers from it on the way out.
    std::unique_ptr<platform::testing::DesktopWorkspace> workspace;
    testing::DashboardHarness harness;
    // Not owned: the factory in SetUp fills it when the keyboard asks for its window, and it is
    // valid only while that window lives.
    platform::ui::OverlayWindow* panelWindow = nullptr;
    std::optional<platform::testing::FocusedXterm> xterm;

    void SetUp() override {
        // The halves meet at x = 1920. The one real output goes to Left, so Right is declared with
        // none.
        run("xrandr --setmonitor Left 1920/508x1080/286+0+0 screen");
        run("xrandr --setmonitor Right 1920/508x1080/286+1920+0 none");
        platform::ModifierKeyState::setCurrent(nullptr);
        harness.environment().syntheticInput = platform::makeX11SyntheticInput();
        harness.environment().displays = platform::makeX11Displays();
        harness.environment().makeKeyboardWindow = [this] {
            auto window = std::make_unique<platform::ui::OverlayWindow>();
            panelWindow = window.get();
            return std::unique_ptr<platform::ui::WindowPort>(std::move(window));
        };
    }

    static bool settles(const std::function<bool()>& condition) {
        // No Qt event loop runs during a test, so each poll handles the pending events before it
        // looks.
        return eventually([&] {
            QApplication::processEvents();
            return condition();
        });
    }
};

MIRELUNE_OWN_PROCESS_TEST_F(DashboardKeyboardIntegrationTest, DashboardKeyboardOnXServer, TheKeyboardOpensOnTheScreenUnderThePointerWithThePointerAtItsCentre) {
    run("xdotool mousemove 2500 500");
    MireluneDashboardModel& dashboard = harness.dashboard();
    dashboard.set_isKeyboardAnimationsEnabled(false);
    dashboard.activateTappelin();
    ASSERT_NE(panelWindow, nullptr);
    // 720 wide and 296.06 high (whole pixels around it: 297), centred on the right monitor, 80
    // above its bottom.
    const std::string id = std::to_string(panelWindow->winId());
    // Left edge: 1920 + (1920 - 720) / 2 = 2520. Top edge: 1080 - 80 - 296.06 = 703.94, rounded
    // down to 703, which makes the height 1000 - 703 = 297.
    EXPECT_TRUE(settles([&] {
        const std::string geometry = runCommand("xdotool getwindowgeometry " + id).output;
        return geometry.find("Position: 2520,703") != std::string::npos && geometry.find("Geometry: 720x297") != std::string::npos;
    })) << runCommand("xdotool getwindowgeometry " + id).output;
    // The centre is 2520 + 360 = 2880 across and 703.94 + 148.03 = 851.97, so 852, down. The 13
    // characters include the space after 852, which rules out a longer number.
    EXPECT_EQ(runCommand("xdotool getmouselocation").output.substr(0, 13), "x:2880 y:852 ");
    dashboard.deactivateTappelin();
}

MIRELUNE_OWN_PROCESS_TEST_F(DashboardKeyboardIntegrationTest, DashboardKeyboardOnXServer, KeysAndAHeldBackTypeIntoTheFocusedTerminal) {
    xterm.emplace();
    MireluneDashboardModel& dashboard = harness.dashboard();
    dashboard.set_isKeyboardAnimationsEnabled(false);
    dashboard.activateTappelin();
    const auto key = [&](const char* label, std::uint16_t code) { dashboard.pressKey(tappelin::KeyItem(label, code, 1)); };
    key("shift", 56);
    key("a", 0);
    key("return", 36);
    EXPECT_TRUE(eventually([&] { return xterm->typed() == "A\n"; })) << xterm->typed();
    EXPECT_EQ(trimmed(runCommand("xdotool getwindowfocus").output), xterm->window()) << "the terminal keeps the focus";

    // Back held for 0.3 s deletes once; its release stops the repeat.
    key("b", 11);
    key("c", 8);
    dashboard.connectedHIDService().onTransportEvents({PellucorEvent::button(RemoteCommand::back, RemoteButtonPhase::pressed)});
    harness.settle();
    // 0.3 s is short of the 0.5 s before the first repeat, so only c is deleted. A repeat that
    // outlived the release would delete b as well during the next second.
    harness.scheduler.advance(platform::Duration(0.3));
    dashboard.connectedHIDService().onTransportEvents({PellucorEvent::button(RemoteCommand::back, RemoteButtonPhase::released)});
    harness.settle();
    harness.scheduler.advance(platform::Duration(1));
    harness.settle();
    key("return", 36);
    EXPECT_TRUE(eventually([&] { return xterm->typed() == "A\nb\n"; })) << xterm->typed();
    dashboard.deactivateTappelin();
}

MIRELUNE_OWN_PROCESS_TEST_F(DashboardKeyboardIntegrationTest, DashboardKeyboardOnXServer, OverlaysGoToTheScreenOfTheFrontmostWindowElseToThePointers) {
    workspace = std::make_unique<platform::testing::DesktopWorkspace>();
    harness.environment().workspace = workspace.get();
    // The terminal opens at x = 2200, on Right, and the pointer goes to Left, so the two rules
    // give different answers.
    xterm.emplace(platform::testing::FocusedXterm::Line::cooked, "80x24+2200+100");
    run("xdotool mousemove 100 100");
    MireluneDashboardModel& dashboard = harness.dashboard();
    const auto ids = [&](bool all) {
        std::vector<std::string> names;
        for (const auto& screen : OverlayScreenTargeting::overlayTargetScreens(all, dashboard.overlayScreenSources()))
            names.push_back(screen.name);
        return names;
    };
    EXPECT_EQ(ids(false), std::vector<std::string>{"Right"});
    run("xdotool windowminimize --sync " + xterm->window());
    // With its only terminal minimized the desktop has no frontmost window, and the pointer's
    // screen is chosen. Each poll asks for the screen sources again, so it can see the change
    // arrive.
    EXPECT_TRUE(eventually([&] { return ids(false) == std::vector<std::string>{"Left"}; })) << ::testing::PrintToString(ids(false));
    EXPECT_EQ(ids(true), (std::vector<std::string>{"Left", "Right"}));
}

}  // namespace
}  // namespace mirelunefeature
