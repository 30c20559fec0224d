/*
 * Checks the remote widget and the settings window helpers with real windows on an X server.
 * Pointer events, activation and window manager state take effect with a delay, so the tests poll
 * with settles instead of looking once. One test follows a hover and a click to the posted
 * notification, one checks that an open settings window is activated without a notification, and
 * one reads the taskbar state that follows from the activation policy.
 */
#include "WindowNotificationRecorder.h"

#include <padquill/SettingsWindowHelpers.h>
#include <padquill/SiriRemoteWidget.h>
#include <padquill/WindowRole.h>

#include <platform/testing/PrivateXServerTest.h>
#include <platform/ui/QtWorkspace.h>
#include <platform/ui/testing/X11TestDisplay.h>

#include <gtest/gtest.h>

#include <QWidget>

#include <string>

namespace {

using namespace padquill;
using padquill::testing::WindowNotificationRecorder;
using platform::testing::runCommand;
using platform::ui::testing::X11TestDisplay;

class PadquillOnXServer : public ::testing::Test {
protected:
    X11TestDisplay display;
};

MIRELUNE_OWN_PROCESS_TEST_F(PadquillIntegrationTest, PadquillOnXServer, HoveringTheRemoteShowsTheGearAndAClickAsksForTheSettingsWindow) {
    // The remote lives in the setup assistant's window, which is no settings window.
    QWidget assistant;
    assistant.setProperty(windowRoleProperty, WindowRole::setupAssistant);
    assistant.resize(300, 500);
    SiriRemoteWidget remote(&assistant);
    remote.move(20, 20);
    // The final true shows the settings button; without it the widget ignores pointer moves for
    // hovering.
    remote.setView({true, {}, {}, false, true});
    assistant.show();
    ASSERT_TRUE(X11TestDisplay::shown(assistant));
    WindowNotificationRecorder recorder;

    // With the shell at (24, 18), the pad's centre (51, 83) is (75, 101) in the widget. That is
    // inside the shell but away from the gear, so the test shows that hovering elsewhere on the
    // remote reveals it.
    X11TestDisplay::pointAt(remote, remote.elementFrame(RemoteElement::clickpad).center());
    ASSERT_TRUE(X11TestDisplay::settles([&] { return remote.isHovering(); }));
    ASSERT_TRUE(X11TestDisplay::settles([&] { return remote.settingsButtonOpacity() == 1; }));

    X11TestDisplay::click(remote, remote.elementFrame(RemoteElement::settingsButton).center());
    ASSERT_TRUE(X11TestDisplay::settles([&] { return !recorder.posted.empty(); }));
    EXPECT_EQ(recorder.names(), std::vector<std::string>{mireluneOpenMainWindow});

    // Still inside the widget but above and left of the shell's corner at (24, 18), so the hover
    // ends through a mouse move and not through leaveEvent.
    X11TestDisplay::pointAt(remote, {2, 2});
    EXPECT_TRUE(X11TestDisplay::settles([&] { return !remote.isHovering() && remote.settingsButtonOpacity() == 0; }));
}

MIRELUNE_OWN_PROCESS_TEST_F(PadquillIntegrationTest, PadquillOnXServer, OpeningTheShownSettingsWindowMakesItTheActiveWindow) {
    // The lookup compares window titles with this display name, which makes the window titled
    // Mirelune the one to find.
    SettingsWindowHelpers::setApplicationNamesSource([] { return ApplicationNames{"Mirelune", ""}; });
    QWidget settings;
    settings.setWindowTitle("Mirelune");
    settings.resize(400, 300);
    settings.show();
    QWidget other;
    other.setWindowTitle("Elsewhere");
    other.setProperty(windowRoleProperty, WindowRole::acknowledgements);
    other.resize(300, 200);
    other.show();
    ASSERT_TRUE(X11TestDisplay::shown(settings));
    ASSERT_TRUE(X11TestDisplay::shown(other));
    // The other window is made active first; otherwise the settings window might already be active
    // and the later check would prove nothing.
    other.activateWindow();
    ASSERT_TRUE(X11TestDisplay::settles([&] { return X11TestDisplay::activeWindow() == std::to_string(other.winId()); }));

    WindowNotificationRecorder recorder;
    SettingsWindowHelpers::openSettingsWindow();
    EXPECT_TRUE(X11TestDisplay::settles([&] { return X11TestDisplay::activeWindow() == std::to_string(settings.winId()); }))
        << X11TestDisplay::activeWindow();
    EXPECT_TRUE(recorder.posted.empty());
    SettingsWindowHelpers::setApplicationNamesSource({});
}

MIRELUNE_OWN_PROCESS_TEST_F(PadquillIntegrationTest, PadquillOnXServer, AccessoryPolicyTakesTheWindowsOffTheTaskbar) {
    QWidget window;
    window.resize(200, 100);
    window.show();
    ASSERT_TRUE(X11TestDisplay::shown(window));
    auto& workspace = platform::ui::workspace();
    // Runs xprop anew on each call, so that settles can see a change the window manager makes
    // later.
    const auto state = [&] { return runCommand("xprop -id " + std::to_string(window.winId()) + " _NET_WM_STATE").output; };
    workspace.setActivationPolicy(platform::ActivationPolicy::accessory);
    EXPECT_FALSE(SettingsWindowHelpers::isDockIconVisible());
    // The window was shown before the policy changed, so this checks that windows already open are
    // updated too.
    EXPECT_TRUE(X11TestDisplay::settles([&] { return state().find("_NET_WM_STATE_SKIP_TASKBAR") != std::string::npos; })) << state();
    workspace.setActivationPolicy(platform::ActivationPolicy::regular);
    EXPECT_TRUE(SettingsWindowHelpers::isDockIconVisible());
    EXPECT_TRUE(X11TestDisplay::settles([&] { return state().find("_NET_WM_STATE_SKIP_TASKBAR") == std::string::npos; })) << state();
}

}  // namespace
