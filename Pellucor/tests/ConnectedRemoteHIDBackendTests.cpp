#include <pellucor/ConnectedRemoteHIDService.h>

#include "PellucorTestSupport.h"

#include <platform/testing/Sanitizers.h>
#include <platform/testing/Testing.h>

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

namespace pellucor {
namespace {

using namespace pellucor_test;

bool spinUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Runs inside the umockdev testbed that the integration test below sets up.
TEST(ConnectedRemoteHIDBackendTest, DISABLED_InsideTheTestbed) {
    platform::testing::ensureApplication();
    std::vector<PellucorEvent> events;
    ConnectedRemoteHIDService service(std::nullopt);
    service.onTransportEvents = [&](const std::vector<PellucorEvent>& list) { events.insert(events.end(), list.begin(), list.end()); };
    service.startListening();
    EXPECT_EQ(service.status(), "Listening to 1 connected Siri Remote HID interface");

    ASSERT_TRUE(spinUntil([&] { return !events.empty(); })) << "no press arrived";
    EXPECT_EQ(events, std::vector<PellucorEvent>{pressed(RemoteCommand::select)});
    const int node = ::open("/dev/hidraw0", O_WRONLY);
    ASSERT_GE(node, 0);
    const std::uint8_t next = 0x01;  // lets the script go on to the release
    ASSERT_EQ(::write(node, &next, 1), 1);
    ::close(node);
    ASSERT_TRUE(spinUntil([&] { return events.size() >= 2; })) << "no release arrived";
    EXPECT_EQ(events, (std::vector<PellucorEvent>{pressed(RemoteCommand::select), released(RemoteCommand::select)}));
}

TEST(ConnectedRemoteHIDBackendIntegrationTest, ReportsOfAHidrawNodeUnderUmockdev) {
#ifdef MIRELUNE_UNDER_SANITIZER
    GTEST_SKIP() << "umockdev's preload library cannot sit in front of a sanitizer runtime";
#else
    platform::testing::TemporaryDirectory directory;
    std::ofstream(directory / "siri-remote.umockdev") << platform::testing::fixture("siri-remote.umockdev");
    std::ofstream(directory / "reports.script", std::ios::binary) << platform::testing::fixture("siri-remote-reports.script");
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(length, 0);
    self[length] = 0;
    auto result = platform::testing::runCommand(
        "umockdev-run -d '" + (directory / "siri-remote.umockdev").string() + "' -s /dev/hidraw0='" +
        (directory / "reports.script").string() + "' -- '" + self +
        "' --gtest_also_run_disabled_tests --gtest_filter=ConnectedRemoteHIDBackendTest.DISABLED_InsideTheTestbed");
    EXPECT_EQ(result.exitStatus, 0) << result.output;
    EXPECT_NE(result.output.find("[  PASSED  ] 1 test"), std::string::npos) << result.output;
#endif
}

}  // namespace
}  // namespace pellucor
