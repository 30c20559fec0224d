#include <platform/EventTap.h>
#include <platform/testing/DesktopWorkspace.h>
#include <platform/SyntheticInput.h>
#include <platform/testing/KeyRecordingWindow.h>
#include <platform/testing/PrivateXServer.h>
#include <platform/testing/Testing.h>

#include <base/NotificationCenter.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>


namespace {

using platform::RunningApplication;
using platform::testing::eventually;
using platform::testing::runCommand;

std::string windowID(std::uint32_t window) { return std::to_string(window); }

void writeEntry(const std::filesystem::path& folder, const std::string& id, const std::string& body) {
    std::filesystem::create_directories(folder);
    std::ofstream(folder / (id + ".desktop")) << "[Desktop Entry]\nType=Application\n" << body;
}

class FreedesktopWorkspaceIntegrationTest : public ::testing::Test {
protected:
    FreedesktopWorkspaceIntegrationTest() {
        writeEntry(applications, "org.example.Editor", "Name=Fixture Editor\nName[de]=Bearbeiter\nExec=true\nStartupWMClass=FixtureEditor\n");
        writeEntry(applications, "fixtureviewer", "Name=Fixture Viewer\nExec=true\n");
    }

    platform::testing::TemporaryDirectory folder;
    std::filesystem::path applications = folder / "applications";
    platform::testing::ScopedEnvironment locale{"LC_ALL", "C.UTF-8"};
    platform::testing::PrivateXServer server{"800x600x24", true};
};

TEST_F(FreedesktopWorkspaceIntegrationTest, NamesTheActiveWindowsApplication) {
    platform::testing::ensureApplication();
    platform::testing::DesktopWorkspace workspace({applications});
    std::vector<std::optional<RunningApplication>> activations;
    workspace.notificationCenter().addObserver(platform::Workspace::didActivateApplicationNotification,
                                               [&](const base::Notification& n) { activations.push_back(platform::Workspace::application(n)); });

    const auto editor = server.openWindow(10, 10, 200, 100);
    runCommand("xdotool set_window --classname fixture --class FixtureEditor " + windowID(editor));
    runCommand("xprop -id " + windowID(editor) + " -f _NET_WM_PID 32c -set _NET_WM_PID 4242");
    const auto gtk = server.openWindow(300, 10, 200, 100);
    runCommand("xdotool set_window --classname gtkapp --class GtkApp " + windowID(gtk));
    runCommand("xprop -id " + windowID(gtk) + " -f _GTK_APPLICATION_ID 8u -set _GTK_APPLICATION_ID org.example.Gtk");
    const auto viewer = server.openWindow(10, 300, 200, 100);
    runCommand("xdotool set_window --classname FixtureViewer --class Viewer " + windowID(viewer));

    const RunningApplication editorApp{"org.example.Editor", "Fixture Editor", 4242};
    const RunningApplication gtkApp{"org.example.Gtk", "GtkApp", 0};
    const RunningApplication viewerApp{"fixtureviewer", "Fixture Viewer", 0};
    struct Case {
        std::uint32_t window;
        RunningApplication expected;
    };
    // The window manager may have activated any of them by itself: the walk starts from the
    // last, so that each activation below is a change.
    runCommand("xdotool windowactivate " + windowID(viewer));
    ASSERT_TRUE(eventually([&] {
        platform::testing::processEvents();
        return workspace.frontmostApplication() == viewerApp;
    }));
    for (const Case& c : {Case{editor, editorApp}, Case{gtk, gtkApp}, Case{viewer, viewerApp}}) {
        SCOPED_TRACE(*c.expected.bundleIdentifier);
        activations.clear();
        runCommand("xdotool windowactivate " + windowID(c.window));
        EXPECT_TRUE(eventually([&] {
            platform::testing::processEvents();
            return !activations.empty() && activations.back() == c.expected;
        }));
        EXPECT_EQ(workspace.frontmostApplication(), c.expected);
        std::cout << "frontmost: " << *c.expected.bundleIdentifier << " \"" << *c.expected.localizedName << "\"\n";
    }
    const std::vector<RunningApplication> running = {editorApp, gtkApp, viewerApp};
    EXPECT_EQ(workspace.runningApplications(), running);
}

// An entry written after a look-up names the window at the next, and so does one rewritten in
// place at once after that.
TEST_F(FreedesktopWorkspaceIntegrationTest, NamesTheWindowByTheEntriesAsTheyAreNow) {
    platform::testing::ensureApplication();
    platform::testing::DesktopWorkspace workspace({applications});
    const auto window = server.openWindow(10, 10, 200, 100);
    runCommand("xdotool set_window --classname latecomer --class Latecomer " + windowID(window));
    runCommand("xdotool windowactivate --sync " + windowID(window));
    ASSERT_TRUE(eventually([&] { return workspace.frontmostApplication() == RunningApplication{"Latecomer", "Latecomer", 0}; }));
    writeEntry(applications, "org.example.Late", "Name=Late Comer\nExec=true\nStartupWMClass=Latecomer\n");
    EXPECT_EQ(workspace.frontmostApplication(), (RunningApplication{"org.example.Late", "Late Comer", 0}));
    writeEntry(applications, "org.example.Late", "Name=Renamed\nExec=true\nStartupWMClass=Latecomer\n");
    EXPECT_EQ(workspace.frontmostApplication(), (RunningApplication{"org.example.Late", "Renamed", 0}));
}

// A terminal is known by its window's class or instance, whatever entry names it; an entry that
// says TerminalEmulator makes an unknown one a Control-Shift-V terminal.
TEST_F(FreedesktopWorkspaceIntegrationTest, TellsHowEachTerminalPastes) {
    writeEntry(applications, "debian-xterm", "Name=XTerm\nExec=xterm\nStartupWMClass=XTerm\nCategories=System;TerminalEmulator;\n");
    writeEntry(applications, "org.example.Term", "Name=Some Terminal\nExec=true\nStartupWMClass=SomeTerm\nCategories=TerminalEmulator;\n");
    platform::testing::ensureApplication();
    platform::testing::DesktopWorkspace workspace({applications});
    struct Case {
        const char* instance;
        const char* windowClass;
        std::optional<platform::TerminalPaste> expected;
    };
    const Case cases[] = {
        {"xterm", "XTerm", platform::TerminalPaste::shiftInsertFromPrimary},
        {"urxvt", "URxvt", platform::TerminalPaste::shiftInsertFromPrimary},
        {"st", "st-256color", platform::TerminalPaste::shiftInsertFromPrimary},
        {"gnome-terminal-server", "Gnome-terminal", platform::TerminalPaste::controlShiftV},
        {"lxterminal", "Lxterminal", platform::TerminalPaste::controlShiftV},
        {"kitty", "kitty", platform::TerminalPaste::controlShiftV},
        {"someterm", "SomeTerm", platform::TerminalPaste::controlShiftV},
        {"fixture", "FixtureEditor", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.windowClass);
        const auto window = server.openWindow(10, 10, 200, 100);
        runCommand(std::string("xdotool set_window --classname ") + c.instance + " --class " + c.windowClass + " " + windowID(window));
        runCommand("xdotool windowactivate --sync " + windowID(window));
        std::optional<RunningApplication> frontmost;
        ASSERT_TRUE(eventually([&] { return (frontmost = workspace.frontmostApplication()) && workspace.terminalPaste(*frontmost) == c.expected; }))
            << (frontmost ? frontmost->bundleIdentifier.value_or("(no id)") : "(none in front)");
        EXPECT_EQ(workspace.isTerminalEmulator(*frontmost), c.expected.has_value());
    }
}

// Where the X server itself puts a window's top-left and how large it is, as xwininfo reads it.
platform::Rect serverGeometry(std::uint32_t window) {
    const std::string info = runCommand("xwininfo -id " + windowID(window)).output;
    const auto field = [&](const std::string& name) {
        const auto at = info.find(name + ":");
        return at == std::string::npos ? -1.0 : std::stod(info.substr(at + name.size() + 1));
    };
    return {{field("Absolute upper-left X"), field("Absolute upper-left Y")}, {field("Width"), field("Height")}};
}

// The window list names every viewable client of the current desktop, the topmost first, with
// what each says of itself; a minimised client is left out.
TEST_F(FreedesktopWorkspaceIntegrationTest, ListsTheClientsOnScreenTopmostFirst) {
    platform::testing::DesktopWorkspace workspace({applications});
    struct Client {
        int x, y, width, height;
        std::int64_t pid;
        std::optional<std::uint32_t> opacity;
        std::uint32_t window = 0;
    };
    std::vector<Client> clients = {{10, 10, 200, 100, 4101, std::nullopt},
                                   {300, 10, 220, 120, 4102, 0x80000000u},
                                   {10, 300, 240, 140, 4103, std::nullopt},
                                   {300, 300, 160, 90, 4104, std::nullopt}};
    for (Client& client : clients) {
        client.window = server.openWindow(client.x, client.y, client.width, client.height);
        const std::string id = windowID(client.window);
        runCommand("xprop -id " + id + " -f _NET_WM_PID 32c -set _NET_WM_PID " + std::to_string(client.pid));
        if (client.opacity)
            runCommand("xprop -id " + id + " -f _NET_WM_WINDOW_OPACITY 32c -set _NET_WM_WINDOW_OPACITY " + std::to_string(*client.opacity));
        runCommand("xdotool windowactivate --sync " + id);
    }
    const Client& minimised = clients.back();
    runCommand("xdotool windowminimize --sync " + windowID(minimised.window));

    std::vector<platform::OnScreenWindow> expected;
    for (auto client = clients.rbegin() + 1; client != clients.rend(); ++client)
        expected.push_back({0, client->opacity ? double(*client->opacity) / double(0xFFFFFFFFu) : 1.0, client->pid,
                            serverGeometry(client->window)});
    std::optional<std::vector<platform::OnScreenWindow>> listed;
    EXPECT_TRUE(eventually([&] { return (listed = workspace.onScreenWindows()) == expected; }));
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed->size(), expected.size());
    for (std::size_t index = 0; index < expected.size(); ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ((*listed)[index].ownerProcessIdentifier, expected[index].ownerProcessIdentifier);
        EXPECT_EQ((*listed)[index].alpha, expected[index].alpha);
        EXPECT_EQ((*listed)[index].bounds, expected[index].bounds);
    }
}

