/*
 * Runs script proposals in a terminal window and checks the command line used, the result, the
 * reported window and what is left behind. Most tests put small shell scripts in place of the
 * terminals and make their directory the whole PATH, so the choice of terminal depends on what a
 * test installs; the last one opens a real xterm on a private X server. After a run the tests look
 * at the fakes' log and pid files, the launch wrapper on disk and the shared terminal registry.
 * Timers can cancel a run half-way because waiting for it turns the event loop.
 */
#include "automation/scripts/TerminalAutomationRegistry.h"
#include "automation/scripts/TerminalLaunchContext.h"

#include <sonatra/automation/process/AutomationDirectory.h>
#include <sonatra/automation/scripts/ProcessScriptAutomationExecutor.h>

#include <platform/ProcessTable.h>
#include <platform/testing/PrivateXServer.h>
#include <platform/testing/Testing.h>

#include <base/FileContents.h>
#include <base/JsonCoding.h>
#include <base/Regex.h>

#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <mutex>
#include <sstream>

namespace sonatra {
namespace {

using namespace std::chrono_literals;
using keelbase::ScriptAutomationTerminalApplication;
using platform::testing::ScopedEnvironment;

// The random id gives each run its own wrapper file and registry entry. The title "Visible" comes
// back as the window title in the expected result.
keelbase::AutomationProposal proposal(const std::string& command) {
    keelbase::AutomationProposal value;
    value.id = base::UUID::random();
    value.method = keelbase::AIAutomationMethod::scriptAutomation;
    value.proposedInstruction = base::writeJson(base::Json{{"title", "Visible"}, {"command", command}, {"script", ""}});
    return value;
}

keelbase::ScriptAutomationOptions inTerminal(ScriptAutomationTerminalApplication application) {
    keelbase::ScriptAutomationOptions options;
    options.executionPresentation = keelbase::AutomationExecutionPresentation::terminal;
    options.terminalApplication = application;
    return options;
}

// The registry is shared with the executor, so its lock is held for the whole lookup.
bool isInTerminalRegistry(const base::UUID& id) {
    std::scoped_lock guard(TerminalAutomationRegistry::lock());
    return TerminalAutomationRegistry::contexts().count(id) != 0;
}

// Stand-ins for terminal applications, alone on PATH: each logs its name and arguments and its
// pid, then runs the command after "-e" in the foreground with standard input from /dev/null.
class TerminalLaunchIntegrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::testing::ensureApplication();
        std::filesystem::create_directories(fakes);
    }

    // The script's shift drops "-e" so that "$@" is the bare command. PATH is set back for that
    // command because the fixture's PATH holds nothing but the fakes. The command is not started
    // with exec, so the shell whose pid was written stays alive as the terminal until the command
    // ends. The script also needs the execute permission to be started by name.
    void install(const std::string& name) {
        std::ofstream(fakes / name) << "#!/bin/sh\n"
                                    << "echo \"${0##*/} $*\" >> '" << log.string() << "'\n"
                                    << "echo $$ > '" << (fakes / (name + ".pid")).string() << "'\n"
                                    << "shift\n"
                                    << "PATH=/usr/bin:/bin \"$@\" < /dev/null\n";
        std::filesystem::permissions(fakes / name, std::filesystem::perms::owner_all);
    }
    // Works once the fake has started and written its pid file; before that there is no number to
    // read and the call throws.
    std::int32_t pidOf(const std::string& name) { return std::stoi(base::readTextFile(fakes / (name + ".pid"))); }

    keelbase::AutomationExecutionResult run(const keelbase::AutomationProposal& value, const keelbase::ScriptAutomationOptions& options,
                                            base::CancellationToken token = {}) {
        return platform::testing::run(executor.run(
            value, options,
            [this](const AutomationExecutionProgress& report) {
                // Guards the list against progress reports that arrive on another thread. The
                // tests read it after the run has returned.
                std::scoped_lock guard(lock);
                reports.push_back(report);
            },
            token));
    }

    // The home directory comes first because the next two paths are derived from it, and PATH is
    // then set from the first of them.
    platform::testing::ScopedHome home;
    std::filesystem::path fakes = home.path() / "bin";
    std::filesystem::path log = home.path() / "terminals.log";
    ScopedEnvironment path{"PATH", fakes.string()};
    ProcessScriptAutomationExecutor executor;
    std::mutex lock;
    std::vector<AutomationExecutionProgress> reports;
};

