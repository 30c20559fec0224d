#include <platform/SyntheticInput.h>
#include <platform/testing/KeyRecordingWindow.h>
#include <platform/testing/PrivateMutter.h>
#include <platform/testing/PrivateNotificationService.h>
#include <platform/testing/PrivatePortal.h>
#include <platform/testing/PrivateSessionBus.h>
#include <platform/testing/PrivateXServer.h>
#include <platform/testing/PrivateXServerTest.h>
#include <platform/testing/Testing.h>

#include "linux/wayland/MutterRemoteDesktop.h"
#include "linux/wayland/PortalSyntheticInput.h"
#include "linux/wayland/SyntheticInputBackend.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDBusConnection>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using platform::linux_backend::PortalRemoteDesktop;
using platform::linux_backend::SyntheticInputBackend;
using platform::testing::waitWhileServing;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr const char* unavailableNotice =
    "Mirelune: Delivery into Wayland programs is unavailable in this session; X11 programs still get the remote's input.\n";
constexpr const char* unavailableNotification =
    "Mirelune: Mirelune: Delivery into Wayland programs is unavailable in this session; X11 programs still get the remote's input.";

// A Wayland desktop without mutter's interface whose portal offers remote desktop sessions. The
// X server stands in for XWayland: texts are typed in its keymap, and XTest reaches its clients.
// The program keeps its one portal session until it ends, so each test runs in a process of its own.
class PortalSession : public ::testing::Test {
protected:
    explicit PortalSession(unsigned startResponse = 0) : portal_(startResponse) {}

    // The program's one portal session once the portal has answered its Start.
    const PortalRemoteDesktop& settledSession() {
        const PortalRemoteDesktop& session = *platform::linux_backend::sharedPortalInput().session;
        EXPECT_TRUE(waitWhileServing([&] { return session.state() != PortalRemoteDesktop::State::opening; }));
        return session;
    }

    std::vector<std::string> notifications() {
        std::vector<std::string> lines;
        for (const auto& line : portal_.calls())
            if (line.starts_with("Notify")) lines.push_back(line);
        return lines;
    }

    // Return through XTest reaches the X11 window.
    void expectXTestReachesX11Windows(platform::SyntheticInput& input) {
        ASSERT_TRUE(input.postKeyEvent(36, true, 0));
        ASSERT_TRUE(input.postKeyEvent(36, false, 0));
        const std::string returnKey = std::to_string(window_->keycode(0xff0d));
        EXPECT_TRUE(waitWhileServing([&] { return window_->keys() == std::vector<std::string>{"+" + returnKey, "-" + returnKey}; }));
    }

    platform::testing::PrivateXServer server_;
    platform::testing::ScopedEnvironment sessionType_{"XDG_SESSION_TYPE", "wayland"};
    platform::testing::ScopedEnvironment waylandDisplay_{"WAYLAND_DISPLAY", std::nullopt};
    platform::testing::PrivatePortal portal_;
    platform::testing::PrivateNotificationService notices_;
    std::optional<platform::testing::KeyRecordingWindow> window_;
};

}  // namespace

MIRELUNE_OWN_PROCESS_TEST_F(PortalDeliveryIntegrationTest, PortalSession, OneSessionCarriesKeysTextPointerAndPasteInOrder) {
    const auto input = platform::makeSyntheticInput();
    EXPECT_EQ(platform::makeSyntheticInput(), input);
    ASSERT_EQ(settledSession().state(), PortalRemoteDesktop::State::open) << settledSession().lastError();
    EXPECT_THAT(portal_.calls(), ElementsAre("CreateSession app_id=\"\"", "SelectDevices types=3", "Start response=0"));

    const auto tap = [&](std::uint16_t macKeyCode, std::uint64_t flags, std::optional<std::string> text) {
        return input->postKeyEvent(macKeyCode, true, flags, {text}) &&
               input->postKeyEvent(macKeyCode, false, flags, {text ? std::optional<std::string>("") : std::nullopt});
    };
    ASSERT_TRUE(tap(36, 0, std::nullopt));  // Return
    ASSERT_TRUE(tap(0, 0, "a"));
    ASSERT_TRUE(tap(0, 0, "A"));
    ASSERT_TRUE(input->postMouseEvent(platform::MouseEventType::mouseMoved, {100, 50}));
    ASSERT_TRUE(input->postMouseEvent(platform::MouseEventType::leftMouseDown, {100, 50}));
    ASSERT_TRUE(input->postMouseEvent(platform::MouseEventType::leftMouseUp, {100, 50}));
    ASSERT_TRUE(input->postScroll(-40, 0));
    ASSERT_TRUE(tap(9, 0x40000, std::nullopt));  // the paste's Control-V
    EXPECT_EQ(input->pointerLocation(), (platform::Point{100, 50}));

    // Without a screen cast the pointer moves relatively, pushed into the corner first.
    EXPECT_THAT(notifications(),
                ElementsAre("NotifyKeyboardKeycode 28 1", "NotifyKeyboardKeycode 28 0", "NotifyKeyboardKeycode 30 1",
                            "NotifyKeyboardKeycode 30 0", "NotifyKeyboardKeycode 42 1", "NotifyKeyboardKeycode 30 1",
                            "NotifyKeyboardKeycode 30 0", "NotifyKeyboardKeycode 42 0", "NotifyPointerMotion -1e+06 -1e+06",
                            "NotifyPointerMotion 100 50", "NotifyPointerButton 272 1", "NotifyPointerButton 272 0",
                            "NotifyPointerAxisDiscrete 0 1", "NotifyKeyboardKeycode 29 1", "NotifyKeyboardKeycode 47 1",
                            "NotifyKeyboardKeycode 47 0", "NotifyKeyboardKeycode 29 0"));
    const auto calls = portal_.calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "CreateSession app_id=\"\""), 1);
    EXPECT_THAT(notices_.notifications(), ::testing::IsEmpty());
}

