/*
 * Runs the built program as a separate process and judges it from outside, through its windows,
 * D-Bus replies, output, exit status and stored settings. The fixture gives each test a private X
 * server, session bus, sound server and home; a test then seeds the defaults file, starts a tray
 * host if it needs one, and starts the program last, since the program reads its surroundings as
 * it starts. Helpers turn the text of command line tools such as gdbus, xwininfo and xdotool into
 * values, and eventually() polls them because the program works at its own pace. The command line
 * test uses none of these servers.
 */
#include <mirelunefeature/dashboard/DashboardSettingsModel.h>
#include <mirelunefeature/settings/DashboardSettingsView.h>
#include <mirelunefeature/shortcuts/GlobalShortcutManager.h>
#include <mirelunefeature/testing/DashboardHarness.h>
#include <mirelunesettings/SettingsSection.h>
#include <mirelunestorage/AppPrivacySettings.h>
#include <mirelunestorage/StorageKeys.h>

#include <base/Json.h>
#include <base/JsonCoding.h>
#include <platform/DesktopEntry.h>
#include <platform/LoginItem.h>
#include <platform/UserDefaults.h>
#include <platform/testing/PeerLog.h>
#include <platform/testing/PrivatePulseAudio.h>
#include <platform/testing/PrivateSessionBus.h>
#include <platform/testing/PrivateXServer.h>
#include <platform/testing/Sanitizers.h>
#include <platform/testing/Testing.h>
#include <platform/ui/testing/ManagedFrame.h>
#include <platform/ui/testing/WindowPicture.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <gtest/gtest.h>

#include <QListWidget>
#include <QProcess>
#include <QToolButton>
#include <QProcessEnvironment>

#include <chrono>
#include <csignal>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

