#include "TerminalTestSupport.h"

#include <mirelunefeature/GhosttyTerminalSession.h>

#include <base/Text.h>
#include <keyvarn/ModifierFlags.h>
#include <sonatra/automation/process/RunLauncher.h>

#include <platform/testing/ManualScheduler.h>
#include <platform/testing/Testing.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <gtest/gtest.h>

#include <QString>

#include <fstream>
#include <regex>
#include <set>

#include <sys/stat.h>
#include <sys/syscall.h>

namespace mirelunefeature {
using namespace mirelunefeature::testing;

namespace {

class GhosttyTerminalSessionIntegrationTest : public ::testing::Test {
protected:
    void SetUp() override { platform::ui::testing::ensureWidgetApplication(); }

    static void runShell(GhosttyTerminalSession& session, const std::string& command) {
        session.start("/bin/sh", {"/bin/sh", "-c", command});
    }
    static bool waitForEnd(GhosttyTerminalSession& session) {
        return waitUntil([&] { return !session.isChildRunning(); });
    }
    // Runs `command` under bash and waits until it has printed PID=; that pid, or -1.
    static int runPrintingPid(GhosttyTerminalSession& session, const std::string& command) {
        session.start("/bin/bash", {"/bin/bash", "--norc", "--noprofile", "-c", command});
        if (!waitUntil([&] { return childPidFromTranscript(session) > 0; })) return -1;
        return childPidFromTranscript(session);
    }
    static int childPidFromTranscript(const GhosttyTerminalSession& session) {
        std::smatch match;
        const std::string& text = session.plainTextTranscript();
        if (!std::regex_search(text, match, std::regex("PID=([0-9]+)"))) return -1;
        return std::stoi(match[1]);
    }
    static std::string screenText(const GhosttyTerminalSession& session) {
        return QString::fromStdU16String(session.attributedString().plainText()).toStdString();
    }
};

TEST_F(GhosttyTerminalSessionIntegrationTest, ExitCodes) {
    struct Case {
        const char* name;
        std::string path;
        std::vector<std::string> arguments;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"exit 2", "/bin/sh", {"/bin/sh", "-c", "exit 2"}, 2},
        {"signal 15", "/bin/bash", {"/bin/bash", "-c", "kill -TERM $$"}, 143},
        {"missing program", "/nonexistent/program", {"/nonexistent/program"}, 127},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GhosttyTerminalSession session;
        session.start(c.path, c.arguments);
        EXPECT_TRUE(session.isChildRunning());
        ASSERT_TRUE(waitForEnd(session));
        EXPECT_EQ(session.exitCode(), c.expected);
        session.close();
        EXPECT_EQ(session.exitCode(), c.expected) << "close() keeps the exit code";
        EXPECT_FALSE(session.isChildRunning());
    }
}

TEST_F(GhosttyTerminalSessionIntegrationTest, FailedAndRepeatedStarts) {
    GhosttyTerminalSession session;
    session.start("/bin/sh", {});
    EXPECT_FALSE(session.isChildRunning());
    EXPECT_EQ(session.exitCode(), -1);

    runShell(session, "echo first; sleep 0.3");
    ASSERT_TRUE(session.isChildRunning());
    runShell(session, "echo second");
    ASSERT_TRUE(waitForEnd(session));
    EXPECT_EQ(session.exitCode(), 0);
    EXPECT_NE(session.plainTextTranscript().find("first"), std::string::npos);
    EXPECT_EQ(session.plainTextTranscript().find("second"), std::string::npos);
    session.close();

    GhosttyTerminalSession withoutEmulator([](std::uint16_t, std::uint16_t, std::size_t) { return nullptr; });
    runShell(withoutEmulator, "exit 0");
    EXPECT_FALSE(withoutEmulator.isChildRunning());
    EXPECT_FALSE(withoutEmulator.exitCode().has_value());
    withoutEmulator.sendKeyEvent(8, "c", keyvarn::ModifierFlags::control, false);
    EXPECT_FALSE(withoutEmulator.scrollViewport(-1));
}

TEST_F(GhosttyTerminalSessionIntegrationTest, ColouredWordOnScreenAndPlainInTranscript) {
    GhosttyTerminalSession session;
    runShell(session, "printf '\\033[31mword\\033[0m\\n'");
    ASSERT_TRUE(waitForEnd(session));
    EXPECT_EQ(session.plainTextTranscript(), "word\n");
    const TerminalAttributedText& screen = session.attributedString();
    ASSERT_FALSE(screen.runs.empty());
    const TerminalAttributedText::Run& run = screen.runs.front();
    EXPECT_EQ(screen.text.substr(run.start, run.length), u"word");
    EXPECT_GT(run.foreground.red, 150);
    EXPECT_LT(run.foreground.green, 100);
    EXPECT_EQ(session.backgroundColor(), GhosttyTerminalSession::initialBackground);
    session.close();
}

TEST_F(GhosttyTerminalSessionIntegrationTest, CopyableTextFallsBackToTheScreen) {
    GhosttyTerminalSession session;
    session.feedTerminal("\x1b[31m   \x1b[0m\r\n\x1b[3;1H    \x1b[41m  \x1b[0m");
    ASSERT_TRUE(base::isBlank(session.plainTextTranscript()));
    EXPECT_NE(session.copyableText(), session.plainTextTranscript());
    EXPECT_EQ(session.copyableText(), screenText(session));
    session.feedTerminal("shown\r\n");
    EXPECT_EQ(session.copyableText(), session.plainTextTranscript());
}

TEST_F(GhosttyTerminalSessionIntegrationTest, ResizeSignalsOnlyARealChange) {
    GhosttyTerminalSession session;
    startEchoingPeer(session);
    ASSERT_TRUE(waitUntil([&] { return session.plainTextTranscript().find("ready") != std::string::npos; }));
    session.resize(120, 30, 8, 16);
    session.resize(0, 40, 8, 16);
    session.resize(100, 0, 8, 16);
    // A line typed after the resizes is answered after any WINCH they sent.
    session.sendText("mark\n");
    ASSERT_TRUE(waitUntil([&] { return session.plainTextTranscript().find("seen mark") != std::string::npos; }));
    EXPECT_EQ(session.plainTextTranscript().find("WINCH"), std::string::npos);
    EXPECT_EQ(session.cols(), 120);
    session.resize(100, 40, 8, 16);
    EXPECT_TRUE(waitUntil([&] { return session.plainTextTranscript().find("WINCH 40 100") != std::string::npos; }));
    EXPECT_EQ(session.cols(), 100);
    EXPECT_EQ(session.rows(), 40);
    session.close();
}

TEST_F(GhosttyTerminalSessionIntegrationTest, ScrollingThroughHistory) {
    GhosttyTerminalSession session;
    std::string lines;
    for (int index = 0; index < 100; ++index) lines += "line " + std::to_string(index) + "\r\n";
    session.feedTerminal(lines);
    EXPECT_FALSE(session.scrollViewport(0));
    EXPECT_FALSE(session.scrollViewport(5)) << "already at the bottom";
    EXPECT_TRUE(session.scrollViewport(-10));
    EXPECT_NE(screenText(session).find("line 61"), std::string::npos);
    EXPECT_TRUE(session.scrollViewport(-1000));
    EXPECT_EQ(screenText(session).rfind("line 0\n", 0), 0u);
    EXPECT_FALSE(session.scrollViewport(-1)) << "the top is reached";
    EXPECT_TRUE(session.scrollViewport(1000));
}

TEST_F(GhosttyTerminalSessionIntegrationTest, KeysReachTheChild) {
    GhosttyTerminalSession session;
    runShell(session, "stty -icanon -isig -echo; echo ready; exec cat -v");
    ASSERT_TRUE(waitUntil([&] { return session.plainTextTranscript().find("ready") != std::string::npos; }));
    session.sendKeyEvent(126, std::nullopt, 0, false);
    session.sendKeyEvent(8, "c", keyvarn::ModifierFlags::control, false);
    session.sendKeyEvent(11, "b", keyvarn::ModifierFlags::option, true);
    session.sendText("x\n");
    EXPECT_TRUE(waitUntil([&] { return session.plainTextTranscript().find("^[[A^C^[bx") != std::string::npos; }))
        << session.plainTextTranscript();
    session.close();
}

// The child usually closes the terminal a moment before it ends; its code must not be lost.
TEST_F(GhosttyTerminalSessionIntegrationTest, ExitCodeOfAChildThatJustClosedItsTerminal) {
    GhosttyTerminalSession session;
    for (int run = 0; run < 50; ++run) {
        runShell(session, "printf done; exit 0");
        ASSERT_TRUE(waitForEnd(session));
        ASSERT_EQ(session.exitCode(), 0) << "run " << run;
    }
    // The child ends when the test writes a line to its pipe, however long the machine takes.
    const platform::testing::TemporaryDirectory folder;
    const auto pipe = folder / "end";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // The session's child is the launcher the shell runs under, the shell's parent.
    const int launcher =
        runPrintingPid(session, "echo PID=$PPID; exec >/dev/null 2>&1 </dev/null; read -r line < " + pipe.string() + "; exit 4");
    ASSERT_GT(launcher, 0);
    // Once the session has taken the terminal's end, it waits for the child; what it made of
    // the end before that is in the main thread's queue.
    ASSERT_TRUE(platform::testing::eventually([&] { return platform::testing::threadIsBlockedIn(SYS_wait4, launcher); }));
    platform::testing::processEvents();
    EXPECT_TRUE(session.isChildRunning()) << "the child runs on without its terminal";
    std::ofstream(pipe) << "end\n";
    ASSERT_TRUE(waitForEnd(session));
    EXPECT_EQ(session.exitCode(), 4);
}

TEST_F(GhosttyTerminalSessionIntegrationTest, ClosedChildrenLeaveNoZombie) {
    struct Case {
        const char* name;
        std::string command;
    };
    const Case cases[] = {
        {"hung up", "echo PID=$$; exec sleep 30"},
        {"ignores the hang-up and ends later", "trap '' HUP; echo PID=$$; sleep 1; exit 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GhosttyTerminalSession session;
        const std::set<int> before = openPseudoTerminals();
        const int pid = runPrintingPid(session, c.command);
        ASSERT_GT(pid, 0);
        ASSERT_FALSE(newPseudoTerminals(before).empty()) << "the session holds its terminal";
        session.close();
        EXPECT_FALSE(session.isChildRunning());
        EXPECT_TRUE(waitUntil([&] { return !processExists(pid); })) << "collected";
        // The session's queue closes the terminal after whatever it read or saw of the child's
        // end, and that reaches the main thread in order.
        EXPECT_TRUE(waitUntil([&] { return newPseudoTerminals(before).empty(); })) << "the terminal is closed";
        platform::testing::processEvents();
        EXPECT_FALSE(session.exitCode().has_value()) << "an end after close() changes nothing";
    }
}

// A cancelled run must not act later: whatever the shell started ends with it, and what ignores
// the request to end is killed by the launcher once its grace time has passed.
TEST_F(GhosttyTerminalSessionIntegrationTest, ClosingEndsEverythingTheShellStarted) {
    struct Case {
        const char* name;
        std::string command;  // prints PID= of the process that must end
    };
    const Case cases[] = {
        {"the shell", "echo PID=$$; sleep 300"},
        {"a shell that ignores the hang-up", "trap '' HUP; echo PID=$$; sleep 300"},
        {"a background job", "sleep 300 & echo PID=$!; wait"},
        {"a nohup job", "nohup sleep 300 >/dev/null 2>&1 & echo PID=$!; wait"},
        {"a job that ignores the hang-up", "(trap '' HUP; exec sleep 300) & echo PID=$!; wait"},
        // It names itself once its traps are set: a close before them would end it at once.
        {"a job that ignores the hang-up and SIGTERM", "(trap '' HUP TERM; echo PID=$BASHPID; exec sleep 300) & wait"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GhosttyTerminalSession session;
        const int pid = runPrintingPid(session, c.command);
        ASSERT_GT(pid, 0);
        session.close();
        if (!waitUntil([&] { return platform::testing::processHasEnded(pid); }, std::chrono::seconds(30))) {
            ADD_FAILURE() << "it ran on after the close";
            ::kill(pid, SIGKILL);
        }
    }
}

// Ctrl-C typed in the terminal is the script's to act on, as in any terminal: it ends the
// foreground command and runs the script's trap, and the launcher the script runs under goes on
// and passes the script's own status on.
TEST_F(GhosttyTerminalSessionIntegrationTest, TheInterruptKeyIsTheScriptsToActOn) {
    for (const std::string shell : {"/bin/bash", "/bin/sh"}) {
        SCOPED_TRACE(shell);
        GhosttyTerminalSession session;
        session.start(shell, {shell, "-c", "trap 'echo caught' INT; sleep 300; echo after; exit 7"});
        ASSERT_TRUE(waitUntil([] { return runsInTheForeground({"sleep", "300"}); }));
        session.sendKeyEvent(8, "c", keyvarn::ModifierFlags::control, false);
        ASSERT_TRUE(waitForEnd(session));
        EXPECT_EQ(session.exitCode(), 7);
        EXPECT_NE(session.plainTextTranscript().find("caught\nafter"), std::string::npos) << session.plainTextTranscript();
    }
}

// The session's own timer is the last resort, for a launcher that cannot act: it is killed with
// its group once RunLauncher::fallbackDelay has passed.
TEST_F(GhosttyTerminalSessionIntegrationTest, ALauncherThatCannotActIsKilledWithItsGroup) {
    platform::testing::ManualScheduler clock;
    const platform::testing::ScopedSharedScheduler shared(clock);
    GhosttyTerminalSession session;
    const int launcher = runPrintingPid(session, "echo PID=$PPID; sleep 300");
    ASSERT_GT(launcher, 0);
    ASSERT_EQ(::kill(launcher, SIGSTOP), 0);
    session.close();
    clock.advance(sonatra::RunLauncher::fallbackDelay * 0.9);
    EXPECT_FALSE(platform::testing::processHasEnded(launcher)) << "killed before the launcher's own round";
    clock.advance(sonatra::RunLauncher::fallbackDelay * 0.2);
    if (!waitUntil([&] { return platform::testing::processHasEnded(launcher); })) {
        ADD_FAILURE() << "the stopped launcher was left";
        ::kill(launcher, SIGKILL);
    }
}

// However the session ends, nothing the shell started acts after it: also not what left the
// shell's process group and session.
TEST_F(GhosttyTerminalSessionIntegrationTest, EveryEndOfTheSessionEndsWhatLeftTheProcessGroup) {
    struct Road {
        const char* name;
        std::function<void(std::unique_ptr<GhosttyTerminalSession>&)> end;
    };
    const Road roads[] = {
        {"closed", [](std::unique_ptr<GhosttyTerminalSession>& session) { session->close(); }},
        {"destroyed without a close", [](std::unique_ptr<GhosttyTerminalSession>& session) { session.reset(); }},
    };
    for (const std::string shell : {"/bin/bash", "/bin/sh"}) {
        for (const Road& road : roads) {
            SCOPED_TRACE(shell + ", " + road.name);
            const platform::testing::TemporaryDirectory folder;
            const EscapingProcesses escaping(folder.path());
            auto session = std::make_unique<GhosttyTerminalSession>();
            session->start(shell, {shell, "-c", escaping.command()});
            ASSERT_TRUE(waitUntil([&] { return !escaping.pids().empty(); })) << session->plainTextTranscript();
            const std::vector<int> pids = escaping.pids();
            road.end(session);
            EXPECT_EQ(escaping.survivors(pids), std::vector<int>{}) << "ran on after the session's end";
            EXPECT_FALSE(escaping.acted());
        }
    }
}

// What ends the terminal alone, as the end of the program that holds it does however it ended,
// ends the run: the launcher leads the terminal's session and takes the hang-up as its end.
TEST(GhosttyTerminalLauncherIntegrationTest, TheTerminalsEndAloneEndsTheRun) {
    for (const std::string shell : {"/bin/bash", "/bin/sh"}) {
        SCOPED_TRACE(shell);
        const platform::testing::TemporaryDirectory folder;
        const EscapingProcesses escaping(folder.path());
        const SpawnedChild launcher = spawnChild(sonatra::RunLauncher::commandLine(shell, {"-c", escaping.command()}));
        ASSERT_GE(launcher.fd, 0);
        ASSERT_TRUE(platform::testing::eventually([&] { return !escaping.pids().empty(); }));
        const std::vector<int> pids = escaping.pids();
        EXPECT_EQ(cpty_close(launcher.fd), 0);
        EXPECT_EQ(escaping.survivors(pids), std::vector<int>{}) << "ran on after the terminal's end";
        EXPECT_FALSE(escaping.acted());
        EXPECT_NE(waitForStatus(launcher.pid), -2) << "the launcher ends once the run has";
    }
}

}  // namespace

}  // namespace mirelunefeature
