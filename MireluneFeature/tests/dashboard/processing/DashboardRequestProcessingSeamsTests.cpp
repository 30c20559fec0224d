#include "SpokenClips.h"

#include "dashboard/processing/DashboardRequestProcessing.h"

#include <mirelunefeature/testing/RecordingVoiceSeams.h>
#include <mirelunefeature/testing/StoredVoiceRequestState.h>

#include <keelbase/catalogue/TranscriptionProviderOptionValue.h>
#include <mirelunestorage/SonatraSettingsPersistence.h>
#include <sonatra/engines/local/LocalTranscriptionEngineStore.h>
#include <sonatra/runtime/InMemorySonatraCredentialStore.h>
#include <sonatra/runtime/SonatraTranscriptionCoordinator.h>
#include <sonatra/runtime/TranscriptCleanupEngine.h>
#include <sonatra/testing/BatchTranscriptionServiceFake.h>
#include <sonatra/transport/URLSessionSonatraHTTPClient.h>
#include <sondrift/SiriRemoteAudioCaptureController.h>

#include <platform/testing/InMemoryDefaults.h>
#include <platform/testing/ManualScheduler.h>
#include <platform/testing/SimulatedAudioHardware.h>
#include <platform/testing/SimulatedMicrophoneSource.h>
#include <platform/testing/Testing.h>

namespace mirelunefeature {
namespace {

using keelbase::VoiceCapturePurpose;
using Strings = std::vector<std::string>;

// The keys a request reads, at once; a keychain that cannot be read throws.
QCoro::Task<std::shared_ptr<const sonatra::SonatraCredentialStore>> storedKeys(std::shared_ptr<const sonatra::SonatraCredentialStore> store,
                                                                             bool fails) {
    if (fails) throw std::runtime_error("keychain locked");
    co_return store;
}

// What a request leaves behind: the texts handed to the delivery, whether the state still holds
// the request, the history entries written and the analytics' failure reasons ("" for a success).
struct RequestTrace {
    Strings delivered;
    bool stillActive;
    std::size_t historyEntries;
    Strings analytics;
    friend bool operator==(const RequestTrace&, const RequestTrace&) = default;
    friend void PrintTo(const RequestTrace& t, std::ostream* out) {
        *out << t.delivered.size() << " delivered, still active " << t.stillActive << ", " << t.historyEntries << " history entries, "
             << t.analytics.size() << " dictations counted";
    }
};

// A processing over nothing but its seams: the request's rows held by the fixture, a coordinator,
// cleanup and capture of its own, the fake cloud service as the speech provider with its key in
// memory, the recording seams as panels and delivery, and every other seam writing what it was
// asked into `asked`. The "polish" prompt's model answers only once the clock has moved on a
// minute.
struct ProcessingWithoutADashboard {
    ProcessingWithoutADashboard() {
        keelbase::SonatraSettings settings = mirelunestorage::SonatraSettingsPersistence::load(*defaults);
        settings.selectedTranscriptionProviderID = "openai-transcription";
        settings.updateConfiguration("openai-transcription", [&](keelbase::TranscriptionModelConfiguration& configuration) {
            configuration.optionValues["endpoint"] = keelbase::TranscriptionProviderOptionValue::string(server.url("/v1").absoluteString());
        });
        keelbase::TranscriptionPrompt polish;
        polish.id = "polish";
        polish.displayName = "Polish";
        settings.prompts.push_back(polish);
        settings.defaultPromptModel = keelbase::AIModelReference{"model-1", "Model One", "openai"};
        state->set_sonatraSettings(settings);
        state->set_voiceOperationHistoryEnabled(true);
        script->postProcess = [](std::string, std::optional<std::string>) -> QCoro::Task<std::optional<keelbase::PromptPostProcessResult>> {
            co_await platform::Scheduler::shared().sleep(platform::Duration{60});
            co_return keelbase::PromptPostProcessResult{"polished", "openai", "model-1", "polish", 5};
        };
        processing = std::make_unique<DashboardRequestProcessing>(seams());
    }

