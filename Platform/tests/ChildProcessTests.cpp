/*
 * Runs real shell children through ChildProcess and checks what its handlers report: output bytes,
 * a time-out and the exit status. The handlers fill an Outcome under its lock, and the test's
 * thread waits on the condition variable until the exit code is there. In these tests the Outcome
 * is declared before the child it serves, so the child is destroyed first and its handlers never
 * point at a dead object. Detached children have no handlers and report through a file instead.
 */
#include <platform/ChildProcess.h>
#include <platform/ExecutableFile.h>
#include <platform/testing/InheritedSignals.h>
#include <platform/testing/Testing.h>

#include <base/Error.h>

#include <gtest/gtest.h>

#include <condition_variable>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <mutex>

namespace platform {
namespace {

using namespace std::chrono_literals;
using testing::TemporaryDirectory;

// What a child's handlers reported, waited for from the test's thread.
struct Outcome {
    // Guards the fields below while handlers may still run.
    std::mutex lock;
    std::condition_variable changed;
    std::string output, error;
    std::optional<int> exitCode;
    bool timedOut = false;

    // The handlers capture `this`, so the Outcome must stay where it is for as long as the child
    // can call them.
    ChildProcess::Handlers handlers() {
        return {.output = [this](ChildProcess::Stream stream, std::string_view bytes) {
                    std::scoped_lock guard(lock);
                    (stream == ChildProcess::Stream::standardOutput ? output : error) += bytes;
                },
                .timeout = [this] {
                    std::scoped_lock guard(lock);
                    timedOut = true;
                    changed.notify_all();
                },
                .exit = [this](int code) {
                    std::scoped_lock guard(lock);
                    exitCode = code;
                    changed.notify_all();
                }};
    }
    // Gives -1000 when the limit passes without an exit, a value none of the tests expect as a
    // status.
    int waitForExit(std::chrono::milliseconds limit = platform::testing::hangGuard) {
        std::unique_lock guard(lock);
        // The predicate is checked before sleeping, so an exit reported before this call is not
        // missed.
        if (!changed.wait_for(guard, limit, [this] { return exitCode.has_value(); })) return -1000;
        return *exitCode;
    }
};

ChildProcess::Options shell(const std::string& script) { return {.path = "/bin/sh", .arguments = {"-c", script}}; }

TEST(ChildProcessIntegrationTest, ReportsStatusSignalAndBothOutputs) {
    struct Case {
        std::string script;
        int exitCode;
        std::string output, error;
    };
    // A child ended by a signal reports the bare signal number, so `kill -TERM $$` gives 15 and
    // not the shell's 128 + 15. The 300000 bytes are more than a pipe holds by default on Linux
    // (64 KiB), so that child can finish only if its output is drained while it runs.
    const Case cases[] = {
        {"printf out; printf err >&2", 0, "out", "err"},
        {"exit 3", 3, "", ""},
        {"kill -TERM $$", SIGTERM, "", ""},
        {"head -c 300000 /dev/zero | tr '\\0' x", 0, std::string(300000, 'x'), ""},
    };
    for (const auto& c : cases) {
        Outcome outcome;
        auto child = ChildProcess::start(shell(c.script), outcome.handlers());
        EXPECT_EQ(outcome.waitForExit(), c.exitCode) << c.script;
        // Read without the lock, which relies on the exit being reported after the last output.
        EXPECT_EQ(outcome.output, c.output) << c.script;
        EXPECT_EQ(outcome.error, c.error) << c.script;
        EXPECT_FALSE(child->isRunning());
    }
}

TEST(ChildProcessIntegrationTest, AppliesEnvironmentAndWorkingFolder) {
    TemporaryDirectory folder;
    Outcome outcome;
    auto options = shell("printf '%s|%s|%s' \"$MARK\" \"$HOME\" \"$(pwd)\"");
    // The map replaces the inherited environment: HOME is not in it, so the middle field of the
    // output comes out empty. The value holds an equals sign and a line break to show that neither
    // splits it.
    options.environment = std::map<std::string, std::string>{{"MARK", "a=b\nc"}};
    options.workingDirectory = folder.path().string();
    auto child = ChildProcess::start(options, outcome.handlers());
    ASSERT_EQ(outcome.waitForExit(), 0);
    // `pwd` names the folder with links resolved, so the expected path is made canonical too.
    EXPECT_EQ(outcome.output, "a=b\nc||" + std::filesystem::canonical(folder.path()).string());
}

// Started under nohup, or by a parent that blocks signals on its threads, the program still hands
// its children the terminating signals at their default action.
TEST(ChildProcessIntegrationTest, TheChildStartsWithTheTerminatingSignalsAtTheirDefaultAction) {
    // Must be in place before the start, because a child inherits ignored and blocked signals from
    // its parent.
    const testing::ScopedIgnoredChildSignals ignored;
    Outcome outcome;
    auto child = ChildProcess::start(shell(testing::signalStatusCommand), outcome.handlers());
    ASSERT_EQ(outcome.waitForExit(), 0);
    EXPECT_TRUE(testing::startedWithDefaultSignals(outcome.output)) << outcome.output;
}

TEST(ChildProcessIntegrationTest, LaunchFailureNamesThePathAndTheSystemError) {
    TemporaryDirectory folder;
    // A file made by ofstream has no execute bit, so running it is refused although it exists.
    std::ofstream(folder / "plain") << "#!/bin/sh\n";
    const std::pair<std::string, std::string> cases[] = {
        {"/no/such/tool", "/no/such/tool: No such file or directory"},
        {(folder / "plain").string(), (folder / "plain").string() + ": Permission denied"},
    };
    for (const auto& [path, message] : cases) {
        try {
            ChildProcess::start({.path = path}, {});
            // Reached only when start did not throw.
            ADD_FAILURE() << path << " started";
        } catch (const base::Error& error) {
            EXPECT_EQ(error.message(), message);
        }
    }
}

TEST(ChildProcessIntegrationTest, TimeOutIsReportedWhileTheChildRunsAndSignalsGoThroughThePidfd) {
    Outcome outcome;
    auto options = shell("exec sleep 5");  // the signal reaches the sleep itself
    // Far shorter than the five-second sleep, so the time-out comes while the child is still
    // running.
    options.timeout = 200ms;
    auto child = ChildProcess::start(options, outcome.handlers());
    {
        // This block releases the lock before waitForExit takes the same mutex; holding it longer
        // would make the test's thread lock it twice.
        std::unique_lock guard(outcome.lock);
        ASSERT_TRUE(outcome.changed.wait_for(guard, platform::testing::hangGuard, [&] { return outcome.timedOut; }));
    }
    EXPECT_TRUE(child->isRunning());
    EXPECT_TRUE(child->signal(SIGKILL));
    EXPECT_EQ(outcome.waitForExit(), SIGKILL);
    // Once the exit is reported there is no process left to signal, so the call answers false.
    EXPECT_FALSE(child->signal(SIGKILL));
}

TEST(ChildProcessIntegrationTest, ExitIsReportedOneSecondAfterTheChildWhenAGrandchildHoldsThePipe) {
    TemporaryDirectory folder;
    const auto pidFile = (folder / "pid").string();
    Outcome outcome;
    const auto started = std::chrono::steady_clock::now();
    // The shell ends at once, but the background sleep inherits its standard output and keeps the
    // pipe open, so end of file cannot mark the end. The pid goes to a file, which leaves only
    // "early" in the captured output.
    auto child = ChildProcess::start(shell("printf early; sleep 30 & echo $! > " + pidFile), outcome.handlers());
    EXPECT_EQ(outcome.waitForExit(), 0);
    const auto elapsed = std::chrono::steady_clock::now() - started;
    // 900 ms leaves some slack below the one-second wait; 20 s is well under the sleep's 30 s, so
    // waiting for the pipe to close would fail here.
    EXPECT_GE(elapsed, 900ms);
    EXPECT_LT(elapsed, 20s) << "the end waited for the grandchild's sleep";
    EXPECT_EQ(outcome.output, "early");
    int grandchild = 0;
    std::ifstream(pidFile) >> grandchild;
    ASSERT_GT(grandchild, 0);
    // Signal 0 delivers nothing and only asks whether the process exists.
    EXPECT_EQ(::kill(grandchild, 0), 0) << "the grandchild was ended with the pipe";
    ::kill(grandchild, SIGKILL);
}

TEST(ChildProcessIntegrationTest, PipedInputReachesTheChildAndWritingToADeadChildFails) {
    Outcome outcome;
    auto options = shell("cat");
    options.input = ChildProcess::Input::pipe;
    auto child = ChildProcess::start(options, outcome.handlers());
    EXPECT_TRUE(child->write("hello"));
    // `cat` ends only at end of file, so without this the wait below would run into its limit.
    child->closeInput();
    EXPECT_EQ(outcome.waitForExit(), 0);
    EXPECT_EQ(outcome.output, "hello");

    // Also where something set SIGPIPE back to its default after the first child, as a scoped
    // signal setting of another test does.
    struct sigaction defaultAction {}, before {};
    defaultAction.sa_handler = SIG_DFL;
    ::sigaction(SIGPIPE, &defaultAction, &before);
    Outcome closed;
    // The shell closes its own standard input, the reading end of the pipe, and then ends, so
    // nobody is left to read what is written afterwards.
    auto options2 = shell("exec 0<&-; sleep 0.2");
    options2.input = ChildProcess::Input::pipe;
    auto early = ChildProcess::start(options2, closed.handlers());
    EXPECT_EQ(closed.waitForExit(), 0);
    EXPECT_FALSE(early->write(std::string(100000, 'x')));  // EPIPE, not the end of the test
    ::sigaction(SIGPIPE, &before, nullptr);
}

TEST(ChildProcessIntegrationTest, UncapturedOutputIsLeftToTheOwner) {
    Outcome outcome;
    auto options = shell("printf line");
    // With capture off the output handler gets nothing, and the test reads the descriptor itself.
    options.captureStandardOutput = false;
    auto child = ChildProcess::start(options, outcome.handlers());
    ASSERT_GE(child->standardOutputDescriptor(), 0);
    // Zero-filled, so the 4 bytes read are followed by a terminator and can be taken as a string.
    char buffer[16] = {};
    EXPECT_EQ(::read(child->standardOutputDescriptor(), buffer, sizeof buffer), 4);
    EXPECT_EQ(std::string(buffer), "line");
    EXPECT_EQ(outcome.waitForExit(), 0);
    EXPECT_EQ(outcome.output, "");
}

TEST(ChildProcessIntegrationTest, DetachedChildRunsInASessionOfItsOwn) {
    TemporaryDirectory folder;
    const auto file = (folder / "session").string();
    // Field 6 of /proc/PID/stat is the session id. Both numbers go to a .tmp file that is then
    // renamed, so the waiting loop below can never see the file half written.
    ChildProcess::startDetached("/bin/sh", {"-c", "cut -d' ' -f6 /proc/$$/stat > " + file + ".tmp; echo $$ >> " + file + ".tmp; mv " + file + ".tmp " + file});
    const auto deadline = std::chrono::steady_clock::now() + platform::testing::hangGuard;
    while (!std::filesystem::exists(file) && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(20ms);
    int session = 0, pid = 0;
    std::ifstream(file) >> session >> pid;
    // A process that opened its own session leads it, and a leader's session id equals its pid.
    EXPECT_EQ(session, pid);
}

TEST(ExecutableFileTest, AcceptsOnlyExecutableRegularFilesFollowingLinks) {
    TemporaryDirectory folder;
    std::ofstream(folder / "tool") << "#!/bin/sh\n";
    std::filesystem::permissions(folder / "tool", std::filesystem::perms::owner_all);
    std::ofstream(folder / "plain") << "text";
    // One link leads to an executable file and the other to nothing, so the answer has to depend
    // on the target and not on the link.
    std::filesystem::create_symlink(folder / "tool", folder / "link");
    std::filesystem::create_symlink(folder / "missing", folder / "dangling");
    const std::pair<std::string, bool> cases[] = {
        {"tool", true}, {"link", true}, {"plain", false}, {"dangling", false}, {"", false},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(isExecutableFile((folder / name).string()), expected) << name;
    EXPECT_FALSE(isExecutableFile(folder.path().string()));
}

}  // namespace
}  // namespace platform
