/*
 * Starts real programs on pseudo-terminals and checks the cpty calls against them: spawn, read,
 * write, resize, signal, wait and close. A typical test spawns a child, reads its output to the
 * end, collects its exit status and then closes the descriptor. The pid and the descriptor are
 * separate things to give back: waiting collects the process, closing releases the terminal.
 * Expected values are literal numbers, so they pin down the return codes callers depend on.
 */
#include "TerminalTestSupport.h"

#include <platform/testing/InheritedSignals.h>

#include <gtest/gtest.h>

#include <QProcessEnvironment>

#include <csignal>

using namespace mirelunefeature::testing;

namespace {

TEST(CPtyIntegrationTest, ExitStatusesOfRealChildren) {
    struct Case {
        std::vector<std::string> arguments;
        int signalNumber;
        int32_t expected;
    };
    // A child ended by a signal reports 128 plus the signal's number: SIGKILL is 9, giving 137,
    // and SIGTERM is 15, giving 143. A program that does not exist still yields a valid descriptor
    // and pid; the failure shows up as the child's exit status 127.
    const Case cases[] = {
        {{"/bin/sh", "-c", "exit 3"}, 0, 3},
        {{"/bin/sh", "-c", "sleep 30"}, SIGKILL, 137},
        {{"/bin/sh", "-c", "sleep 30"}, SIGTERM, 143},
        {{"/nonexistent/program"}, 0, 127},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        SpawnedChild child = spawnChild(c.arguments);
        ASSERT_GE(child.fd, 0);
        ASSERT_GE(child.pid, 1);
        if (c.signalNumber != 0) {
            // -2 means still running, which holds here because the child sleeps for 30 seconds.
            // Once the status has been collected, the same call answers -1.
            EXPECT_EQ(cpty_wait(child.pid), -2) << "running";
            EXPECT_EQ(cpty_signal(child.pid, c.signalNumber), 0);
        }
        readUntilEnd(child.fd);
        EXPECT_EQ(waitForStatus(child.pid), c.expected);
        EXPECT_EQ(cpty_wait(child.pid), -1) << "collected once";
        EXPECT_EQ(cpty_close(child.fd), 0);
    }
}

// A terminal's shell ends when its window closes, even where the program runs under nohup:
// the child starts with the terminating signals at their default action and nothing blocked.
TEST(CPtyIntegrationTest, TheChildStartsWithTheTerminatingSignalsAtTheirDefaultAction) {
    // Ignored signals stay ignored across fork and exec, so this must be in place before the spawn
    // for the child to have something to reset.
    const platform::testing::ScopedIgnoredChildSignals ignored;
    SpawnedChild child = spawnChild({"/bin/sh", "-c", platform::testing::signalStatusCommand});
    ASSERT_GE(child.fd, 0);
    const std::string output = readUntilEnd(child.fd);
    EXPECT_EQ(waitForStatus(child.pid), 0);
    EXPECT_TRUE(platform::testing::startedWithDefaultSignals(output)) << output;
    EXPECT_EQ(cpty_close(child.fd), 0);
}

TEST(CPtyIntegrationTest, ArgumentCountTakesThatManyArguments) {
    // The block holds four strings but the count passed is 3. After `-c` and its command, a shell
    // takes the next argument as `$0`, so reading "ignored" too would print "[ignored]" instead of
    // "[/bin/sh]".
    const std::string block = nulBlock({"/bin/sh", "-c", "echo \"[$0]\"", "ignored"});
    int32_t pid = -1;
    const int fd = cpty_spawn("/bin/sh", block.data(), block.size(), 3, 0, 0, &pid, nullptr, 0, 0);
    ASSERT_GE(fd, 0);
    EXPECT_NE(readUntilEnd(fd).find("[/bin/sh]"), std::string::npos);
    EXPECT_EQ(waitForStatus(pid), 0);
    cpty_close(fd);

    const std::string two = nulBlock({"/bin/echo", "first", "second"});
    const int fd2 = cpty_spawn("/bin/echo", two.data(), two.size(), 2, 0, 0, &pid, nullptr, 0, 0);
    const std::string output = readUntilEnd(fd2);
    EXPECT_NE(output.find("first"), std::string::npos);
    EXPECT_EQ(output.find("second"), std::string::npos);
    waitForStatus(pid);
    cpty_close(fd2);
}

TEST(CPtyIntegrationTest, InvalidSpawnsCreateNoChild) {
    const std::string block = nulBlock({"/bin/true"});
    struct Case {
        const char* name;
        const char* path;
        const char* block;
        size_t length;
        int32_t count;
    };
    const Case cases[] = {
        {"zero count", "/bin/true", block.data(), block.size(), 0},
        {"empty block", "/bin/true", block.data(), 0, 1},
        {"null path", nullptr, block.data(), block.size(), 1},
        {"null block", "/bin/true", nullptr, block.size(), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A recognisable start value: a refused spawn must return -1 and also leave the caller's
        // pid untouched.
        int32_t pid = -7;
        EXPECT_EQ(cpty_spawn(c.path, c.block, c.length, c.count, 0, 0, &pid, nullptr, 0, 0), -1);
        EXPECT_EQ(pid, -7);
    }
}

TEST(CPtyIntegrationTest, WindowSizeDefaultsAndResizes) {
    // "ready" is printed after the trap is set, so a resize sent once it has been read cannot
    // arrive too early. The shell runs a trap when its foreground command ends, hence the short
    // sleeps in the loop.
    SpawnedChild child = spawnChild({"/bin/bash", "--norc", "--noprofile", "-c",
                                     "stty size; trap 'stty size; exit 0' WINCH; echo ready; while :; do sleep 0.05; done"});
    ASSERT_GE(child.fd, 0);
    const std::string first = readUntilContains(child.fd, "ready");
    EXPECT_NE(first.find("24 80"), std::string::npos) << first;
    // The call takes columns before rows, while `stty size` prints rows first: 100, 40 comes back
    // as "40 100".
    EXPECT_EQ(cpty_resize(child.fd, 100, 40, child.pid), 0);
    const std::string second = readUntilEnd(child.fd);
    EXPECT_NE(second.find("40 100"), std::string::npos) << second;
    EXPECT_EQ(waitForStatus(child.pid), 0);
    cpty_close(child.fd);
}

TEST(CPtyIntegrationTest, EnvironmentOfTheChild) {
    const QString parentTerm = QProcessEnvironment::systemEnvironment().value("TERM");
    // Four cases in one list: TERM is overruled by the terminal's own value, a value with a space
    // arrives whole, an entry without "=" is dropped, and an empty value is kept.
    SpawnedChild child = spawnChild({"/usr/bin/env"}, {"TERM=dumb", "SCRIPT=/tmp/run me.sh", "NOEQUALS", "EMPTY="});
    ASSERT_GE(child.fd, 0);
    const std::string output = readUntilEnd(child.fd);
    EXPECT_NE(output.find("TERM=xterm-256color"), std::string::npos);
    EXPECT_EQ(output.find("TERM=dumb"), std::string::npos);
    EXPECT_NE(output.find("SCRIPT=/tmp/run me.sh"), std::string::npos);
    // The terminal turns the child's "\n" into "\r\n"; matching it right after "=" proves the
    // value is empty.
    EXPECT_NE(output.find("EMPTY=\r\n"), std::string::npos);
    EXPECT_EQ(output.find("NOEQUALS"), std::string::npos);
    EXPECT_NE(output.find("PATH="), std::string::npos) << "inherited";
    EXPECT_EQ(waitForStatus(child.pid), 0);
    cpty_close(child.fd);
    EXPECT_EQ(QProcessEnvironment::systemEnvironment().value("TERM"), parentTerm);
    EXPECT_FALSE(QProcessEnvironment::systemEnvironment().contains("SCRIPT"));
}

TEST(CPtyIntegrationTest, ProgramFoundThroughPath) {
    // The name has no slash, so it has to be looked up in PATH. Status 5 can't be mistaken for the
    // 127 of a program that was not found.
    SpawnedChild child = spawnChild({"sh", "-c", "exit 5"});
    ASSERT_GE(child.fd, 0);
    readUntilEnd(child.fd);
    EXPECT_EQ(waitForStatus(child.pid), 5);
    cpty_close(child.fd);
}

TEST(CPtyIntegrationTest, ReadsWritesAndCloses) {
    SpawnedChild child = spawnChild({"/bin/sh", "-c", "sleep 30"});
    ASSERT_GE(child.fd, 0);
    char buffer[64];
    EXPECT_EQ(cpty_read(child.fd, buffer, sizeof buffer), -1) << "nothing pending";
    EXPECT_EQ(cpty_read(child.fd, nullptr, sizeof buffer), -2);
    EXPECT_EQ(cpty_write(child.fd, nullptr, 4), 0);
    const std::string mebibyte(1 << 20, 'x');
    const ssize_t written = cpty_write(child.fd, mebibyte.data(), mebibyte.size());
    EXPECT_GT(written, 0);
    EXPECT_LT(written, static_cast<ssize_t>(mebibyte.size())) << "a child that never reads fills the terminal";
    EXPECT_EQ(cpty_close(-1), -1);
    // For the system's own kill and waitpid, pid 0 stands for the caller's process group, so
    // passing it on would signal the tests themselves.
    EXPECT_EQ(cpty_signal(0, SIGTERM), -1);
    EXPECT_EQ(cpty_wait(0), -1);
    cpty_signal(child.pid, SIGKILL);
    EXPECT_EQ(waitForStatus(child.pid), 137);
    EXPECT_EQ(cpty_close(child.fd), 0);
}

}  // namespace