namespace {

using namespace std::chrono_literals;
using platform::testing::eventually;
using platform::testing::runCommand;
using platform::testing::shellQuoted;

// Where a person clicks in the settings window to reach the speech debugger, in the window's
// client coordinates: the dictation section's sidebar row, then the toolbar's debugger button,
// read off the same content laid out offscreen at the window's size.
struct SettingsWindowSpots {
    QPoint dictationRow;
    QPoint debuggerButton;
};

// Lays out the same settings view in this process and returns two points in its coordinates. They
// fit the program's window only while both have the same size, so the size set here has to follow
// the 980x700 that the program tests expect of that window.
SettingsWindowSpots settingsWindowSpots() {
    mirelunefeature::testing::DashboardHarness harness;
    mirelunefeature::DashboardSettingsModel model(harness.dashboard());
    const auto view = mirelunefeature::makeSettingsView(harness.dashboard(), model, keelbase::SettingsDeepLink::general, {});
    view->resize(980, 700);
    // Layout positions are reliable only after the view has been shown and its events handled, so
    // both come before anything is measured.
    view->show();
    harness.settle();
    SettingsWindowSpots spots;
    QListWidget& sidebar = *view->sidebar();
    const auto title = QString::fromStdString(mirelunesettings::SettingsSections::title(mirelunesettings::SettingsSection::dictation));
    // Rows are found by their title, so reordering the sidebar does not move the click to another
    // section. visualItemRect() answers in the viewport's coordinates, hence the mapping starts at
    // the viewport and not at the list widget.
    for (int row = 0; row < sidebar.count(); ++row) {
        if (sidebar.item(row)->text() == title)
            spots.dictationRow = sidebar.viewport()->mapTo(view.get(), sidebar.visualItemRect(sidebar.item(row)).center());
    }
    // The button is measured with the dictation section selected, the state in which the program's
    // window is clicked later. The scheduler is moved on by a tenth of a second for work that the
    // selection puts off.
    view->viewModel().select(mirelunesettings::SettingsSection::dictation);
    harness.scheduler.advance(platform::Duration(0.1));
    harness.settle();
    QToolButton& debugger = *view->debuggerButton();
    EXPECT_TRUE(debugger.isVisible());
    spots.debuggerButton = debugger.mapTo(view.get(), debugger.rect().center());
    return spots;
}

// The real program on a private X server with a window manager, a private session bus (also its
// system bus, so no Bluetooth daemon and no keyring answer), a private sound server, an empty
// home and, unless a test says otherwise, a tray host on the bus.
class MireluneProgramIntegrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::testing::ensureWidgetApplication();
        // The screen is 1920 by 1080 pixels with 24 bits of colour, and the work area and click
        // positions in the tests rely on that size.
        x_.emplace("1920x1080x24", true);
        bus_.emplace();
        // Needs bus_ to be running, because the system bus address handed to the program is that
        // of the private session bus.
        systemBus_.emplace("DBUS_SYSTEM_BUS_ADDRESS", bus_->address());
        pulse_.emplace();
        // The directory has to exist before the first screenshot is written into it.
        std::filesystem::create_directories(screenshots());
    }

    // Runs before the members are destroyed, so the programs end while their X server, bus and
    // home are still there. The tray hosts follow after the programs that use them.
    void TearDown() override {
        for (auto& process : programs_) platform::testing::stopProcess(*process);
        if (watcher_) platform::testing::stopProcess(*watcher_);
        if (panel_) platform::testing::stopProcess(*panel_);
    }

    static std::filesystem::path program() { return platform::testing::executableDirectory() / "mirelune"; }
    // Lies beside the directory of the test executable and outside the scoped home, so the
    // pictures outlast the test. A test in /build/bin writes to
    // /build/screenshots/MireluneProgramIntegrationTest.
    static std::filesystem::path screenshots() {
        return platform::testing::executableDirectory().parent_path() / "screenshots" / "MireluneProgramIntegrationTest";
    }
    std::filesystem::path defaultsFile() const { return home_.path() / ".config" / "Mirelune" / "defaults.json"; }

    // Returns once the watcher's name is owned on the bus, since a started Python process is not
    // yet a registered watcher. A program started in between would find no tray.
    void startWatcher() {
        watcher_ = std::make_unique<QProcess>();
        platform::testing::logPeerOutput(*watcher_, "status-notifier-watcher");
        const auto templatePath = platform::testing::sourceRoot() / "Mirelune/tests/support/dbusmock/status_notifier_watcher.py";
        watcher_->start("/usr/bin/python3", {"-m", "dbusmock", "--template", QString::fromStdString(templatePath.string())});
        ASSERT_TRUE(watcher_->waitForStarted(platform::testing::hangGuardMilliseconds));
        // gdbus prints a boolean reply as (true,), so searching for the word is enough.
        ASSERT_TRUE(eventually([&] { return call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
                                                 "org.kde.StatusNotifierWatcher")
                                                 .find("true") != std::string::npos; },
                               10s));
    }

    // Starts the program directly with the arguments or, when a command line is given, hands that
    // to a shell and ignores the arguments. The returned process stays owned by the fixture, which
    // stops it in TearDown.
    QProcess& start(const QStringList& arguments = {}, std::optional<std::string> commandLine = std::nullopt,
                    std::optional<QProcess::ProcessChannelMode> channels = std::nullopt) {
        auto process = std::make_unique<QProcess>();
        // Copied anew at each start, so a variable that a test has set beforehand, such as
        // XDG_CURRENT_DESKTOP, reaches the program.
        auto environment = QProcessEnvironment::systemEnvironment();
        // Names the X11 platform explicitly, so the program opens real windows on the private
        // server even when the test process itself runs with another Qt platform.
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.insert("ASAN_OPTIONS", "detect_leaks=0");
        process->setProcessEnvironment(environment);
        // Read by the test when it asks for a channel mode; otherwise into a log of its own.
        channels ? process->setProcessChannelMode(*channels) : platform::testing::logPeerOutput(*process, "mirelune");
        if (commandLine) {
            process->start("/bin/sh", {"-c", QString::fromStdString(*commandLine)});
        } else {
            process->start(QString::fromStdString(program().string()), arguments);
        }
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(process->waitForStarted(platform::testing::hangGuardMilliseconds));
        // The vector holds pointers, so a reference returned earlier stays valid when a later
        // start makes the vector grow.
        programs_.push_back(std::move(process));
        return *programs_.back();
    }

    // Returns the printed reply, or the error text, since standard error is merged in. The
    // arguments go to the shell unquoted on purpose: "900 300" has to arrive as two parameters. An
    // argument that contains spaces or quotes needs its own quoting by the caller.
    std::string call(const std::string& destination, const std::string& path, const std::string& method, const std::string& arguments = "") {
        return runCommand("gdbus call --address " + shellQuoted(bus_->address()) + " --dest " + shellQuoted(destination) + " --object-path " + path +
                          " --method " + method + " " + arguments + " 2>&1")
            .output;
    }

    // Reads the names out of the printed array: a reply such as (<['a', 'b']>,) gives a and b. The
    // capture group leaves out the quotes, so a name can be used as a call's destination.
    std::vector<std::string> registeredItems() {
        const auto reply = call("org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher", "org.freedesktop.DBus.Properties.Get",
                                "org.kde.StatusNotifierWatcher RegisteredStatusNotifierItems");
        std::vector<std::string> items;
        const std::regex name("'([^']+)'");
        for (auto it = std::sregex_iterator(reply.begin(), reply.end(), name); it != std::sregex_iterator(); ++it) items.push_back((*it)[1]);
        return items;
    }

    // The one item's bus name, once it has registered.
    std::string awaitItem(std::chrono::seconds timeout = 10s) {
        // Waits for exactly one item, so an item left over from an earlier run in the same test
        // would show up here as a failure.
        EXPECT_TRUE(eventually([&] { return registeredItems().size() == 1; }, timeout));
        const auto items = registeredItems();
        // An empty name stands for no item, and callers that go on to use the name should check
        // for it.
        return items.empty() ? std::string() : items.front();
    }

    std::string itemCall(const std::string& item, const std::string& method, const std::string& arguments = "") {
        return call(item, "/StatusNotifierItem", method, arguments);
    }

    // Whether the program has handled what it was given before: the item's properties are read
    // on its main thread, after the start-up and what that posted to it.
    bool answersOnItsMainThread(const std::string& item) {
        // gdbus prints a property as a variant in a tuple, such as (<'name'>,), while a failed
        // call prints an error text. The opening characters tell the two apart.
        return itemCall(item, "org.freedesktop.DBus.Properties.Get", "org.kde.StatusNotifierItem Id").starts_with("(<");
    }

    struct XWindow {
        std::string id;
        // Written as width x height, for example 900x820, which lets tests compare it with a plain
        // string.
        std::string size;
        // Override-redirect windows are not handled by the window manager. This is what separates
        // menus and popups from ordinary windows here.
        bool isPopup = false;
    };

    // Empty when the window is gone or not on screen, so a caller can pass an id that may have
    // vanished since it was listed.
    static std::optional<XWindow> viewable(const std::string& id) {
        const auto info = runCommand("xwininfo -id " + id).output;
        if (info.find("Map State: IsViewable") == std::string::npos) return std::nullopt;
        // The matches point into info, which is why the output is kept in a named string until the
        // result is built.
        std::smatch width, height;
        std::regex_search(info, width, std::regex("Width: (\\d+)"));
        std::regex_search(info, height, std::regex("Height: (\\d+)"));
        return XWindow{id, width[1].str() + "x" + height[1].str(), info.find("Override Redirect State: yes") != std::string::npos};
    }

    // The program's visible managed window with that exact title.
    std::optional<XWindow> window(const std::string& title) {
        // xdotool takes the name as a regular expression, so the title is anchored at both ends.
        // Without that, "Mirelune" would also find "Mirelune Setup Assistant". The title is not
        // escaped, so characters special to a regular expression would be read as such.
        const auto found = runCommand("xdotool search --onlyvisible --name " + shellQuoted("^" + title + "$") + " 2>/dev/null").output;
        std::istringstream ids(found);
        for (std::string id; std::getline(ids, id);) {
            // Popups are passed over, so an open menu of the same name is not taken for the
            // window.
            if (auto shown = viewable(id); shown && !shown->isPopup) return shown;
        }
        return std::nullopt;
    }

    // The title the window manager shows in the window's title bar.
    static std::string titleBar(const std::string& id) {
        const auto property = runCommand("xprop -id " + id + " _NET_WM_NAME").output;
        std::smatch match;
        // Falls back to the whole output of xprop, so a failed comparison shows what the window
        // had instead of an empty string.
        return std::regex_search(property, match, std::regex("= \"(.*)\"")) ? match[1].str() : property;
    }

    // The program's visible menus and popups (override-redirect windows of its class).
    std::vector<XWindow> untitledWindows() {
        std::vector<XWindow> windows;
        // Lists the root's direct children only. The window manager puts ordinary windows into
        // frames of its own, whereas menus and popups stay direct children of the root.
        const auto tree = runCommand("xwininfo -root -children").output;
        const std::regex child("(0x[0-9a-f]+) \"[^\"]*\": \\(\"mirelune\" \"Mirelune\"\\)");
        for (auto it = std::sregex_iterator(tree.begin(), tree.end(), child); it != std::sregex_iterator(); ++it) {
            // Each candidate is asked again for its state, because the list also holds windows
            // that are not mapped and may be out of date by now.
            if (auto shown = viewable((*it)[1].str()); shown && shown->isPopup) windows.push_back(*shown);
        }
        return windows;
    }

    std::vector<std::string> untitledWindowSizes() {
        std::vector<std::string> sizes;
        for (const auto& shown : untitledWindows()) sizes.push_back(shown.size);
        return sizes;
    }

    // The exact size tells one popup from another, such as the 200x490 popover from the status
    // menu.
    bool hasUntitledWindow(const std::string& size) {
        const auto sizes = untitledWindowSizes();
        return std::find(sizes.begin(), sizes.end(), size) != sizes.end();
    }

    // Whether the program's open menu or popup (the one of `size`, where given) comes to show a
    // painted picture.
    bool untitledWindowPainted(const std::string& size = {}) {
        // Judges the first popup that fits and answers false at once when there is none, so a test
        // first waits for the popup to appear.
        for (const auto& shown : untitledWindows()) {
            if (size.empty() || shown.size == size) return painted(shown.id);
        }
        return false;
    }

    void screenshot(const std::string& name) { runCommand("import -window root " + shellQuoted((screenshots() / (name + ".png")).string())); }

    // What the window `id` (decimal, or hexadecimal as xwininfo writes it) shows; none while it is
    // not on screen.
    static std::optional<platform::ui::testing::WindowPicture> picture(const std::string& id) {
        // Base 0 lets stoul go by the prefix: 0x1a00007 from xwininfo and 27262983 from xdotool
        // name the same window.
        return platform::ui::testing::windowPicture(std::uint32_t(std::stoul(id, nullptr, 0)));
    }

    // Whether the window `id` comes to show a painted picture other than `before` that settles
    // (platform::ui::testing::PictureSettling).
    static bool painted(const std::string& id, const std::optional<platform::ui::testing::WindowPicture>& before = std::nullopt) {
        // One settling object lives through the whole wait, because it has to see the pictures of
        // successive looks to tell that they no longer change.
        platform::ui::testing::PictureSettling settling(before);
        return eventually([&] { return settling.settledWith(picture(id)); }, platform::testing::hangGuard,
                          platform::ui::testing::PictureSettling::lookEvery);
    }

    // The current desktop's work area, what the desktop's panels leave free.
    static QRect workArea() {
        // The property holds four numbers for each desktop, and the first four are taken. With a
        // 32-pixel panel on top they are 0, 32, 1920, 1048. An unset property gives an empty
        // rectangle, so polling simply goes on.
        const auto property = runCommand("xprop -root _NET_WORKAREA").output;
        std::smatch match;
        if (!std::regex_search(property, match, std::regex("= (\\d+), (\\d+), (\\d+), (\\d+)"))) return {};
        return {std::stoi(match[1]), std::stoi(match[2]), std::stoi(match[3]), std::stoi(match[4])};
    }

    // A 32-pixel panel along the top of the screen, which openbox leaves out of the work area.
    void startPanel() {
        panel_ = std::make_unique<QProcess>();
        panel_->start("trayer", {"--edge", "top", "--align", "right", "--widthtype", "pixel", "--width", "200", "--height", "32",
                                 "--SetPartialStrut", "true"});
        ASSERT_TRUE(panel_->waitForStarted(platform::testing::hangGuardMilliseconds));
        // Waits until the window manager has taken the panel into account. A window opened earlier
        // would be fitted to the full height of the screen.
        ASSERT_TRUE(eventually([] { return workArea().y() == 32; }, platform::testing::hangGuard)) << runCommand("xprop -root _NET_WORKAREA").output;
    }

    // The sequence is left unquoted, so "Down Return" becomes two keys. They go to whatever has
    // the keyboard at that moment, so a menu has to be open before this is called.
    void keys(const std::string& sequence) { runCommand("xdotool key --delay 120 " + sequence); }

    // A left click at `at` in the client coordinates of the window `id`.
    static void click(const std::string& id, QPoint at) {
        // xwininfo gives the position of the client area, without the frame, which fits points
        // measured in client coordinates. A window at 470, 190 clicked at 100, 50 puts the pointer
        // at 570, 240. The pattern allows a minus sign for windows partly off screen.
        const auto info = runCommand("xwininfo -id " + id).output;
        std::smatch x, y;
        std::regex_search(info, x, std::regex("Absolute upper-left X: +(-?\\d+)"));
        std::regex_search(info, y, std::regex("Absolute upper-left Y: +(-?\\d+)"));
        runCommand("xdotool mousemove " + std::to_string(std::stoi(x[1]) + at.x()) + " " + std::to_string(std::stoi(y[1]) + at.y()) +
                   " click 1");
    }

    // The settings window through the menu's Settings entry.
    void openSettingsFromTheMenu(const std::string& item) {
        runCommand("xdotool mousemove 900 300");
        itemCall(item, "org.kde.StatusNotifierItem.Activate", "900 300");
        // The menu opens some time after the call returns, and keys sent before that would miss
        // it.
        ASSERT_TRUE(eventually([&] { return !untitledWindowSizes().empty(); }, platform::testing::hangGuard));
        keys("Down Return");
        ASSERT_TRUE(eventually([&] { return window("Mirelune").has_value(); }, platform::testing::hangGuard));
    }

    base::Json storedDefaults() {
        std::ifstream file(defaultsFile());
        // A file that is not there yet reads as an empty object, so a test can poll for a value
        // from the moment the program starts.
        if (!file) return base::Json::object();
        return base::Json::parse(file, nullptr, false);
    }

    // Writes the file that the program reads at its start, so it has to be called before start().
    // The setup flag and the theme are written in either case, the consent only when it is done.
    void seedDefaults(bool setupDone, bool consentDone, const std::string& theme = "system") {
        auto defaults = platform::UserDefaults::atFile(defaultsFile());
        mirelunestorage::StorageKeys.onboardingCompleted.write(setupDone, *defaults);
        if (consentDone) mirelunestorage::AppPrivacySettings::completeAnalyticsConsent(true, *defaults);
        mirelunestorage::StorageKeys.appTheme.write(theme, *defaults);
        // The values have to be on disk before another process can read them.
        ASSERT_TRUE(defaults->flush());
    }

    // Ends the program and forgets what it stored, for the next start of the same test.
    void stop(QProcess& program) {
        // The process ends first, so it cannot write the defaults file again after it has been
        // removed.
        platform::testing::stopProcess(program);
        std::filesystem::remove(defaultsFile());
        // Without this wait the next awaitItem() could return the name of the item that is just
        // going away.
        EXPECT_TRUE(eventually([&] { return registeredItems().empty(); }, platform::testing::hangGuard));
    }

    // waitForFinished() returns false for a process that has already ended, so the state is looked
    // at first.
    static bool exitsWithin(QProcess& process, std::chrono::milliseconds timeout) {
        return process.state() == QProcess::NotRunning || process.waitForFinished(int(timeout.count()));
    }

    // Destroyed in reverse order: the environment variable with the bus address is put back before
    // the bus it names goes away, and the home goes last. The optional members are filled in
    // SetUp, in the order in which they depend on each other.
    platform::testing::ScopedHome home_;
    std::optional<platform::testing::PrivateXServer> x_;
    std::optional<platform::testing::PrivateSessionBus> bus_;
    std::optional<platform::testing::ScopedEnvironment> systemBus_;
    std::optional<platform::testing::PrivatePulseAudio> pulse_;
    std::unique_ptr<QProcess> watcher_;
    std::unique_ptr<QProcess> panel_;
    std::vector<std::unique_ptr<QProcess>> programs_;
};

