#include <sonatra/automation/process/RunLauncher.h>

#include <platform/ChildProcess.h>
#include <platform/testing/EscapingProcesses.h>
#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

namespace sonatra {
namespace {

// The program that started a run ends, however it ends: the run ends with it, also what
// ignores SIGTERM or left the run's session, as a cancel would end it. The program here is a
// shell that starts the launcher and waits for a line.
TEST(RunLauncherIntegrationTest, TheEndOfTheProgramThatStartedARunEndsTheRun) {
    struct Road {
        const char* name;
        std::function<void(platform::ChildProcess&)> end;
    };
    const Road roads[] = {
        {"it exits", [](platform::ChildProcess& program) { program.closeInput(); }},
        {"it is killed", [](platform::ChildProcess& program) { program.signal(SIGKILL); }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        const platform::testing::TemporaryDirectory folder;
        const platform::testing::EscapingProcesses escaping(folder.path());
        std::vector<std::string> arguments{"-c", "\"$@\" & read line", "program"};
        for (std::string& argument : RunLauncher::commandLine("/bin/sh", {"-c", escaping.command()})) arguments.push_back(std::move(argument));
        const auto program = platform::ChildProcess::start({.path = "/bin/sh", .arguments = arguments, .input = platform::ChildProcess::Input::pipe}, {});
        ASSERT_TRUE(platform::testing::eventually([&] { return !escaping.pids().empty(); }));
        const std::vector<int> pids = escaping.pids();
        road.end(*program);
        EXPECT_EQ(escaping.survivors(pids), std::vector<int>{}) << "ran on after the program's end";
        EXPECT_FALSE(escaping.acted());
    }
}

}  // namespace
}  // namespace sonatra
