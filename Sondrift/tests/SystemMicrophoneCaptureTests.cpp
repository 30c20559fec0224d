#include <sondrift/SystemMicrophoneCapture.h>
#include <sondrift/SystemMicrophoneCaptureError.h>

#include <platform/testing/SimulatedMicrophoneSource.h>
#include <platform/testing/Testing.h>

#include <sondrift/testing/OpusTestSupport.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

namespace sondrift {
namespace {

using keelbase::AudioInputDevice;
using keelbase::AudioInputRouteKind;
using platform::MicrophoneAuthorization;
using platform::testing::SimulatedMicrophoneSource;
using Kind = SystemMicrophoneCaptureError::Kind;

struct Fixture {
    std::shared_ptr<SimulatedMicrophoneSource> source = std::make_shared<SimulatedMicrophoneSource>();
    SystemMicrophoneCapture capture{source};
};

std::optional<Kind> startFailure(SystemMicrophoneCapture& capture, const std::string& uid) {
    try {
        capture.start(uid);
    } catch (const SystemMicrophoneCaptureError& error) {
        return error.kind();
    }
    return std::nullopt;
}

TEST(SystemMicrophoneCaptureTest, RoutesFollowTheSourceWithTheDefaultPreferred) {
    Fixture f;
    f.source->setDevices({{"usb", "USB Microphone", false}, {"builtin", "Built-in Audio", true}});
    EXPECT_EQ(f.capture.inputRoutes(),
              (std::vector<AudioInputDevice>{{"usb", "USB Microphone", "usb", 1, 0, 16000, false, AudioInputRouteKind::systemMicrophone},
                                             {"builtin", "Built-in Audio", "builtin", 1, 0, 16000, true, AudioInputRouteKind::systemMicrophone}}));
    f.source->setDevices({{"usb", "USB Microphone", false}});
    EXPECT_FALSE(f.capture.inputRoutes().front().isPreferred) << "no default, no preferred route";
}

TEST(SystemMicrophoneCaptureTest, StartChecksPermissionThenPicksTheDevice) {
    struct Case {
        const char* name;
        MicrophoneAuthorization authorization;
        bool grants;
        std::vector<platform::MicrophoneDevice> devices;
        std::string uid;
        std::optional<Kind> failure;
        std::vector<std::string> started;
        int accessRequests;
    };
    const std::vector<platform::MicrophoneDevice> two = {{"usb", "USB", false}, {"builtin", "Built-in", true}};
    const Case cases[] = {
        {"the device with the UID", MicrophoneAuthorization::authorized, true, two, "usb", {}, {"usb"}, 0},
        {"an unknown UID opens the default", MicrophoneAuthorization::authorized, true, two, "gone", {}, {"builtin"}, 0},
        {"no default either", MicrophoneAuthorization::authorized, true, {{"usb", "USB", false}}, "gone", Kind::deviceUnavailable, {}, 0},
        {"not determined, then granted", MicrophoneAuthorization::notDetermined, true, two, "usb", {}, {"usb"}, 1},
        {"not determined, then refused", MicrophoneAuthorization::notDetermined, false, two, "usb", Kind::permissionDenied, {}, 1},
        {"denied", MicrophoneAuthorization::denied, true, two, "usb", Kind::permissionDenied, {}, 0},
        {"restricted", MicrophoneAuthorization::restricted, true, two, "usb", Kind::permissionDenied, {}, 0},
    };
    for (const auto& c : cases) {
        Fixture f;
        f.source->setAuthorization(c.authorization);
        f.source->answerAccessRequests(c.grants);
        f.source->setDevices(c.devices);
        EXPECT_EQ(startFailure(f.capture, c.uid), c.failure) << c.name;
        EXPECT_EQ(f.source->startedUIDs(), c.started) << c.name;
        EXPECT_EQ(f.source->accessRequestCount(), c.accessRequests) << c.name;
        if (c.failure == Kind::permissionDenied) {
            EXPECT_EQ(f.source->deviceListCount(), 0) << c.name << ": no device touched";
        }
    }
}

TEST(SystemMicrophoneCaptureTest, StartStopsTheRunningRecordingFirstAndPassesSourceErrorsOn) {
    Fixture f;
    f.source->setDevices({{"usb", "USB", true}});
    f.capture.start("usb");
    f.source->failStarts("Connection refused");
    try {
        f.capture.start("usb");
        FAIL() << "no error";
    } catch (const base::Error& error) {
        EXPECT_STREQ(error.what(), "Connection refused");
    }
    EXPECT_FALSE(f.source->isRunning());
    EXPECT_EQ(f.source->startedUIDs(), (std::vector<std::string>{"usb", "usb"}));
}

TEST(SystemMicrophoneCaptureTest, FloatSamplesBecomePCM16WithTheirPeak) {
    struct Case {
        std::vector<float> samples;
        std::vector<std::int16_t> values;
        float peak;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {{0.5f, -1.0f, 1.2f, -3.0f}, {16384, -32767, 32767, -32767}, 1.0f},
        {{nan}, {-32767}, 1.0f},
        {{0.25f, -0.5f}, {8192, -16384}, 0.5f},
        {{0.0f}, {0}, 0.0f},
    };
    for (const auto& c : cases) {
        const DecodedVoiceAudio audio = SystemMicrophoneCapture::makePCM16Audio(c.samples);
        EXPECT_EQ(opus_test::samplesOf(audio.pcm16LittleEndian), c.values);
        EXPECT_EQ(audio.peakLevel, c.peak);
        EXPECT_EQ(audio.sampleCount, static_cast<std::int64_t>(c.samples.size()));
        EXPECT_EQ(audio.sampleRate, 16000);
        EXPECT_EQ(audio.channelCount, 1);
    }
}

TEST(SystemMicrophoneCaptureTest, BlocksReachTheCallbacksAndAnEmptyBlockIsAnUnsupportedFormat) {
    Fixture f;
    std::vector<DecodedVoiceAudio> blocks;
    std::vector<std::string> errors;
    f.capture.onAudioFrame = [&](const DecodedVoiceAudio& audio) { blocks.push_back(audio); };
    f.capture.onError = [&](const base::Error& error) { errors.push_back(error.what()); };
    f.source->setDevices({{"usb", "USB", true}});
    f.source->loadWav(platform::testing::fixture("tone-440hz.wav"));
    f.capture.start("usb");
    while (f.source->pump(160)) {
    }
    f.source->deliver({});
    f.source->failStream("Connection terminated");
    ASSERT_EQ(blocks.size(), 10u) << "0.1 s of 16 kHz audio in 10 ms blocks";
    std::vector<std::int16_t> samples;
    for (const auto& block : blocks) {
        const auto some = opus_test::samplesOf(block.pcm16LittleEndian);
        samples.insert(samples.end(), some.begin(), some.end());
    }
    EXPECT_NEAR(opus_test::zeroCrossingFrequency(samples), 440, 20);
    EXPECT_NEAR(blocks.back().peakLevel, 0.5, 0.01);
    EXPECT_EQ(errors, (std::vector<std::string>{SystemMicrophoneCaptureError(Kind::unsupportedFormat).what(), "Connection terminated"}));
    f.capture.stop();
    EXPECT_FALSE(f.source->deliver({0.5f}));
}

TEST(SystemMicrophoneCaptureTest, EveryErrorHasItsOwnLocalisedDescription) {
    std::set<std::string> descriptions;
    for (Kind kind : {Kind::deviceUnavailable, Kind::permissionDenied, Kind::unsupportedFormat, Kind::cannotAddInput, Kind::cannotAddOutput}) {
        const std::string description = SystemMicrophoneCaptureError(kind).what();
        EXPECT_FALSE(description.starts_with("Sondrift.")) << description << " has no entry in the string table";
        descriptions.insert(description);
    }
    EXPECT_EQ(descriptions.size(), 5u);
}

}  // namespace
}  // namespace sondrift