TEST_F(TerminalLaunchIntegrationTest, EachCaseOpensTheWrapperInItsTerminal) {
    struct Case {
        std::string name;
        ScriptAutomationTerminalApplication application;
        std::vector<std::string> installed;
        std::string opened, bundleIdentifier, shownName;
    };
    // The default choice prefers x-terminal-emulator, then xterm; the second row also installs
    // ghostty to show that xterm is taken. The bundle identifier follows the requested
    // application, not the program that was started.
    const Case cases[] = {
        {"default terminal", ScriptAutomationTerminalApplication::terminal, {"x-terminal-emulator", "xterm"}, "x-terminal-emulator",
         "com.apple.Terminal", "Terminal"},
        {"xterm when there is no default", ScriptAutomationTerminalApplication::terminal, {"xterm", "ghostty"}, "xterm",
         "com.apple.Terminal", "Terminal"},
        {"ghostty", ScriptAutomationTerminalApplication::ghostty, {"x-terminal-emulator", "ghostty"}, "ghostty",
         keelbase::bundleIdentifier(ScriptAutomationTerminalApplication::ghostty), "Ghostty"},
    };
    for (const auto& c : cases) {
        // Clears programs, pid files and the log of the previous row, which could otherwise
        // satisfy this one.
        std::filesystem::remove_all(fakes);
        std::filesystem::create_directories(fakes);
        std::filesystem::remove(log);
        reports.clear();
        for (const auto& name : c.installed) install(name);
        // Well past the pause before the terminal's process is looked for, even when a loaded
        // machine starts the terminal slowly.
        const auto value = proposal("sleep 2; echo hello");
        // The name follows from the proposal's id, so the path is known before the run creates the
        // file.
        const auto wrapper = automationDirectory() / (value.id.uuidString() + "-launch.command");
        const auto result = run(value, inTerminal(c.application));
        // Comparing the whole log shows that one terminal was started, and started once. The -f
        // keeps zsh from reading the user's startup files.
        EXPECT_EQ(base::readTextFile(log), c.opened + " -e /bin/zsh -f " + wrapper.string() + "\n") << c.name;
        EXPECT_EQ(result.exitCode, 0) << c.name;
        EXPECT_EQ(result.stdout, "hello\n") << c.name;
        // The reported pid has to be that of the fake's own shell, not of the command running
        // inside it.
        EXPECT_EQ(result.terminalWindow,
                  (keelbase::AutomationExecutionResult::TerminalWindowRef{pidOf(c.opened), c.bundleIdentifier, "Visible"}))
            << c.name;
        ASSERT_FALSE(reports.empty()) << c.name;
        // Looks at the first report alone, since reports with output may follow.
        EXPECT_EQ(reports.front(), (AutomationExecutionProgress{value.id, keelbase::AIAutomationMethod::scriptAutomation,
                                                                "Opened script in " + c.shownName + ". Waiting for output...", ""}))
            << c.name;
        EXPECT_FALSE(isInTerminalRegistry(value.id)) << c.name;
        // A finished run removes its wrapper, in contrast to one that found no terminal.
        EXPECT_FALSE(std::filesystem::exists(wrapper)) << c.name;
    }
}

TEST_F(TerminalLaunchIntegrationTest, WithoutATerminalTheRunEndsAtOnceAndKeepsItsFiles) {
    struct Case {
        ScriptAutomationTerminalApplication application;
        std::int32_t exitCode;
        std::string stderr;
    };
    // 127 is the shell's usual code for a command that was not found, and the message lists the
    // names that were tried. iTerm fails differently, with code 1 and a message of its own.
    const Case cases[] = {
        {ScriptAutomationTerminalApplication::terminal, 127, "No terminal application found: x-terminal-emulator, xterm."},
        {ScriptAutomationTerminalApplication::ghostty, 127, "No terminal application found: ghostty."},
        {ScriptAutomationTerminalApplication::iTerm, 1, "Unable to open script in iTerm"},
    };
    install("x-terminal-emulator");
    // Leaves an executable on PATH under a name that is not a known terminal, so the search has to
    // go by name and not take whatever it finds.
    std::filesystem::rename(fakes / "x-terminal-emulator", fakes / "unrelated");
    for (const auto& c : cases) {
        reports.clear();
        const auto value = proposal("echo hello");
        const auto started = std::chrono::steady_clock::now();
        const auto result = run(value, inTerminal(c.application));
        // Without a window no output can arrive, so the run must not wait for any.
        EXPECT_LT(std::chrono::steady_clock::now() - started, 5s) << c.stderr;
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_EQ(result.stdout, "");
        EXPECT_EQ(result.stderr, c.stderr);
        EXPECT_EQ(result.terminalWindow, std::nullopt);
        EXPECT_TRUE(reports.empty());
        EXPECT_FALSE(isInTerminalRegistry(value.id));
        // The wrapper stays on disk here, so the script can still be found after the failure.
        EXPECT_TRUE(std::filesystem::exists(automationDirectory() / (value.id.uuidString() + "-launch.command")));
    }
    // No fake wrote to the log, so the renamed program was not started in any of the cases.
    EXPECT_FALSE(std::filesystem::exists(log));
}