TEST_F(MireluneProgramIntegrationTest, AFreshStartShowsTheTrayItemAndTheSetupAssistant) {
    // Nothing is seeded, so the program meets an empty home. The watcher comes first so that the
    // tray is already there when the program looks for one.
    startWatcher();
    start();
    const auto item = awaitItem();
    ASSERT_FALSE(item.empty());
    // The mock records the calls it receives, which shows that the item registered itself through
    // the watcher's method.
    EXPECT_NE(call("org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher", "org.freedesktop.DBus.Mock.GetCalls")
                  .find("RegisterStatusNotifierItem"),
              std::string::npos);
    EXPECT_NE(itemCall(item, "org.freedesktop.DBus.Properties.Get", "org.kde.StatusNotifierItem ToolTip").find("Mirelune"),
              std::string::npos);
    ASSERT_TRUE(eventually([&] { return window("Mirelune Setup Assistant").has_value(); }, platform::testing::hangGuard));
    EXPECT_EQ(window("Mirelune Setup Assistant")->size, "900x820");
    EXPECT_EQ(titleBar(window("Mirelune Setup Assistant")->id), "Mirelune Setup Assistant");
    EXPECT_TRUE(painted(window("Mirelune Setup Assistant")->id));
    // The program writes this at its own time, so the file is polled; the empty default keeps a
    // missing key from counting as a match.
    EXPECT_TRUE(eventually([&] { return storedDefaults().value("Mirelune_Transcription_SelectedModel", "") == "apple-speech"; }, platform::testing::hangGuard));
    screenshot("setup-assistant-with-tray");
}

