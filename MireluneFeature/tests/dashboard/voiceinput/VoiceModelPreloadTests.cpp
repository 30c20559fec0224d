/*
 * Checks when the selected local transcription model is preloaded and what a failed preload leaves
 * behind. A failed load prints a line naming the model, so captured standard output tells which
 * models were tried. Settings changes preload after a delay on the harness scheduler, while a
 * direct call or the dashboard's start-up does so without moving the clock.
 */
#include "VoiceRequestInputSupport.h"

#include <sonatra/engines/local/LocalTranscriptionEngineStore.h>

namespace mirelunefeature {
namespace {

// The selected on-device model is preloaded over the dashboard's real engine store; its models
// are not downloaded here, so every load fails, and the store says which models it holds.
class VoiceModelPreloadTest : public testing::VoiceRequestTest {
protected:
    VoiceModelPreloadTest() {
        changeSettings([](keelbase::SonatraSettings& settings) {
            settings.selectedTranscriptionProviderID = "openai-whisper-base";
            settings.loadLocalModelOnStartup = true;
        });
        // The change's own preload runs (and fails) before each test begins.
        preloadOutput([&] {
            // Half a second is enough for the delayed preload to come due. Running it inside a
            // capture also keeps its message out of the test's own output.
            harness.scheduler.advance(platform::Duration{0.5});
            harness.settle();
        });
    }
    // GoogleTest allows one stdout capture at a time, so actions must not nest another call. The
    // leading colons reach GoogleTest's namespace, since plain testing here means the feature's
    // own.
    std::string preloadOutput(const std::function<void()>& action) {
        ::testing::internal::CaptureStdout();
        action();
        return ::testing::internal::GetCapturedStdout();
    }
};

TEST_F(VoiceModelPreloadTest, AFailedPreloadIsPrintedAndTheLoadedModelsAreRefreshed) {
    // The stale ID must be gone afterwards, which shows that the list is taken from the store
    // again even though the load failed.
    dashboard.set_loadedLocalModelIDs({"stale"});
    const std::string output = preloadOutput([&] {
        platform::testing::run(dashboard.preloadSelectedLocalModelIfNeeded());
        harness.settle();
    });
    EXPECT_TRUE(output.starts_with("Mirelune: Failed to preload local model openai-whisper-base on startup: ")) << output;
    EXPECT_EQ(dashboard.loadedLocalModelIDs(), dashboard.localTranscriptionEngineStore()->currentState().loadedModelIDs);
    EXPECT_TRUE(dashboard.loadedLocalModelIDs().empty());
}

TEST_F(VoiceModelPreloadTest, NothingIsLoadedWithoutTheSwitchOrForACloudProvider) {
    struct Case {
        const char* name;
        bool loadOnStartup;
        std::string providerID;
    };
    // The first row has a valid local model, so only the switch can stop it. In the other two the
    // switch is on and the provider ID decides.
    const Case cases[] = {{"switch off", false, "openai-whisper-base"}, {"cloud provider", true, "groq"}, {"unknown id", true, "gone"}};
    for (const Case& c : cases) {
        changeSettings([&](keelbase::SonatraSettings& settings) {
            settings.loadLocalModelOnStartup = c.loadOnStartup;
            settings.selectedTranscriptionProviderID = c.providerID;
        });
        dashboard.set_loadedLocalModelIDs({"untouched"});
        const std::string output = preloadOutput([&] {
            platform::testing::run(dashboard.preloadSelectedLocalModelIfNeeded());
            harness.settle();
        });
        EXPECT_EQ(output, "") << c.name;
        // The marker also shows that a skipped preload does not refresh the list.
        EXPECT_EQ(dashboard.loadedLocalModelIDs(), std::vector<std::string>{"untouched"}) << c.name;
    }
}

// The settled preload: three selections within 0.5 s preload only the third, at start-up at once.
TEST_F(VoiceModelPreloadTest, QuickChangesPreloadOnlyTheLastSelection) {
    const std::string output = preloadOutput([&] {
        // The changes fall at 0, 0.2 and 0.4 s, and the loop ends at 0.6 s. A first delay that was
        // not replaced would fire at 0.5 s and print the small model.
        for (const char* model : {"openai-whisper-small", "openai-whisper-tiny", "openai-whisper-medium"}) {
            changeSettings([&](keelbase::SonatraSettings& settings) { settings.selectedTranscriptionProviderID = model; });
            advance(0.2);
        }
        // The last change is due at 0.9 s, and this takes the clock to 1.1 s.
        advance(0.5);
    });
    EXPECT_EQ(output.find("openai-whisper-small"), std::string::npos) << output;
    EXPECT_EQ(output.find("openai-whisper-tiny"), std::string::npos) << output;
    EXPECT_NE(output.find("Failed to preload local model openai-whisper-medium on startup"), std::string::npos) << output;

    testing::DashboardHarness started;
    keelbase::SonatraSettings settings = started.dashboard().sonatraSettings();
    settings.selectedTranscriptionProviderID = "openai-whisper-base";
    settings.loadLocalModelOnStartup = true;
    started.dashboard().set_sonatraSettings(settings);
    // Lets the preload caused by the settings change run before the capture opens, so the output
    // below belongs to start-up alone.
    started.scheduler.advance(platform::Duration{1});
    started.settle();
    const std::string atStart = preloadOutput([&] {
        // The clock is not advanced here, so a preload that waited for the usual delay would print
        // nothing.
        started.dashboard().loadIfNeeded();
        started.settle();
    });
    EXPECT_NE(atStart.find("Failed to preload local model openai-whisper-base on startup"), std::string::npos) << "no delay: " << atStart;
}

}  // namespace
}  // namespace mirelunefeature
