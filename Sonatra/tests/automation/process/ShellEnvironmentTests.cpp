#include <sonatra/automation/process/ExecutableSearch.h>
#include <sonatra/automation/process/SynchronousProcess.h>
#include <sonatra/automation/process/UserShellEnvironmentResolver.h>

#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace sonatra {
namespace {

using namespace std::chrono_literals;
using platform::testing::ScopedEnvironment;
using platform::testing::ScopedHome;
using platform::testing::TemporaryDirectory;
using Environment = std::map<std::string, std::string>;

std::string writeShell(const TemporaryDirectory& folder, const std::string& name, const std::string& body) {
    const auto path = folder / name;
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path.string();
}

TEST(UserShellEnvironmentResolverIntegrationTest, ParsesWhatTheShellPrints) {
    struct Case {
        std::string name, body;
        Environment expected;
    };
    const Case cases[] = {
        {"login-fails", "[ \"$1\" = -lc ] && exit 1\nprintf 'MODE=%s\\0' \"$1\"", {{"MODE", "-c"}}},
        {"both-fail", "exit 1", {}},
        {"odd-values", "printf 'A=b=c\\nd\\0\\0no-equals\\0B=1\\0B=2\\0'", {{"A", "b=c\nd"}, {"B", "2"}}},
        {"not-utf8", "printf 'A=\\377\\0'", {}},
    };
    TemporaryDirectory folder;
    for (const auto& c : cases) {
        ScopedEnvironment shell("SHELL", writeShell(folder, c.name, c.body));
        EXPECT_EQ(UserShellEnvironmentResolver().environment(), c.expected) << c.name;
    }
}

TEST(UserShellEnvironmentResolverIntegrationTest, OneMebibyteOfEnvironmentArrivesWhole) {
    TemporaryDirectory folder;
    ScopedEnvironment shell("SHELL", writeShell(folder, "big", "printf BIG=; head -c 1048576 /dev/zero | tr '\\0' x; printf '\\0'"));
    const auto environment = UserShellEnvironmentResolver().environment();
    ASSERT_TRUE(environment.contains("BIG"));
    EXPECT_EQ(environment.at("BIG"), std::string(1048576, 'x'));
}

TEST(UserShellEnvironmentResolverIntegrationTest, ShellComesFromTrimmedShellOrTheUserDatabase) {
    TemporaryDirectory folder;
    {
        ScopedEnvironment shell("SHELL", "  " + writeShell(folder, "fake", "printf 'FAKE=1\\0'") + " \n");
        EXPECT_EQ(UserShellEnvironmentResolver().environment(), (Environment{{"FAKE", "1"}}));
    }
    ScopedEnvironment shell("SHELL", "");
    ScopedEnvironment mark("MIRELUNE_INHERITED", "yes");
    const auto environment = UserShellEnvironmentResolver().environment();
    ASSERT_TRUE(environment.contains("MIRELUNE_INHERITED")) << "the user database's shell did not run";
    EXPECT_EQ(environment.at("MIRELUNE_INHERITED"), "yes");
}

TEST(UserShellEnvironmentResolverIntegrationTest, LoginShellsReadTheProfile) {
    for (const std::string shellPath : {"/bin/bash", "/bin/dash"}) {
        ScopedHome home;
        std::ofstream(home.path() / ".profile") << "export MIRELUNE_PROFILE_MARK=from-profile\n";
        ScopedEnvironment shell("SHELL", shellPath);
        const auto environment = UserShellEnvironmentResolver().environment();
        EXPECT_EQ(environment.contains("MIRELUNE_PROFILE_MARK") ? environment.at("MIRELUNE_PROFILE_MARK") : "", "from-profile")
            << shellPath;
    }
}

TEST(UserShellEnvironmentResolverTest, SharedResolverCachesItsAnswer) {
    TemporaryDirectory folder;
    ScopedEnvironment shell("SHELL", writeShell(folder, "counting", "echo run >> " + (folder / "runs").string() + "\nprintf 'X=1\\0'"));
    const auto first = shellEnvironmentResolver().environment();
    EXPECT_EQ(shellEnvironmentResolver().environment(), first);
    std::ifstream runs(folder / "runs");
    const std::string content((std::istreambuf_iterator<char>(runs)), std::istreambuf_iterator<char>());
    EXPECT_LE(content.size(), std::string("run\n").size());
}

TEST(SynchronousProcessIntegrationTest, TimeOutAndGraceBoundTheWait) {
    struct Case {
        std::string script;
        int timeoutSeconds;
        std::chrono::milliseconds after;
        std::string stdout;
    };
    const Case cases[] = {
        {"printf early; exec sleep 30", 0, 1000ms, "early"},
        {"trap '' TERM; printf stubborn; exec sleep 30", 1, 2000ms, "stubborn"},
    };
    for (const auto& c : cases) {
        const auto started = std::chrono::steady_clock::now();
        const auto output = runSynchronousProcess("/bin/sh", {"-c", c.script}, applicationEnvironment(), c.timeoutSeconds);
        const auto elapsed = std::chrono::steady_clock::now() - started;
        EXPECT_EQ(output.exitCode, 124) << c.script;
        EXPECT_EQ(std::string(output.stdout.begin(), output.stdout.end()), c.stdout);
        EXPECT_GE(elapsed, c.after - 50ms);
        EXPECT_LT(elapsed, c.after + 15s) << "the sleep, not the time limit, ended it";
    }
}

TEST(SynchronousProcessIntegrationTest, ReportsExitOutputAndLaunchFailure) {
    const auto output = runSynchronousProcess("/bin/sh", {"-c", "printf \"$V\"; printf e >&2; exit 3"}, {{"V", "v"}}, 5);
    EXPECT_EQ(output, (SynchronousProcessOutput{3, {'v'}, {'e'}}));
    const auto missing = runSynchronousProcess("/no/such/shell", {}, {}, 5);
    const std::string description = "/no/such/shell: No such file or directory";
    EXPECT_EQ(missing, (SynchronousProcessOutput{127, {}, base::Bytes(description.begin(), description.end())}));
}

TEST(ExecutableSearchTest, SearchPathsListCandidatesThenPathFoldersOnce) {
    EXPECT_EQ(executableSearchPaths("tool", {"/opt/homebrew/bin/tool"}, {{"PATH", "/usr/bin::/opt/homebrew/bin"}}),
              (std::vector<std::string>{"/opt/homebrew/bin/tool", "/usr/bin/tool"}));
    EXPECT_EQ(executableSearchPaths("tool", {"/a/tool", "/a/tool"}, {}), (std::vector<std::string>{"/a/tool"}));
}

TEST(ExecutableSearchTest, ExecutionEnvironmentPutsTheToolFolderAndTheUsualFoldersFirst) {
    ScopedHome home;
    const std::string h = home.path().string();
    const auto environment = executionEnvironment({{"PATH", "/usr/bin:/srv/tools"}, {"LANG", "C"}}, h + "/.local/bin/tool", {});
    EXPECT_EQ(environment, (Environment{{"LANG", "C"},
                                        {"PATH", h + "/.local/bin:" + h + "/.npm-global/bin:/opt/homebrew/bin:/usr/local/bin:"
                                                 "/usr/bin:/bin:/usr/sbin:/sbin:/srv/tools"}}));
    EXPECT_EQ(executionEnvironment({}, "/x/tool", {"/y/other", "/x/again"}).at("PATH").rfind("/x:/y:" + h + "/.npm-global/bin:", 0), 0u);
}

}  // namespace
}  // namespace sonatra