// The program's own theme setting starts it light or dark.
TEST_F(MireluneProgramIntegrationTest, TheAssistantOnAFirstRunAndTheSettingsFromTheMenuShowTheirPages) {
    startWatcher();
    for (const char* theme : {"light", "dark"}) {
        SCOPED_TRACE(theme);
        seedDefaults(false, false, theme);
        QProcess& assistantRun = start();
        // Registration is awaited although the name is not needed: stop() waits for an empty list,
        // which would be met at once by an item that had not come yet.
        awaitItem();
        ASSERT_TRUE(eventually([&] { return window("Mirelune Setup Assistant").has_value(); }, platform::testing::hangGuard));
        EXPECT_TRUE(painted(window("Mirelune Setup Assistant")->id));
        screenshot(std::string("setup-assistant-") + theme);
        stop(assistantRun);

        // The first run's file was removed by stop(), so this run starts from these values alone
        // and goes past the assistant.
        seedDefaults(true, true, theme);
        QProcess& settingsRun = start();
        const auto item = awaitItem();
        openSettingsFromTheMenu(item);
        EXPECT_EQ(window("Mirelune")->size, "980x700");
        EXPECT_TRUE(painted(window("Mirelune")->id));
        screenshot(std::string("settings-window-general-") + theme);
        stop(settingsRun);
    }
}

