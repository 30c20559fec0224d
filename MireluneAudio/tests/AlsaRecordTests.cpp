#include "AlsaTestSupport.h"

#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>

namespace mireluneaudio::testing {
namespace {

using platform::testing::CommandResult;
using platform::testing::runCommand;

// arecord, an outside program, loads the module as it stands in the build folder.
class AlsaRecordIntegrationTest : public ::testing::Test {
protected:
    void SetUp() override {
#ifdef MIRELUNE_SANITIZED_TREE
        GTEST_SKIP() << "arecord cannot load a module built with sanitizers; the in-process suite covers this tree";
#endif
        std::filesystem::create_directories(folder_ / "alsa");
        std::ofstream(folder_ / "alsa" / "asoundrc") << alsaConfiguration(folder_ / "ring", folder_ / "log");
    }

    double roughFrequency(const std::string& file, const std::string& effects = "") {
        const CommandResult stat = runCommand("sox '" + file + "' -n " + effects + " stat");
        EXPECT_EQ(stat.exitStatus, 0) << stat.output;
        std::smatch match;
        const std::regex line("Rough\\s+frequency:\\s+(\\d+)");
        if (!std::regex_search(stat.output, match, line)) {
            ADD_FAILURE() << stat.output;
            return 0;
        }
        return std::stod(match[1]);
    }

    std::string soxi(const std::string& option, const std::string& file) {
        std::string output = runCommand("soxi " + option + " '" + file + "'").output;
        while (!output.empty() && output.back() == '\n') output.pop_back();
        return output;
    }

    platform::testing::TemporaryDirectory folder_;
    platform::testing::ScopedEnvironment configHome_{"XDG_CONFIG_HOME", folder_.path().string()};
};

TEST_F(AlsaRecordIntegrationTest, RecordsTheToneAtTheDevicesOwnFormat) {
    const std::string wav = (folder_ / "out.wav").string();
    ToneWriter writer(folder_ / "ring");
    const CommandResult record = runCommand("arecord -q -D mirelune -d 2 -f S16_LE -r 16000 -c 1 '" + wav + "'");
    ASSERT_EQ(record.exitStatus, 0) << record.output;
    EXPECT_EQ(soxi("-r", wav), "16000");
    EXPECT_EQ(soxi("-c", wav), "1");
    EXPECT_NEAR(roughFrequency(wav), toneFrequency, 10.0);
}

TEST_F(AlsaRecordIntegrationTest, RecordsTheToneAsCDAudioThroughThePlugLayer) {
    const std::string wav = (folder_ / "cd.wav").string();
    ToneWriter writer(folder_ / "ring");
    const CommandResult record = runCommand("arecord -q -D mirelune -d 2 -f cd '" + wav + "'");
    ASSERT_EQ(record.exitStatus, 0) << record.output;
    EXPECT_EQ(soxi("-r", wav), "44100");
    EXPECT_EQ(soxi("-c", wav), "2");
    EXPECT_NEAR(roughFrequency(wav, "remix 1"), toneFrequency, 10.0);
}

TEST_F(AlsaRecordIntegrationTest, ListsTheDeviceByItsName) {
    const CommandResult list = runCommand("arecord -L");
    ASSERT_EQ(list.exitStatus, 0) << list.output;
    EXPECT_NE(list.output.find("mirelune\n    Mirelune Microphone\n"), std::string::npos) << list.output;
}

}  // namespace
}  // namespace mireluneaudio::testing
