#include <platform/testing/PrivateXServer.h>
#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/types.h>

namespace {

using platform::testing::TemporaryDirectory;

// A window manager that takes the display and then never ends on SIGTERM, as openbox does when
// the signal comes just as it goes to sleep: the server still ends, and the manager with it.
TEST(PrivateXServerIntegrationTest, AWindowManagerThatSleepsThroughSIGTERMIsKilled) {
    const TemporaryDirectory folder;
    const std::filesystem::path manager = folder.path() / "openbox";
    const std::filesystem::path pidFile = folder.path() / "manager.pid";
    std::ofstream(manager) << "#!/bin/sh\n"
                              "trap '' TERM\n"
                              "echo $$ > '" << pidFile.string() << "'\n"
                              // Windows are still framed, by an openbox of its own.
                              "/usr/bin/openbox --sm-disable &\n"
                              "exec sleep 1000\n";
    std::filesystem::permissions(manager, std::filesystem::perms::owner_all);
    const platform::testing::ScopedEnvironment path("PATH", folder.path().string() + ":" + std::getenv("PATH"));

    pid_t pid = 0;
    {
        const platform::testing::PrivateXServer server("640x480x24", true);
        std::ifstream(pidFile) >> pid;
        ASSERT_GT(pid, 0) << "the window manager did not start";
    }
    EXPECT_FALSE(std::filesystem::exists("/proc/" + std::to_string(pid))) << "the window manager outlived its server";
}

}  // namespace
