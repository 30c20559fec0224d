#include <sonatra/automation/process/AutomationProcessRunner.h>

#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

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

bool isRegistered(const base::UUID& id) {
    std::scoped_lock guard(AutomationProcessRunner::registryLock());
    return AutomationProcessRunner::registry().contains(id);
}

bool isAlive(int pid) { return pid > 0 && ::kill(pid, 0) == 0; }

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
        {"exec sleep 5", 0, "Timed out after 0 seconds.", 1000ms},
        {"printf line >&2; exec sleep 5", 2, "line\nTimed out after 2 seconds.", 2000ms},
    };
    for (const auto& c : cases) {
        const auto started = Clock::now();
        const auto output = runShell(c.script, c.timeoutSeconds);
        const auto elapsed = Clock::now() - started;
        EXPECT_EQ(output, (AutomationProcessOutput{124, "", c.stderr, std::nullopt})) << c.script;
        EXPECT_GE(elapsed, c.after - 50ms);
        EXPECT_LT(elapsed, c.after + 700ms);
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
    EXPECT_FALSE(isRegistered(id));
    AutomationProcessRunner runner;
    platform::testing::run(runner.run("/no/such/tool", {}, std::nullopt, std::nullopt, {}, id));
    EXPECT_FALSE(isRegistered(id));

    // Without an id nothing is registered, so a cancel by any id leaves the run alone.
    std::thread canceller([] {
        std::this_thread::sleep_for(200ms);
        std::scoped_lock guard(AutomationProcessRunner::registryLock());
        EXPECT_TRUE(AutomationProcessRunner::registry().empty());
    });
    EXPECT_EQ(runShell("sleep 0.5; printf done").stdout, "done");
    canceller.join();
}

TEST(AutomationProcessRunnerIntegrationTest, ChildThatIgnoresTermIsKilledAfterTheTimeOut) {
    const auto output = runShell("trap '' TERM; echo $$; exec sleep 5", 1);
    const int pid = std::stoi(output.stdout);
    EXPECT_EQ(output.exitCode, 124);
    std::this_thread::sleep_for(400ms);
    EXPECT_TRUE(isAlive(pid)) << "killed before the grace ended";
    std::this_thread::sleep_for(800ms);
    EXPECT_FALSE(isAlive(pid));
}

TEST(AutomationProcessRunnerIntegrationTest, GrandchildHoldingThePipeDelaysTheResultByOneSecondOnly) {
    platform::testing::TemporaryDirectory folder;
    const auto pidFile = (folder / "pid").string();
    const auto started = Clock::now();
    const auto output = runShell("printf started; sleep 5 & echo $! > " + pidFile);
    EXPECT_LT(Clock::now() - started, 2s);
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
        std::thread canceller([&] {
            std::this_thread::sleep_for(c.cancelAfter);
            AutomationProcessRunner::cancel(id);
        });
        const auto output = runShell(c.script, c.timeoutSeconds, {}, id);
        canceller.join();
        EXPECT_NE(std::find(c.acceptedCodes.begin(), c.acceptedCodes.end(), output.exitCode), c.acceptedCodes.end())
            << c.script << " gave " << output.exitCode;
        EXPECT_FALSE(isRegistered(id));
    }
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
    EXPECT_FALSE(isRegistered(id));
}

}  // namespace
}  // namespace sonatra