TEST_F(FreedesktopWorkspaceIntegrationTest, TogglesShowingTheDesktop) {
    platform::testing::DesktopWorkspace workspace({applications});
    server.openWindow(10, 10, 200, 100);
    auto showing = [] { return runCommand("xprop -root _NET_SHOWING_DESKTOP").output; };
    EXPECT_NE(showing().find("= 0"), std::string::npos) << showing();
    workspace.toggleShowingDesktop();
    EXPECT_TRUE(eventually([&] { return showing().find("= 1") != std::string::npos; })) << showing();
    workspace.toggleShowingDesktop();
    EXPECT_TRUE(eventually([&] { return showing().find("= 0") != std::string::npos; })) << showing();
}

TEST_F(FreedesktopWorkspaceIntegrationTest, LaunchesTheFirstEntryOfAName) {
    const auto marker = folder / "launched";
    writeEntry(folder / "first", "org.example.Marker", "Name=Marker\nExec=touch " + marker.string() + "\n");
    writeEntry(folder / "second", "org.example.Other", "Name=Marker\nExec=touch " + marker.string() + ".second\n");
    platform::testing::DesktopWorkspace workspace({folder / "first", folder / "second"});
    EXPECT_FALSE(workspace.launchApplication("Nothing Of That Name"));
    ASSERT_TRUE(workspace.launchApplication("Marker"));
    EXPECT_TRUE(eventually([&] { return std::filesystem::exists(marker); }));
    EXPECT_FALSE(std::filesystem::exists(marker.string() + ".second"));
}

