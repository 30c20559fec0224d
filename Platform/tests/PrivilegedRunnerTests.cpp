#include <platform/PrivilegedRunner.h>
#include <platform/testing/AbsentPolkit.h>
#include <platform/testing/PrivatePolkit.h>
#include <platform/testing/RecordingPrivilegedRunner.h>
#include <platform/testing/Testing.h>

#include <base/Error.h>
#include <base/Localizer.h>

#include <gtest/gtest.h>

#include <fstream>

#include <unistd.h>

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

TEST_F(PkexecOnPathIntegrationTest, HandsTheArgumentsOnUnchangedAndReturnsTheStatusAndErrorOutput) {
    struct Case {
        std::vector<std::string> command;
        PrivilegedRunResult expected;
    };
    const Case cases[] = {
        {{"/bin/true"}, {0, ""}},
        {{"/bin/sh", "-c", "echo out; printf '%s|%s' \"$1\" \"$2\" >&2; exit 3", "sh", "it's $HOME", "a;b `c`"}, {3, "it's $HOME|a;b `c`"}},
        {{"/bin/sh", "-c", "kill -9 $$"}, {-1, ""}},
    };
    for (const auto& c : cases) EXPECT_EQ(PrivilegedRunner::current().run(c.command), c.expected) << c.command.back();
}

// pkexec itself, over a polkit daemon of the test's own that grants root without a prompt.
TEST(PkexecPrivilegedRunnerIntegrationTest, TheRealPkexecRunsTheCommandAsRootWithItsArguments) {
    ASSERT_EQ(::geteuid(), 0u) << "polkit grants only root without a prompt, so this runs as root (as CI does)";
    testing::PrivatePolkit polkit;
    EXPECT_EQ(PrivilegedRunner::current().run({"/bin/sh", "-c", "printf '%s %s' \"$(id -u)\" \"$1\" >&2; exit 3", "sh", "it's $HOME"}),
              (PrivilegedRunResult{3, "0 it's $HOME"}));
}

TEST(PkexecPrivilegedRunnerIntegrationTest, WithoutPkexecItSaysWhatToInstall) {
    TemporaryDirectory empty;
    ScopedEnvironment path("PATH", empty.path().string());
    try {
        PrivilegedRunner::current().run({"/bin/true"});
        ADD_FAILURE() << "ran without pkexec";
    } catch (const base::Error& error) {
        EXPECT_EQ(error.message(), base::Localizer::string("Platform", "Platform.PkexecMissing"));
        EXPECT_NE(error.message(), "Platform.PkexecMissing") << "the string table has no entry";
    }
}

std::string platformText(std::string_view key) { return base::Localizer::string("Platform", key); }

TEST(PrivilegedRunnerTest, AFailureIsSaidInThePersonsWords) {
    struct Case {
        PrivilegedRunResult result;
        std::string text;
    };
    const Case cases[] = {
        {{0, "a warning\n"}, ""},
        {{127, "Error getting authority: Error initializing authority: Could not connect: No such file or directory\n"},
         platformText("Platform.PolkitServiceMissing")},
        {{127, "Error getting authority: Error initializing authority: GDBus.Error:org.freedesktop.DBus.Error.ServiceUnknown: "
               "The name org.freedesktop.PolicyKit1 was not provided by any .service files\n"},
         platformText("Platform.PolkitServiceMissing")},
        {{127, "Error executing command as another user: No authentication agent found.\n"}, platformText("Platform.PrivilegesNotGranted")},
        {{127, "Error executing command as another user: Not authorized\n\nThis incident has been reported.\n"},
         platformText("Platform.PrivilegesNotGranted")},
        {{126, "Error executing command as another user: Request dismissed\n"}, platformText("Platform.PrivilegeRequestDismissed")},
        {{3, "  cp: cannot create regular file '/etc/x': Read-only file system\n"}, "cp: cannot create regular file '/etc/x': Read-only file system"},
        {{2, "cp: bad \xff\xfe"}, base::formatLocalized(platformText("Platform.PrivilegedCommandFailedFormat"), {"2"})},
        {{1, " \n"}, base::formatLocalized(platformText("Platform.PrivilegedCommandFailedFormat"), {"1"})},
        {{-1, ""}, platformText("Platform.PrivilegedCommandStopped")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PrivilegedRunner::failureText(c.result), c.text) << c.result.exitStatus << " " << c.result.standardError;
        EXPECT_FALSE(c.text.starts_with("Platform.")) << "the string table has no entry for " << c.text;
    }
}

// The real pkexec where nothing can ask for the rights: no system bus, or one without polkitd.
TEST(PkexecPrivilegedRunnerIntegrationTest, WithoutAPolkitServiceItSaysWhatIsMissing) {
    ASSERT_EQ(::geteuid(), 0u) << "a mount namespace of the test's own needs root (as CI runs it)";
    for (const auto bus : {testing::AbsentPolkit::SystemBus::none, testing::AbsentPolkit::SystemBus::withoutPolkit}) {
        testing::AbsentPolkit absent(bus);
        const auto result = PrivilegedRunner::current().run({"/bin/true"});
        EXPECT_EQ(result.exitStatus, 127) << result.standardError;
        EXPECT_EQ(PrivilegedRunner::failureText(result), platformText("Platform.PolkitServiceMissing")) << result.standardError;
    }
}

TEST(RecordingPrivilegedRunnerTest, RecordsCommandsAndAnswersAsScripted) {
    RecordingPrivilegedRunner runner;
    EXPECT_EQ(runner.run({"first"}), (PrivilegedRunResult{0, ""}));
    runner.script({126, "Request dismissed\n"});
    EXPECT_EQ(runner.run({"second", "an argument"}), (PrivilegedRunResult{126, "Request dismissed\n"}));
    runner.failLaunch("no agent");
    EXPECT_THROW(runner.run({"third"}), base::Error);
    EXPECT_EQ(runner.commands(), (std::vector<std::vector<std::string>>{{"first"}, {"second", "an argument"}, {"third"}}));
}

TEST(RecordingPrivilegedRunnerIntegrationTest, ExecutesCommandsItself) {
    TemporaryDirectory folder;
    RecordingPrivilegedRunner runner;
    runner.script({5, "never used"});
    runner.executeCommands(true);
    const auto made = folder / "it's made";
    EXPECT_EQ(runner.run({"/bin/sh", "-c", "touch \"$1\" && echo done >&2", "sh", made.string()}), (PrivilegedRunResult{0, "done\n"}));
    EXPECT_TRUE(std::filesystem::exists(made));
    EXPECT_EQ(runner.run({"/bin/sh", "-c", "exit 7"}).exitStatus, 7);
}

TEST(PrivilegedRunnerTest, AnInstalledRunnerReplacesPkexecForItsScope) {
    auto recorder = std::make_shared<RecordingPrivilegedRunner>();
    {
        testing::ScopedPrivilegedRunner scope(recorder);
        PrivilegedRunner::current().run({"recorded"});
    }
    EXPECT_EQ(recorder->commands(), std::vector<std::vector<std::string>>{{"recorded"}});
    EXPECT_NE(&PrivilegedRunner::current(), recorder.get());
}

}  // namespace
}  // namespace platform