    DashboardRequestProcessing::Seams seams() {
        DashboardRequestProcessing::Seams seams;
        seams.scheduler = &scheduler;
        seams.defaults = defaults.get();
        seams.coordinator = &coordinator;
        seams.cleanup = &cleanup;
        seams.capture = capture.get();
        seams.state = state;
        seams.readCredentials = [this](std::vector<std::string>) { return storedKeys(credentials, keychainFails); };
        seams.httpClient = [this] { return client; };
        seams.engineStore = [this] { return engineStore; };
        seams.overlays = overlays.get();
        seams.delivery = delivery.get();
        seams.presentError = [this](std::optional<mireluneoverlays::SonatraErrorPresentation> presentation) {
            asked.push_back(presentation ? "error " + presentation->message() : "error withdrawn");
        };
        seams.log = [this](Strings lines) { asked.insert(asked.end(), lines.begin(), lines.end()); };
        seams.restoreSystemAudio = [this] { asked.push_back("restore audio"); };
        seams.finishingTimings = [this]() -> VoiceRequestTimings& { return finishingTimings; };
        seams.releaseCapture = [this] {
            asked.push_back("release capture");
            return std::shared_ptr<sonatra::RealtimeTranscriptionCapture>();
        };
        seams.isRewritingSelection = [this] { return rewritingSelection; };
        seams.cancelSideTasks = [this] { asked.push_back("cancel side tasks"); };
        seams.saveHistoryAudio = [](const dashboard::Frames&, const base::UUID&) { return std::optional<std::string>("saved.wav"); };
        seams.writeRecording = [](const dashboard::Frames&, const base::UUID&) { return std::optional<std::string>("written.wav"); };
        seams.recordHistoryEntry = [this](const keelbase::VoiceOperationHistoryEntry& entry) { history.push_back(entry); };
        seams.recordAnalytics = [this](std::optional<double>, const std::string&, keelbase::DictationAnalyticsEvent::Source, bool success,
                                       std::optional<std::string> failureReason, const std::optional<std::string>&) {
            analytics.push_back(success ? "" : failureReason.value_or("?"));
        };
        return seams;
    }

    // A request recording `frames` from the system microphone, as the arming leaves it, stopped.
    base::UUID finishRequest(dashboard::Frames frames, VoiceCapturePurpose purpose = VoiceCapturePurpose::promptPostProcessing("polish")) {
        const base::UUID id = base::UUID::random();
        coordinator.beginRecording(id, std::move(purpose));
        state->set_activeSonatraRequestID(id);
        state->set_sonatraExecutionState(coordinator.currentState());
        state->set_activeVoiceCaptureInputSource(VoiceCaptureInputSource::systemMicrophone);
        state->set_isSonatraCapturing(true);
        state->set_sonatraCaptureFrames(frames);
        state->set_voiceFocusAcceptedFrames(std::move(frames));
        processing->finishSonatraAudioCollectionIfNeeded(std::nullopt);
        return id;
    }
    bool promptRuns() const { return !log->callsStartingWith("result postProcessTranscript").empty(); }
    RequestTrace trace(const base::UUID& id) const {
        Strings delivered;
        for (const auto& delivery : script->deliveries) delivered.push_back(delivery.text);
        return {delivered, state->activeSonatraRequestID() == id, history.size(), analytics};
    }
    void settle() {
        for (int i = 0; i < 20; ++i) platform::testing::processEvents();
    }

