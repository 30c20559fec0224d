#include "VoiceRequestTestSupport.h"

#include <sonatra/runtime/SonatraError.h>
#include <sonatra/runtime/SonatraProviderError.h>
#include <sonatra/testing/BatchTranscriptionServiceFake.h>
#include <sonatra/testing/MultipartForm.h>

#include <base/Localizer.h>

namespace mirelunefeature {
namespace {

using testing::DashboardHarness;

// 0.5 s of a 440 Hz tone: the routing does not look at the audio.
std::vector<sonatra::PCMFrame> toneFrames() {
    std::vector<sonatra::PCMFrame> frames;
    for (int block = 0; block < 25; ++block) frames.push_back(testing::constantFrame(320, 1000));
    return frames;
}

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
            platform::testing::run(dashboard.transcribeSonatraFrames(toneFrames(), allowsRealtime));
        } catch (const std::exception& error) {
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

TEST_F(DashboardTranscriptionRoutingIntegrationTest, RealtimeSwitchedOnButNotAllowedSendsOneBatchRequestWithItsModel) {
    changeSettings([&](auto& settings) { settings.setRealtimeEnabled(true, "openai-transcription"); });
    const auto result = platform::testing::run(dashboard.transcribeSonatraFrames(toneFrames(), false));
    EXPECT_EQ(result.text, "routed");
    ASSERT_EQ(server.requests().size(), 1u);
    const auto parts = sonatra::testing::decodeMultipart(server.requests().back());
    EXPECT_EQ(sonatra::testing::formField(parts, "model"), "gpt-4o-mini-transcribe");
}

TEST_F(DashboardTranscriptionRoutingIntegrationTest, TheChecksBeforeAnyRequestComeInTheirOrder) {
    const std::string privacyText = base::Localizer::string("MireluneFeature", "Dashboard.RemoteASRDisabledByPrivacyError");
    struct Case {
        const char* name;
        std::function<void(keelbase::SonatraSettings&)> settings;
        bool fullPrivacy;
        std::string error;
    };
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
        testing::selectFakeCloudProvider(dashboard, server);
        changeSettings(c.settings);
        mirelunestorage::AppPrivacySettings::setFullPrivacyModeEnabled(c.fullPrivacy, *harness.defaults);
        for (const bool allowsRealtime : {false, true}) EXPECT_EQ(failure(allowsRealtime), c.error);
    }
    EXPECT_TRUE(server.requests().empty());
}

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
        dashboard.set_isLocalModelInitializing(false);
        harness.ports->clear();
        dashboard.awaitLocalModelInitializationIfNeeded(c.providerID);
        EXPECT_EQ(dashboard.isLocalModelInitializing(), c.initializing);
        EXPECT_EQ(harness.ports->callsStartingWith("overlay").size(), c.initializing ? 1u : 0u);
    }
}

}  // namespace
}  // namespace mirelunefeature
