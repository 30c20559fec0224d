/*
 * Checks which way a dashboard transcription goes, to a batch HTTP request, a realtime websocket
 * session or the on-device engine, and which error comes out when it is refused. Two fixtures each
 * build a dashboard harness, point its settings at fakes and send the same short audio through
 * transcribeSonatraFrames. The second argument of that call says whether realtime is allowed,
 * while the settings say whether it is switched on; a session needs both. Results are judged by
 * the returned or thrown text and by the requests the fakes recorded, which add up over a test.
 */
#include "VoiceRequestTestSupport.h"

#include <sonatra/runtime/SonatraError.h>
#include <sonatra/runtime/SonatraProviderError.h>
#include <sonatra/testing/BatchTranscriptionServiceFake.h>
#include <sonatra/testing/DeepgramRealtimeServiceFake.h>
#include <sonatra/testing/FakeWebSocketServer.h>
#include <sonatra/testing/MultipartForm.h>

#include <base/Localizer.h>

namespace mirelunefeature {
namespace {

using testing::DashboardHarness;

// 0.5 s of a 440 Hz tone: the routing does not look at the audio.
std::vector<sonatra::PCMFrame> toneFrames() {
    std::vector<sonatra::PCMFrame> frames;
    // Repeated calls give the same blocks, so a test can call this again to work out how many
    // bytes a service should have received.
    for (int block = 0; block < 25; ++block) frames.push_back(testing::constantFrame(320, 1000));
    return frames;
}

// Runs the dashboard against an OpenAI-compatible batch fake. The members build on one another in
// declaration order: the dashboard reference comes from the harness and the service attaches to
// the server, so moving them would use objects not yet constructed.
class DashboardTranscriptionRoutingIntegrationTest : public ::testing::Test {
protected:
    void SetUp() override { testing::selectFakeCloudProvider(dashboard, server); }

    void changeSettings(const std::function<void(keelbase::SonatraSettings&)>& change) {
        keelbase::SonatraSettings settings = dashboard.sonatraSettings();
        change(settings);
        dashboard.set_sonatraSettings(settings);
    }
    // The error the routing throws, as its kind and text; none when it transcribed.
    std::optional<std::string> failure(bool allowsRealtime) {
        try {
            platform::testing::run(dashboard.transcribeSonatraFrames(toneFrames(), allowsRealtime, {}));
        } catch (const std::exception& error) {
            // The text is copied into the returned string while the exception is still alive.
            return error.what();
        }
        return std::nullopt;
    }

