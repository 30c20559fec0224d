#include "DashboardTestSupport.h"
#include "VoiceRequestInputSupport.h"
#include "VoiceRealtimeOpenAISupport.h"

#include <sonatra/realtime/RealtimeTranscriptionCapture.h>
#include <sonatra/runtime/InMemorySonatraCredentialStore.h>
#include <sonatra/runtime/KeychainSonatraCredentialStore.h>
#include <sonatra/testing/DeepgramRealtimeServiceFake.h>
#include <sonatra/testing/FakeWebSocketServer.h>

#include <platform/testing/InMemoryKeychain.h>
#include <platform/testing/Testing.h>

#include <atomic>
#include <thread>

namespace mirelunefeature {
namespace {

using keelbase::CloudRealtimeTranscriptionAPI;
using keelbase::VoiceCapturePurpose;
using sonatra::testing::FakeWebSocketServer;
using KeychainOperation = platform::testing::InMemoryKeychain::Operation;

constexpr const char* deepgramKey = "dg-secret-123";

// A capture streaming to Deepgram's listen websocket, served by its fake on this machine.
class VoiceRealtimeCaptureIntegrationTest : public testing::VoiceRequestTest {
protected:
    VoiceRealtimeCaptureIntegrationTest() {
        dashboard.sonatraCredentialStore().writeCredential(deepgramKey, "provider.deepgram.api-key");
        changeSettings([&](keelbase::SonatraSettings& settings) {
            settings.selectedTranscriptionProviderID = "deepgram";
            settings.setRealtimeEnabled(true, "deepgram");
            settings.updateConfiguration("deepgram", [&](keelbase::TranscriptionModelConfiguration& configuration) {
                configuration.optionValues["realtime_endpoint"] =
                    keelbase::TranscriptionProviderOptionValue::string(server.url("/v1").absoluteString());
            });
        });
    }
    void startCapture() {
        dashboard.armSonatraCapture(VoiceCapturePurpose::transcription(), std::nullopt, "armed", VoiceCaptureInputSource::siriRemoteMicrophone);
        dashboard.beginSiriRemoteSonatraAudioCollectionIfArmed();
    }
    bool settleUntil(const std::function<bool()>& condition) {
        return FakeWebSocketServer::waitUntil([&] {
            harness.settle();
            return condition();
        });
    }
    static std::size_t bytesOf(const dashboard::Frames& frames) {
        std::size_t bytes = 0;
        for (const auto& frame : frames) bytes += frame.pcm16LittleEndian.size();
        return bytes;
    }

