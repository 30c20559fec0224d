#include <platform/SyntheticInput.h>
#include <platform/testing/KeyRecordingWindow.h>
#include <platform/testing/ManualScheduler.h>
#include <platform/testing/PrivateMutter.h>
#include <platform/testing/PrivateXServer.h>
#include <platform/testing/Testing.h>
#include <platform/testing/WaylandEchoWindow.h>

#include "linux/wayland/MutterRemoteDesktop.h"
#include "linux/wayland/SeatKeyboard.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>

#include <regex>
#include <string>
#include <vector>

namespace {

class WaylandDeliveryIntegrationTest : public ::testing::Test {
protected:
    // The probe's Shift goes through a session of its own.
    WaylandDeliveryIntegrationTest() {
        mutter_.turnKeyRepeatOff();
        platform::testing::ManualScheduler clock;
        platform::linux_backend::MutterRemoteDesktop probe(clock, platform::Duration(3), "mirelune-test-probe");
        window_.waitForKeyboard([&] { return probe.keycode(42, true) && probe.keycode(42, false); });
    }

    // Both events of a key.
    bool tap(std::uint16_t macKeyCode, std::uint64_t flags = 0, std::optional<std::string> text = std::nullopt) {
        const platform::KeyEventDetails down{text};
        const platform::KeyEventDetails up{text ? std::optional<std::string>("") : std::nullopt};
        return input_->postKeyEvent(macKeyCode, true, flags, down) && input_->postKeyEvent(macKeyCode, false, flags, up);
    }

