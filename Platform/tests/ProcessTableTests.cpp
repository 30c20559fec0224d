#include <platform/ChildProcess.h>
#include <platform/testing/PrivateXServer.h>
#include <platform/ProcessTable.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>
#include <vector>

#include <unistd.h>

namespace platform {
namespace {

using namespace std::chrono_literals;

using platform::testing::eventually;

std::shared_ptr<ChildProcess> startShell(const std::string& script) {
    return ChildProcess::start({.path = "/bin/sh", .arguments = {"-c", script}, .input = ChildProcess::Input::null}, {});
}

TEST(ProcessTableIntegrationTest, ListsARunningChildWithItsParentAndArguments) {
    auto child = startShell("exec sleep 30");
    ASSERT_TRUE(eventually([&] {
        auto entry = ProcessTable::process(child->pid());
        return entry && entry->arguments == std::vector<std::string>{"sleep", "30"};
    }));
    const ProcessTableEntry expected{child->pid(), static_cast<std::int32_t>(getpid()), {"sleep", "30"}};
    EXPECT_EQ(ProcessTable::process(child->pid()), expected);
    const auto all = ProcessTable::processes();
    EXPECT_NE(std::find(all.begin(), all.end(), expected), all.end());
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.pid < b.pid; }));
    const auto children = ProcessTable::children(static_cast<std::int32_t>(getpid()));
    EXPECT_NE(std::find(children.begin(), children.end(), expected), children.end());

    child->signal(SIGKILL);
    EXPECT_TRUE(eventually([&] { return !ProcessTable::process(child->pid()); }));
}

TEST(ProcessTableIntegrationTest, AZombieHasNoArgumentsAndKeepsItsParent) {
    // The shell becomes "sleep 30", which never reaps its exited first child.
    auto child = startShell("sleep 0 & exec sleep 30");
    ASSERT_TRUE(eventually([&] {
        const auto children = ProcessTable::children(child->pid());
        return children.size() == 1 && children.front().arguments.empty();
    }));
    child->signal(SIGKILL);
}

TEST(ProcessTableTest, NoEntryForPidsThatCannotBeOurs) {
    for (const std::int32_t pid : {0, -1, 2147483647}) EXPECT_EQ(ProcessTable::process(pid), std::nullopt) << pid;
}

// Processes end while the table reads their files; those are left out, nothing is thrown.
TEST(ProcessTableConcurrencyTest, ProcessesEndingWhileTheTableIsReadAreLeftOut) {
    std::vector<std::shared_ptr<ChildProcess>> churners;
    for (int i = 0; i < 3; ++i) churners.push_back(startShell("while :; do /bin/true; done"));
    const auto until = std::chrono::steady_clock::now() + 2s;
    int reads = 0;
    while (std::chrono::steady_clock::now() < until) {
        EXPECT_NO_THROW(ProcessTable::processes());
        for (const auto& churner : churners) EXPECT_NO_THROW(ProcessTable::children(churner->pid()));
        ++reads;
    }
    EXPECT_GT(reads, 0);
    for (const auto& churner : churners) churner->signal(SIGKILL);
}

}  // namespace
}  // namespace platform
