#include <platform/SyntheticInput.h>
#include <platform/testing/KeyRecordingWindow.h>
#include <platform/testing/ManualScheduler.h>
#include <platform/testing/PrivatePipeWire.h>
#include <platform/testing/PrivateXServer.h>
#include <platform/testing/Testing.h>

#include "linux/MutterRemoteDesktop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string contentsOf(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Spins the event loop until `done` holds or `timeout` passes.
template <class Predicate>
bool waitUntil(Predicate done, std::chrono::milliseconds timeout = 10s) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// A headless GNOME compositor on a private session bus, with its XWayland and a PipeWire daemon,
// inside a temporary home. The test process talks to both: DISPLAY, XAUTHORITY and DBUS_SESSION_BUS_ADDRESS point
// at them for the fixture's lifetime.
class PrivateMutter {
public:
    PrivateMutter() {
        fs::permissions(runtime(), fs::perms::owner_all, fs::perm_options::replace);
        const fs::path script = home_.path() / "start-mutter";
        std::ofstream(script) << "echo \"$DBUS_SESSION_BUS_ADDRESS\" > '" << (home_.path() / "bus").string() << "'\n"
                              << "echo $$ > '" << (home_.path() / "pid").string() << "'\n"
                              << "exec mutter --headless --wayland --virtual-monitor 1280x800 --wayland-display " << waylandName
                              << "\n";
        mutter_.setProcessChannelMode(QProcess::MergedChannels);
        mutter_.setStandardOutputFile(QString::fromStdString((home_.path() / "mutter.log").string()));
        mutter_.start("dbus-run-session", {"--", "sh", QString::fromStdString(script.string())});
        if (!mutter_.waitForStarted()) throw std::runtime_error("dbus-run-session did not start");
        const bool up = waitUntil([&] {
            return fs::exists(runtime() / waylandName) && fs::exists(home_.path() / "pid") && !contentsOf(home_.path() / "bus").empty() &&
                   std::regex_search(contentsOf(home_.path() / "mutter.log"), std::regex("public X11 display :[0-9]+"));
        }, 30s);
        if (!up) throw std::runtime_error("mutter did not come up: " + contentsOf(home_.path() / "mutter.log"));
        std::smatch display;
        const std::string log = contentsOf(home_.path() / "mutter.log");
        std::regex_search(log, display, std::regex("public X11 display (:[0-9]+)"));
        display_.emplace("DISPLAY", display[1].str());
        std::string bus = contentsOf(home_.path() / "bus");
        bus.erase(bus.find_last_not_of('\n') + 1);
        bus_.emplace("DBUS_SESSION_BUS_ADDRESS", bus);
        for (const auto& entry : fs::directory_iterator(runtime()))
            if (entry.path().filename().string().starts_with(".mutter-Xwaylandauth")) xauthority_.emplace("XAUTHORITY", entry.path().string());
        if (!waitUntil([] { return platform::linux_backend::MutterRemoteDesktop::isOffered(); }, 30s))
            throw std::runtime_error("mutter's remote desktop did not appear on the bus");
    }

    ~PrivateMutter() {
        const int pid = std::stoi(contentsOf(home_.path() / "pid"));
        ::kill(pid, SIGTERM);
        mutter_.waitForFinished(10000);
        platform::testing::stopProcess(mutter_);
        // XWayland's lock and socket stay behind when it is ended before it could clean up.
        if (display_) {
            const std::string number = std::getenv("DISPLAY") + 1;
            const fs::path lock = "/tmp/.X" + number + "-lock";
            std::istringstream owner(contentsOf(lock));
            int xwayland = 0;
            std::error_code ignored;
            if (owner >> xwayland && !fs::exists("/proc/" + std::to_string(xwayland))) {
                fs::remove(lock, ignored);
                fs::remove("/tmp/.X11-unix/X" + number, ignored);
            }
        }
    }

    fs::path runtime() const { return std::getenv("XDG_RUNTIME_DIR"); }

    static constexpr const char* waylandName = "mirelune-test-wayland";

private:
    platform::testing::ScopedHome home_;
    platform::testing::ScopedEnvironment sessionType_{"XDG_SESSION_TYPE", "wayland"};
    platform::testing::ScopedEnvironment desktop_{"XDG_CURRENT_DESKTOP", "GNOME"};
    platform::testing::ScopedEnvironment wayland_{"WAYLAND_DISPLAY", std::nullopt};
    // Mutter's screen casts, which place the pointer, go through PipeWire in the same runtime folder.
    platform::testing::PrivatePipeWire pipeWire_;
    std::optional<platform::testing::ScopedEnvironment> display_, bus_, xauthority_;
    QProcess mutter_;
};