namespace {

class PortalRefusal : public PortalSession, public ::testing::WithParamInterface<unsigned> {
protected:
    PortalRefusal() : PortalSession(GetParam()) {}
};

}  // namespace

// 1: the user cancelled the dialog; 2: the desktop refused.
INSTANTIATE_TEST_SUITE_P(Answers, PortalRefusal, ::testing::Values(1u, 2u));

TEST(PortalRefusalIntegrationTest, ARefusedStartSaysOnceThatWaylandDeliveryIsUnavailableAndX11ProgramsGetXTest) {
    for (const char* answer : {"0", "1"}) {
        SCOPED_TRACE(answer);
        platform::testing::runTestInOwnProcess(
            std::string("Answers/PortalRefusal.DISABLED_ARefusedStartSaysOnceThatWaylandDeliveryIsUnavailableAndX11ProgramsGetXTest/") + answer);
    }
}

TEST_P(PortalRefusal, DISABLED_ARefusedStartSaysOnceThatWaylandDeliveryIsUnavailableAndX11ProgramsGetXTest) {
    window_.emplace();
    ::testing::internal::CaptureStdout();
    const auto input = platform::makeSyntheticInput();
    const PortalRemoteDesktop& session = settledSession();
    EXPECT_EQ(platform::makeSyntheticInput(), input);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), unavailableNotice);
    EXPECT_TRUE(waitWhileServing([&] { return !notices_.notifications().empty(); }));
    EXPECT_THAT(notices_.notifications(), ElementsAre(unavailableNotification));
    EXPECT_EQ(session.state(), PortalRemoteDesktop::State::ended);
    EXPECT_THAT(session.lastError(), HasSubstr("did not allow the remote to control this desktop"));
    expectXTestReachesX11Windows(*input);
    EXPECT_THAT(notifications(), ::testing::IsEmpty());
    EXPECT_EQ(portal_.calls().at(2), "Start response=" + std::to_string(GetParam()));
}

MIRELUNE_OWN_PROCESS_TEST_F(PortalDeliveryIntegrationTest, PortalSession, ASessionTheDesktopClosesSaysOnceThatWaylandDeliveryIsUnavailableAndXTestTakesOver) {
    window_.emplace();
    const auto input = platform::makeSyntheticInput();
    ASSERT_EQ(settledSession().state(), PortalRemoteDesktop::State::open) << settledSession().lastError();
    ASSERT_TRUE(input->postKeyEvent(48, true, 0));  // Tab
    ::testing::internal::CaptureStdout();
    portal_.closeSessions();
    EXPECT_TRUE(waitWhileServing([&] { return settledSession().state() == PortalRemoteDesktop::State::ended; }));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), unavailableNotice);
    EXPECT_TRUE(waitWhileServing([&] { return !notices_.notifications().empty(); }));
    EXPECT_THAT(notices_.notifications(), ElementsAre(unavailableNotification));
    EXPECT_THAT(settledSession().lastError(), HasSubstr("ended"));
    expectXTestReachesX11Windows(*input);
    EXPECT_THAT(notifications(), ElementsAre("NotifyKeyboardKeycode 15 1"));
}

TEST(SyntheticInputBackendIntegrationTest, MutterFirstThenThePortalElseXTestAndOnlyInAWaylandSession) {
    platform::testing::PrivatePortal portal;
    struct Row {
        std::optional<std::string> sessionType;
        std::optional<std::string> waylandDisplay;
        bool mutterOffered;
        SyntheticInputBackend expected;
    };
    const Row rows[] = {
        {"wayland", std::nullopt, true, SyntheticInputBackend::mutter},
        {std::nullopt, "wayland-0", true, SyntheticInputBackend::mutter},
        {"wayland", "wayland-0", false, SyntheticInputBackend::portal},
        {"x11", "wayland-0", false, SyntheticInputBackend::portal},
        {"x11", std::nullopt, true, SyntheticInputBackend::xtest},
        {"x11", "", false, SyntheticInputBackend::xtest},
        {std::nullopt, std::nullopt, false, SyntheticInputBackend::xtest},
    };
    QDBusConnection mutter = QDBusConnection::connectToBus(QString::fromStdString(portal.busAddress()), "mirelune-test-mutter-name");
    for (const Row& row : rows) {
        platform::testing::ScopedEnvironment sessionType("XDG_SESSION_TYPE", row.sessionType);
        platform::testing::ScopedEnvironment waylandDisplay("WAYLAND_DISPLAY", row.waylandDisplay);
        const QString mutterName = QString::fromLatin1(platform::linux_backend::MutterRemoteDesktop::serviceName);
        if (row.mutterOffered) ASSERT_TRUE(mutter.registerService(mutterName));
        else mutter.unregisterService(mutterName);
        EXPECT_EQ(platform::linux_backend::chooseSyntheticInputBackend(), row.expected)
            << row.sessionType.value_or("(unset)") << " " << row.waylandDisplay.value_or("(unset)") << " " << row.mutterOffered;
    }
    QDBusConnection::disconnectFromBus("mirelune-test-mutter-name");
}

// Debian's portal, started by the bus, has no remote-desktop backend here.
TEST(SyntheticInputBackendIntegrationTest, AWaylandSessionWithNeitherServiceGetsXTest) {
    platform::testing::PrivateSessionBus bus;
    platform::testing::ScopedEnvironment sessionType("XDG_SESSION_TYPE", "wayland");
    EXPECT_EQ(platform::linux_backend::chooseSyntheticInputBackend(), SyntheticInputBackend::xtest);
}
