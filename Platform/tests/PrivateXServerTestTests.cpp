#include <platform/testing/PrivateXServerTest.h>
#include <platform/testing/Testing.h>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <spawn.h>
#include <unistd.h>

extern char** environ;

namespace {

// Run in a child test process: starts a process of its own group that shares its output, writes
// both pids where the parent asked, says so, and never ends.
TEST(OwnProcessIntegrationTest, DISABLED_SaysItBeganAndHangs) {
    const char* argv[] = {"sleep", "1000", nullptr};
    pid_t helper = 0;
    ASSERT_EQ(::posix_spawnp(&helper, "sleep", nullptr, nullptr, const_cast<char**>(argv), environ), 0);
    std::ofstream(std::getenv("MIRELUNE_HANGING_PIDS")) << ::getpid() << " " << helper << "\n";
    std::cout << "the hanging test began" << std::endl;
    for (;;) ::pause();
}

TEST(OwnProcessIntegrationTest, AChildPastItsTimeEndsWithItsGroupAndItsOutputAndStacksAreReported) {
    platform::testing::TemporaryDirectory folder;
    const auto pids = folder / "pids";
    platform::testing::ScopedEnvironment pidsFile("MIRELUNE_HANGING_PIDS", pids.string());
    // ctest's limit as a test is told it; the child gets what is left after the time kept for the
    // report: a few seconds.
    platform::testing::ScopedEnvironment limit("MIRELUNE_TEST_TIMEOUT", "55");
    ::testing::TestPartResultArray failures;
    {
        const ::testing::ScopedFakeTestPartResultReporter reporter(::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD,
                                                                   &failures);
        platform::testing::runTestInOwnProcess("OwnProcessIntegrationTest.DISABLED_SaysItBeganAndHangs");
    }
    ASSERT_EQ(failures.size(), 1);
    const std::string report = failures.GetTestPartResult(0).message();
    pid_t child = 0, helper = 0;
    std::ifstream(pids) >> child >> helper;
    ASSERT_GT(child, 0);
    ASSERT_GT(helper, 0);
    EXPECT_NE(report.find("did not end in time and was killed; its output so far:"), std::string::npos) << report;
    EXPECT_NE(report.find("the hanging test began"), std::string::npos) << report;
    // Each process with its command line and its threads' frames: the child waits in pause().
    const auto childStacks = report.find("== process " + std::to_string(child) + ": ");
    ASSERT_NE(childStacks, std::string::npos) << report;
    const auto helperStacks = report.find("== process " + std::to_string(helper) + ": sleep 1000");
    EXPECT_NE(helperStacks, std::string::npos) << report;
    EXPECT_NE(report.find("SaysItBeganAndHangs_Test::TestBody", childStacks), std::string::npos) << report;
    EXPECT_NE(report.find("nanosleep", helperStacks), std::string::npos) << report;
    EXPECT_TRUE(platform::testing::eventually([&] { return platform::testing::processHasEnded(child); }));
    EXPECT_TRUE(platform::testing::eventually([&] { return platform::testing::processHasEnded(helper); })) << "the child's group ends with it";
}

}  // namespace
