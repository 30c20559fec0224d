/*
 * Checks the shell wrapper that runs a command in a terminal, from its exact text to real runs
 * under /bin/zsh. Wrapper text, run settings and the reading of small files are tested alone
 * first. The integration tests then run the wrapper headless, where shell and waiting code meet
 * through files named after the run's id: both outputs, the status and the pid. Tests that cancel
 * by id first put the run's context into TerminalAutomationRegistry under its lock.
 * CountingScheduler replaces the shared scheduler so that a cancel's kill timers have finished
 * before the temporary home goes away.
 */
#include "automation/scripts/TerminalAutomationRegistry.h"
#include "automation/scripts/TerminalLaunchContext.h"
#include "automation/scripts/TerminalResultWait.h"

#include <sonatra/automation/process/AutomationDirectory.h>
#include <sonatra/automation/process/AutomationProcessRunner.h>

#include <platform/ChildProcess.h>
#include <platform/ProcessTable.h>
#include <platform/Scheduler.h>
#include <platform/testing/ManualScheduler.h>
#include <platform/testing/PrivateXServer.h>
#include <platform/testing/Testing.h>

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <sstream>

#include <atomic>
#include <csignal>
#include <fstream>
#include <mutex>
#include <thread>

#include <unistd.h>

namespace sonatra {
namespace {

using namespace std::chrono_literals;
using platform::testing::eventually;
using platform::testing::processHasEnded;

// The parse result is dereferenced unchecked, so this text has to stay a valid UUID. The golden
// wrapper spells the same id in its paths, so the two change together.
const base::UUID fixedID = *base::UUID::fromString("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0");

// The stream is a temporary, closed at the end of the statement, so a reader called next sees the
// whole text. Binary mode passes bytes such as "\xff\xfe" through unchanged.
void write(const std::filesystem::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Builds the text expected for the command "ls -la\necho done" and the title "It's done". The
// setting lines go inside the parentheses and must end in a newline, since the command follows
// directly. There, export and cd affect the subshell alone, and a failed cd's exit 127 ends just
// the subshell, so the wrapper still records a status.
std::string goldenWrapper(const std::string& settingLines) {
    const std::string folder = "/run/user/1000/Mirelune-Automation/0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0";
    std::string rule;
    // Forty copies of a character that takes three bytes in UTF-8, so the line is 120 bytes long
    // but 40 columns wide.
    for (int i = 0; i < 40; ++i) rule += "\u2500";
    // In the script, $? is saved directly after the first wait because the next command would
    // replace it. The pid file is removed before the status is written, so a normal end does not
    // leave a pid file beside a fresh status.
    return "#!/bin/zsh -f\n"
           "stdout_path='" + folder + "-stdout.log'\n"
           "stderr_path='" + folder + "-stderr.log'\n"
           "status_path='" + folder + "-status.txt'\n"
           "pid_path='" + folder + "-pid.txt'\n"
           ": > \"$stdout_path\"\n"
           ": > \"$stderr_path\"\n"
           "clear\n"
           "print -r -- \"Mirelune Script Automation\"\n"
           "print -r -- \"Started: $(date)\"\n"
           "print -r -- \"\"\n"
           "printf '\\033[1m\\033[38;5;10m  %s  \\033[0m\\n' 'It'\\''s done'\n"
           "print -nP -- \"\\e[2m" + rule + "\\e[0m\\n\"\n"
           "print -r -- \"\"\n"
           "(\n" +
           settingLines +
           "ls -la\n"
           "echo done\n"
           ") > >(/usr/bin/tee \"$stdout_path\") 2> >(/usr/bin/tee \"$stderr_path\" >&2) &\n"
           "child_pid=$!\n"
           "print -r -- \"$child_pid\" > \"$pid_path\"\n"
           "wait \"$child_pid\"\n"
           "exit_status=$?\n"
           "# Process substitutions (`tee`) can still be flushing after the command\n"
           "# exits. Wait for them before publishing the completion marker so the\n"
           "# final result always sees the complete stdout/stderr files.\n"
           "wait\n"
           "rm -f \"$pid_path\"\n"
           "print -r -- \"$exit_status\" > \"$status_path\"\n"
           "print -r -- \"\"\n"
           "print -r -- \"Mirelune automation exited with status $exit_status.\"\n"
           "print -r -- \"Press Return to close this window.\"\n"
           "read '?'\n"
           "exit $exit_status";
}

TEST(TerminalWrapperTest, WrapperTextIsTheFixedProgramWithTheRunsSettingsInsideTheSubshell) {
    const auto context = TerminalLaunchContext::inDirectory("/run/user/1000/Mirelune-Automation", fixedID);
    EXPECT_EQ(context.wrapperURL, "/run/user/1000/Mirelune-Automation/0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0-launch.command");
    // Empty settings add no lines, so the command comes first in the subshell. The quote in the
    // title ends the quoted string, adds an escaped quote and opens it again: It's becomes
    // 'It'\''s'.
    EXPECT_EQ(terminalWrapperText("ls -la\necho done", "It's done", context, {}), goldenWrapper(""));

    ScriptRunSettings settings;
    settings.scriptPath = "/run/user/1000/Mirelune-Automation/A B's.sh";
    settings.userEnvironment = {{"ZED", "last"}, {"API_BASE", "http://x/$HOME"}};
    settings.workingDirectory = "/home/u/my 'work'";
    // The variables are given as ZED, API_BASE and come out sorted by name, after SCRIPT. Single
    // quotes keep $HOME literal, and the -- keeps a folder that starts with a dash from being
    // taken for an option of cd.
    EXPECT_EQ(terminalWrapperText("ls -la\necho done", "It's done", context, settings),
              goldenWrapper("export SCRIPT='/run/user/1000/Mirelune-Automation/A B'\\''s.sh'\n"
                            "export API_BASE='http://x/$HOME'\n"
                            "export ZED='last'\n"
                            "cd -- '/home/u/my '\\''work'\\''' || exit 127\n"));
}

// A folder is taken over under the configuredFolder policy if it isn't empty, and the variables
// under userDefined. The other policies tried here ignore a value that is still stored in the
// options.
TEST(TerminalWrapperTest, RunSettingsComeFromThePoliciesThatNameThem) {
    using keelbase::ScriptAutomationEnvironmentPolicy;
    using keelbase::ScriptAutomationWorkingDirectoryPolicy;
    struct Case {
        std::string name;
        ScriptAutomationWorkingDirectoryPolicy folderPolicy;
        std::optional<std::string> folder;
        ScriptAutomationEnvironmentPolicy environmentPolicy;
        std::optional<std::string> expectedFolder;
        std::map<std::string, std::string> expectedEnvironment;
    };
    // Two of the five names survive: GOOD_1 and _x. A name that starts with a digit, holds a dash
    // or is empty cannot be a shell variable, so an export line for it would fail in the wrapper.
    const std::map<std::string, std::string> environment{{"GOOD_1", "a"}, {"1BAD", "b"}, {"BAD-NAME", "c"}, {"", "d"}, {"_x", "e"}};
    const Case cases[] = {
        {"configured folder, user variables", ScriptAutomationWorkingDirectoryPolicy::configuredFolder, "/srv", ScriptAutomationEnvironmentPolicy::userDefined,
         "/srv", {{"GOOD_1", "a"}, {"_x", "e"}}},
        {"configured but empty folder", ScriptAutomationWorkingDirectoryPolicy::configuredFolder, "", ScriptAutomationEnvironmentPolicy::minimal,
         std::nullopt, {}},
        {"ask each time keeps the folder", ScriptAutomationWorkingDirectoryPolicy::askEachTime, "/srv", ScriptAutomationEnvironmentPolicy::minimal,
         std::nullopt, {}},
        {"frontmost app keeps the folder", ScriptAutomationWorkingDirectoryPolicy::frontmostAppContext, "/srv",
         ScriptAutomationEnvironmentPolicy::minimal, std::nullopt, {}},
    };
    for (const auto& c : cases) {
        keelbase::ScriptAutomationOptions options;
        options.workingDirectoryPolicy = c.folderPolicy;
        options.configuredWorkingDirectory = c.folder;
        options.environmentPolicy = c.environmentPolicy;
        options.userEnvironment = environment;
        options.defaultTimeoutSeconds = 7;
        const auto settings = ScriptRunSettings::from(options);
        EXPECT_EQ(settings.workingDirectory, c.expectedFolder) << c.name;
        EXPECT_EQ(settings.userEnvironment, c.expectedEnvironment) << c.name;
        EXPECT_EQ(settings.timeoutSeconds, 7) << c.name;
    }
}

// The two files fail differently: a status that can't be read as a number counts as exit code 1,
// whereas a bad pid gives no value at all, so there is nothing to signal.
TEST(TerminalWrapperTest, StatusFileAndPidFileAreReadStrictly) {
    platform::testing::TemporaryDirectory folder;
    const auto context = TerminalLaunchContext::inDirectory(folder.path(), fixedID);
    // Whitespace at the end and one sign are accepted. 2147483648 is one above the largest 32-bit
    // signed value and falls back to 1, as do a double sign and "3x", whose leading digit is not
    // used.
    const std::pair<std::string, std::int32_t> statuses[] = {
        {"7\n  ", 7}, {"+3", 3}, {"-2", -2}, {"letters", 1}, {"", 1}, {"2147483648", 1}, {"+-2", 1}, {"3x", 1},
    };
    for (const auto& [text, expected] : statuses) {
        write(context.statusURL, text);
        EXPECT_EQ(terminalResult(context).exitCode, expected) << text;
    }
    std::filesystem::remove(context.statusURL);
    EXPECT_EQ(terminalResult(context).exitCode, 1) << "missing";

    // 0 and -1 must not get through: kill takes 0 as the caller's own process group and -1 as
    // every process it may signal. "12 13" is refused as a whole instead of being read as 12.
    const std::pair<std::string, std::optional<std::int32_t>> pids[] = {
        {"0", std::nullopt}, {"-1", std::nullopt}, {"text", std::nullopt}, {"", std::nullopt}, {" 4242\n", 4242}, {"12 13", std::nullopt},
    };
    for (const auto& [text, expected] : pids) {
        write(context.pidURL, text);
        EXPECT_EQ(TerminalAutomationRegistry::terminalChildPID(context.pidURL), expected) << text;
    }
    // Bytes that are not valid UTF-8 make the whole text empty; the readable part after them is
    // not kept.
    write(context.stdoutURL, "\xff\xfe not UTF-8");
    EXPECT_EQ(readTerminalFile(context.stdoutURL), "");
}

// The wrapper run as a terminal would run it, headless: "/bin/zsh -f WRAPPER < /dev/null", the
// shell leading a process group of its own as a terminal's shell does. What the window would
// show is collected.
class HeadlessRun {
public:
    // Writes the wrapper, registers its context and starts the shell last, so the run can already
    // be cancelled by id when its first output appears.
    HeadlessRun(const std::string& command, const std::string& title, base::UUID id = base::UUID::random(),
                const ScriptRunSettings& settings = {})
        : id(id), context(writeTerminalWrapper(command, title, id, settings)) {
        {
            std::scoped_lock guard(TerminalAutomationRegistry::lock());
            TerminalAutomationRegistry::contexts().insert_or_assign(id, context);
        }
        // Started in the body, not in the initializer list: window is declared after shell, so it
        // exists only once the members have been initialized. The callback copies the shared
        // pointer, which keeps the text valid if output arrives after the run is destroyed.
        shell = platform::ChildProcess::start(
            {.path = "/bin/zsh", .arguments = {"-f", context.wrapperURL.string()}, .input = platform::ChildProcess::Input::null,
             .ownProcessGroup = true},
            {.output = [window = window](platform::ChildProcess::Stream, std::string_view bytes) {
                 std::scoped_lock guard(window->lock);
                 window->text += bytes;
             },
             .timeout = {},
             .exit = {}});
    }
    // A test that stops early at a failed assertion can leave its shell running. SIGKILL cannot be
    // caught or ignored, so the shell cannot put off its end.
    ~HeadlessRun() {
        if (shell->isRunning()) shell->signal(SIGKILL);
    }

    // The progress callback holds this, so the run must stay alive and at the same address until
    // the task has finished. The time limit counts from this call, not from the start of the
    // shell, because the watch takes the uptime here.
    QCoro::Task<AutomationProcessOutput> wait(base::CancellationToken token = {}, std::optional<int> timeoutSeconds = std::nullopt) {
        return waitForTerminalResult(context, id, [this](const AutomationExecutionProgress& report) { reports.push_back(report); },
                                     token, std::make_shared<TerminalWatch>(TerminalWatch{platform::Scheduler::shared().uptime(), timeoutSeconds, {}}));
    }
    // Holds the test until the wait is over. Qt events are still handled meanwhile, which the
    // tests that cancel from a QTimer depend on.
    AutomationProcessOutput result(base::CancellationToken token = {}, std::optional<int> timeoutSeconds = std::nullopt) {
        return platform::testing::run(wait(token, timeoutSeconds));
    }
    // Returns a copy made under the lock, since the shell's reading thread may be appending at the
    // same moment.
    std::string shown() {
        std::scoped_lock guard(window->lock);
        return window->text;
    }
    // One leftover file is enough for true, so a false after the wait shows that all five were
    // removed.
    bool filesRemain() const {
        for (const auto* file : {&context.wrapperURL, &context.stdoutURL, &context.stderrURL, &context.statusURL, &context.pidURL})
            if (std::filesystem::exists(*file)) return true;
        return false;
    }
    // Empty until the wrapper has written the pid file, and empty again once the command has
    // ended, because the wrapper removes that file.
    std::optional<std::int32_t> subshell() const { return TerminalAutomationRegistry::terminalChildPID(context.pidURL); }

    base::UUID id;
    TerminalLaunchContext context;
    std::shared_ptr<platform::ChildProcess> shell;
    std::vector<AutomationExecutionProgress> reports;

private:
    // Shared with the shell's reading thread, which may outlive the run by a moment.
    struct Window {
        std::mutex lock;
        std::string text;
    };
    std::shared_ptr<Window> window = std::make_shared<Window>();
};

// The process's scheduler, counting the timers that have neither run nor been cancelled: a cancel
// leaves the end of a run's processes to timers of the utility queue, which must not outlive the
// test (a start of a process there reads the environment that the test's home puts back, and a
// queue still at work when the process exits is torn down under its feet). Any thread.
class CountingScheduler final : public platform::Scheduler {
public:
    CountingScheduler() { platform::Scheduler::setShared(this); }
    // The wait runs in the destructor's body, while real_ and pending_ still exist and this object
    // is still the shared scheduler. Resetting the shared scheduler first would take it away from
    // work that is still on the queue.
    ~CountingScheduler() override {
        EXPECT_TRUE(settles()) << "a timer outlives the test";
        platform::Scheduler::setShared(nullptr);
    }
    // Whether every signal a cancel so far would send has been sent: a cancel hands its signals
    // to the utility queue, which only then sets the kill's timer on this clock, so once a mark
    // posted after them has run, every such timer is counted, and none is left.
    bool settles() const {
        // The mark is shared because the posted work may run after this call has given up waiting.
        // It is read before the count: a zero seen before the mark could come from a moment when
        // the queue had not yet set its timers.
        const auto marked = std::make_shared<std::atomic_bool>(false);
        AutomationProcessRunner::utilityQueue().post([marked] { *marked = true; });
        return eventually([&] { return *marked && pending_->load() == 0; });
    }
    CountingScheduler(const CountingScheduler&) = delete;
    CountingScheduler& operator=(const CountingScheduler&) = delete;

    base::Date now() const override { return real_.now(); }
    platform::Duration uptime() const override { return real_.uptime(); }
    // Passes the timer to the real scheduler and counts it from here until its work has run or its
    // handle is cancelled.
    platform::TimerHandle after(platform::Duration delay, platform::Work work, platform::QueueHandle queue = {}) override {
        // Running and cancelling both call this, so a flag lets just the first one subtract.
        // Without it, with two timers pending, one that ran and was then cancelled would take the
        // count from 2 to 0 and hide the other.
        const auto end = [pending = pending_, ended = std::make_shared<std::atomic_bool>(false)] {
            if (!ended->exchange(true)) --*pending;
        };
        // Counted before the timer is set, since one with a short delay could end on another
        // thread first and bring the count to -1.
        ++*pending_;
        const platform::TimerHandle timer = real_.after(
            delay,
            [end, work = std::move(work)]() mutable {
                // The work runs before the timer is taken off the count. If it sets another timer,
                // the count goes 1, 2, 1 and does not touch zero in between, so settles cannot
                // return too soon.
                work();
                end();
            },
            std::move(queue));
        // A cancelled timer does not run its work, so the handle has to lower the count itself
        // after stopping the real timer.
        return platform::TimerHandle(std::make_shared<std::function<void()>>([end, timer] {
            timer.cancel();
            end();
        }));
    }

private:
    platform::QtScheduler real_;
    // Held through a shared pointer because the functions inside timers and handles keep a copy
    // and may be called after the scheduler is gone.
    std::shared_ptr<std::atomic_int> pending_ = std::make_shared<std::atomic_int>(0);
};

class TerminalWrapperIntegrationTest : public ::testing::Test {
protected:
    void SetUp() override { platform::testing::ensureApplication(); }
    // Declared before the scheduler and therefore destroyed after it: the scheduler's destructor
    // waits for the last timers while the home is still in place.
    platform::testing::ScopedHome home;
    CountingScheduler scheduler;
};

TEST_F(TerminalWrapperIntegrationTest, ResultIsTheStatusAndBothOutputsAndTheFilesAreRemoved) {
    HeadlessRun word("echo word; echo oops >&2; exit 3", "Word");
    const auto result = word.result();
    EXPECT_EQ(result, (AutomationProcessOutput{3, "word\n", "oops\n", std::nullopt}));
    ASSERT_FALSE(word.reports.empty());
    EXPECT_EQ(word.reports.back(), (AutomationExecutionProgress{word.id, keelbase::AIAutomationMethod::scriptAutomation, "word\n", "oops\n"}));
    EXPECT_FALSE(word.filesRemain());
    // The wrapper prints this line after it has written the status, so the result can be back
    // before the line has reached the window.
    EXPECT_TRUE(eventually([&] { return word.shown().find("Mirelune automation exited with status 3.") != std::string::npos; }));

    HeadlessRun silent("true", "Silent");
    EXPECT_EQ(silent.result(), (AutomationProcessOutput{0, "", "", std::nullopt}));
    // A command that prints nothing leads to no progress report, not to one with empty texts.
    EXPECT_TRUE(silent.reports.empty());

    // The sleep keeps the command alive after its echo, giving the wait time to report progress.
    // That report must have the token masked, while the final result still carries it.
    HeadlessRun secret("echo 'Authorization: Bearer sk-abc123'; sleep 0.6", "Secret");
    const auto unmasked = secret.result();
    EXPECT_NE(unmasked.stdout.find("sk-abc123"), std::string::npos) << "the executor masks the final texts";
    ASSERT_FALSE(secret.reports.empty());
    EXPECT_EQ(secret.reports.front().stdout.find("sk-abc123"), std::string::npos);
}

TEST_F(TerminalWrapperIntegrationTest, AMebibyteOfOutputIsCompleteWhenTheStatusAppears) {
    // 1048576 bytes are far more than a Linux pipe holds by default, so tee has to keep reading
    // while the command writes. A status published before tee had finished would show up here as a
    // text that is too short.
    HeadlessRun large("head -c 1048576 /dev/zero | tr '\\0' a", "Large");
    const auto result = large.result();
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.stdout, std::string(1048576, 'a'));
}

TEST_F(TerminalWrapperIntegrationTest, TitleIsShownCharacterForCharacterAndNothingOfItRuns) {
    // Two of the titles would create this file if the shell ran them, so its absence shows that
    // neither backquotes nor $( ) were carried out.
    const auto marker = home.path() / "F";
    for (const std::string& title : std::vector<std::string>{"it's", "$HOME", "`touch " + marker.string() + "`", "100% %s %n", "$(touch " + marker.string() + ")"}) {
        HeadlessRun run("true", title);
        run.result();
        // The title is an argument of printf and not part of its format, so "100% %s %n" has to
        // come out unchanged between the escape sequences.
        const std::string banner = "\x1b[1m\x1b[38;5;10m  " + title + "  \x1b[0m\n";
        // This line is printed after the banner on the same stream, so once it has arrived the
        // banner can be searched for without another wait.
        EXPECT_TRUE(eventually([&] { return run.shown().find("exited with status") != std::string::npos; })) << title;
        EXPECT_NE(run.shown().find(banner), std::string::npos) << title;
        EXPECT_FALSE(std::filesystem::exists(marker)) << title;
    }
}

TEST_F(TerminalWrapperIntegrationTest, ASecondRunWithTheSameIdStartsClean) {
    const auto id = base::UUID::random();
    const auto context = TerminalLaunchContext::inDirectory(automationDirectory(), id);
    // A leftover status would end the new run's wait at once: "stale 9" is no number and would be
    // read as exit code 1 before the command had run. Writing the wrapper therefore has to remove
    // all four files.
    for (const auto* stale : {&context.stdoutURL, &context.stderrURL, &context.statusURL, &context.pidURL}) write(*stale, "stale 9\n");
    writeTerminalWrapper("true", "Clean", id, {});
    for (const auto* stale : {&context.stdoutURL, &context.stderrURL, &context.statusURL, &context.pidURL})
        EXPECT_FALSE(std::filesystem::exists(*stale)) << *stale;
    EXPECT_EQ(std::filesystem::status(context.wrapperURL).permissions(), std::filesystem::perms(0755));
    TerminalAutomationRegistry::removeContext(id);

    HeadlessRun again("echo fresh", "Clean", id);
    EXPECT_EQ(again.result(), (AutomationProcessOutput{0, "fresh\n", "", std::nullopt}));
}

TEST_F(TerminalWrapperIntegrationTest, ACancelThroughTheRegistryEndsTheWaitWithTheStatusFile) {
    HeadlessRun run("echo begun; sleep 30", "Cancel");
    QTimer poller;
    // Fires while result() handles events. Cancelling waits until the output is in the file, which
    // makes the expected stdout certain. Further ticks may cancel the same id again until the wait
    // has ended.
    QObject::connect(&poller, &QTimer::timeout, [&] {
        if (readTerminalFile(run.context.stdoutURL) == "begun\n") TerminalAutomationRegistry::cancel(run.id);
    });
    poller.start(20);
    const auto result = run.result();
    EXPECT_EQ(result.exitCode, 130);
    EXPECT_EQ(result.stdout, "begun\n");
    // A cancel through the registry leaves stderr as the command wrote it; cancelling through the
    // token, as in the next test, puts "Cancelled." there.
    EXPECT_EQ(result.stderr, "");
    std::scoped_lock guard(TerminalAutomationRegistry::lock());
    EXPECT_EQ(TerminalAutomationRegistry::contexts().count(run.id), 0u);
}

TEST_F(TerminalWrapperIntegrationTest, CancellingTheWaitingTaskEndsTheSubshellAndItsChildren) {
    HeadlessRun run("echo started\nsh -c 'trap \"\" TERM; sleep 30; echo x'\necho never", "Stubborn");
    std::int32_t stubborn = 0;
    base::CancellationToken token;
    std::chrono::steady_clock::time_point cancelledAt;
    QTimer poller;
    // Looks for the nested sh among the subshell's children and cancels once. The check at the top
    // keeps later ticks from moving cancelledAt, which the 800 ms comparison below relies on.
    QObject::connect(&poller, &QTimer::timeout, [&] {
        if (token.isCancelled()) return;
        const auto subshell = run.subshell();
        if (!subshell || readTerminalFile(run.context.stdoutURL) != "started\n") return;
        // Once its sleep runs, the child has set its trap.
        for (const auto& child : platform::ProcessTable::children(*subshell))
            if (!child.arguments.empty() && child.arguments.front() == "sh" && !platform::ProcessTable::children(child.pid).empty())
                stubborn = child.pid;
        if (!stubborn) return;
        cancelledAt = std::chrono::steady_clock::now();
        token.cancel();
    });
    poller.start(20);
    const auto result = run.result(token);
    EXPECT_EQ(result, (AutomationProcessOutput{130, "started\n", "Cancelled.", std::nullopt}));
    // Zero means that the child was never found, and then there would be no process whose end
    // could be checked.
    ASSERT_NE(stubborn, 0);
    ASSERT_TRUE(eventually([&] { return processHasEnded(stubborn); }, 60s));
    // A load only delays the end; an end before the kill signal's 0.8 s would mean the terminate
    // signal ended it.
    EXPECT_GE(std::chrono::steady_clock::now() - cancelledAt, 800ms) << "it ignores the terminate signal and ends at the kill signal";
    // The wrapper outlives its command and may write a status again, which nobody reads.
    EXPECT_FALSE(std::filesystem::exists(run.context.stdoutURL));
    EXPECT_FALSE(std::filesystem::exists(run.context.stderrURL));
}

TEST_F(TerminalWrapperIntegrationTest, ACancelEndsWhatTheCommandStartedFurtherDownAndKeepsTheWindow) {
    // Two grandchildren, one of them deaf to the terminate signal: when the nested shell that
    // started them ends, they are left to init, out of reach of the subshell's tree.
    const auto pids = home.path() / "grandchildren";
    HeadlessRun run("sh -c 'sleep 300 & echo $! > " + pids.string() + "; (trap \"\" TERM; exec sleep 301) & echo $! >> " + pids.string() +
                        "; wait'\necho after",
                    "Grandchildren");
    std::vector<std::int32_t> grandchildren;
    // The first echo creates the file and the second appends, so entry 0 is the plain sleep and
    // entry 1 the deaf one. Entry 1 must already be named sleep: its trap is set before the exec,
    // and an ignored signal stays ignored across it. A cancel before that could still end it by
    // the terminate signal.
    ASSERT_TRUE(eventually([&] {
        grandchildren.clear();
        std::istringstream lines(readTerminalFile(pids));
        for (std::int32_t pid = 0; lines >> pid;) grandchildren.push_back(pid);
        return grandchildren.size() == 2 && !processHasEnded(grandchildren[0]) && !processHasEnded(grandchildren[1]) &&
               platform::ProcessTable::process(grandchildren[1])->arguments.front() == "sleep";
    }));
    // Runs when result() handles its first events, so the cancel meets a wait that has already
    // begun.
    QTimer::singleShot(0, [&] { TerminalAutomationRegistry::cancel(run.id); });
    EXPECT_EQ(run.result().exitCode, 130);
    for (const auto pid : grandchildren) EXPECT_TRUE(eventually([&] { return processHasEnded(pid); }, 60s)) << pid;
    EXPECT_TRUE(eventually([&] { return run.shown().find("Press Return to close this window.") != std::string::npos; }))
        << "the window's shell is left to finish";
}

TEST_F(TerminalWrapperIntegrationTest, APidFileNamingAnotherUsersProcessSignalsNothing) {
    // As root, which may signal anyone, a process of nobody's; otherwise init, which is root's.
    std::shared_ptr<platform::ChildProcess> other;
    std::int32_t pid = 1;
    if (::geteuid() == 0) {
        other = platform::ChildProcess::start({.path = "/usr/bin/setpriv",
                                               .arguments = {"--reuid=65534", "--regid=65534", "--clear-groups", "sleep", "30"},
                                               .input = platform::ChildProcess::Input::null},
                                              {});
        pid = other->pid();
        // Signal 0 sends nothing and just checks that the process exists and may be signalled.
        ASSERT_TRUE(eventually([&] { return ::kill(pid, 0) == 0; }));
    }
    const auto id = base::UUID::random();
    const auto context = writeTerminalWrapper("true", "Other", id, {});
    {
        std::scoped_lock guard(TerminalAutomationRegistry::lock());
        TerminalAutomationRegistry::contexts().insert_or_assign(id, context);
    }
    // No shell is started here; the pid file is written by hand to name the foreign process.
    write(context.pidURL, std::to_string(pid) + "\n");
    TerminalAutomationRegistry::cancel(id);
    // Without this wait the process could still be running simply because the signals had not been
    // sent yet.
    ASSERT_TRUE(scheduler.settles());
    EXPECT_TRUE(other ? other->isRunning() : std::filesystem::exists("/proc/1")) << "still running";
    // The status is written even though nothing was signalled, so a wait on this run would still
    // end.
    EXPECT_EQ(readTerminalFile(context.statusURL), "130\n");
    if (other) other->signal(SIGKILL);
}

// The wrapper writes the subshell's pid once the subshell runs; a cancel that came first ends
// the subshell the file then names.
TEST_F(TerminalWrapperIntegrationTest, ACancelBeforeThePidFileEndsTheSubshellItThenNames) {
    const auto id = base::UUID::random();
    const auto context = writeTerminalWrapper("true", "Early", id, {});
    {
        std::scoped_lock guard(TerminalAutomationRegistry::lock());
        TerminalAutomationRegistry::contexts().insert_or_assign(id, context);
    }
    // There is no pid file yet at this point. A plain sleep then plays the subshell, and its pid
    // is written after the cancel.
    TerminalAutomationRegistry::cancel(id);
    const auto subshell = platform::ChildProcess::start({.path = "/bin/sleep", .arguments = {"30"}, .input = platform::ChildProcess::Input::null}, {});
    write(context.pidURL, std::to_string(subshell->pid()) + "\n");
    EXPECT_TRUE(eventually([&] { return !subshell->isRunning(); }, 60s));
    EXPECT_EQ(readTerminalFile(context.statusURL), "130\n");
}

TEST_F(TerminalWrapperIntegrationTest, ClosingTheWindowEndsTheWaitWithTheClosedText) {
    HeadlessRun run("echo working; sleep 30", "Closed");
    QTimer poller;
    QObject::connect(&poller, &QTimer::timeout, [&] {
        // Both the pid file and the output must be there first, so the closing hits a running
        // command. SIGHUP is what a shell receives when its terminal goes away.
        if (run.subshell() && readTerminalFile(run.context.stdoutURL) == "working\n") run.shell->signal(SIGHUP);
    });
    poller.start(20);
    const auto result = run.result();
    EXPECT_EQ(result, (AutomationProcessOutput{1, "working\n", "The terminal window was closed before the script finished.", std::nullopt}));
    EXPECT_FALSE(run.filesRemain());
}

TEST_F(TerminalWrapperIntegrationTest, TheTimeLimitEndsTheRunWith124) {
    HeadlessRun run("echo slow; sleep 30", "Slow");
    const auto started = std::chrono::steady_clock::now();
    const auto result = run.result({}, 1);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 20s) << "the limit, not the sleep, ended it";
    // The output printed before the limit is kept, and the message takes the place of stderr.
    EXPECT_EQ(result, (AutomationProcessOutput{124, "slow\n", "Timed out after 1 seconds.", std::nullopt}));
}

// The context and id are taken by value because the coroutine goes on after the call returns. The
// result is a reference: it stays empty while the wait runs and must outlive the task.
QCoro::Task<void> waitInto(std::optional<AutomationProcessOutput>& result, TerminalLaunchContext context, base::UUID id,
                           platform::Duration startedAt) {
    result = co_await waitForTerminalResult(context, id, {}, {}, std::make_shared<TerminalWatch>(TerminalWatch{startedAt, {}, {}}));
}

TEST_F(TerminalWrapperIntegrationTest, AShellNeverSeenEndsTheWaitAfterTenSeconds) {
    platform::testing::ManualScheduler clock;
    // Puts the manual clock in place of the counting scheduler for this test. Declared after the
    // clock, it is destroyed before it, so the shared scheduler does not point to a clock that is
    // gone.
    platform::testing::ScopedSharedScheduler shared(clock);
    const auto id = base::UUID::random();
    const auto context = writeTerminalWrapper("true", "Never", id, {});
    {
        std::scoped_lock guard(TerminalAutomationRegistry::lock());
        TerminalAutomationRegistry::contexts().insert_or_assign(id, context);
    }
    std::optional<AutomationProcessOutput> result;
    auto waiting = waitInto(result, context, id, clock.uptime());
    platform::Duration waited{};
    // Each round handles waiting Qt events and then moves the clock by 250 ms, so ten seconds pass
    // without real waiting. The accepted range of 10 to 10.5 s is 40 to 42 rounds; the loop gives
    // up after 80.
    while (!result && waited < 20s) {
        QCoreApplication::processEvents();
        clock.advance(250ms);
        waited += 250ms;
    }
    ASSERT_TRUE(result);
    EXPECT_GE(waited, 10s);
    EXPECT_LE(waited, 10.5s);
    EXPECT_EQ(*result, (AutomationProcessOutput{1, "", "The terminal did not start the script.", std::nullopt}));
}

// Starts all the waits before awaiting the first, so they poll side by side; the results keep the
// order of the runs. The runs are held by pointer, which keeps their addresses fixed for the
// callbacks that refer to them.
QCoro::Task<std::vector<AutomationProcessOutput>> waitForAll(std::vector<std::unique_ptr<HeadlessRun>>& runs) {
    std::vector<QCoro::Task<AutomationProcessOutput>> waits;
    for (auto& run : runs) waits.push_back(run->wait());
    std::vector<AutomationProcessOutput> results;
    for (auto& wait : waits) results.push_back(co_await std::move(wait));
    co_return results;
}

TEST(TerminalWrapperConcurrencyTest, RunsCancelledFromAnotherThreadWhileTheirWaitsPoll) {
    platform::testing::ensureApplication();
    platform::testing::ScopedHome home;
    // Declared before the runs, so they are destroyed first, and after the home, which is still
    // there while the last timers finish.
    const CountingScheduler scheduler;
    std::vector<std::unique_ptr<HeadlessRun>> runs;
    for (int i = 0; i < 3; ++i) runs.push_back(std::make_unique<HeadlessRun>("echo run " + std::to_string(i) + "; sleep 30", "Run"));
    // Cancels one run after another while the test's own thread is busy with the waits. Waiting
    // for each run's output first makes its "run 0\n", "run 1\n" or "run 2\n" certain in the
    // result.
    std::thread canceller([&] {
        for (const auto& run : runs) {
            EXPECT_TRUE(platform::testing::eventually([&] { return !readTerminalFile(run->context.stdoutURL).empty(); }))
                << "the run prints";
            TerminalAutomationRegistry::cancel(run->id);
        }
    });
    const auto results = platform::testing::run(waitForAll(runs));
    canceller.join();
    for (std::size_t i = 0; i < results.size(); ++i)
        EXPECT_EQ(results[i], (AutomationProcessOutput{130, "run " + std::to_string(i) + "\n", "", std::nullopt}));
}

}  // namespace
}  // namespace sonatra