TEST_F(TerminalLaunchIntegrationTest, ACancelDuringThePauseEndsTheRunWith130) {
    install("x-terminal-emulator");
    base::CancellationToken token;
    // Fires while run() is waiting. The command sleeps for 600 seconds, so it is the cancel that
    // ends the run; 130 is the shell convention of 128 plus signal 2, the interrupt.
    QTimer::singleShot(100, [&] { token.cancel(); });
    const auto value = proposal("sleep 600");
    const auto result = run(value, inTerminal(ScriptAutomationTerminalApplication::terminal), token);
    EXPECT_EQ(result.exitCode, 130);
    EXPECT_EQ(result.stderr, "Cancelled.");
    EXPECT_FALSE(isInTerminalRegistry(value.id));
    // The wrapper may name its command only after the cancel; the command ends all the same, and
    // with it the window's shell, whose Return is read from an empty input.
    const std::int32_t terminal = pidOf("x-terminal-emulator");
    // Polls, because the terminal's process may end a little after the run has returned.
    EXPECT_TRUE(platform::testing::eventually([&] { return platform::testing::processHasEnded(terminal); }))
        << "the cancelled command still runs";
}

// The X window whose _NET_WM_PID is `pid`, if any.
bool hasWindowOfPid(std::int32_t pid) {
    // Lists all windows below the root and asks each for its property, since X offers no direct
    // search by pid. Both tools must be on PATH when this is called.
    const auto tree = platform::testing::runCommand("xwininfo -root -tree");
    std::istringstream lines(tree.output);
    const base::Regex windowID(R"((0x[0-9a-f]+))");
    for (std::string line; std::getline(lines, line);) {
        // The first hexadecimal number on a line is taken as the window's id; header lines without
        // one are skipped.
        const auto match = windowID.firstMatch(line);
        if (!match) continue;
        const auto property = platform::testing::runCommand("xprop -id " + *match->group(1) + " _NET_WM_PID");
        // The equals sign before and the line break after the number make it match as a whole, so
        // pid 12 is not found in 123 or 412.
        if (property.output.find("= " + std::to_string(pid) + "\n") != std::string::npos) return true;
    }
    return false;
}

TEST_F(TerminalLaunchIntegrationTest, RealXtermReportsTheProcessOfItsWindowBeforeReturnIsPressed) {
    // Declared outside the block so that the server outlives the wider PATH it needs to start.
    std::optional<platform::testing::PrivateXServer> server;
    {
        ScopedEnvironment tools("PATH", "/usr/bin:/bin");
        server.emplace();
    }
    // Only xterm on PATH: Debian's default terminal could be another one.
    std::filesystem::create_symlink("/usr/bin/xterm", fakes / "xterm");
    const auto value = proposal("echo from-xterm");
    const auto result = run(value, inTerminal(ScriptAutomationTerminalApplication::terminal));
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.stdout, "from-xterm\n");
    ASSERT_TRUE(result.terminalWindow);
    // The run has already returned its output, yet the process must still exist, as the window
    // stays open until Return is pressed.
    const auto xterm = platform::ProcessTable::process(result.terminalWindow->pid);
    ASSERT_TRUE(xterm) << "the window waits for Return";
    EXPECT_EQ(std::filesystem::path(xterm->arguments.front()).filename(), "xterm");
    // The window tools are not in the fixture's directory, so PATH is widened again for the
    // search. Nobody presses Return here, which is why the terminal is killed at the end.
    ScopedEnvironment tools("PATH", "/usr/bin:/bin");
    EXPECT_TRUE(platform::testing::eventually([&] { return hasWindowOfPid(result.terminalWindow->pid); }));
    ::kill(result.terminalWindow->pid, SIGKILL);
}

}  // namespace
}  // namespace sonatra
