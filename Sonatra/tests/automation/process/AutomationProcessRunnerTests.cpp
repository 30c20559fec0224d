#include "automation/process/AutomationTestSupport.h"

#include <sonatra/automation/process/AutomationProcessRunner.h>

#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

namespace sonatra {

void PrintTo(const AutomationProcessOutput& output, std::ostream* stream) {
    *stream << output.exitCode << " stdout=\"" << output.stdout << "\" stderr=\"" << output.stderr << "\"";
}

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

AutomationProcessOutput runShell(const std::string& script, std::optional<int> timeoutSeconds = std::nullopt,
                                 AutomationProgress progress = {}, std::optional<base::UUID> id = std::nullopt) {
    platform::testing::ensureApplication();  // the delayed kills run on a queue
    AutomationProcessRunner runner;
    return platform::testing::run(runner.run("/bin/sh", {"-c", script}, timeoutSeconds, std::nullopt, std::move(progress), id));
}

bool isInRunnerRegistry(const base::UUID& id) {
    std::scoped_lock guard(AutomationProcessRunner::registryLock());
    return AutomationProcessRunner::registry().contains(id);
}

// A zombie counts as ended: it runs no more, whoever reaps it.
bool isAlive(int pid) {
    if (pid <= 0 || ::kill(pid, 0) != 0) return false;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto state = text.rfind(") ");
    return state == std::string::npos || text.compare(state + 2, 1, "Z") != 0;
}

TEST(AutomationProcessRunnerIntegrationTest, CollectsTheTextOfEveryRun) {
    struct Case {
        std::string script;
        AutomationProcessOutput expected;
    };
    const Case cases[] = {
        {"printf out; printf err >&2; exit 4", {4, "out", "err", std::nullopt}},
        {"printf '\\344\\270'; sleep 0.1; printf '\\255'", {0, "\xE4\xB8\xAD", "", std::nullopt}},  // split character
        {"printf 'a\\377b'", {0, "a\xEF\xBF\xBD" "b", "", std::nullopt}},
        {"printf 'cut \\344\\270' >&2", {0, "", "cut \xEF\xBF\xBD", std::nullopt}},
        {"kill -TERM $$", {SIGTERM, "", "", std::nullopt}},
    };
    for (const auto& c : cases) EXPECT_EQ(runShell(c.script), c.expected) << c.script;
}

TEST(AutomationProcessRunnerIntegrationTest, ProgressReportsTheAccumulatedText) {
    std::vector<std::string> reported;
    runShell("printf a; sleep 0.2; printf b", std::nullopt,
             [&](const std::string& out, const std::string&) { reported.push_back(out); });
    EXPECT_EQ(reported, (std::vector<std::string>{"a", "ab"}));
}

TEST(AutomationProcessRunnerIntegrationTest, TimeOutGives124WithANoteAndNamesTheValueGiven) {
    struct Case {
        std::string script;
        int timeoutSeconds;
        std::string stderr;
        std::chrono::milliseconds after;
    };
    const Case cases[] = {
        {"exec sleep 30", 0, "Timed out after 0 seconds.", 1000ms},
        {"printf line >&2; exec sleep 30", 2, "line\nTimed out after 2 seconds.", 2000ms},
    };
    for (const auto& c : cases) {
        const auto started = Clock::now();
        const auto output = runShell(c.script, c.timeoutSeconds);
        const auto elapsed = Clock::now() - started;
        EXPECT_EQ(output, (AutomationProcessOutput{124, "", c.stderr, std::nullopt})) << c.script;
        EXPECT_GE(elapsed, c.after - 50ms);
        EXPECT_LT(elapsed, c.after + 15s) << "the sleep, not the time limit, ended it";
    }
}

TEST(AutomationProcessRunnerIntegrationTest, ExitCodesMatchCoreutilsTimeout) {
    const auto timedOut = platform::testing::runCommand("/usr/bin/timeout 1 sleep 5");
    const auto missing = platform::testing::runCommand("/usr/bin/timeout 1 /no/such/tool 2>/dev/null");
    EXPECT_EQ(runShell("exec sleep 5", 1).exitCode, timedOut.exitStatus);
    AutomationProcessRunner runner;
    const auto output = platform::testing::run(runner.run("/no/such/tool", {}, 1, std::nullopt, {}, base::UUID::random()));
    EXPECT_EQ(output, (AutomationProcessOutput{127, "", "/no/such/tool: No such file or directory", std::nullopt}));
    EXPECT_EQ(output.exitCode, missing.exitStatus);
}

TEST(AutomationProcessRunnerIntegrationTest, RegistryHoldsOnlyRunningChildrenWithAnId) {
    const auto id = base::UUID::random();
    runShell("exit 0", std::nullopt, {}, id);
    EXPECT_FALSE(isInRunnerRegistry(id));
    AutomationProcessRunner runner;
    platform::testing::run(runner.run("/no/such/tool", {}, std::nullopt, std::nullopt, {}, id));
    EXPECT_FALSE(isInRunnerRegistry(id));

    // Without an id nothing is registered, so a cancel by any id leaves the run alone. The run
    // goes on until the registry has been looked at while it ran.
    platform::testing::TemporaryDirectory folder;
    const auto started = folder / "started", looked = folder / "looked";
    std::thread canceller([&] {
        EXPECT_TRUE(platform::testing::eventually([&] { return std::filesystem::exists(started); }));
        {
            std::scoped_lock guard(AutomationProcessRunner::registryLock());
            EXPECT_TRUE(AutomationProcessRunner::registry().empty());
        }
        std::ofstream{looked};
    });
    EXPECT_EQ(runShell(": > '" + started.string() + "'; while [ ! -e '" + looked.string() + "' ]; do sleep 0.01; done; printf done").stdout,
              "done");
    canceller.join();
}

// The child outlives the 1 s limit by the kill's grace time: a load only delays its end, and an
// end before both have passed would mean the terminate signal ended it.
TEST(AutomationProcessRunnerIntegrationTest, ChildThatIgnoresTermIsKilledAfterTheTimeOut) {
    const auto started = Clock::now();
    const auto output = runShell("trap '' TERM; echo $$; exec sleep 5", 1);
    const int pid = std::stoi(output.stdout);
    EXPECT_EQ(output.exitCode, 124);
    ASSERT_TRUE(platform::testing::eventually([pid] { return !isAlive(pid); })) << "the kill signal never came";
    EXPECT_GE(Clock::now() - started, 1800ms) << "killed before the grace ended";
}

TEST(AutomationProcessRunnerIntegrationTest, GrandchildHoldingThePipeDelaysTheResultByOneSecondOnly) {
    platform::testing::TemporaryDirectory folder;
    const auto pidFile = (folder / "pid").string();
    const auto started = Clock::now();
    const auto output = runShell("printf started; sleep 5 & echo $! > " + pidFile);
    EXPECT_LT(Clock::now() - started, 4500ms) << "the result waited for the grandchild's sleep";
    EXPECT_EQ(output.stdout, "started");
    int grandchild = 0;
    std::ifstream(pidFile) >> grandchild;
    EXPECT_TRUE(isAlive(grandchild));
    if (grandchild > 0) ::kill(grandchild, SIGKILL);
}

// Cancels from another thread race the child's own end and the time-out.
TEST(AutomationProcessRunnerConcurrencyTest, CancelByIdFromAnotherThread) {
    struct Case {
        std::string script;
        std::optional<int> timeoutSeconds;
        std::chrono::milliseconds cancelAfter;
        std::vector<int> acceptedCodes;
    };
    const Case cases[] = {
        {"exec sleep 5", std::nullopt, 200ms, {SIGTERM}},
        {"sleep 0.2", std::nullopt, 200ms, {0, SIGTERM}},      // against the child's own exit
        {"exec sleep 5", 1, 1000ms, {124, SIGTERM}},           // against the time-out
    };
    for (const auto& c : cases) {
        const auto id = base::UUID::random();
        // Cancelled again until the run has ended: on a starved machine the first cancel may come
        // before the child is registered.
        std::atomic<bool> ended = false;
        std::thread canceller([&] {
            std::this_thread::sleep_for(c.cancelAfter);
            while (!ended) {
                AutomationProcessRunner::cancel(id);
                std::this_thread::sleep_for(50ms);
            }
        });
        const auto output = runShell(c.script, c.timeoutSeconds, {}, id);
        ended = true;
        canceller.join();
        EXPECT_NE(std::find(c.acceptedCodes.begin(), c.acceptedCodes.end(), output.exitCode), c.acceptedCodes.end())
            << c.script << " gave " << output.exitCode;
        EXPECT_FALSE(isInRunnerRegistry(id));
    }
}

TEST(AutomationProcessRunnerConcurrencyTest, ACancelEndsWhatTheChildStartedToo) {
    platform::testing::TemporaryDirectory folder;
    const auto pidFile = folder / "pids";
    // A program the script started, one that ignores SIGTERM, and one in a subshell.
    const std::string script = "sleep 30 & echo $! >> '" + pidFile.string() + "'; (trap '' TERM; exec sleep 30) & echo $! >> '" +
                               pidFile.string() + "'; sh -c 'echo $$ >> \"" + pidFile.string() + "\"; exec sleep 30' & wait";
    const auto pids = [&] {
        std::vector<int> found;
        std::ifstream file(pidFile);
        for (int pid = 0; file >> pid;) found.push_back(pid);
        return found;
    };
    const auto id = base::UUID::random();
    std::thread canceller([&] {
        // Once the run holds the child in the registry (a cancel before that finds nothing to end).
        ASSERT_TRUE(platform::testing::eventually([&] { return pids().size() == 3 && isInRunnerRegistry(id); }));
        AutomationProcessRunner::cancel(id);
    });
    const auto output = runShell(script, std::nullopt, {}, id);
    canceller.join();
    EXPECT_EQ(output.exitCode, SIGTERM);
    for (const int pid : pids()) EXPECT_TRUE(platform::testing::eventually([pid] { return !isAlive(pid); })) << pid;
}

// A command that leaves the run's process group and session still ends with the run: one that
// stays the shell's child, one left to whoever takes in orphans, and one that also ignores SIGTERM.
TEST(AutomationProcessRunnerConcurrencyTest, ACancelEndsWhatLeftTheProcessGroup) {
    struct Case {
        std::string shell, setsid, trap;
    };
    const Case cases[] = {
        {"/bin/bash", "setsid", ""},
        {"/bin/sh", "setsid", ""},
        {"/bin/bash", "setsid -f", ""},
        {"/bin/sh", "setsid -f", ""},
        {"/bin/sh", "setsid -f", "trap '' TERM; "},
    };
    platform::testing::ensureApplication();
    for (const auto& c : cases) {
        const std::string label = c.shell + " " + c.setsid + " " + c.trap;
        platform::testing::TemporaryDirectory folder;
        const auto pidFile = folder / "pid", acted = folder / "acted";
        const std::string script = c.setsid + " sh -c '" + c.trap + "echo $$ > \"" + pidFile.string() + "\"; sleep 30; touch \"" +
                                   acted.string() + "\"'; sleep 30";
        const auto escaped = [&] {
            int pid = 0;
            std::ifstream(pidFile) >> pid;
            return pid;
        };
        const auto id = base::UUID::random();
        std::thread canceller([&] {
            ASSERT_TRUE(platform::testing::eventually([&] { return escaped() > 0 && isInRunnerRegistry(id); })) << label;
            AutomationProcessRunner::cancel(id);
        });
        AutomationProcessRunner runner;
        const auto output = platform::testing::run(runner.run(c.shell, {"-c", script}, std::nullopt, std::nullopt, {}, id));
        canceller.join();
        EXPECT_EQ(output.exitCode, SIGTERM) << label;
        const int pid = escaped();
        EXPECT_TRUE(platform::testing::eventually([pid] { return !isAlive(pid); })) << label << ": " << pid << " outlived the cancel";
        EXPECT_FALSE(std::filesystem::exists(acted)) << label;
        if (isAlive(pid)) ::kill(pid, SIGKILL);
    }
}

TEST(BoundedOutputTextTest, KeepsTheHeadAndTheTailWithTheCountLeftOut) {
    constexpr std::size_t kept = BoundedOutputText::keptBytes;
    const auto collected = [](std::initializer_list<std::string> chunks) {
        BoundedOutputText text;
        for (const auto& chunk : chunks) text.append(chunk);
        return text.text();
    };
    EXPECT_EQ(collected({"small ", "text"}), "small text");
    EXPECT_EQ(collected({std::string(2 * kept, 'a')}), std::string(2 * kept, 'a'));
    EXPECT_EQ(collected({std::string(kept, 'h'), std::string(5, 'x'), std::string(kept, 't')}),
              std::string(kept, 'h') + "\n[... 5 bytes left out ...]\n" + std::string(kept, 't'));
    // Many small chunks, trimmed as they come: the same text as one large one.
    BoundedOutputText many;
    for (int i = 0; i < 3 * 1024; ++i) many.append(std::string(1024, static_cast<char>('a' + i % 26)));
    EXPECT_EQ(many.text().size(), 2 * kept + std::string("\n[... 1048576 bytes left out ...]\n").size());
    EXPECT_NE(many.text().find("\n[... 1048576 bytes left out ...]\n"), std::string::npos);
    // A cut never splits a character: "é" is two bytes, the head ends before the one that does not fit.
    const std::string accents = std::string(kept - 1, 'h') + "\xC3\xA9";
    const std::string both = collected({accents, std::string(kept, 'm'), std::string(kept, 't')});
    EXPECT_TRUE(both.starts_with(std::string(kept - 1, 'h') + "\n[... "));
    EXPECT_TRUE(both.ends_with(std::string(kept, 't')));
}

TEST(AutomationProcessRunnerIntegrationTest, MuchOutputIsReportedAtMostFiveTimesASecondAndKeptBounded) {
    std::vector<std::string> reported;
    const auto started = Clock::now();
    // 8 MiB in pipe-sized chunks, then a last line after a pause.
    const auto output = runShell("head -c 8388608 /dev/zero | tr '\\0' o; sleep 0.3; echo; echo done", std::nullopt,
                                 [&](const std::string& out, const std::string&) { reported.push_back(out); });
    const auto seconds = std::chrono::duration<double>(Clock::now() - started).count();
    EXPECT_LE(static_cast<double>(reported.size()), seconds / 0.2 + 2) << reported.size() << " reports in " << seconds << " s";
    ASSERT_FALSE(reported.empty());
    EXPECT_EQ(reported.back(), output.stdout);
    EXPECT_TRUE(output.stdout.ends_with("o\ndone\n"));
    EXPECT_NE(output.stdout.find(" bytes left out ...]\n"), std::string::npos);
    EXPECT_LE(output.stdout.size(), 2 * BoundedOutputText::keptBytes + 64);
}

QCoro::Task<std::pair<AutomationProcessOutput, AutomationProcessOutput>> runTwo(const base::UUID& id) {
    AutomationProcessRunner runner;
    auto first = runner.run("/bin/sh", {"-c", "exec sleep 5"}, 1, std::nullopt, {}, id);
    auto second = runner.run("/bin/sh", {"-c", "exec sleep 5"}, 1, std::nullopt, {}, id);
    std::thread([id] { AutomationProcessRunner::cancel(id); }).join();
    auto firstOutput = co_await std::move(first);
    co_return {firstOutput, co_await std::move(second)};
}

TEST(AutomationProcessRunnerConcurrencyTest, TwoRunsThatShareAnIdShareOneEntry) {
    platform::testing::ensureApplication();  // runTwo starts before run() would create it
    const auto id = base::UUID::random();
    const auto [first, second] = platform::testing::run(runTwo(id));
    EXPECT_EQ(first.exitCode, 124);   // replaced in the registry, so the cancel missed it
    EXPECT_EQ(second.exitCode, SIGTERM);
    EXPECT_FALSE(isInRunnerRegistry(id));
}

}  // namespace
}  // namespace sonatra
