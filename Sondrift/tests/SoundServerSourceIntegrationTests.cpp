// The installed drop-ins in real sound servers, run as private daemons, recording the plug-in.
#include <sondrift/AudioDriverInstaller.h>
#include <sondrift/SiriRemoteAudioCaptureController.h>

#include <platform/testing/PrivatePipeWire.h>
#include <platform/testing/PrivatePulseAudio.h>
#include <platform/testing/RecordingPrivilegedRunner.h>
#include <platform/testing/Testing.h>

#include "SoundServerTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>
#include <optional>

namespace sondrift::testing {
namespace {

namespace fs = std::filesystem;
using platform::testing::runCommand;

// A private home whose ALSA definitions point the plug-in at a private ring.
struct AlsaHome {
    // The home member is complete before this body runs, which ring() relies on. The ring path is
    // fixed here, while the tone is supplied later by a test that puts a ToneRing there.
    AlsaHome() { writeAlsaHome(std::getenv("XDG_CONFIG_HOME"), ring()); }
    fs::path ring() const { return home.path() / "ring"; }

    platform::testing::ScopedHome home;
};

// The installer's step into a temporary root, run with the test's own rights.
AudioDriverInstaller::SessionSource installIntoTemporaryRoot(const fs::path& root) {
    // The scope object lives until the return value has been computed, so the whole installation
    // goes through this runner.
    auto runner = std::make_shared<platform::testing::RecordingPrivilegedRunner>();
    runner->executeCommands(true);
    const platform::testing::ScopedPrivilegedRunner scope(runner);
    return platform::testing::run(AudioDriverInstaller(root).install());
}

// Records 2 s of the source with a client of the server (parecord or pw-record).
fs::path record(const fs::path& folder, const std::string& command) {
    // The name is the same for every recording in a folder, so a recording has to be measured
    // before the next one is made.
    const fs::path wav = folder / "recorded.wav";
    // SIGINT lets the recorder finish its file instead of being killed halfway. timeout reports
    // 124 when it had to stop the command, so another status means that the recorder gave up by
    // itself or could not start.
    const auto recorded = runCommand("timeout -s INT 2 " + command + " '" + wav.string() + "'");
    EXPECT_EQ(recorded.exitStatus, 124) << "the recorder ended before its time: " << recorded.output;
    return wav;
}

// A short latency, so that pipewire-pulse hands over the whole 2 s before the recorder stops.
fs::path parecord(const fs::path& folder, const std::string& format) {
    return record(folder, "parecord --latency-msec=20 --device=mirelune-microphone --file-format=wav " + format);
}

fs::path pwRecord(const fs::path& folder) { return record(folder, "pw-record --target mirelune-microphone --rate 16000 --channels 1"); }

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    // Searching on from at + 1 also counts overlapping matches: "aa" occurs twice in "aaa".
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// The server is optional so that it starts in SetUp, after the skip for sanitized builds. It is
// declared after alsa and therefore destroyed first, while its home still exists.
class PulseAudioSourceIntegrationTest : public ::testing::Test {
protected:
    void SetUp() override {
#ifdef MIRELUNE_SANITIZED_TREE
        GTEST_SKIP() << "the sound server cannot load a plug-in built with sanitizers; the release tree covers this";
#endif
        pulse.emplace();
        ASSERT_EQ(installIntoTemporaryRoot(alsa.home.path() / "root"), AudioDriverInstaller::SessionSource::shown);
    }

