#include <platform/testing/PeerGuard.h>
#include <platform/testing/PrivateXServer.h>
#include <platform/testing/Testing.h>

#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <vector>

extern char** environ;

namespace {

using platform::testing::TemporaryDirectory;

// A peer that has ended may wait as a zombie until its new parent reaps it.
bool alive(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string field;
    for (int index = 0; index < 3 && stat >> field; ++index) {
    }
    return stat && field != "Z";
}

// Run in a child test process: starts a guarded peer of each kind, writes their pids where the
// parent asked, then ends the way the parent asked, leaving its peers running.
TEST(PeerGuardIntegrationTest, DISABLED_StartsPeersAndEnds) {
    platform::testing::ensureApplication();
    QProcess viaQProcess;
    platform::testing::guardPeer(viaQProcess);
    viaQProcess.start("sleep", {"1000"});
    ASSERT_TRUE(viaQProcess.waitForStarted(30000));

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    const char* argv[] = {"sleep", "1000", nullptr};
    pid_t spawned = 0;
    ASSERT_EQ(::posix_spawnp(&spawned, "sleep", nullptr, &attributes, const_cast<char**>(argv), environ), 0);
    posix_spawnattr_destroy(&attributes);
    platform::testing::adoptPeerGroup(spawned);

    std::ofstream(std::getenv("MIRELUNE_PEER_PIDS")) << viaQProcess.processId() << " " << spawned << "\n";
    const std::string ending = std::getenv("MIRELUNE_PEER_TEST_ENDING");
    if (ending == "abort") std::abort();
    if (ending == "kill") ::raise(SIGKILL);
    if (ending == "exit") std::_Exit(0);
    FAIL() << "the assertion ending";
}

TEST(PeerGuardIntegrationTest, APeerEndsWithTheTestProcessHoweverTheTestEnds) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    for (const std::string ending : {"abort", "kill", "exit", "assertion"}) {
        SCOPED_TRACE(ending);
        TemporaryDirectory folder;
        const auto pids = folder / "pids";
        platform::testing::ScopedEnvironment pidsFile("MIRELUNE_PEER_PIDS", pids.string());
        platform::testing::ScopedEnvironment endingName("MIRELUNE_PEER_TEST_ENDING", ending);
        platform::testing::runCommand("'" + self + "' --gtest_also_run_disabled_tests "
                                      "--gtest_filter=PeerGuardIntegrationTest.DISABLED_StartsPeersAndEnds");
        pid_t viaQProcess = 0, spawned = 0;
        std::ifstream(pids) >> viaQProcess >> spawned;
        ASSERT_GT(viaQProcess, 0);
        ASSERT_GT(spawned, 0);
        EXPECT_TRUE(platform::testing::eventually([&] { return !alive(viaQProcess) && !alive(spawned); }, std::chrono::seconds(60)));
        ::kill(viaQProcess, SIGKILL);
        ::kill(spawned, SIGKILL);
    }
}

}  // namespace