TEST(MediaKeyIntegrationTest, PostsTheKeyOfTheKeysymDownThenUp) {
    platform::testing::PrivateXServer server;
    platform::testing::KeyRecordingWindow window;
    unsigned play = window.keycode(0x1008FF14);
    if (play == 0) {
        runCommand("xmodmap -e 'keycode 172 = XF86AudioPlay'");
        play = 172;
    }
    auto input = platform::makeX11SyntheticInput();
    EXPECT_TRUE(input->postSystemDefined(8, 16 << 16 | 0xA00, -1));
    EXPECT_TRUE(input->postSystemDefined(8, 16 << 16 | 0xB00, -1));
    const std::vector<std::string> expected = {"+" + std::to_string(play), "-" + std::to_string(play)};
    EXPECT_TRUE(eventually([&] { return window.keys() == expected; })) << testing::PrintToString(window.keys());
    EXPECT_FALSE(input->postSystemDefined(8, 99 << 16 | 0xA00, -1)) << "no keysym for the key type";
    EXPECT_FALSE(input->postSystemDefined(7, 16 << 16 | 0xA00, -1)) << "not a media key";
}

TEST(MediaKeyIntegrationTest, TapTakesTheVolumeKeysOnlyWhileIntercepting) {
    platform::testing::ensureApplication();
    platform::testing::PrivateXServer server;
    platform::testing::KeyRecordingWindow window;
    const unsigned raise = window.keycode(0x1008FF13);
    const unsigned mute = window.keycode(0x1008FF12);
    ASSERT_NE(raise, 0u);
    ASSERT_NE(mute, 0u);
    std::vector<platform::TapEvent> seen;
    const platform::EventTap::Request request{platform::EventTap::Location::hid, platform::EventTap::Placement::headInsert,
                                              platform::EventTap::Mode::active, 1u << 14};
    auto tap = platform::systemEventTapFactory()(request, [&](const platform::TapEvent& event) {
        seen.push_back(event);
        // The volume keys are held back; mute goes on.
        return ((event.data1 >> 16) & 0xFFFF) == 7 ? platform::EventTap::Verdict::pass : platform::EventTap::Verdict::drop;
    });
    ASSERT_NE(tap, nullptr);
    tap->enable(true);
    // Until the window holds `reaching` keys. The X server keeps the order, so a key held back
    // shows as held back once a later key that goes on has arrived.
    auto press = [&](const char* key, std::size_t reaching) {
        runCommand(std::string("xdotool key ") + key);
        eventually([&] { return window.keys().size() >= reaching; }, [] { platform::testing::processEvents(); });
    };

    tap->setIntercepting(true);
    press("XF86AudioRaiseVolume", 0);
    press("XF86AudioMute", 2);
    EXPECT_EQ(window.keys(), (std::vector<std::string>{"+" + std::to_string(mute), "-" + std::to_string(mute)}));
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[0], (platform::TapEvent{.type = 14, .subtype = 8, .data1 = 0 << 16 | 0xA00, .data2 = -1}));
    EXPECT_EQ(seen[1], (platform::TapEvent{.type = 14, .subtype = 8, .data1 = 0 << 16 | 0xB00, .data2 = -1}));
    EXPECT_EQ(seen[2], (platform::TapEvent{.type = 14, .subtype = 8, .data1 = 7 << 16 | 0xA00, .data2 = -1}));

    tap->setIntercepting(false);
    seen.clear();
    press("XF86AudioRaiseVolume", 4);
    EXPECT_TRUE(eventually([&] { return window.keys().size() == 4; })) << testing::PrintToString(window.keys());
    EXPECT_EQ(window.keys().back(), "-" + std::to_string(raise));
    EXPECT_TRUE(seen.empty());
}