// A person reaches the speech debugger from a speech section's toolbar button in the settings
// window; its frame, title bar included, spans the height that the desktop's panel leaves.
TEST_F(MireluneProgramIntegrationTest, TheSettingsWindowsDebuggerButtonOpensTheSpeechDebugger) {
    const auto spots = settingsWindowSpots();
    seedDefaults(true, true);
    startWatcher();
    // The panel takes its space before the program starts, so the debugger window is sized against
    // the reduced work area.
    startPanel();
    start();
    openSettingsFromTheMenu(awaitItem());
    const auto settings = window("Mirelune");
    ASSERT_TRUE(settings.has_value());
    ASSERT_TRUE(painted(settings->id));
    // Kept as the picture to differ from. The wait after the click passes only when the page has
    // visibly changed, so the second click is not made while the general page, without the
    // dictation toolbar, is still showing.
    const auto general = picture(settings->id);
    click(settings->id, spots.dictationRow);
    EXPECT_TRUE(painted(settings->id, general));
    screenshot("settings-window-dictation");
    click(settings->id, spots.debuggerButton);
    ASSERT_TRUE(eventually([&] { return window("Speech Recognition Debugger").has_value(); }, platform::testing::hangGuard));
    const auto debugger = *window("Speech Recognition Debugger");
    const QRect area = workArea();
    // Measures the frame the window manager draws, not the client area. An empty rectangle stands
    // in until there is a frame; it fails the height condition, so the wait goes on.
    const auto frame = [&] { return platform::ui::testing::managedFrame(std::uint32_t(std::stoul(debugger.id))).value_or(QRect()); };
    // With the panel the area is 1048 pixels high, so any frame of at least 1046 that lies inside
    // it will do. The single checks after the wait then name the edge or the size that is off.
    EXPECT_TRUE(eventually([&] { return area.contains(frame()) && frame().height() >= area.height() - 2; }, platform::testing::hangGuard));
    EXPECT_GE(frame().top(), area.top());
    EXPECT_LE(frame().bottom(), area.bottom());
    EXPECT_NEAR(frame().height(), area.height(), 2);
    EXPECT_EQ(frame().width(), 680);
    EXPECT_EQ(titleBar(debugger.id), "Speech Recognition Debugger");
    EXPECT_TRUE(painted(debugger.id));
    screenshot("speech-recognition-debugger");
}

TEST_F(MireluneProgramIntegrationTest, TheItemOpensTheMenuAndThePopoverAndASecondStartRaisesTheSettings) {
    seedDefaults(true, true);
    startWatcher();
    QProcess& first = start();
    const auto item = awaitItem();
    runCommand("xdotool mousemove 900 300");

    // The reply is kept for the failure message, where it shows whether the call itself was
    // refused.
    const auto activated = itemCall(item, "org.kde.StatusNotifierItem.Activate", "900 300");
    ASSERT_TRUE(eventually([&] { return !untitledWindowSizes().empty(); }, platform::testing::hangGuard)) << activated << runCommand("xwininfo -root -children").output;
    EXPECT_TRUE(untitledWindowPainted());
    screenshot("status-menu");
    keys("Down Down Return");
    ASSERT_TRUE(eventually([&] { return window("Mirelune").has_value(); }, platform::testing::hangGuard));
    EXPECT_EQ(window("Mirelune")->size, "980x700");
    EXPECT_TRUE(painted(window("Mirelune")->id));
    screenshot("settings-window");

    // The context menu call opens the popover and not the menu, and the size is what proves it.
    // The settings window open at this time is a managed window and so is not counted among the
    // popups.
    itemCall(item, "org.kde.StatusNotifierItem.ContextMenu", "900 300");
    ASSERT_TRUE(eventually([&] { return hasUntitledWindow("200x490"); }, platform::testing::hangGuard));
    EXPECT_TRUE(untitledWindowPainted("200x490"));
    screenshot("popover");
    keys("Escape");
    EXPECT_TRUE(eventually([&] { return !hasUntitledWindow("200x490"); }, platform::testing::hangGuard));

    itemCall(item, "org.kde.StatusNotifierItem.SecondaryActivate", "900 300");
    EXPECT_TRUE(eventually([&] { return !untitledWindowSizes().empty(); }, platform::testing::hangGuard));
    // The popup is closed again before the settings window is dealt with, so it does not keep hold
    // of the keyboard and pointer.
    keys("Escape");

    // Asks the window manager to close the window politely, as its close button would. The program
    // gets a close request and is not cut off from the server.
    runCommand("wmctrl -i -c " + window("Mirelune")->id);
    ASSERT_TRUE(eventually([&] { return !window("Mirelune").has_value(); }, platform::testing::hangGuard));
    // The window is known to be gone, so its return can only come from this start. The second
    // process has to end by itself with 0, while the first keeps running and there is still just
    // one tray item.
    QProcess& second = start();
    EXPECT_TRUE(second.waitForFinished(platform::testing::hangGuardMilliseconds));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(eventually([&] { return window("Mirelune").has_value(); }, platform::testing::hangGuard));
    EXPECT_EQ(registeredItems().size(), 1u);
    EXPECT_EQ(first.state(), QProcess::Running);
}

