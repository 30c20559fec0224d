// The installed drop-ins in real sound servers, run as private daemons, recording the plug-in.
#include <sondrift/AudioDriverInstaller.h>

#include <platform/testing/PrivatePulseAudio.h>
#include <platform/testing/RecordingPrivilegedRunner.h>
#include <platform/testing/Testing.h>

#include "SoundServerTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace sondrift::testing {
namespace {

namespace fs = std::filesystem;
using platform::testing::runCommand;

// A private home whose ALSA definitions point the plug-in at a private ring.
struct AlsaHome {
    AlsaHome() { writeAlsaHome(std::getenv("XDG_CONFIG_HOME"), ring()); }
    fs::path ring() const { return home.path() / "ring"; }

    platform::testing::ScopedHome home;
};

// The installer's step into a temporary root, run with the test's own rights.
AudioDriverInstaller::SessionSource installIntoTemporaryRoot(const fs::path& root) {
    auto runner = std::make_shared<platform::testing::RecordingPrivilegedRunner>();
    runner->executeCommands(true);
    const platform::testing::ScopedPrivilegedRunner scope(runner);
    return platform::testing::run(AudioDriverInstaller(root).install());
}

// Records 2 s of the source through a PulseAudio client.
fs::path parecord(const fs::path& folder, const std::string& format) {
    const fs::path wav = folder / "recorded.wav";
    const auto recorded = runCommand("timeout -s INT 2 parecord --device=mirelune-microphone --file-format=wav " + format + " '" + wav.string() + "'");
    EXPECT_EQ(recorded.exitStatus, 124) << "parecord ended before its time: " << recorded.output;
    return wav;
}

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
    EXPECT_NE(sources.output.find("Name: mirelune-microphone\n"), std::string::npos) << sources.output;
    EXPECT_NE(sources.output.find("Description: Mirelune Microphone\n"), std::string::npos) << sources.output;
    // A second install finds the source there and adds no other.
    ASSERT_EQ(installIntoTemporaryRoot(alsa.home.path() / "root"), AudioDriverInstaller::SessionSource::shown);
    const auto modules = pulse->pactl("list short modules");
    EXPECT_EQ(modules.output.find("module-alsa-source"), modules.output.rfind("module-alsa-source")) << modules.output;
}

TEST_F(PulseAudioSourceIntegrationTest, ClientsRecordTheToneInTheFormatTheyAskFor) {
    struct Case {
        std::string format;
        int rate, channels;
    };
    const Case cases[] = {{"--rate=16000 --channels=1", 16000, 1}, {"--rate=48000 --channels=2", 48000, 2}};
    ToneRing tone(alsa.ring());
    for (const auto& c : cases) {
        const RecordedSound sound = measured(parecord(alsa.home.path(), "--format=s16le " + c.format));
        EXPECT_EQ(sound.sampleRate, c.rate) << c.format;
        EXPECT_EQ(sound.channels, c.channels) << c.format;
        EXPECT_NEAR(sound.roughFrequency, toneFrequency, 20) << c.format;
        EXPECT_NEAR(sound.maximumAmplitude, toneLevel, 0.03) << c.format;
    }
}

TEST_F(PulseAudioSourceIntegrationTest, WithoutARingTheSourceIsSilentAndTheServerRuns) {
    const RecordedSound sound = measured(parecord(alsa.home.path(), "--rate=16000 --channels=1"));
    EXPECT_EQ(sound.maximumAmplitude, 0);
    EXPECT_EQ(pulse->pactl("info").exitStatus, 0);
}

}  // namespace
}  // namespace sondrift::testing
