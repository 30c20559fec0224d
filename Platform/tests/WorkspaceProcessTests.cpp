#include <platform/ChildProcess.h>
#include <platform/ProcessTable.h>
#include <platform/Workspace.h>
#include <platform/testing/Testing.h>

#include <base/NotificationCenter.h>

#include <gtest/gtest.h>

#include <csignal>

namespace platform {
namespace {

// The process side of a workspace, without a desktop.
class ProcessOnlyWorkspace final : public Workspace {
public:
    bool open(const std::string&) override { return false; }
    void reveal(const std::vector<std::filesystem::path>&) override {}
    void activateIgnoringOtherApps() override {}
    ActivationPolicy activationPolicy() const override { return ActivationPolicy::regular; }
    void setActivationPolicy(ActivationPolicy) override {}
    std::optional<RunningApplication> frontmostApplication() const override { return std::nullopt; }
    std::vector<RunningApplication> runningApplications() const override { return {}; }
    base::NotificationCenter& notificationCenter() override { return center; }
    bool launchApplication(const std::string&) override { return false; }
    void lockSession() override {}
    void suspend() override {}
    void toggleShowingDesktop() override {}
    void addApplicationDidBecomeActiveObserver(std::function<void()>) override {}
    void addDidWakeObserver(std::function<void()>) override {}
    std::optional<std::filesystem::path> desktopImagePath(const platform::Rect&) const override { return std::nullopt; }
    std::optional<std::vector<OnScreenWindow>> onScreenWindows() const override { return std::nullopt; }

    base::NotificationCenter center;
};

TEST(WorkspaceProcessTest, ReadsTheStateLetterOfAStatLine) {
    struct Case {
        const char* stat;
        std::optional<char> state;
    };
    const Case cases[] = {
        {"1234 (sleep) S 1 1234 1234 0", 'S'},
        {"1234 (a (weird) name) Z 1 0", 'Z'},
        {"1234 (name with ) space) R 1", 'R'},
        {"1234 (truncated)", std::nullopt},
        {"no parentheses", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.stat);
        EXPECT_EQ(processStateFromStat(row.stat), row.state);
    }
}

TEST(WorkspaceProcessIntegrationTest, AZombieIsATerminatedApplicationAndAGoneProcessNone) {
    ProcessOnlyWorkspace workspace;
    // The shell becomes "sleep 30", which never reaps its exited first child.
    auto parent = ChildProcess::start({.path = "/bin/sh", .arguments = {"-c", "sleep 0 & exec sleep 30"}, .input = ChildProcess::Input::null}, {});
    std::optional<std::int32_t> zombie;
    ASSERT_TRUE(platform::testing::eventually([&] {
        const auto children = ProcessTable::children(parent->pid());
        if (children.size() == 1 && children.front().arguments.empty()) zombie = children.front().pid;
        return zombie.has_value();
    }));
    const auto ended = workspace.runningApplication(*zombie);
    ASSERT_TRUE(ended);
    EXPECT_TRUE(workspace.isTerminated(*ended));
    const auto running = workspace.runningApplication(parent->pid());
    ASSERT_TRUE(running);
    EXPECT_EQ(running->processIdentifier, parent->pid());
    EXPECT_FALSE(workspace.isTerminated(*running));
    parent->signal(SIGKILL);
    EXPECT_TRUE(platform::testing::eventually([&] { return !workspace.runningApplication(parent->pid()); }));
}

}  // namespace
}  // namespace platform