// The settings window only hides when asked to close, which must not hold the program back: a
// logout's SIGTERM, a Ctrl-C and the menu's Quit end it with the window open, after the usage is saved.
TEST_F(MireluneProgramIntegrationTest, QuitSigtermAndSigintEndTheProgramWithTheSettingsWindowOpen) {
    enum class Ending { quit, sigterm, sigint };
    for (const Ending ending : {Ending::quit, Ending::sigterm, Ending::sigint}) {
        SCOPED_TRACE(ending == Ending::quit ? "Quit" : ending == Ending::sigterm ? "SIGTERM" : "SIGINT");
        seedDefaults(true, true);
        // The watcher lives on through all three passes; a second one would compete for the same
        // bus name.
        if (!watcher_) startWatcher();
        QProcess& program = start();
        const auto item = awaitItem();
        // Starting the program again is used here as a short way to open the settings window
        // without the menu.
        QProcess& second = start();
        ASSERT_TRUE(second.waitForFinished(30000));
        ASSERT_TRUE(eventually([&] { return window("Mirelune").has_value(); }, platform::testing::hangGuard));
        if (ending == Ending::quit) {
            runCommand("xdotool mousemove 900 300");
            itemCall(item, "org.kde.StatusNotifierItem.Activate", "900 300");
            ASSERT_TRUE(eventually([&] { return !untitledWindowSizes().empty(); }, platform::testing::hangGuard));
            // Going up from a freshly opened menu wraps round to its last entry, which is Quit.
            keys("Up Return");
        } else {
            ::kill(pid_t(program.processId()), ending == Ending::sigterm ? SIGTERM : SIGINT);
        }
        ASSERT_TRUE(exitsWithin(program, platform::testing::hangGuard));
        // A process killed by an unhandled signal would be reported as a crash, so a normal exit
        // with code 0 shows that the program caught the signal and shut down in order.
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        // The key shows that the usage was saved on the way out. The file is read before it is
        // removed for the next pass.
        EXPECT_TRUE(storedDefaults().contains("Mirelune_Analytics_UsageLastFlushAt"));
        std::filesystem::remove(defaultsFile());
        EXPECT_TRUE(eventually([&] { return registeredItems().empty(); }, platform::testing::hangGuard));
        // A window still on screen would satisfy the next pass's wait before its own program had
        // opened one.
        EXPECT_TRUE(eventually([&] { return !window("Mirelune").has_value(); }, platform::testing::hangGuard));
    }
}

TEST_F(MireluneProgramIntegrationTest, WithSetupAndConsentDoneNoWindowOpensAndTheProgramKeepsRunning) {
    seedDefaults(true, true);
    startWatcher();
    QProcess& program = start();
    // That no window opens can only be checked after start-up is over. An answer from the main
    // thread marks that point without a fixed delay.
    ASSERT_TRUE(answersOnItsMainThread(awaitItem()));
    // The window manager frames the test's own window only after any the program mapped before.
    x_->openWindow(0, 0, 10, 10);
    EXPECT_TRUE(untitledWindowSizes().empty());
    EXPECT_FALSE(window("Mirelune Setup Assistant").has_value());
    EXPECT_FALSE(window("Mirelune").has_value());
    EXPECT_EQ(program.state(), QProcess::Running);
}

TEST_F(MireluneProgramIntegrationTest, TheGlobalShortcutsStartWithTheirKeyTapOnTheXServer) {
    seedDefaults(true, true);
    startWatcher();
    // With merged channels the output stays in the process object for the test to read, instead of
    // going to a log.
    QProcess& program = start({}, std::nullopt, QProcess::MergedChannels);
    // The shortcuts start with the runtime services, before the program answers on its main thread.
    ASSERT_TRUE(answersOnItsMainThread(awaitItem()));
    program.terminate();
    ASSERT_TRUE(exitsWithin(program, platform::testing::hangGuard));
    // Read after the exit, so nothing the program printed while shutting down is missing.
    const auto output = program.readAll().toStdString();
    // The message comes from the program's own constant, so rewording it cannot make this check
    // pass without meaning.
    EXPECT_EQ(output.find(mirelunefeature::GlobalShortcutManager::tapCreationFailedMessage), std::string::npos) << output;
    EXPECT_EQ(program.exitCode(), 0) << output;
}

TEST_F(MireluneProgramIntegrationTest, TheRunCommandStartsTheSameProgramOnAFreshMachine) {
    startWatcher();
    // The build tree is the parent of the directory the executables are in, and the run command is
    // told to use it through the variable in front of the command.
    const auto tree = platform::testing::executableDirectory().parent_path();
    start({}, "MIRELUNE_BUILD_DIR=" + shellQuoted(tree.string()) + " " + shellQuoted((platform::testing::sourceRoot() / "scripts/run").string()));
    // The run command first checks the installed packages and the build, which takes a while on a busy machine.
    EXPECT_FALSE(awaitItem(60s).empty());
    EXPECT_TRUE(eventually([&] { return window("Mirelune Setup Assistant").has_value(); }, platform::testing::hangGuard));
    EXPECT_TRUE(eventually([&] { return storedDefaults().value("Mirelune_Transcription_SelectedModel", "") == "apple-speech"; }, platform::testing::hangGuard));
}

TEST_F(MireluneProgramIntegrationTest, TheAutostartEntryStartsTheProgramIntoTheTray) {
    startWatcher();
    const auto login = platform::LoginItem::xdgAutostart(program());
    ASSERT_NO_THROW(login->registerItem());
    const auto entryPath = platform::LoginItem::autostartEntryPath();
    const auto entry = platform::DesktopEntry::read(entryPath);
    ASSERT_TRUE(entry.has_value());
    const auto exec = entry->value(platform::DesktopEntry::mainGroup, "Exec");
    ASSERT_TRUE(exec.has_value());
    EXPECT_EQ(runCommand("desktop-file-validate " + shellQuoted(entryPath.string())).exitStatus, 0);
    EXPECT_EQ(runCommand("desktop-file-validate " + shellQuoted((platform::testing::sourceRoot() / "Mirelune/resources/mirelune.desktop").string()))
                  .exitStatus,
              0);
    // Runs the Exec line from the written entry and not program(), so the path and its quoting in
    // the entry are tested as well.
    start({}, *exec);
    EXPECT_FALSE(awaitItem().empty());
}

