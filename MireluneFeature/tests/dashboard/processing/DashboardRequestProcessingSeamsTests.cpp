#include "settings/DashboardProviderCredentials.h"
#include "SpokenClips.h"
#include "VoiceRequestTestSupport.h"

#include "dashboard/processing/DashboardRequestProcessing.h"

#include <mirelunestorage/VoiceOperationHistoryStore.h>
#include <sonatra/engines/local/LocalTranscriptionEngineStore.h>
#include <sonatra/testing/BatchTranscriptionServiceFake.h>
#include <sonatra/transport/SonatraHTTPClient.h>

namespace mirelunefeature {
namespace {

using keelbase::VoiceCapturePurpose;

// What a request leaves behind: the text handed to the delivery, whether the dashboard still
// holds the request, and the history entries written.
struct RequestTrace {
    std::vector<std::string> delivered;
    bool stillActive;
    std::size_t historyEntries;
    friend bool operator==(const RequestTrace&, const RequestTrace&) = default;
    friend void PrintTo(const RequestTrace& t, std::ostream* out) {
        *out << t.delivered.size() << " delivered, still active " << t.stillActive << ", " << t.historyEntries << " history entries";
    }
};

// A processing of its own over a harness dashboard's state, services and recording seams, with
// the fake cloud service as the speech provider and a "polish" prompt whose model answers only
// once the clock has moved on a minute. The dashboard's own processing stays idle meanwhile.
struct ProcessingOverDashboard {
    testing::DashboardHarness harness;
    MireluneDashboardModel& dashboard = harness.dashboard();
    sonatra::testing::FakeHttpServer server;
    sonatra::testing::BatchTranscriptionServiceFake service{server, keelbase::CloudTranscriptionProviderAPI::openAICompatible, "sk-test",
                                                            testing::spokenText};
    VoiceRequestTimings finishingTimings;
    // The dashboard's keys, read on a keychain thread of their own.
    DashboardProviderCredentials credentials{
        dashboard, {std::make_shared<sonatra::KeychainSonatraCredentialStore>("com.mirelune.sonatra"), &harness.scheduler}};
    std::unique_ptr<DashboardRequestProcessing> processing = [this] {
        DashboardRequestProcessing::Seams seams;
        seams.scheduler = &harness.scheduler;
        seams.defaults = harness.defaults.get();
        seams.coordinator = &dashboard.voiceCoordinator();
        seams.cleanup = &dashboard.transcriptCleanupEngine();
        seams.capture = &dashboard.audioCaptureController();
        seams.readCredentials = [this](std::vector<std::string> references) { return credentials.requestCredentials(std::move(references)); };
        seams.httpClient = [this] { return dashboard.sonatraHTTPClient(); };
        seams.engineStore = [this] { return dashboard.localTranscriptionEngineStore(); };
        seams.overlays = dashboard.voiceOverlaySync();
        seams.delivery = dashboard.voiceResultHandling();
        seams.finishingTimings = [this]() -> VoiceRequestTimings& { return finishingTimings; };
        return std::make_unique<DashboardRequestProcessing>(dashboard, std::move(seams));
    }();

    ProcessingOverDashboard() {
        testing::selectFakeCloudProvider(dashboard, server);
        keelbase::SonatraSettings settings = dashboard.sonatraSettings();
        keelbase::TranscriptionPrompt polish;
        polish.id = "polish";
        polish.displayName = "Polish";
        settings.prompts.push_back(polish);
        settings.defaultPromptModel = keelbase::AIModelReference{"model-1", "Model One", "openai"};
        dashboard.set_sonatraSettings(settings);
        harness.voiceSeams->postProcess = [](std::string, std::optional<std::string>)
            -> QCoro::Task<std::optional<keelbase::PromptPostProcessResult>> {
            co_await platform::Scheduler::shared().sleep(platform::Duration{60});
            co_return keelbase::PromptPostProcessResult{"polished", "openai", "model-1", "polish", 5};
        };
    }

    base::UUID finishRequest() {
        const base::UUID id = testing::startRecordingRequest(dashboard, VoiceCapturePurpose::promptPostProcessing("polish"));
        dashboard.set_sonatraCaptureFrames(testing::clips().speech());
        dashboard.set_voiceFocusAcceptedFrames(dashboard.sonatraCaptureFrames());
        processing->finishSonatraAudioCollectionIfNeeded(std::nullopt);
        return id;
    }
    bool promptRuns() const { return !harness.ports->callsStartingWith("result postProcessTranscript").empty(); }
    RequestTrace trace(const base::UUID& id) {
        std::vector<std::string> delivered;
        for (const auto& delivery : harness.voiceSeams->deliveries) delivered.push_back(delivery.text);
        return {delivered, dashboard.activeSonatraRequestID() == id, dashboard.voiceOperationHistoryStore()->loadEntries(100, 0).size()};
    }
};

// The processing's task may outlive it: its first step is posted for later, and the prompt's model
// answers when it answers. Once the processing has gone, neither touches it nor the request, which
// the dashboard still holds; kept, the request goes through whole.
TEST(DashboardRequestProcessingSeamsIntegrationTest, ATaskWhoseProcessingHasGoneDoesNothing) {
    enum class Goes { never, beforeTheFirstStep, whileThePromptRuns };
    struct Case {
        const char* name;
        Goes goes;
        RequestTrace after;
    };
    const Case cases[] = {
        {"kept", Goes::never, {{"polished"}, false, 1}},
        {"gone before its first step", Goes::beforeTheFirstStep, {{}, true, 0}},
        {"gone while the prompt runs", Goes::whileThePromptRuns, {{}, true, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProcessingOverDashboard fixture;
        const base::UUID id = fixture.finishRequest();
        ASSERT_TRUE(fixture.processing->activeVoiceRequestProcessingTask());
        if (c.goes == Goes::beforeTheFirstStep) fixture.processing.reset();
        if (c.goes != Goes::beforeTheFirstStep) {
            ASSERT_TRUE(platform::testing::eventually([&] { return fixture.promptRuns(); }, platform::testing::processEvents));
        }
        if (c.goes == Goes::whileThePromptRuns) fixture.processing.reset();
        fixture.harness.scheduler.advance(platform::Duration{61});
        fixture.harness.settle();
        EXPECT_EQ(fixture.trace(id), c.after);
        if (c.goes == Goes::beforeTheFirstStep) {
            EXPECT_TRUE(fixture.server.requests().empty());
        }
    }
}

}  // namespace
}  // namespace mirelunefeature
