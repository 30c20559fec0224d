#include <platform/PrivilegedRunner.h>
#include <platform/testing/RecordingPrivilegedRunner.h>
#include <platform/testing/Testing.h>

#include <base/Error.h>

#include <gtest/gtest.h>

#include <fstream>

namespace platform {
namespace {

using testing::RecordingPrivilegedRunner;
using testing::ScopedEnvironment;
using testing::TemporaryDirectory;

// A stand-in for pkexec on PATH that runs its arguments as they came, so the backend's argument
// vector, exit status and error output are checked without an authorisation prompt.
class PkexecOnPathIntegrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto script = folder / "pkexec";
        std::ofstream(script) << "#!/bin/sh\nexec \"$@\"\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    }

    TemporaryDirectory folder;
    ScopedEnvironment path{"PATH", folder.path().string()};
};

TEST_F(PkexecOnPathIntegrationTest, RunsTheCommandAsOneShellArgumentAndReturnsItsStatusAndErrorOutput) {
    struct Case {
        std::string command;
        PrivilegedRunResult expected;
    };
    const Case cases[] = {
        {"true", {0, ""}},
        {"echo out; printf '%s' \"it's $0\" >&2; exit 3", {3, "it's /bin/sh"}},
        {"kill -9 $$", {-1, ""}},
    };
    for (const auto& c : cases) EXPECT_EQ(PrivilegedRunner::current().run(c.command), c.expected) << c.command;
}

TEST(PkexecPrivilegedRunnerIntegrationTest, ThrowsWhenPkexecCannotBeLaunched) {
    TemporaryDirectory empty;
    ScopedEnvironment path("PATH", empty.path().string());
    EXPECT_THROW(PrivilegedRunner::current().run("true"), base::Error);
}

TEST(RecordingPrivilegedRunnerTest, RecordsCommandsAndAnswersAsScripted) {
    RecordingPrivilegedRunner runner;
    EXPECT_EQ(runner.run("first"), (PrivilegedRunResult{0, ""}));
    runner.script({126, "Request dismissed\n"});
    EXPECT_EQ(runner.run("second"), (PrivilegedRunResult{126, "Request dismissed\n"}));
    runner.failLaunch("no agent");
    EXPECT_THROW(runner.run("third"), base::Error);
    EXPECT_EQ(runner.commands(), (std::vector<std::string>{"first", "second", "third"}));
}

TEST(RecordingPrivilegedRunnerIntegrationTest, ExecutesCommandsThroughTheShell) {
    TemporaryDirectory folder;
    RecordingPrivilegedRunner runner;
    runner.script({5, "never used"});
    runner.executeCommands(true);
    const auto made = folder / "made";
    EXPECT_EQ(runner.run("touch '" + made.string() + "' && echo done >&2"), (PrivilegedRunResult{0, "done\n"}));
    EXPECT_TRUE(std::filesystem::exists(made));
    EXPECT_EQ(runner.run("exit 7").exitStatus, 7);
}

TEST(PrivilegedRunnerTest, AnInstalledRunnerReplacesPkexecForItsScope) {
    auto recorder = std::make_shared<RecordingPrivilegedRunner>();
    {
        testing::ScopedPrivilegedRunner scope(recorder);
        PrivilegedRunner::current().run("recorded");
    }
    EXPECT_EQ(recorder->commands(), std::vector<std::string>{"recorded"});
    EXPECT_NE(&PrivilegedRunner::current(), recorder.get());
}

}  // namespace
}  // namespace platform
