#include <mirelunefeature/dashboard/VoiceRequestTimings.h>

#include <gtest/gtest.h>

namespace mirelunefeature {
namespace {

VoiceRequestTimings wholeRoad() {
    VoiceRequestTimings road;
    road.released = 1200.5;
    road.drained = 1200.500125;
    road.collected = 1200.51;
    road.processingStarted = 1200.511;
    road.recognitionStarted = 1200.512;
    road.recognitionEnded = 1202.25;
    road.cleanupStarted = 1202.251;
    road.cleanupEnded = 1202.254;
    road.normalisationSeconds = 0.000731;
    road.deliveryStarted = 1202.26;
    road.delivered = 1202.262;
    road.stored = 1202.27;
    road.capture = sondrift::RemoteCaptureTimings{125, 0.0123, 0.000456, 2, 0.000201, 0.000007};
    return road;
}

TEST(VoiceRequestTimingsTest, TheLogLineReadsBackAsTheRecordItWasWrittenFrom) {
    VoiceRequestTimings withoutCapture = wholeRoad();
    withoutCapture.capture.reset();
    withoutCapture.stored.reset();
    const VoiceRequestTimings cases[] = {wholeRoad(), withoutCapture, {}};
    for (const VoiceRequestTimings& timings : cases) {
        const std::string line = voiceRequestTimingsLine(timings);
        EXPECT_EQ(parseVoiceRequestTimingsLine(line), timings) << line;
    }
    EXPECT_EQ(voiceRequestTimingsLine({}), "VoiceRequestTimings:");
    EXPECT_EQ(voiceRequestTimingsLine(withoutCapture).find("stored"), std::string::npos) << "an unset stage is left out";
}

TEST(VoiceRequestTimingsTest, OtherOrDamagedLinesAreNoRecord) {
    const char* const lines[] = {
        "SiriRemoteAudioCaptureController: capture started",
        "VoiceRequestTimings: released=soon",
        "VoiceRequestTimings: released",
        "VoiceRequestTimings: released=1.5 decodedFrames=1.5",
    };
    for (const char* line : lines) EXPECT_EQ(parseVoiceRequestTimingsLine(line), std::nullopt) << line;
}

}  // namespace
}  // namespace mirelunefeature