    platform::testing::PrivateMutter mutter_;
    platform::testing::WaylandEchoWindow window_;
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

// The remote's media keys reach a native Wayland window through the session's keyboard, each
// pressed and released as the events say, as the compositor's keymap names them.
TEST_F(WaylandDeliveryIntegrationTest, MediaKeysArriveAsTheirKeysymsDownAndUp) {
    struct Row {
        std::int32_t keyType;
        const char* keysym;
    };
    const Row rows[] = {{0, "0x1008ff13"},   // XF86AudioRaiseVolume
                        {1, "0x1008ff11"},   // XF86AudioLowerVolume
                        {2, "0x1008ff02"},   // XF86MonBrightnessUp
                        {3, "0x1008ff03"},   // XF86MonBrightnessDown
                        {7, "0x1008ff12"},   // XF86AudioMute
                        {16, "0x1008ff14"},  // XF86AudioPlay
                        {17, "0x1008ff17"},  // XF86AudioNext
                        {18, "0x1008ff16"}};  // XF86AudioPrev
    for (const Row& row : rows) {
        SCOPED_TRACE(row.keysym);
        ASSERT_TRUE(input_->postSystemDefined(8, row.keyType << 16 | 0xA00, -1));
        EXPECT_TRUE(window_.waitFor(std::string("press ") + row.keysym));
        EXPECT_FALSE(window_.waitFor(std::string("release ") + row.keysym, std::chrono::milliseconds(100))) << "released before its up";
        ASSERT_TRUE(input_->postSystemDefined(8, row.keyType << 16 | 0xB00, -1));
        EXPECT_TRUE(window_.waitFor(std::string("release ") + row.keysym));
    }
    EXPECT_FALSE(input_->postSystemDefined(8, 99 << 16 | 0xA00, -1)) << "no media key of that type";
    EXPECT_FALSE(input_->postSystemDefined(8, 0 << 16 | 0xC00, -1)) << "neither down nor up";
    EXPECT_FALSE(input_->postSystemDefined(7, 0 << 16 | 0xA00, -1)) << "not a media key";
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

// The service announces the stop: the session counts as ended at once, before any event fails.
TEST_F(WaylandDeliveryIntegrationTest, AnAnnouncedStopEndsTheSessionAtOnce) {
    platform::testing::ManualScheduler clock;
    platform::linux_backend::MutterRemoteDesktop desktop(clock, platform::Duration(3), "mirelune-test-announced");
    ASSERT_TRUE(desktop.keycode(30, true) && desktop.keycode(30, false)) << desktop.lastError();
    EXPECT_EQ(window_.typed("a"), "a");
    stopNewestSession("mirelune-test-announced");
    EXPECT_TRUE(platform::testing::waitWhileServing([&] { return !desktop.isOpen(); }, platform::testing::hangGuard));
    EXPECT_FALSE(desktop.keycode(48, true));
    EXPECT_THAT(desktop.lastError(), ::testing::HasSubstr("stopped"));
    clock.advance(platform::Duration(3));
    ASSERT_TRUE(desktop.keycode(48, true) && desktop.keycode(48, false)) << desktop.lastError();
    EXPECT_EQ(window_.typed("ab"), "ab");
    EXPECT_EQ(desktop.sessionNumber(), 2u);
}

// A seat with no keyboard but the program's: it has one from the remote's connection, before any
// key, until the remote goes; a first key without that opening waits until the seat has it.
TEST(WaylandColdSeatIntegrationTest, TheSessionGivesTheSeatItsKeyboardFromTheRemotesConnectionUntilItGoes) {
    platform::testing::PrivateMutter mutter(platform::testing::ensureApplication, platform::testing::PrivateMutter::Compositor::mutter,
                                            platform::testing::PrivateMutter::Keeper::none);
    const auto seat = platform::linux_backend::SeatKeyboard::open();
    ASSERT_TRUE(seat);
    ASSERT_FALSE(seat->isPresent());
    platform::testing::ManualScheduler clock;
    platform::linux_backend::MutterRemoteDesktop desktop(clock, platform::Duration(3), "mirelune-test-cold");
    desktop.open();
    EXPECT_TRUE(desktop.isOpen());
    EXPECT_TRUE(platform::testing::waitWhileServing([&] { return seat->isPresent(); }));
    desktop.close();
    EXPECT_TRUE(platform::testing::waitWhileServing([&] { return !seat->isPresent(); }));

    ASSERT_TRUE(desktop.keycode(30, true)) << desktop.lastError();
    EXPECT_TRUE(seat->isPresent()) << "the key went before the seat had the session's keyboard";
    EXPECT_TRUE(desktop.keycode(30, false));
}

TEST_F(WaylandDeliveryIntegrationTest, PointerFollowsTheTouchRoadAndClicks) {
    platform::testing::ManualScheduler clock;
    platform::linux_backend::MutterRemoteDesktop probe(clock, platform::Duration(3), "mirelune-test-pointer-probe");
    window_.waitUntilInPlace([&](int x, int y) { return probe.motionAbsolute(x, y); });
    ASSERT_TRUE(input_->pointerLocation().has_value());
    ASSERT_TRUE(input_->postMouseEvent(platform::MouseEventType::mouseMoved, {300, 200}));
    EXPECT_TRUE(window_.waitFor("move 300 200"));
    EXPECT_EQ(input_->pointerLocation(), (platform::Point{300, 200}));
    ASSERT_TRUE(input_->postMouseEvent(platform::MouseEventType::mouseMoved, {340, 260}));
    ASSERT_TRUE(input_->postMouseEvent(platform::MouseEventType::leftMouseDown, {340, 260}));
    ASSERT_TRUE(input_->postMouseEvent(platform::MouseEventType::leftMouseUp, {340, 260}));
    EXPECT_TRUE(window_.waitFor("click 1 340 260"));
    // Every caller shares the one session, so each knows where the remote left the pointer.
    EXPECT_EQ(platform::makeSyntheticInput()->pointerLocation(), (platform::Point{340, 260}));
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
    EXPECT_TRUE(platform::testing::waitWhileServing([&] { return window.keys() == std::vector<std::string>{"+" + returnKey, "-" + returnKey}; }));
}
