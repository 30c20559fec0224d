/*
 * Exercises the driver client with a fake driver, a shell script whose answers each test supplies
 * and which records its arguments and input. The tests cover three paths: a status check that asks
 * the doctor first and the status text second, a run that sends one JSON request, and a cancel
 * that finds its run by id. Many scripts sleep for 30 seconds, so that a run or check which ends
 * earlier was ended by the client. The concurrency tests depend on the order in which tasks are
 * started, awaited and cancelled.
 */
#include <sonatra/automation/clients/ProcessCUADriverClient.h>

#include <sonatra/testing/FakeCUADriver.h>

#include <platform/testing/EscapingProcesses.h>
#include <platform/testing/PrivateXServer.h>
#include <platform/testing/Testing.h>

#include <base/FileContents.h>
#include <base/JsonCoding.h>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

namespace sonatra {
namespace {

using namespace std::chrono_literals;
using keelbase::CUADriverReadiness;
using platform::testing::TemporaryDirectory;

using FakeDriver = testing::FakeCUADriver;

ProcessCUADriverClient clientFor(const FakeDriver& driver, int bound = 10) {
    platform::testing::ensureApplication();  // the client's queue needs it
    // The client is built directly in the caller's variable, so returning it neither copies nor
    // moves it.
    return ProcessCUADriverClient({driver.path()}, bound);
}

TEST(ProcessCUADriverClientIntegrationTest, StatusComesFromDoctorJsonElseFromTheStatusText) {
    struct Case {
        std::string name;
        FakeDriver::Answers answers;
        CUADriverReadiness readiness;
        std::optional<std::string> version;
        std::string arguments;
    };
    // A doctor answer that is a JSON object ends the check, even an empty one, and then the
    // version is the object's or none. Otherwise the status text decides, with stderr read as
    // well: "Accessibility: denied" there outweighs "daemon running" on stdout. In that case the
    // version is what --version printed, which for a silent driver is an empty string and not an
    // absent value.
    const Case cases[] = {
        {"doctor json", {.doctor = "printf '{\"ready\": true, \"version\": \"2.0\"}'"}, CUADriverReadiness::ready, "2.0",
         "--version\ndoctor --json\n"},
        {"empty doctor object", {.doctor = "printf '{}'"}, CUADriverReadiness::daemonRunning, std::nullopt,
         "--version\ndoctor --json\n"},
        {"status text and stderr", {.status = "printf 'daemon running'; printf 'Accessibility: denied' >&2"},
         CUADriverReadiness::permissionsMissing, "cua-driver 1.4.2", "--version\ndoctor --json\nstatus\n"},
        {"silent version", {.version = "true"}, CUADriverReadiness::daemonRunning, "", "--version\ndoctor --json\nstatus\n"},
    };
    for (const auto& c : cases) {
        FakeDriver driver(c.answers);
        auto client = clientFor(driver);
        const auto status = platform::testing::run(client.status());
        EXPECT_EQ(status.readiness, c.readiness) << c.name;
        EXPECT_EQ(status.version, c.version) << c.name;
        EXPECT_EQ(status.binaryPath, driver.path()) << c.name;
        // The order of the calls is part of the check: the version, then the doctor, and the
        // status only if the doctor gave no object.
        EXPECT_EQ(driver.arguments(), c.arguments) << c.name;
    }
}

TEST(ProcessCUADriverClientIntegrationTest, ExecutableIsFoundAmongCandidatesThenOnPath) {
    platform::testing::ensureApplication();
    FakeDriver plain({}, false);
    FakeDriver onPath({.doctor = "printf '{}'"});
    {
        platform::testing::ScopedEnvironment path("PATH", onPath.folder.path().string() + ":/usr/bin:/bin");
        // The first candidate has to be passed over, and `which` then finds the driver through the
        // PATH set above. The inner block puts the old PATH back at its end.
        ProcessCUADriverClient client({plain.path(), "/usr/bin/which"});
        EXPECT_EQ(platform::testing::run(client.status()).binaryPath, onPath.path());
    }
    // No driver on this PATH and no `which` among the candidates, so nothing can be found.
    platform::testing::ScopedEnvironment path("PATH", "/usr/bin:/bin");
    ProcessCUADriverClient client({plain.path()});
    const auto status = platform::testing::run(client.status());
    EXPECT_EQ(status.readiness, CUADriverReadiness::notInstalled);
    EXPECT_TRUE(status.lastCheckedAt);
    EXPECT_EQ(status.binaryPath, std::nullopt);
    // A status check reports the missing driver as a readiness, but a run has no result to give
    // and throws.
    try {
        platform::testing::run(client.run({base::UUID::random(), "x", 1}));
        ADD_FAILURE() << "ran without a driver";
    } catch (const base::Error& error) {
        EXPECT_EQ(error.code(), 4);
        EXPECT_EQ(error.message(), "cua-driver: No such file or directory");
    }
}

TEST(ProcessCUADriverClientIntegrationTest, DoctorThatNeverExitsCannotHoldStatus) {
    // An ignored signal stays ignored across exec, so the sleep does not react to SIGTERM either.
    // The client must get on without the doctor ending politely.
    FakeDriver driver({.doctor = "trap '' TERM; exec sleep 30"});
    auto client = clientFor(driver, 1);
    const auto started = std::chrono::steady_clock::now();
    const auto status = platform::testing::run(client.status());
    // The bound is 1 second and the sleep 30; 20 leaves room for a slow machine and still tells
    // the two apart.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 20s) << "the doctor's 30 s sleep held the status";
    EXPECT_EQ(status.readiness, CUADriverReadiness::daemonRunning);  // the status text decided
}

TEST(ProcessCUADriverClientIntegrationTest, RunSendsOneRequestAndReturnsStatusAndMaskedTexts) {
    // An exit code other than 0 comes back in the result and is not thrown.
    FakeDriver driver({.run = "printf 'Authorization: Bearer sk-live-123456'; printf oops >&2; exit 3"});
    auto client = clientFor(driver);
    const CUAExecutionRequest request{base::UUID::random(), "open the mail", 30};
    const auto result = platform::testing::run(client.run(request));
    // A run does not ask for the version or the doctor first; the request itself goes in over
    // standard input.
    EXPECT_EQ(driver.arguments(), "run --json\n");
    // Compared both as JSON and decoded, so that the field names on the wire and the values are
    // each checked.
    EXPECT_EQ(base::parseJson(driver.input()), base::encode(request));
    EXPECT_EQ(base::decode<CUAExecutionRequest>(base::parseJson(driver.input())), request);
    EXPECT_EQ(result.executionID, request.executionID);
    EXPECT_EQ(result.exitCode, 3);
    // The token has to go while the text around it stays, so that the output can still be read.
    EXPECT_EQ(result.stdout.find("sk-live-123456"), std::string::npos);
    EXPECT_NE(result.stdout.find("Authorization"), std::string::npos);
    EXPECT_EQ(result.stderr, "oops");
}

TEST(ProcessCUADriverClientIntegrationTest, TimeOutThrowsTheGivenSecondsAndEndsTheDriver) {
    TemporaryDirectory scratch;
    const auto pidFile = (scratch / "pid").string();
    // exec keeps the process id, so the number in the file is that of the sleep and can be used to
    // look for it later.
    FakeDriver driver({.run = "echo $$ > " + pidFile + "; exec sleep 30"});
    auto client = clientFor(driver);
    const auto started = std::chrono::steady_clock::now();
    try {
        // A limit of 0 still lets the driver run for about a second, as the lower bound below
        // shows, while the error names the 0 that was given.
        platform::testing::run(client.run({base::UUID::random(), "wait", 0}));
        ADD_FAILURE() << "no time-out";
    } catch (const CUADriverClientError& error) {
        EXPECT_EQ(error, CUADriverClientError::timedOut(0));
    }
    const auto elapsed = std::chrono::steady_clock::now() - started;
    EXPECT_GE(elapsed, 950ms);
    EXPECT_LT(elapsed, 20s) << "the driver's sleep, not the time-out, ended the run";
    const int pid = std::stoi(base::readTextFile(pidFile));
    // Signal 0 is not delivered and only asks whether the process exists. One that has ended but
    // has not been reaped still counts as existing, hence the repeated look.
    EXPECT_TRUE(platform::testing::eventually([pid] { return ::kill(pid, 0) != 0; })) << "the driver still runs";
}

// Both runs are started before the first is awaited, because a QCoro task begins when it is
// created. The client is held by reference and must outlive the coroutine; the id is copied.
QCoro::Task<std::pair<CUAExecutionResult, std::string>> runTwoSharingAnId(ProcessCUADriverClient& client, base::UUID id) {
    auto first = client.run({id, "quick", 30});
    auto second = client.run({id, "slow", 1});
    const auto firstResult = co_await std::move(first);
    client.cancel(id);  // the first run's end removed the shared entry: this reaches nothing
    try {
        // The second run should end by its own limit of 1 second. Had the cancel reached it, it
        // would return a result, as a cancelled run does, and the text would be "finished".
        co_await std::move(second);
        co_return {firstResult, "finished"};
    } catch (const CUADriverClientError& error) {
        co_return {firstResult, error.what()};
    }
}

TEST(ProcessCUADriverClientConcurrencyTest, TwoRunsThatShareAnIdShareOneEntry) {
    FakeDriver byInstruction({.run = ""});
    // Replaces the content of the script while the file keeps its permissions. The script reads
    // its whole input and picks the sleep by the instruction in it: 0.2 seconds ends well before
    // the other run's limit of 1 second.
    std::ofstream(byInstruction.path()) << "#!/bin/sh\ninput=$(cat)\ncase \"$input\" in *quick*) sleep 0.2 ;; *) exec sleep 30 ;; esac\n";
    auto client = clientFor(byInstruction);
    const auto [first, second] = platform::testing::run(runTwoSharingAnId(client, base::UUID::random()));
    EXPECT_EQ(first.exitCode, 0);
    EXPECT_EQ(second, "Timed out after 1 seconds.");
}

TEST(ProcessCUADriverClientConcurrencyTest, CancelEndsTheRunWithTheSignalAsExitCode) {
    FakeDriver driver({.run = "exec sleep 30"});
    auto client = clientFor(driver);
    const auto id = base::UUID::random();
    // Cancelled again until the run has ended: on a starved machine the first cancel may come
    // before the run has started its driver.
    std::atomic<bool> ended = false;
    std::thread canceller([&] {
        while (!ended) {
            std::this_thread::sleep_for(300ms);
            client.cancel(id);
        }
    });
    // A cancelled run returns normally, with the signal's number as its exit code, whereas a
    // time-out throws.
    const auto result = platform::testing::run(client.run({id, "wait", 30}));
    // Set before the join, or the thread would go on cancelling and the join would never return.
    ended = true;
    canceller.join();
    EXPECT_EQ(result.exitCode, SIGTERM);
    client.cancel(base::UUID::random());  // unknown: nothing happens
}

// What the driver started outside its process group and session ends with a cancel too.
TEST(ProcessCUADriverClientConcurrencyTest, ACancelEndsWhatTheDriverStarted) {
    const TemporaryDirectory folder;
    const platform::testing::EscapingProcesses escaping(folder.path());
    // The escaping processes go to the background, and the driver then becomes the sleep, so the
    // run is still going when the cancel comes.
    FakeDriver driver({.run = "(" + escaping.command() + ") & exec sleep 30"});
    auto client = clientFor(driver);
    const auto id = base::UUID::random();
    std::thread canceller([&] {
        // A cancel before these processes exist would prove nothing. If they never appear, the
        // assertion leaves only this thread's function, and the run ends by its own limit.
        ASSERT_TRUE(platform::testing::eventually([&] { return !escaping.pids().empty(); }));
        // Noted before the cancel, so that the survivors are looked for among the processes that
        // were really there.
        const std::vector<int> pids = escaping.pids();
        client.cancel(id);
        EXPECT_EQ(escaping.survivors(pids), std::vector<int>{}) << "ran on after the cancel";
        EXPECT_FALSE(escaping.acted());
    });
    const auto result = platform::testing::run(client.run({id, "wait", 30}));
    canceller.join();
    EXPECT_EQ(result.exitCode, SIGTERM);
}

TEST(ProcessCUADriverClientConcurrencyTest, ARunDoesNotWaitBehindAStatusCheck) {
    TemporaryDirectory marks;
    const std::string launched = (marks / "launched").string();
    // The doctor answers "ready" only once it has seen the run start, for at most 10 s.
    FakeDriver driver({.doctor = "for i in $(seq 200); do [ -e '" + launched + "' ] && break; sleep 0.05; done; [ -e '" + launched +
                                 "' ] && printf '{\"ready\": true}' || printf 'no json'",
                       .run = "touch '" + launched + "'; printf done"});
    auto client = clientFor(driver);
    // The check is started but not awaited, so its doctor is waiting for the mark while the run
    // goes ahead.
    auto checking = client.status();
    const auto result = platform::testing::run(client.run({base::UUID::random(), "open the mail", 30}));
    EXPECT_EQ(result.exitCode, 0);
    // "Ready" can only come from a doctor that saw the mark. If the run had queued behind the
    // check, the doctor would have given up after 200 rounds of 0.05 seconds and printed "no
    // json".
    EXPECT_EQ(platform::testing::run(std::move(checking)).readiness, CUADriverReadiness::ready);
}

TEST(ProcessCUADriverClientConcurrencyTest, ACancelBeforeTheLaunchKeepsTheRunFromLaunching) {
    FakeDriver driver({.doctor = "sleep 1; printf 'no json'", .run = "printf done"});
    auto client = clientFor(driver);
    const auto id = base::UUID::random();
    auto checking = client.status();
    // No run with this id exists yet, so the client has to remember the cancel for the one that
    // follows.
    client.cancel(id);
    const auto result = platform::testing::run(client.run({id, "delete the old files", 5}));
    // The same exit code as for a run stopped midway, although no driver was started for it.
    EXPECT_EQ(result.exitCode, SIGTERM);
    // The check is finished first, so that its own calls are no longer being added when the
    // arguments are read.
    platform::testing::run(std::move(checking));
    EXPECT_EQ(driver.arguments().find("run"), std::string::npos) << driver.arguments();
    EXPECT_EQ(driver.input(), "");
    // The cancel is spent: the next run under the id goes ahead.
    EXPECT_EQ(platform::testing::run(client.run({id, "delete the old files", 5})).exitCode, 0);
}

}  // namespace
}  // namespace sonatra
