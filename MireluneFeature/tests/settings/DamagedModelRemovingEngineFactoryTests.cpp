/*
 * Puts a damaged Whisper model on disk and loads it by four different roads, checking each time
 * that the folder is removed and the person is told. The fixture selects the model and lets the
 * preload caused by that change run out first. Each pass then writes the file, refreshes the model
 * states, takes one road with standard output captured, and reads the result from the output, the
 * disk and the dashboard. A last refresh makes sure the note on the row is not lost.
 */
#include "VoiceRequestInputSupport.h"

#include <sonatra/audio/PCMFrame.h>
#include <sonatra/engines/corewhisper/CoreWhisperTranscriptionError.h>
#include <sonatra/engines/local/LocalTranscriptionEngineStore.h>
#include <sonatra/models/TranscriptionModelManager.h>
#include <sonatra/testing/RandomWhisperModel.h>

#include <platform/testing/Sanitizers.h>
#include <platform/testing/Testing.h>

#include <filesystem>
#include <functional>

namespace mirelunefeature {
namespace {

using Store = sonatra::LocalTranscriptionEngineStore;

// The dashboard over its real engine store, model manager and Whisper engine package, the
// selected model the base model, preloaded at start-up.
class DamagedModelRemovalIntegrationTest : public testing::VoiceRequestTest {
protected:
    static constexpr const char* modelID = "openai-whisper-base";

    // The preload that follows the change is let run while there is no model on disk. Left
    // pending, it could meet the damaged file in the middle of a road and remove it there.
    DamagedModelRemovalIntegrationTest() {
        changeSettings([](keelbase::SonatraSettings& settings) {
            settings.selectedTranscriptionProviderID = modelID;
            settings.loadLocalModelOnStartup = true;
        });
        advance(0.5);  // the change's own preload, of a model not downloaded
    }
    // 640 zero bytes are 320 samples of two bytes, 20 ms at 16 kHz. The content doesn't matter,
    // since the model fails to load.
    sonatra::LocalTranscriptionRequest request() const {
        sonatra::LocalTranscriptionRequest request;
        request.modelID = modelID;
        request.audioFrames = {sonatra::PCMFrame{base::Bytes(640, 0), 16000, 1, 320}};
        return request;
    }
    // The settle comes before the capture ends, so that lines printed by work the action has
    // queued are caught too.
    std::string output(const std::function<void()>& action) {
        ::testing::internal::CaptureStdout();
        action();
        harness.settle();
        return ::testing::internal::GetCapturedStdout();
    }
};

// Whichever road loads a model whose file whisper.cpp's loader could not survive, the program
// runs on, the model is removed, and the models page's row says so and asks for a new download,
// through every refresh. The road's own failure still says the file is damaged.
TEST_F(DamagedModelRemovalIntegrationTest, EveryRoadThatFindsADamagedModelRemovesItAndTellsThePerson) {
#ifdef MIRELUNE_UNDER_SANITIZER
    GTEST_SKIP() << "the whisper.cpp library is built only in the trees without sanitizers";
#endif
    using Error = sonatra::CoreWhisperTranscriptionError;
    struct Road {
        const char* name;
        std::function<void(MireluneDashboardModel&, Store&)> load;
    };
    // Runs the load to its end and expects it to throw. The message is compared and not the type,
    // so an error wrapped on its way here passes if its text is unchanged.
    const auto failsAsDamaged = [](QCoro::Task<void> loading) {
        try {
            platform::testing::run(std::move(loading));
            ADD_FAILURE() << "loaded";
        } catch (const std::exception& error) {
            EXPECT_EQ(std::string(error.what()), Error::damagedModel().message());
        }
    };
    // The preload is run bare, as it has to keep the failure to itself: an exception from it would
    // fail the test. The other three roads must throw.
    const Road roads[] = {
        {"the start-up preload", [](MireluneDashboardModel& dashboard, Store&) { platform::testing::run(dashboard.preloadSelectedLocalModelIfNeeded()); }},
        {"a load asked for on the models page",
         [&](MireluneDashboardModel& dashboard, Store&) { failsAsDamaged(dashboard.loadLocalTranscriptionModelIntoMemory(modelID)); }},
        {"a transcription",
         [&](MireluneDashboardModel&, Store& store) {
             // The wrapper drops the transcription's result so that the helper can take a task
             // without a value. The request is a parameter and not a capture, which keeps it in
             // the coroutine's own frame until the load ends.
             failsAsDamaged([](Store& store, sonatra::LocalTranscriptionRequest request) -> QCoro::Task<void> {
                 auto transcribing = store.transcribe(std::move(request));
                 co_await std::move(transcribing);
             }(store, request()));
         }},
        {"a live session",
         [&](MireluneDashboardModel&, Store& store) {
             // Wrapped in the same way, as the session itself is of no interest, only the failure
             // to start it.
             failsAsDamaged([](Store& store, sonatra::LocalTranscriptionRequest request) -> QCoro::Task<void> {
                 auto starting = store.startRealtimeSession(std::move(request), platform::Duration{1});
                 co_await std::move(starting);
             }(store, request()));
         }},
    };
    const std::string note = testing::dashboardText("Dashboard.DamagedModelRemovedError");
    const auto folder = dashboard.transcriptionModelManager()->finalURL(modelID);
    // The loop dereferences the folder, so the test has to stop here without one.
    ASSERT_TRUE(folder.has_value());
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        // The previous road removed the folder, so each one gets a new damaged file. The refresh
        // then has to show it as downloaded, or the check after the load that it is not would
        // prove nothing.
        sonatra::testing::writeWhisperModelFolder(*folder, sonatra::testing::whisperModelWithNegativeHeader());
        dashboard.refreshLocalTranscriptionModelStates();
        harness.settle();
        ASSERT_TRUE(dashboard.localTranscriptionModelStates().at(modelID).isDownloaded);

        const std::string printed = output([&] { road.load(dashboard, *dashboard.localTranscriptionEngineStore()); });
        EXPECT_NE(printed.find("Removed the damaged local model openai-whisper-base; it needs a new download."), std::string::npos) << printed;
        EXPECT_FALSE(std::filesystem::exists(*folder));
        EXPECT_TRUE(dashboard.loadedLocalModelIDs().empty());
        const auto& removed = dashboard.localTranscriptionModelStates().at(modelID);
        EXPECT_FALSE(removed.isDownloaded);
        EXPECT_EQ(removed.lastError, note);
        dashboard.refreshLocalTranscriptionModelStates();
        harness.settle();
        // The state is looked up again, since the reference taken above may not follow what the
        // refresh has put in place.
        EXPECT_EQ(dashboard.localTranscriptionModelStates().at(modelID).lastError, note) << "after a refresh";
    }
}

}  // namespace
}  // namespace mirelunefeature