    AlsaHome alsa;
    std::optional<platform::testing::PrivatePulseAudio> pulse;
};

TEST_F(PulseAudioSourceIntegrationTest, TheInstallerAddsTheSourceToTheRunningServer) {
    const auto sources = pulse->pactl("list sources");
    // The newline in the searched text makes the name match to its end, so a longer name that
    // begins the same way does not pass.
    EXPECT_NE(sources.output.find("Name: mirelune-microphone\n"), std::string::npos) << sources.output;
    EXPECT_NE(sources.output.find("Description: Mirelune Microphone\n"), std::string::npos) << sources.output;
    // A second install finds the source there and adds no other.
    ASSERT_EQ(installIntoTemporaryRoot(alsa.home.path() / "root"), AudioDriverInstaller::SessionSource::shown);
    const auto modules = pulse->pactl("list short modules");
    EXPECT_EQ(occurrences(modules.output, "module-alsa-source"), 1u) << modules.output;
}

TEST_F(PulseAudioSourceIntegrationTest, TheCaptureRoutesHoldTheSourceOnlyAsTheRemotesRoute) {
    std::mutex mutex;
    std::vector<std::string> uids;
    SiriRemoteAudioCaptureController controller(alsa.ring(), alsa.home.path() / "root");
    // Each snapshot replaces the list, so only the latest routes are compared. The mutex guards
    // the list in case the callback runs on another thread.
    controller.setOnSnapshotChanged([&](const AudioCaptureDebugSnapshot& snapshot) {
        const std::lock_guard lock(mutex);
        uids.clear();
        for (const auto& route : snapshot.availableRoutes) uids.push_back(route.uid);
    });
    controller.refreshRoutes();
    controller.drain();
    // Taken only after drain(): holding it earlier could block a callback that drain() waits for.
    const std::lock_guard lock(mutex);
    // The comparison is exact in content and order, so a further entry for the sound server's own
    // source would fail it.
    EXPECT_EQ(uids, (std::vector<std::string>{std::string(MireluneAudioIdentity::deviceUID), "pipe"}));
}

TEST_F(PulseAudioSourceIntegrationTest, ClientsRecordTheToneInTheFormatTheyAskFor) {
    struct Case {
        std::string format;
        int rate, channels;
    };
    const Case cases[] = {{"--rate=16000 --channels=1", 16000, 1}, {"--rate=48000 --channels=2", 48000, 2}};
    // Has to outlive the loop, since both recordings read the tone from this ring.
    ToneRing tone(alsa.ring());
    for (const auto& c : cases) {
        // The same ring is asked for at 16000 Hz mono and 48000 Hz stereo. Frequency and level
        // must agree in both, so a conversion that shifted the pitch would show up.
        const RecordedSound sound = measured(parecord(alsa.home.path(), "--format=s16le " + c.format));
        EXPECT_EQ(sound.sampleRate, c.rate) << c.format;
        EXPECT_EQ(sound.channels, c.channels) << c.format;
        EXPECT_NEAR(sound.roughFrequency, toneFrequency, 20) << c.format;
        EXPECT_NEAR(sound.maximumAmplitude, toneLevel, 0.03) << c.format;
    }
}

TEST_F(PulseAudioSourceIntegrationTest, WithoutARingTheSourceIsSilentAndTheServerRuns) {
    const RecordedSound sound = measured(parecord(alsa.home.path(), "--rate=16000 --channels=1"));
    // Compared with exactly 0, because missing input has to become digital silence and not noise
    // or a failed recording.
    EXPECT_EQ(sound.maximumAmplitude, 0);
    EXPECT_EQ(pulse->pactl("info").exitStatus, 0);
}

class PipeWireSourceIntegrationTest : public ::testing::Test {
protected:
    void SetUp() override {
#ifdef MIRELUNE_SANITIZED_TREE
        GTEST_SKIP() << "the sound server cannot load a plug-in built with sanitizers; the release tree covers this";
#endif
    }