    DashboardHarness harness;
    MireluneDashboardModel& dashboard = harness.dashboard();
    sonatra::testing::FakeHttpServer server;
    sonatra::testing::BatchTranscriptionServiceFake service{server, keelbase::CloudTranscriptionProviderAPI::openAICompatible, "sk-test",
                                                            "routed"};
};

// Realtime is on in the settings, but the call passes false, so the audio must go out as a single
// batch request that names the batch model.
TEST_F(DashboardTranscriptionRoutingIntegrationTest, RealtimeSwitchedOnButNotAllowedSendsOneBatchRequestWithItsModel) {
    changeSettings([&](auto& settings) { settings.setRealtimeEnabled(true, "openai-transcription"); });
    const auto result = platform::testing::run(dashboard.transcribeSonatraFrames(toneFrames(), false, {}));
    EXPECT_EQ(result.text, "routed");
    ASSERT_EQ(server.requests().size(), 1u);
    const auto parts = sonatra::testing::decodeMultipart(server.requests().back());
    EXPECT_EQ(sonatra::testing::formField(parts, "model"), "gpt-4o-mini-transcribe");
}

// Pins the order of the checks: provider first, then privacy, then base URL. Rows that break two
// rules at once show it: a bad endpoint under full privacy, for example, reports privacy and not
// the endpoint.
TEST_F(DashboardTranscriptionRoutingIntegrationTest, TheChecksBeforeAnyRequestComeInTheirOrder) {
    const std::string privacyText = base::Localizer::string("MireluneFeature", "Dashboard.RemoteASRDisabledByPrivacyError");
    struct Case {
        const char* name;
        std::function<void(keelbase::SonatraSettings&)> settings;
        bool fullPrivacy;
        std::string error;
    };
    // Breaks the endpoint and also switches realtime on, so the base URL error is expected even
    // when a realtime session would be allowed.
    const auto noEndpoint = [](keelbase::SonatraSettings& settings) {
        settings.updateConfiguration("openai-transcription", [](keelbase::TranscriptionModelConfiguration& configuration) {
            configuration.optionValues["endpoint"] = keelbase::TranscriptionProviderOptionValue::string("not a url");
        });
        settings.setRealtimeEnabled(true, "openai-transcription");
    };
    const Case cases[] = {
        {"an unknown provider", [](auto& settings) { settings.selectedTranscriptionProviderID = "retired-provider"; }, false,
         sonatra::SonatraError::missingTranscriptionProvider().what()},
        {"no provider", [](auto& settings) { settings.selectedTranscriptionProviderID = ""; }, true,
         sonatra::SonatraError::missingTranscriptionProvider().what()},
        {"a cloud row under full privacy", [](auto&) {}, true, privacyText},
        {"privacy before the base URL", noEndpoint, true, privacyText},
        {"no base URL, realtime on", noEndpoint, false, sonatra::SonatraProviderError::missingBaseURL().what()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts again from the fake provider, because what the row before changed, such
        // as an unknown provider id, stays in the dashboard. The row's own change must come after
        // this.
        testing::selectFakeCloudProvider(dashboard, server);
        changeSettings(c.settings);
        mirelunestorage::AppPrivacySettings::setFullPrivacyModeEnabled(c.fullPrivacy, *harness.defaults);
        for (const bool allowsRealtime : {false, true}) EXPECT_EQ(failure(allowsRealtime), c.error);
    }
    EXPECT_TRUE(server.requests().empty());
}

// Full privacy does not block this row. Both calls still fail in this test, but with an error
// other than the privacy text, which shows that the privacy check was not what stopped them.
TEST_F(DashboardTranscriptionRoutingIntegrationTest, AnOnDeviceRowGoesToTheEngineStoreEvenUnderFullPrivacy) {
    changeSettings([](auto& settings) { settings.selectedTranscriptionProviderID = "openai-whisper-tiny"; });
    mirelunestorage::AppPrivacySettings::setFullPrivacyModeEnabled(true, *harness.defaults);
    for (const bool allowsRealtime : {false, true}) {
        const auto error = failure(allowsRealtime);
        ASSERT_TRUE(error);
        EXPECT_NE(*error, base::Localizer::string("MireluneFeature", "Dashboard.RemoteASRDisabledByPrivacyError"));
    }
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(DashboardTranscriptionRoutingIntegrationTest, TheLoadingFlagIsRaisedOnlyForAnOnDeviceModelNotLoaded) {
    struct Case {
        const char* name;
        std::string providerID;
        bool initializing;
    };
    const Case cases[] = {
        {"a cloud row", "openai-transcription", false},
        {"an unknown id", "retired-provider", false},
        {"an on-device model not loaded", "openai-whisper-tiny", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Flag and recorded calls are cleared per row; otherwise a row could be judged by what an
        // earlier one left behind.
        dashboard.set_isLocalModelInitializing(false);
        harness.ports->clear();
        dashboard.awaitLocalModelInitializationIfNeeded(c.providerID);
        EXPECT_EQ(dashboard.isLocalModelInitializing(), c.initializing);
        EXPECT_EQ(harness.ports->callsStartingWith("overlay").size(), c.initializing ? 1u : 0u);
    }
}

// The Deepgram row, its batch service and its listen websocket both served on this machine.
class DashboardRealtimeRoutingIntegrationTest : public ::testing::Test {
protected:
    // Stored as the dashboard's credential and also expected by the batch fake; a test can give
    // the session fake another key to make the session fail.
    static constexpr const char* key = "dg-secret-123";

    // Both endpoints of the row are set, the HTTP one for batch and the websocket one for
    // realtime, so either path ends at a fake. The fakes are members and therefore already exist
    // when their URLs are read here.
    void SetUp() override {
        dashboard.sonatraCredentialStore().writeCredential(key, "provider.deepgram.api-key");
        keelbase::SonatraSettings settings = dashboard.sonatraSettings();
        settings.selectedTranscriptionProviderID = "deepgram";
        settings.setRealtimeEnabled(true, "deepgram");
        settings.updateConfiguration("deepgram", [&](keelbase::TranscriptionModelConfiguration& configuration) {
            configuration.optionValues["endpoint"] = keelbase::TranscriptionProviderOptionValue::string(http.url("/v1").absoluteString());
            configuration.optionValues["realtime_endpoint"] =
                keelbase::TranscriptionProviderOptionValue::string(websocket.url("/v1").absoluteString());
        });
        dashboard.set_sonatraSettings(settings);
    }
    static std::size_t bytesOf(const std::vector<sonatra::PCMFrame>& frames) {
        std::size_t bytes = 0;
        for (const auto& frame : frames) bytes += frame.pcm16LittleEndian.size();
        return bytes;
    }

    DashboardHarness harness;
    MireluneDashboardModel& dashboard = harness.dashboard();
    sonatra::testing::FakeHttpServer http;
    sonatra::testing::BatchTranscriptionServiceFake batch{http, keelbase::CloudTranscriptionProviderAPI::deepgramListen, key, "from the batch"};
    sonatra::testing::FakeWebSocketServer websocket;
};

TEST_F(DashboardRealtimeRoutingIntegrationTest, AllowedRealtimeReplaysTheFramesThroughTheSessionAndSendsNoBatchRequest) {
    sonatra::testing::DeepgramRealtimeServiceFake service{websocket, key, {"from the session"}};
    const auto result = platform::testing::run(dashboard.transcribeSonatraFrames(toneFrames(), true, {}));
    EXPECT_EQ(result.text, "from the session");
    // An equal byte count shows that the recorded frames were neither cut short nor sent twice.
    EXPECT_EQ(service.audio().size(), bytesOf(toneFrames()));
    EXPECT_TRUE(service.closeStreamReceived());
    EXPECT_TRUE(http.requests().empty());
}

TEST_F(DashboardRealtimeRoutingIntegrationTest, ASessionThatFailsFallsBackToTheBatchRequest) {
    // This fake expects a key the dashboard does not have, so the session fails and the same call
    // must still return text, now from one batch request.
    sonatra::testing::DeepgramRealtimeServiceFake service{websocket, "another key", {"from the session"}};
    const auto result = platform::testing::run(dashboard.transcribeSonatraFrames(toneFrames(), true, {}));
    EXPECT_EQ(result.text, "from the batch");
    EXPECT_EQ(http.requests().size(), 1u);
}

TEST_F(DashboardRealtimeRoutingIntegrationTest, WithoutASessionForTheRowTheBatchRequestGoesAlone) {
    sonatra::testing::DeepgramRealtimeServiceFake service{websocket, key, {"from the session"}};
    // The two switches are opposite in both passes. True means on in the settings but not allowed
    // by the call; false means off in the settings but allowed by the call. Neither pair opens a
    // session.
    for (const bool realtimeSwitchedOn : {true, false}) {
        SCOPED_TRACE(realtimeSwitchedOn ? "realtime not allowed" : "realtime switched off");
        keelbase::SonatraSettings settings = dashboard.sonatraSettings();
        settings.setRealtimeEnabled(realtimeSwitchedOn, "deepgram");
        dashboard.set_sonatraSettings(settings);
        const auto result = platform::testing::run(dashboard.transcribeSonatraFrames(toneFrames(), !realtimeSwitchedOn, {}));
        EXPECT_EQ(result.text, "from the batch");
    }
    EXPECT_EQ(http.requests().size(), 2u);
    EXPECT_TRUE(service.audio().empty());
}

}  // namespace
}  // namespace mirelunefeature