// Our full-screen native Wayland window, reporting what reaches it.
class EchoWindow {
public:
    EchoWindow() {
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "wayland");
        environment.insert("WAYLAND_DISPLAY", PrivateMutter::waylandName);
        environment.remove("DISPLAY");
        process_.setProcessEnvironment(environment);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QString::fromStdString((platform::testing::executableDirectory() / "mirelune-wayland-echo").string()), {});
        if (!waitFor("ready", 20s).operator bool()) throw std::runtime_error("the Wayland window did not show");
    }
    ~EchoWindow() { platform::testing::stopProcess(process_); }

    // Waits for a line and returns every line read until then, that one included.
    ::testing::AssertionResult waitFor(const std::string& line, std::chrono::milliseconds timeout = 5s) {
        const bool arrived = waitUntil([&] {
            read();
            return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
        }, timeout);
        if (arrived) return ::testing::AssertionSuccess();
        std::string seen;
        for (const auto& each : lines_) seen += each + "; ";
        return ::testing::AssertionFailure() << "no \"" << line << "\" among: " << seen;
    }

    // The texts typed, joined, once `expected` has arrived or the wait ended.
    std::string typed(const std::string& expected) {
        waitUntil([&] { return (read(), joinedText() == expected); }, 5s);
        return joinedText();
    }

    std::vector<std::string> lines() { return (read(), lines_); }
    void clear() { lines_.clear(); }

private:
    void read() {
        process_.waitForReadyRead(10);
        while (process_.canReadLine()) {
            std::string line = process_.readLine().toStdString();
            line.erase(line.find_last_not_of('\n') + 1);
            lines_.push_back(line);
        }
    }
    std::string joinedText() const {
        std::string text;
        for (const auto& line : lines_)
            if (line.starts_with("text ")) text += line.substr(5);
        return text;
    }

    QProcess process_;
    std::vector<std::string> lines_;
};

class WaylandDeliveryIntegrationTest : public ::testing::Test {
protected:

    // Both events of a key.
    bool tap(std::uint16_t macKeyCode, std::uint64_t flags = 0, std::optional<std::string> text = std::nullopt) {
        const platform::KeyEventDetails down{text};
        const platform::KeyEventDetails up{text ? std::optional<std::string>("") : std::nullopt};
        return input_->postKeyEvent(macKeyCode, true, flags, down) && input_->postKeyEvent(macKeyCode, false, flags, up);
    }

    struct Application {
        Application() { platform::testing::ensureApplication(); }
    } application_;
    PrivateMutter mutter_;
    platform::testing::ManualScheduler keeperClock_;
    // A headless seat has a keyboard and a pointer only while a session's virtual devices exist,
    // which their first events make; they must be there before the window maps.
    struct Keeper {
        explicit Keeper(platform::Scheduler& clock) : desktop(clock) {
            if (!desktop.keycode(42, true) || !desktop.keycode(42, false) || !desktop.motionRelative(1, 1)) throw std::runtime_error(desktop.lastError());
        }
        platform::linux_backend::MutterRemoteDesktop desktop;
    } keeper_{keeperClock_};
    EchoWindow window_;
    std::shared_ptr<platform::SyntheticInput> input_ = platform::makeSyntheticInput();
};

}  // namespace

TEST_F(WaylandDeliveryIntegrationTest, TextTypedByTheLayoutsKeysReachesTheNativeWindow) {
    for (const char* character : {"H", "i", ",", " ", "!", "7"}) ASSERT_TRUE(tap(0, 0, character)) << character;
    EXPECT_EQ(window_.typed("Hi, !7"), "Hi, !7");
    // The active layout has no key for these: nothing is sent, and the caller is told.
    for (const char* character : {"é", "ß", "中"}) {
        EXPECT_FALSE(input_->canMakeKeyEvent(0, true, 0, {std::string(character)})) << character;
        EXPECT_FALSE(tap(0, 0, character)) << character;
    }
}

TEST_F(WaylandDeliveryIntegrationTest, NamedKeysArriveAsThemselves) {
    struct Row {
        std::uint16_t macKeyCode;
        int qtKey;
    };
    // Return, Tab, Delete (backspace), forward delete and the arrows, by their Qt key numbers.
    const Row rows[] = {{36, 0x01000004}, {48, 0x01000001}, {51, 0x01000003}, {117, 0x01000007},
                        {123, 0x01000012}, {124, 0x01000014}, {125, 0x01000015}, {126, 0x01000013}};
    for (const Row& row : rows) {
        ASSERT_TRUE(tap(row.macKeyCode)) << row.macKeyCode;
        EXPECT_TRUE(window_.waitFor("key " + std::to_string(row.qtKey))) << row.macKeyCode;
    }
    // Control held through a letter: the window sees Control-A, not a typed "a".
    window_.clear();
    ASSERT_TRUE(tap(0, 0x40000, "a"));
    EXPECT_TRUE(window_.waitFor("key " + std::to_string(0x41)));
}

