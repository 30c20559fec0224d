#include <platform/testing/PeerLog.h>
#include <platform/testing/PrivateXServer.h>
#include <platform/testing/Testing.h>

#include <base/FileContents.h>

#include <QProcess>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace platform::testing {
namespace {

// What every log of this process whose name starts with `peer` holds.
std::string loggedBy(const std::string& peer) {
    std::string text;
    for (const auto& file : std::filesystem::directory_iterator(peerLogFile("probe").parent_path()))
        if (file.path().filename().string().starts_with(peer + "-")) text += base::readTextFile(file.path());
    return text;
}

// The output of a test or a benchmark is its report (a benchmark's JSON): what the peers it
// starts write goes to logs of their own, on either channel.
TEST(PeerLogIntegrationTest, APeersOutputGoesToALogOfItsOwnAndNotToTheTests) {
    ensureApplication();
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    {
        // openbox says that it finds no menu file.
        const PrivateXServer server("640x480x24", true);
        QProcess shell;
        logPeerOutput(shell, "shell");
        shell.start("sh", {"-c", "echo said on the output; echo said on the error >&2"});
        ASSERT_TRUE(shell.waitForFinished(hangGuardMilliseconds));
    }
    const std::string output = ::testing::internal::GetCapturedStdout(), errors = ::testing::internal::GetCapturedStderr();
    for (const char* said : {"Openbox-Message", "said on the"}) {
        EXPECT_EQ(output.find(said), std::string::npos) << output;
        EXPECT_EQ(errors.find(said), std::string::npos) << errors;
    }
    EXPECT_NE(loggedBy("openbox").find("Openbox-Message"), std::string::npos);
    EXPECT_EQ(loggedBy("shell"), "said on the output\nsaid on the error\n");
}

}  // namespace
}  // namespace platform::testing