    FakeWebSocketServer server;
    sonatra::testing::DeepgramRealtimeServiceFake service{server, deepgramKey};
};

// Deepgram's session is ready once its key is read and connects at its first audio: the blocks
// collected before go out as the backlog, the later ones live.
TEST_F(VoiceRealtimeCaptureIntegrationTest, EveryBlockGoesOutOnceInOrder) {
    startCapture();
    for (int block = 0; block < 2; ++block) dashboard.handleDecodedVoiceAudio(testing::voiceBlock(320, std::int16_t(100 + block)));
    ASSERT_TRUE(settleUntil([&] { return dashboard.activeRealtimeCapture() != nullptr; }));
    for (int block = 2; block < 5; ++block) dashboard.handleDecodedVoiceAudio(testing::voiceBlock(320, std::int16_t(100 + block)));
    ASSERT_TRUE(settleUntil([&] { return service.audio().size() >= bytesOf(dashboard.sonatraCaptureFrames()); }));
    base::Bytes expected;
    for (const auto& frame : dashboard.sonatraCaptureFrames())
        expected.insert(expected.end(), frame.pcm16LittleEndian.begin(), frame.pcm16LittleEndian.end());
    EXPECT_EQ(service.audio(), expected) << "every frame once, in order";
    EXPECT_TRUE(service.problems().empty()) << service.problems().front();
    EXPECT_EQ(server.upgrades().front().path, "/v1/listen");
}

TEST_F(VoiceRealtimeCaptureIntegrationTest, PartialResultsBecomeTheLiveText) {
    startCapture();
    ASSERT_TRUE(settleUntil([&] { return dashboard.activeRealtimeCapture() != nullptr; }));
    // The session reads the service's messages once its first audio went out.
    dashboard.handleDecodedVoiceAudio(testing::voiceBlock(320, 1000));
    ASSERT_TRUE(settleUntil([&] { return !service.audio().empty(); }));
    testing::DashboardSpy spy(dashboard, *harness.defaults);
    struct Step {
        std::string sent;
        bool isFinal;
        std::optional<std::string> partial;
        std::optional<std::string> recognized;
        int writes;  // of the execution state, counted from the start
    };
    const Step steps[] = {
        {"Hello", false, "Hello", std::nullopt, 1},
        {" Hello ", false, "Hello", std::nullopt, 1},  // equal once trimmed: no write
        {"Hello", true, "Hello", "Hello", 2},          // a final equal to the last partial still writes
        {"Hello again", false, "Hello again", "Hello", 3},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.sent);
        service.sendResults(step.sent, step.isFinal);
        ASSERT_TRUE(settleUntil([&] { return spy.signals[DashboardProperty::sonatraExecutionState] >= step.writes; }));
        harness.settle();
        EXPECT_EQ(spy.signals[DashboardProperty::sonatraExecutionState], step.writes);
        EXPECT_EQ(dashboard.sonatraExecutionState().partialText, step.partial);
        EXPECT_EQ(dashboard.sonatraExecutionState().recognizedText, step.recognized);
    }
}

// A request cancelled before its session task ran, and a new one at once: only the new one's
// session takes audio, the first never connects.
TEST_F(VoiceRealtimeCaptureIntegrationTest, ASessionThatOpensAfterItsRequestEndedIsClosed) {
    startCapture();
    dashboard.cancelActiveVoiceRequest();
    startCapture();
    ASSERT_TRUE(settleUntil([&] { return dashboard.activeRealtimeCapture() != nullptr; }));
    dashboard.handleDecodedVoiceAudio(testing::voiceBlock(320, 700));
    ASSERT_TRUE(settleUntil([&] { return service.audio().size() == bytesOf(dashboard.sonatraCaptureFrames()); }));
    for (int round = 0; round < 20; ++round) harness.settle();
    EXPECT_EQ(server.upgrades().size(), 1u);
    EXPECT_EQ(service.audio().size(), bytesOf(dashboard.sonatraCaptureFrames()));
}

TEST_F(VoiceRealtimeCaptureIntegrationTest, ASessionThatCannotOpenIsLoggedAndLeavesTheBatchPath) {
    dashboard.sonatraCredentialStore().deleteCredential("provider.deepgram.api-key");
    startCapture();
    ASSERT_TRUE(settleUntil([&] { return logHas("Realtime transcription unavailable; batch fallback will run on release"); }));
    EXPECT_EQ(dashboard.activeRealtimeCapture(), nullptr);
    EXPECT_EQ(dashboard.activeRealtimePartialTask(), std::nullopt);
    EXPECT_TRUE(dashboard.isSonatraCapturing()) << "the capture goes on for the batch path";
}

// A keyring that must first ask the person holds the key's read: the event loop goes on
// meanwhile and no session opens; once the keychain answers, the session opens with the key and
// takes what was collected in between.
TEST_F(VoiceRealtimeCaptureIntegrationTest, ASessionWaitsOffTheMainThreadForItsKey) {
    harness.keychain->hold(KeychainOperation::read);
    // A read made on this thread would keep it until let through; the read is then let through
    // from elsewhere, late, and the session is looked at only after that.
    std::atomic<bool> lookedAt = false;
    std::thread lateRelease([&] {
        if (!platform::testing::eventually([&] { return lookedAt.load(); })) harness.keychain->release(KeychainOperation::read);
    });
    startCapture();
    dashboard.handleDecodedVoiceAudio(testing::voiceBlock(320, 300));
    const bool heldWhileTheLoopRuns =
        platform::testing::eventually([&] { return harness.keychain->heldCount(KeychainOperation::read) == 1; }, [&] { harness.settle(); });
    lookedAt = true;
    lateRelease.join();
    EXPECT_TRUE(heldWhileTheLoopRuns);
    EXPECT_EQ(dashboard.activeRealtimeCapture(), nullptr);
    EXPECT_TRUE(server.upgrades().empty());

    harness.keychain->release(KeychainOperation::read);
    ASSERT_TRUE(settleUntil([&] { return dashboard.activeRealtimeCapture() != nullptr; }));
    dashboard.handleDecodedVoiceAudio(testing::voiceBlock(320, 301));
    ASSERT_TRUE(settleUntil([&] { return service.audio().size() == bytesOf(dashboard.sonatraCaptureFrames()); }));
    EXPECT_TRUE(service.problems().empty()) << service.problems().front();
}

class VoiceRealtimeOpenAIIntegrationTest : public testing::VoiceRealtimeOpenAITest {};

// The request ends while its session is still being prepared, its key being read: no session
// opens for it, and nothing of it reaches the dashboard.
TEST_F(VoiceRealtimeOpenAIIntegrationTest, ASessionThatOpensAfterTheStopIsCancelled) {
    harness.keychain->hold(KeychainOperation::read);
    startCapture();
    dashboard.handleDecodedVoiceAudio(testing::voiceBlock(320, 500));
    dashboard.cancelActiveVoiceRequest();
    harness.keychain->release(KeychainOperation::read);
    ASSERT_TRUE(settleUntil([&] { return dashboard.transcriptionProviderCredentialState("openai-transcription", "api-key").isKnown(); }));
    for (int round = 0; round < 20; ++round) harness.settle();
    EXPECT_EQ(server.peerCount(), 0u) << "no connection for an ended request";
    EXPECT_EQ(dashboard.activeRealtimeCapture(), nullptr);
    EXPECT_EQ(dashboard.activeRealtimePartialTask(), std::nullopt);
    EXPECT_TRUE(service.audio().empty()) << "the backlog of an ended request is not sent";
}

TEST_F(VoiceRealtimeOpenAIIntegrationTest, ASessionThatStopsIsLoggedWithoutSecretsAndStaysForProcessing) {
    startCapture();
    ASSERT_TRUE(settleUntil([&] { return dashboard.activeRealtimeCapture() != nullptr && server.peerCount() == 1; }));
    server.peer().close(1011);
    ASSERT_TRUE(settleUntil([&] { return dashboard.liveEventLog().front().starts_with("Realtime transcription stopped: "); }))
        << dashboard.liveEventLog().front();
    EXPECT_EQ(dashboard.liveEventLog().front().find(openAIKey), std::string::npos);
    EXPECT_NE(dashboard.activeRealtimeCapture(), nullptr) << "the capture stays for the processing step";
}

class VoiceRealtimeProviderTest : public testing::VoiceRequestTest {};

// Which catalogue rows stream, with realtime switched on for each: the five APIs with a session
// here, and on-device models; under full privacy no cloud row.
TEST_F(VoiceRealtimeProviderTest, OnlyTheStreamingAPIsAndOnDeviceModelsGiveAProvider) {
    struct Case {
        std::string providerID;
        bool streams;
    };
    const Case cases[] = {
        {"deepgram", true},   {"openai-transcription", true}, {"soniox", true},       {"stepfun-asr", true},
        {"aliyun-bailian-asr", true}, {"elevenlabs", false},  {"mistral", false},     {"assemblyai", false},
        {"fireworks", false}, {"doubao", false},              {"groq", false},        {"openai-whisper-base", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.providerID);
        const auto& rows = keelbase::SonatraDefaults::transcriptionProviders();
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& row) { return row.id == c.providerID; });
        ASSERT_NE(row, rows.end());
        keelbase::SonatraSettings settings = dashboard.sonatraSettings();
        const auto keys = std::make_shared<sonatra::InMemorySonatraCredentialStore>();
        EXPECT_EQ(dashboard.makeRealtimeTranscriptionProvider(*row, settings, keys), nullptr) << "realtime off";
        settings.setRealtimeEnabled(true, row->id);
        EXPECT_EQ(dashboard.makeRealtimeTranscriptionProvider(*row, settings, keys) != nullptr, c.streams);
        setFullPrivacy(true);
        EXPECT_EQ(dashboard.makeRealtimeTranscriptionProvider(*row, settings, keys) != nullptr, c.streams && row->backend.localModel() != nullptr)
            << "full privacy";
        setFullPrivacy(false);
    }
}

}  // namespace
}  // namespace mirelunefeature
