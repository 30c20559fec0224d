#include <platform/ui/ClipboardPasteboard.h>
#include <platform/ui/SoundEffectPlayer.h>
#include <platform/ui/testing/RecordingSoundEffectPlayer.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <platform/testing/PrivatePulseAudio.h>
#include <platform/testing/PrivateXServer.h>
#include <platform/testing/Testing.h>

#include <QApplication>
#include <QProcess>

#include <gtest/gtest.h>

#include <memory>

namespace {

using platform::testing::eventually;
using platform::testing::runCommand;

bool settlesWhileServing(const std::function<bool()>& condition, std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
    return eventually(
        [&] {
            QApplication::processEvents();
            return condition();
        },
        timeout);
}

TEST(SoundEffectPlayerTest, TheRecorderStandsInForTheSharedPlayerWhileItLives) {
    platform::ui::SoundEffectPlayer* before = &platform::ui::SoundEffectPlayer::shared();
    {
        platform::ui::testing::RecordingSoundEffectPlayer recorder;
        platform::ui::SoundEffectPlayer::shared().play("a.wav");
        platform::ui::SoundEffectPlayer::shared().play("b.wav");
        EXPECT_EQ(recorder.played(), (std::vector<std::filesystem::path>{"a.wav", "b.wav"}));
    }
    EXPECT_EQ(&platform::ui::SoundEffectPlayer::shared(), before);
}

class SoundEffectPlayerIntegrationTest : public ::testing::Test {
protected:
    SoundEffectPlayerIntegrationTest() {
        EXPECT_EQ(pulse.pactl("load-module module-null-sink sink_name=speakers").exitStatus, 0);
        EXPECT_EQ(pulse.pactl("set-default-sink speakers").exitStatus, 0);
    }

    std::filesystem::path tone(double seconds) const {
        const auto file = folder / "tone.wav";
        EXPECT_EQ(runCommand("sox -n -r 44100 -c 1 -b 16 " + file.string() + " synth " + std::to_string(seconds) + " sine 660").exitStatus, 0);
        return file;
    }

    // The daemon's helper would make a plain application object first.
    bool widgets = (platform::ui::testing::ensureWidgetApplication(), true);
    platform::testing::ScopedHome home;
    platform::testing::PrivatePulseAudio pulse;
    platform::testing::TemporaryDirectory folder;
    platform::ui::QtSoundEffectPlayer player;
};

TEST_F(SoundEffectPlayerIntegrationTest, QuickCallsOverlapAndEachEffectIsFreedWhenItEnds) {
    const auto file = tone(0.3);
    player.play(file);
    player.play(file);
    EXPECT_EQ(player.livePlayerCount(), 2);
    EXPECT_TRUE(settlesWhileServing([&] { return player.livePlayerCount() == 0; }));
}

TEST_F(SoundEffectPlayerIntegrationTest, AMissingFileOrOneThatIsNoWaveStaysSilent) {
    const auto notSound = folder / "text.wav";
    ASSERT_EQ(runCommand("echo hello > " + notSound.string()).exitStatus, 0);
    for (const auto& file : {folder / "missing.wav", notSound, folder.path()}) {
        player.play(file);
        EXPECT_EQ(player.livePlayerCount(), 0) << file;
    }
}

TEST(ClipboardPasteboardIntegrationTest, TakesTheClipboardSelectionThatOtherProgramsRead) {
    platform::testing::PrivateXServer server("1920x1080x24");
    platform::testing::ScopedEnvironment qpa("QT_QPA_PLATFORM", "xcb");
    platform::ui::testing::ensureWidgetApplication();
    platform::ui::ClipboardPasteboard pasteboard;

    pasteboard.clearContents();
    ASSERT_TRUE(pasteboard.setString("  echo done\n"));

    // xclip asks this process for the selection, so the event loop must run while it reads.
    QProcess xclip;
    xclip.start("xclip", {"-o", "-selection", "clipboard"});
    ASSERT_TRUE(settlesWhileServing([&] { return xclip.state() == QProcess::NotRunning; }));
    EXPECT_EQ(xclip.readAllStandardOutput().toStdString(), "  echo done\n");
    EXPECT_EQ(xclip.exitCode(), 0);
}

}  // namespace