TEST_F(MireluneProgramIntegrationTest, WithoutAWatcherTheIconEmbedsInTheXTray) {
    QProcess trayer;
    trayer.start("trayer", {"--edge", "top", "--align", "right", "--widthtype", "pixel", "--width", "200", "--height", "32"});
    ASSERT_TRUE(trayer.waitForStarted(platform::testing::hangGuardMilliseconds));
    // The program looks for a tray when it starts, so the wait for the tray's panel window comes
    // before it.
    ASSERT_TRUE(eventually([&] { return window("panel").has_value(); }, platform::testing::hangGuard)) << "trayer shows no panel";
    start();
    ASSERT_TRUE(eventually([&] { return window("Mirelune Setup Assistant").has_value(); }, platform::testing::hangGuard));
    EXPECT_TRUE(painted(window("Mirelune Setup Assistant")->id));
    // trayer's "panel" holds a socket per embedded icon, and the program's icon window inside it.
    const std::regex embedded("\"panel\": \\(\"panel\" \"trayer\"\\)[^]*?\"Mirelune\": \\(\"mirelune\" \"Mirelune\"\\) +(\\d+)x(\\d+)\\+-?\\d+\\+-?\\d+ +\\+(\\d+)\\+(\\d+)");
    std::smatch icon;
    // Declared outside the lambda because the match points into this string and is read after the
    // wait. The last search is the one that succeeded, so the text is not replaced afterwards.
    std::string tree;
    ASSERT_TRUE(eventually([&] {
        tree = runCommand("xwininfo -root -tree").output;
        return std::regex_search(tree, icon, embedded);
    }, platform::testing::hangGuard)) << tree;
    // Groups 1 and 2 are the icon's width and height, 3 and 4 its position on the screen. A 24x24
    // icon at 1890, 4 is clicked at its centre, 1902, 16.
    const int x = std::stoi(icon[3]) + std::stoi(icon[1]) / 2;
    const int y = std::stoi(icon[4]) + std::stoi(icon[2]) / 2;
    runCommand("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1");
    EXPECT_TRUE(eventually([&] { return !untitledWindowSizes().empty(); }, platform::testing::hangGuard));
    EXPECT_TRUE(untitledWindowPainted());
    screenshot("xembed-tray-menu");
    // This tray is local to the test and not in panel_, so TearDown does not know of it.
    platform::testing::stopProcess(trayer);
}

// GNOME without its extension shows no tray: neither a status-notifier host nor an XEmbed tray.
// The settings window then opens by itself, the notice says once how to get the tray item, and a
// second start brings the window forward. A tray that comes later gets the item: a watcher on the
// bus, or a panel that takes the tray selection.
TEST_F(MireluneProgramIntegrationTest, WithoutATrayTheSettingsWindowOpensAndALaterTrayGetsTheItem) {
    enum class LaterTray { watcher, xembed };
    // Set before any start, because the program's environment is copied from this process when it
    // is started.
    platform::testing::ScopedEnvironment gnome("XDG_CURRENT_DESKTOP", "GNOME");
    const std::string notice = "install the package gnome-shell-extension-appindicator";
    for (const LaterTray later : {LaterTray::watcher, LaterTray::xembed}) {
        SCOPED_TRACE(later == LaterTray::watcher ? "a status-notifier watcher" : "an XEmbed tray");
        seedDefaults(true, true);
        // The output is kept for counting the notice at the end of the pass.
        QProcess& program = start({}, std::nullopt, QProcess::MergedChannels);
        ASSERT_TRUE(eventually([&] { return window("Mirelune").has_value(); }, platform::testing::hangGuard)) << "no settings window opened";
        EXPECT_TRUE(painted(window("Mirelune")->id));
        screenshot("settings-window-without-tray");
        if (later == LaterTray::watcher) {
            startWatcher();
            EXPECT_FALSE(awaitItem().empty()) << "the item does not come to the watcher that came later";
        } else {
            startPanel();
            EXPECT_TRUE(eventually([&] { return std::regex_search(runCommand("xwininfo -root -tree").output,
                                                                  std::regex("\"panel\": \\(\"panel\" \"trayer\"\\)[^]*?\"Mirelune\": \\(\"mirelune\"")); },
                                   platform::testing::hangGuard))
                << "the item does not embed in the tray that came later";
        }
        runCommand("wmctrl -i -c " + window("Mirelune")->id);
        ASSERT_TRUE(eventually([&] { return !window("Mirelune").has_value(); }, platform::testing::hangGuard));
        // The settings window has been closed, so its return shows that the second start reached
        // the running program. This process logs its own output separately, which leaves the count
        // below to the first one.
        QProcess& second = start();
        EXPECT_TRUE(second.waitForFinished(platform::testing::hangGuardMilliseconds));
        EXPECT_TRUE(eventually([&] { return window("Mirelune").has_value(); }, platform::testing::hangGuard)) << "a second start";
        // Stopped before reading, so the count covers the program's whole life, including the time
        // after the tray came.
        platform::testing::stopProcess(program);
        const std::string output = program.readAll().toStdString();
        std::size_t told = 0;
        // Counts every place where the notice occurs, moving on by one character from each.
        // Exactly one is expected: none would leave the user without the hint, and two would mean
        // it was repeated.
        for (auto at = output.find(notice); at != std::string::npos; at = output.find(notice, at + 1)) ++told;
        EXPECT_EQ(told, 1u) << output;
        if (watcher_) platform::testing::stopProcess(*watcher_);
        if (panel_) platform::testing::stopProcess(*panel_);
        // The next pass has to begin without any tray, and the empty pointers also tell TearDown
        // that there is nothing left to stop.
        watcher_.reset();
        panel_.reset();
        std::filesystem::remove(defaultsFile());
    }
}