    struct ApplicationFirst {
        ApplicationFirst() { platform::testing::ensureApplication(); }
    } application;  // the capture's serial queue needs it
    platform::testing::ManualScheduler scheduler;
    platform::testing::ScopedSharedScheduler sharedScheduler{scheduler};
    std::unique_ptr<platform::UserDefaults> defaults = platform::testing::inMemoryDefaults();
    platform::testing::TemporaryDirectory folder;
    sonatra::SonatraTranscriptionCoordinator coordinator;
    sonatra::TranscriptCleanupEngine cleanup{*defaults};
    std::unique_ptr<sondrift::SiriRemoteAudioCaptureController> capture = std::make_unique<sondrift::SiriRemoteAudioCaptureController>(
        folder.path() / "ring", folder.path() / "root", std::make_shared<platform::testing::SimulatedMicrophoneSource>(),
        std::make_shared<platform::testing::SimulatedAudioHardware>());
    sonatra::testing::FakeHttpServer server;
    sonatra::testing::BatchTranscriptionServiceFake service{server, keelbase::CloudTranscriptionProviderAPI::openAICompatible, "sk-test",
                                                            testing::spokenText};
    std::shared_ptr<const sonatra::SonatraCredentialStore> credentials = std::make_shared<sonatra::InMemorySonatraCredentialStore>(
        std::map<std::string, std::string>{{"provider.openai-transcription.api-key", "sk-test"}});
    std::shared_ptr<sonatra::SonatraHTTPClient> client = std::make_shared<sonatra::URLSessionSonatraHTTPClient>();
    std::shared_ptr<sonatra::LocalTranscriptionEngineStore> engineStore;
    std::shared_ptr<testing::StoredVoiceRequestState> state = std::make_shared<testing::StoredVoiceRequestState>();
    std::shared_ptr<testing::DashboardPortLog> log = std::make_shared<testing::DashboardPortLog>();
    std::shared_ptr<testing::VoiceSeamScript> script = std::make_shared<testing::VoiceSeamScript>();
    std::unique_ptr<VoiceOverlaySync> overlays = testing::makeRecordingVoiceOverlaySync(log);
    std::unique_ptr<VoiceResultHandling> delivery = testing::makeRecordingVoiceResultHandling(log, script);
    VoiceRequestTimings finishingTimings;
    bool rewritingSelection = false;
    bool keychainFails = false;
    Strings asked;
    std::vector<keelbase::VoiceOperationHistoryEntry> history;
    Strings analytics;
    std::unique_ptr<DashboardRequestProcessing> processing;
};

// The processing's task may outlive it: its first step is posted for later, and the prompt's model
// answers when it answers. Once the processing has gone, neither touches it nor the request, which
// the state still holds; kept, the request goes through whole.
TEST(DashboardRequestProcessingSeamsIntegrationTest, ATaskWhoseProcessingHasGoneDoesNothing) {
    enum class Goes { never, beforeTheFirstStep, whileThePromptRuns };
    struct Case {
        const char* name;
        Goes goes;
        RequestTrace after;
    };
    const Case cases[] = {
        {"kept", Goes::never, {{"polished"}, false, 1, {""}}},
        {"gone before its first step", Goes::beforeTheFirstStep, {{}, true, 0, {}}},
        {"gone while the prompt runs", Goes::whileThePromptRuns, {{}, true, 0, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProcessingWithoutADashboard fixture;
        const base::UUID id = fixture.finishRequest(testing::clips().speech());
        ASSERT_TRUE(fixture.processing->activeVoiceRequestProcessingTask());
        EXPECT_FALSE(fixture.state->isSonatraCapturing());
        EXPECT_EQ(fixture.state->latestCapturedAudioFrames(), testing::clips().speech());
        if (c.goes == Goes::beforeTheFirstStep) fixture.processing.reset();
        if (c.goes != Goes::beforeTheFirstStep) {
            ASSERT_TRUE(platform::testing::eventually([&] { return fixture.promptRuns(); }, platform::testing::processEvents));
        }
        if (c.goes == Goes::whileThePromptRuns) fixture.processing.reset();
        fixture.scheduler.advance(platform::Duration{61});
        fixture.settle();
        EXPECT_EQ(fixture.trace(id), c.after);
        if (c.goes == Goes::beforeTheFirstStep) {
            EXPECT_TRUE(fixture.server.requests().empty());
        }
    }
}

// Each ending of a request reaches the seams it needs and no other: the one without speech and
// the one whose keys could not be read write their history entry and count the dictation, the
// failure logs its error and shows it; a cancel ends the side tasks, releases the capture through
// the input side and withdraws the error, and while a selection rewrite runs it ends that rewrite
// instead and leaves the request alone.
TEST(DashboardRequestProcessingSeamsIntegrationTest, EachEndingReachesItsSeams) {
    enum class Ending { noSpeech, failure, cancel, cancelDuringARewrite };
    struct Case {
        const char* name;
        Ending ending;
        Strings asked;
        std::size_t historyEntries;
        Strings analytics;
        bool stillActive;
    };
    const Case cases[] = {
        {"no speech", Ending::noSpeech, {"restore audio", "restore audio"}, 1, {"no_speech"}, false},
        {"a failure", Ending::failure,
         {"restore audio", "restore audio", "Transcription (Polish) failed: keychain locked", "error keychain locked"}, 1, {"asr_failure"},
         false},
        {"a cancel", Ending::cancel, {"restore audio", "cancel side tasks", "release capture", "restore audio", "error withdrawn"}, 0, {},
         false},
        {"a cancel while a selection rewrite runs", Ending::cancelDuringARewrite, {"restore audio"}, 0, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProcessingWithoutADashboard fixture;
        fixture.keychainFails = c.ending == Ending::failure;
        const bool silent = c.ending == Ending::noSpeech;
        const base::UUID id = fixture.finishRequest(silent ? testing::clips().generated("synth 1 sine 440 vol 0") : testing::clips().speech());
        switch (c.ending) {
            case Ending::noSpeech:
            case Ending::failure:
                ASSERT_TRUE(platform::testing::eventually([&] { return !fixture.state->activeSonatraRequestID(); },
                                                          platform::testing::processEvents));
                break;
            case Ending::cancel:
                fixture.processing->cancelActiveVoiceRequest();
                break;
            case Ending::cancelDuringARewrite:
                fixture.rewritingSelection = true;
                fixture.processing->cancelActiveVoiceRequest();
                EXPECT_EQ(fixture.log->count("result cancelSelectedTextPromptProcessing true"), 1u);
                break;
        }
        EXPECT_EQ(fixture.asked, c.asked);
        EXPECT_EQ(fixture.history.size(), c.historyEntries);
        EXPECT_EQ(fixture.analytics, c.analytics);
        EXPECT_EQ(fixture.state->activeSonatraRequestID() == id, c.stillActive);
    }
}

}  // namespace
}  // namespace mirelunefeature
