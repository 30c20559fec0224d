#include <platform/AudioHardware.h>
#include <platform/testing/PrivatePulseAudio.h>
#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <bit>

namespace {

using platform::AudioHardware;
using platform::AudioPropertyAddress;

constexpr AudioPropertyAddress defaultOutput{AudioHardware::defaultOutputDevice, AudioHardware::globalScope, 0};
constexpr AudioPropertyAddress mute{AudioHardware::mute, AudioHardware::outputScope, 0};
constexpr AudioPropertyAddress mainVolume{AudioHardware::virtualMainVolume, AudioHardware::outputScope, 0};
AudioPropertyAddress channel(std::uint32_t element) { return {AudioHardware::volumeScalar, AudioHardware::outputScope, element}; }
float fraction(std::optional<std::uint32_t> value) { return value ? std::bit_cast<float>(*value) : -1; }

class PulseAudioOutputIntegrationTest : public ::testing::Test {
protected:
    PulseAudioOutputIntegrationTest() {
        pulse.pactl("load-module module-null-sink sink_name=speakers");
        pulse.pactl("set-default-sink speakers");
        pulse.pactl("set-sink-volume speakers 40% 70%");
        const std::string sinks = pulse.pactl("list short sinks").output;
        const auto line = sinks.rfind('\n', sinks.find("speakers"));
        device = std::uint32_t(std::stoul(sinks.substr(line == std::string::npos ? 0 : line + 1))) + 2;
    }

    platform::testing::ScopedHome home;
    platform::testing::PrivatePulseAudio pulse;
    std::uint32_t device = 0;
    std::unique_ptr<AudioHardware> hardware = AudioHardware::makeDefault();
};

TEST_F(PulseAudioOutputIntegrationTest, ReadsTheDefaultSinksProperties) {
    EXPECT_EQ(hardware->property(AudioHardware::systemObject, defaultOutput), device);
    struct Case {
        AudioPropertyAddress address;
        bool exists;
    };
    const Case cases[] = {
        {mute, true}, {mainVolume, true}, {channel(0), false}, {channel(1), true}, {channel(2), true}, {channel(3), false},
        {{AudioHardware::mute, AudioHardware::globalScope, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address.element);
        EXPECT_EQ(hardware->hasProperty(device, c.address), c.exists);
        EXPECT_EQ(hardware->property(device, c.address).has_value(), c.exists);
        EXPECT_FALSE(hardware->hasProperty(device + 100, c.address)) << "no such sink";
    }
    EXPECT_EQ(hardware->property(device, mute), 0u);
    EXPECT_NEAR(fraction(hardware->property(device, mainVolume)), 0.7, 1e-4);
    EXPECT_NEAR(fraction(hardware->property(device, channel(1))), 0.4, 1e-4);
}

TEST_F(PulseAudioOutputIntegrationTest, WritesMuteAndVolumesKeepingTheBalance) {
    ASSERT_TRUE(hardware->setProperty(device, mute, 1));
    EXPECT_NE(pulse.pactl("get-sink-mute speakers").output.find("yes"), std::string::npos);
    ASSERT_TRUE(hardware->setProperty(device, mainVolume, std::bit_cast<std::uint32_t>(0.35f)));
    EXPECT_NE(pulse.pactl("get-sink-volume speakers").output.find("20%"), std::string::npos) << pulse.pactl("get-sink-volume speakers").output;
    EXPECT_NE(pulse.pactl("get-sink-volume speakers").output.find("35%"), std::string::npos);
    ASSERT_TRUE(hardware->setProperty(device, channel(2), std::bit_cast<std::uint32_t>(1.25f)));
    EXPECT_NEAR(fraction(hardware->property(device, channel(2))), 1.25, 1e-4) << "above 100% is kept";
    EXPECT_FALSE(hardware->setProperty(device, channel(0), 0));
    EXPECT_FALSE(hardware->setProperty(AudioHardware::systemObject, defaultOutput, device));
}

TEST(PulseAudioOutputWithoutServerIntegrationTest, EveryCallFails) {
    platform::testing::ScopedHome home;
    platform::testing::ScopedEnvironment server("PULSE_SERVER", "unix:" + (home.path() / "no-server").string());
    auto hardware = AudioHardware::makeDefault();
    EXPECT_EQ(hardware->property(AudioHardware::systemObject, defaultOutput), std::nullopt);
    EXPECT_FALSE(hardware->hasProperty(1, mute));
    EXPECT_FALSE(hardware->setProperty(1, mute, 1));
}

}  // namespace