namespace {

// Ends the newest session through the connection that made it, as the desktop's "Stop Screen
// Sharing" does: mutter closes the session and drops its object.
void stopNewestSession(const QString& connectionName) {
    QDBusConnection bus(connectionName);
    const QString parent = QStringLiteral("/org/gnome/Mutter/RemoteDesktop/Session");
    const QDBusMessage listed = bus.call(QDBusMessage::createMethodCall(
        platform::linux_backend::MutterRemoteDesktop::serviceName, parent, "org.freedesktop.DBus.Introspectable", "Introspect"));
    const std::string xml = listed.arguments().value(0).toString().toStdString();
    int newest = -1;
    const std::regex node("<node name=\"u([0-9]+)\"");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), node); it != std::sregex_iterator(); ++it)
        newest = std::max(newest, std::stoi((*it)[1].str()));
    ASSERT_GE(newest, 0) << xml;
    const QDBusMessage stopped = bus.call(QDBusMessage::createMethodCall(platform::linux_backend::MutterRemoteDesktop::serviceName,
                                                                         parent + "/u" + QString::number(newest),
                                                                         "org.gnome.Mutter.RemoteDesktop.Session", "Stop"));
    ASSERT_NE(stopped.type(), QDBusMessage::ErrorMessage) << stopped.errorMessage().toStdString();
}

}  // namespace

TEST_F(WaylandDeliveryIntegrationTest, SessionClosesWhenIdleAndAStoppedOneFailsUntilTheNextDelivery) {
    platform::testing::ManualScheduler clock;
    platform::linux_backend::MutterRemoteDesktop desktop(clock, platform::Duration(3), "mirelune-test-stopped");
    const auto typeKey = [&](std::uint32_t evdevCode) { return desktop.keycode(evdevCode, true) && desktop.keycode(evdevCode, false); };
    ASSERT_TRUE(typeKey(30)) << desktop.lastError();
    EXPECT_EQ(window_.typed("a"), "a");
    EXPECT_TRUE(desktop.isOpen());
    clock.advance(platform::Duration(3));
    EXPECT_FALSE(desktop.isOpen());

    ASSERT_TRUE(typeKey(48)) << desktop.lastError();
    EXPECT_EQ(window_.typed("ab"), "ab");
    stopNewestSession("mirelune-test-stopped");
    // The delivery under way fails, key by key, with a reason, and nothing reaches the window.
    EXPECT_FALSE(desktop.keycode(46, true));
    EXPECT_THAT(desktop.lastError(), ::testing::HasSubstr("session ended"));
    EXPECT_FALSE(desktop.keycode(46, false));
    clock.advance(platform::Duration(1));
    EXPECT_FALSE(typeKey(46));
    EXPECT_THAT(desktop.lastError(), ::testing::HasSubstr("stopped"));
    // After a quiet pause the next delivery opens a new session.
    clock.advance(platform::Duration(3));
    ASSERT_TRUE(typeKey(32)) << desktop.lastError();
    EXPECT_EQ(window_.typed("abd"), "abd");
    EXPECT_EQ(desktop.sessionNumber(), 3u);
}

TEST_F(WaylandDeliveryIntegrationTest, PointerFollowsTheTouchRoadAndClicks) {
    ASSERT_TRUE(input_->pointerLocation().has_value());
    ASSERT_TRUE(input_->postMouseEvent(platform::MouseEventType::mouseMoved, {300, 200}));
    EXPECT_TRUE(window_.waitFor("move 300 200"));
    EXPECT_EQ(input_->pointerLocation(), (platform::Point{300, 200}));
    ASSERT_TRUE(input_->postMouseEvent(platform::MouseEventType::mouseMoved, {340, 260}));
    ASSERT_TRUE(input_->postMouseEvent(platform::MouseEventType::leftMouseDown, {340, 260}));
    ASSERT_TRUE(input_->postMouseEvent(platform::MouseEventType::leftMouseUp, {340, 260}));
    EXPECT_TRUE(window_.waitFor("click 1 340 260"));
}

TEST(WaylandFallbackIntegrationTest, WithoutTheRemoteDesktopServiceTheSessionSaysSoOnceAndXWaylandsClientsStillGetXTest) {
    platform::testing::PrivateXServer server;
    platform::testing::ScopedEnvironment sessionType("XDG_SESSION_TYPE", "wayland");
    platform::testing::ScopedEnvironment bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/mirelune-no-bus");
    platform::testing::KeyRecordingWindow window;
    ::testing::internal::CaptureStdout();
    auto input = platform::makeSyntheticInput();
    platform::makeSyntheticInput();  // the notice comes once
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "Mirelune: Delivery into Wayland programs is unavailable in this session; X11 programs still get the remote's input.\n");
    ASSERT_TRUE(input->postKeyEvent(36, true, 0));
    ASSERT_TRUE(input->postKeyEvent(36, false, 0));
    const std::string returnKey = std::to_string(window.keycode(0xff0d));
    EXPECT_TRUE(waitUntil([&] { return window.keys() == std::vector<std::string>{"+" + returnKey, "-" + returnKey}; }));
}