    // Installs with no server running, then starts PipeWire with the installed drop-in in its
    // configuration, as a new login does.
    void startWithTheDropIn() {
        {
            // Points clients at a socket that does not exist, so the installer finds no server to
            // talk to. The inner block ends the override before PipeWire starts.
            const platform::testing::ScopedEnvironment noServer("PULSE_SERVER", "unix:" + (alsa.home.path() / "nowhere").string());
            ASSERT_EQ(installIntoTemporaryRoot(root()), AudioDriverInstaller::SessionSource::noSoundServer);
        }
        const fs::path dropIns = fs::path(std::getenv("XDG_CONFIG_HOME")) / "pipewire" / "pipewire.conf.d";
        fs::create_directories(dropIns);
        // Joining a path with an absolute one drops the left side: "root" / "/etc/x" is "/etc/x".
        // relative_path() removes the leading slash, so the file is looked up below the temporary
        // root.
        const fs::path installed = fs::path(MireluneAudioIdentity::pipeWireDropInPath).relative_path();
        fs::copy_file(root() / installed, dropIns / installed.filename());
        // Comes last, because the server reads its drop-ins when it starts.
        pipeWire.emplace();
    }

    fs::path root() const { return alsa.home.path() / "root"; }

    AlsaHome alsa;
    std::optional<platform::testing::PrivatePipeWire> pipeWire;
};

// The closing quote belongs to the text, so only the complete node name is counted.
const std::string nodeName = "node.name = \"mirelune-microphone\"";

TEST_F(PipeWireSourceIntegrationTest, TheDropInMakesANodeThatPulseAudioClientsSeeToo) {
    startWithTheDropIn();
    // Exactly one node is expected on the PipeWire side; the pactl check below then looks for the
    // same source through the PulseAudio interface.
    EXPECT_EQ(occurrences(runCommand("pw-cli ls Node").output, nodeName), 1u);
    const auto sources = runCommand("pactl list sources");
    EXPECT_NE(sources.output.find("Name: mirelune-microphone\n"), std::string::npos) << sources.output;
    EXPECT_NE(sources.output.find("Description: Mirelune Microphone\n"), std::string::npos) << sources.output;
}

TEST_F(PipeWireSourceIntegrationTest, ClientsOfBothInterfacesRecordTheTone) {
    startWithTheDropIn();
    ToneRing tone(alsa.ring());
    // A braced list is evaluated from left to right, so the pw-record file is measured before
    // parecord writes to the same name.
    const struct {
        const char* client;
        RecordedSound sound;
    } recordings[] = {
        {"pw-record", measured(pwRecord(alsa.home.path()))},
        {"parecord", measured(parecord(alsa.home.path(), "--rate=48000 --channels=2"))},
    };
    for (const auto& [client, sound] : recordings) {
        EXPECT_NEAR(sound.roughFrequency, toneFrequency, 20) << client;
        EXPECT_NEAR(sound.maximumAmplitude, toneLevel, 0.03) << client;
    }
}

// The drop-in is installed but no ToneRing exists, so the node has to deliver zeros and must not
// bring the server down.
TEST_F(PipeWireSourceIntegrationTest, WithoutARingTheNodeIsSilentAndTheServerRuns) {
    startWithTheDropIn();
    const RecordedSound sound = measured(pwRecord(alsa.home.path()));
    EXPECT_EQ(sound.maximumAmplitude, 0);
    EXPECT_TRUE(pipeWire->isRunning());
}

TEST_F(PipeWireSourceIntegrationTest, TheInstallerAddsTheNodeToTheRunningServerOnce) {
    pipeWire.emplace();
    // Here the server runs before the installation and gets no drop-in in its own configuration,
    // so the node can only come from the installer. The second round must report it as shown
    // without adding another.
    for (int install = 0; install < 2; ++install) ASSERT_EQ(installIntoTemporaryRoot(root()), AudioDriverInstaller::SessionSource::shown);
    EXPECT_EQ(occurrences(runCommand("pw-cli ls Node").output, nodeName), 1u);
    ToneRing tone(alsa.ring());
    // Finding the node is not enough: the recorded tone shows that the added node really reads the
    // ring.
    EXPECT_NEAR(measured(pwRecord(alsa.home.path())).roughFrequency, toneFrequency, 20);
}

}  // namespace
}  // namespace sondrift::testing