TEST(MediaKeyIntegrationTest, KeysAnotherClientHoldsStayWithIt) {
    platform::testing::ensureApplication();
    platform::testing::PrivateXServer server;
    platform::testing::KeyRecordingWindow desktop;
    ASSERT_TRUE(desktop.grabOnRoot(0x1008FF13));
    const auto raise = std::to_string(desktop.keycode(0x1008FF13));
    int calls = 0;
    auto tap = platform::systemEventTapFactory()({platform::EventTap::Location::hid, platform::EventTap::Placement::headInsert,
                                                  platform::EventTap::Mode::active, 1u << 14},
                                                 [&](const platform::TapEvent&) {
                                                     ++calls;
                                                     return platform::EventTap::Verdict::drop;
                                                 });
    ASSERT_NE(tap, nullptr);
    tap->enable(true);
    tap->setIntercepting(true);
    runCommand("xdotool key XF86AudioRaiseVolume");
    EXPECT_TRUE(eventually([&] {
        platform::testing::processEvents();
        return desktop.keys() == std::vector<std::string>{"+" + raise, "-" + raise};
    })) << ::testing::PrintToString(desktop.keys());
    EXPECT_EQ(calls, 0);
}

TEST(MediaKeyIntegrationTest, NoDisplayRefusesTheTap) {
    platform::testing::ensureApplication();
    platform::testing::ScopedEnvironment noDisplay("DISPLAY", std::nullopt);
    auto tap = platform::systemEventTapFactory()({platform::EventTap::Location::hid, platform::EventTap::Placement::headInsert,
                                                  platform::EventTap::Mode::active, 1u << 14},
                                                 [](const platform::TapEvent&) { return platform::EventTap::Verdict::pass; });
    EXPECT_EQ(tap, nullptr);
    EXPECT_FALSE(platform::makeX11SyntheticInput()->postSystemDefined(8, 0xA00, -1));
    EXPECT_EQ(platform::testing::DesktopWorkspace(std::vector<std::filesystem::path>{}).frontmostApplication(), std::nullopt);
}

}  // namespace