TEST_F(MireluneProgramIntegrationTest, InstallingPutsTheProgramItsEntryItsIconAndTheMicrophoneModuleUnderThePrefix) {
#ifdef MIRELUNE_UNDER_SANITIZER
    GTEST_SKIP() << "a sanitizer tree builds only what its tests need, so it cannot be installed; the release tree runs this";
#endif
    const auto tree = platform::testing::executableDirectory().parent_path();
    // The prefix lies in the test's own home, so the installation does not touch the system and is
    // compared with a fresh directory.
    const auto prefix = home_.path() / "prefix";
    const auto installed = runCommand("cmake --install " + shellQuoted(tree.string()) + " --prefix " + shellQuoted(prefix.string()) + " 2>&1");
    ASSERT_EQ(installed.exitStatus, 0) << installed.output;
    for (const char* file : {"bin/mirelune", "share/applications/mirelune.desktop", "share/icons/hicolor/scalable/apps/mirelune.svg",
                             "share/mirelune/Mirelune/Localizable.json"}) {
        EXPECT_TRUE(std::filesystem::exists(prefix / file)) << file;
    }
    // Searched for by name, because the test does not fix the directories below the prefix in
    // which these two are put.
    const auto found = runCommand("find " + shellQuoted(prefix.string()) + " -name 'libasound_module_pcm_mirelune.so' -o -name '60-mirelune.conf'");
    EXPECT_NE(found.output.find("libasound_module_pcm_mirelune.so"), std::string::npos) << found.output;
    EXPECT_NE(found.output.find("60-mirelune.conf"), std::string::npos) << found.output;
    // pkexec runs each installed installer command under the program's own polkit action.
    for (const std::string name : {"mirelune-microphone-installer", "mirelune-helper-installer"}) {
        const auto installer = prefix / "libexec/mirelune" / name;
        EXPECT_TRUE(std::filesystem::is_regular_file(installer)) << name;
        // The file name drops the program's prefix: mirelune-helper-installer belongs to
        // com.mirelune.helper-installer.policy. A missing file reads as an empty string and fails
        // the search below.
        std::ifstream policy(prefix / "share/polkit-1/actions" / ("com.mirelune." + name.substr(std::string("mirelune-").size()) + ".policy"));
        const std::string action{std::istreambuf_iterator<char>(policy), {}};
        // polkit picks the action by the full path of the command, so the path in the policy has
        // to be the one under this very prefix.
        EXPECT_NE(action.find("<annotate key=\"org.freedesktop.policykit.exec.path\">" + installer.string() + "</annotate>"), std::string::npos)
            << name << ": " << action;
    }
}

// The program's own options are answered before it touches a display, a bus or its instance lock:
// run here with neither a display nor a session bus, so a start would fail another way.
TEST(MireluneCommandLineTest, HelpAndVersionAnswerAndAnUnknownOptionIsRefusedWithoutAStart) {
    // Both texts are the expected beginnings of the output, and an empty one means that the stream
    // has to stay empty.
    struct Case {
        QStringList arguments;
        int status;
        std::string standardOutput;
        std::string standardError;
    };
    const std::string version = std::string("Mirelune ") + MIRELUNE_VERSION + "\n";
    // The pair --version --later shows that all arguments are looked at before one is answered:
    // the unknown second option refuses the run and no version is printed.
    const std::vector<Case> cases = {
        {{"--help"}, 0, "Usage: mirelune [option]\n", ""},
        {{"-h"}, 0, "Usage: mirelune [option]\n", ""},
        {{"--version"}, 0, version, ""},
        {{"-v"}, 0, version, ""},
        {{"--no-such-option"}, 2, "", "mirelune: unknown option '--no-such-option'\nTry 'mirelune --help'.\n"},
        {{"--version", "--later"}, 2, "", "mirelune: unknown option '--later'\n"},
        {{"settings"}, 2, "", "mirelune: unknown option 'settings'\n"},
    };
    auto environment = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM goes too, since a platform without a display, such as offscreen, would let a
    // start succeed.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "QT_QPA_PLATFORM"}) environment.remove(name);
    for (const auto& [arguments, status, standardOutput, standardError] : cases) {
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QString::fromStdString((platform::testing::executableDirectory() / "mirelune").string()), arguments);
        ASSERT_TRUE(program.waitForFinished(platform::testing::hangGuardMilliseconds)) << arguments.join(' ').toStdString();
        const auto out = program.readAllStandardOutput().toStdString();
        const auto err = program.readAllStandardError().toStdString();
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << arguments.join(' ').toStdString();
        EXPECT_EQ(program.exitCode(), status) << arguments.join(' ').toStdString() << ": " << err;
        EXPECT_TRUE(out.starts_with(standardOutput)) << arguments.join(' ').toStdString() << ": " << out;
        EXPECT_TRUE(err.starts_with(standardError)) << arguments.join(' ').toStdString() << ": " << err;
        // Any text starts with an empty string, so the checks above cannot notice unexpected
        // output. Comparing emptiness closes that gap: with nothing expected and a line printed,
        // it is this check that fails.
        EXPECT_EQ(out.empty(), standardOutput.empty()) << arguments.join(' ').toStdString() << ": " << out;
        EXPECT_EQ(err.empty(), standardError.empty()) << arguments.join(' ').toStdString() << ": " << err;
    }
}

}  // namespace
