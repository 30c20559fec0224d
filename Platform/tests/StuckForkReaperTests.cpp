#include <platform/testing/StuckForkReaper.h>

#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <mutex>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// Whether `pid`, a child of this process, has ended; its wait status then in `status`.
bool ended(pid_t pid, int& status) { return ::waitpid(pid, &status, WNOHANG) == pid; }

void endChild(pid_t pid) {
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
}

TEST(StuckForkReaperIntegrationTest, OnlyAForkWaitingOnALockItInheritedHeldIsEnded) {
    std::mutex held;
    held.lock();
    const pid_t stuck = ::fork();
    if (stuck == 0) {
        held.lock();  // held by the parent's thread at the fork: never released here
        ::_exit(0);
    }
    held.unlock();
    const pid_t pausing = ::fork();
    if (pausing == 0) {
        ::pause();
        ::_exit(0);
    }
    const pid_t otherProgram = ::fork();
    if (otherProgram == 0) {
        ::execl("/bin/sleep", "sleep", "60", nullptr);
        ::_exit(127);
    }

    const platform::testing::StuckForkReaper reaper(::getpid(), 500ms);
    int status = 0;
    ASSERT_TRUE(platform::testing::eventually([&] { return ended(stuck, status); }));
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    // Well past the patience, a child waiting otherwise and one that runs a program of its own run on.
    std::this_thread::sleep_for(1500ms);
    EXPECT_FALSE(ended(pausing, status));
    EXPECT_FALSE(ended(otherProgram, status));
    endChild(pausing);
    endChild(otherProgram);
}

}  // namespace
