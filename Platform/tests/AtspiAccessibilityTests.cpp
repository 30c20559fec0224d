/*
 * Checks that desktop accessibility comes back empty, and does not end the process, when its bus
 * cannot be reached. One case has no session bus at all; the other starts a real dbus-daemon that
 * offers no accessibility service. Both set the session bus address first and then ask for the
 * system-wide element and for an application's element.
 */
#include <platform/Accessibility.h>
#include <platform/testing/PrivateXServerTest.h>
#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <signal.h>

namespace {

// A session bus that knows no services, so nothing can start the accessibility bus on demand.
class BareSessionBus {
public:
    BareSessionBus() {
        const auto config = folder_ / "session.conf";
        // The stream is a temporary, so the file is written and closed before the daemon reads it.
        std::ofstream(config) << "<busconfig><type>session</type><listen>unix:dir=" << folder_.path().string()
                              << "</listen><policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                                 "<allow eavesdrop=\"true\"/><allow own=\"*\"/>"
                                 "</policy></busconfig>\n";
        // With exec the daemon replaces the shell, and its own output is the pipe. The first line
        // it prints is the address, so reading that line also waits until the bus is there; a
        // failed start leaves address_ empty.
        daemon_ = ::popen(("exec dbus-daemon --nofork --print-address --config-file=" + config.string() + " 2>/dev/null").c_str(), "r");
        char line[512] = {};
        if (daemon_ && std::fgets(line, sizeof line, daemon_)) address_ = line;
        while (!address_.empty() && address_.back() == '\n') address_.pop_back();
    }
    // Ends the daemon before pclose, which waits for the process and would otherwise hang. The
    // temporary folder in the pattern picks out this daemon alone.
    ~BareSessionBus() {
        if (!daemon_) return;
        platform::testing::runCommand("pkill -f 'dbus-daemon --nofork --print-address --config-file=" + folder_.path().string() + "'");
        ::pclose(daemon_);
    }
    const std::string& address() const { return address_; }

private:
    platform::testing::TemporaryDirectory folder_;
    FILE* daemon_ = nullptr;
    std::string address_;
};

// Each case runs in a process of its own: the accessibility library connects once per process.
class AccessibilityWithoutItsBus : public ::testing::Test {
public:
    static constexpr platform::testing::XServerSetup xServer{"640x480x24", false};

protected:
    // Windows still come from X; what lies inside applications is simply not found.
    static void expectNothingInsideApplications() {
        platform::testing::ensureApplication();
        const auto accessibility = platform::makeDesktopAccessibility();
        EXPECT_FALSE(accessibility->systemWideElement());
        // The test's own process surely exists, so a missing element comes from the missing bus.
        EXPECT_FALSE(accessibility->applicationElement(static_cast<std::int32_t>(::getpid())));
    }

    // Keeps an address inherited from the environment from leading past the session bus each case
    // sets up.
    platform::testing::ScopedEnvironment noDirectAddress_{"AT_SPI_BUS_ADDRESS", std::nullopt};
};

}  // namespace

MIRELUNE_X_SERVER_TEST_F(AccessibilityIntegrationTest, AccessibilityWithoutItsBus, NoSessionBusMeansNoElementsAndNoExit) {
    platform::testing::ScopedEnvironment bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/mirelune-no-bus");
    expectNothingInsideApplications();
}

MIRELUNE_X_SERVER_TEST_F(AccessibilityIntegrationTest, AccessibilityWithoutItsBus, ASessionBusWithoutTheAccessibilityBusMeansNoElements) {
    BareSessionBus session;
    ASSERT_FALSE(session.address().empty()) << "dbus-daemon did not start";
    platform::testing::ScopedEnvironment bus("DBUS_SESSION_BUS_ADDRESS", session.address());
    expectNothingInsideApplications();
}
