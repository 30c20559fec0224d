#include "VoiceRequestInputSupport.h"

#include "dashboard/voiceinput/DashboardVoiceInput.h"

#include <functional>

namespace mirelunefeature {
namespace {

using keelbase::AIAutomationMethod;
using keelbase::RemoteCommand;
using pellucor::RemoteButtonPhase;

// An input side of its own over a harness dashboard's observable state and services, with a cloud
// speech provider that needs nothing installed and has no streaming session, and the computer-use
// method on. The dashboard's own input side stays idle meanwhile.
struct VoiceInputOverDashboard {
    testing::DashboardHarness harness;
    MireluneDashboardModel& dashboard = harness.dashboard();
    std::unique_ptr<DashboardVoiceInput> input = [this] {
        DashboardVoiceInput::Seams seams;
        seams.defaults = harness.defaults.get();
        seams.scheduler = &harness.scheduler;
        seams.audioCapture = &dashboard.audioCaptureController();
        seams.coordinator = &dashboard.voiceCoordinator();
        return std::make_unique<DashboardVoiceInput>(dashboard, std::move(seams));
    }();

    VoiceInputOverDashboard() {
        changeSettings([](keelbase::SonatraSettings& settings) {
            settings.selectedTranscriptionProviderID = "groq";
            settings.automationConfiguration.computerUse.isEnabled = true;
        });
        harness.settle();
    }
    void changeSettings(const std::function<void(keelbase::SonatraSettings&)>& change) {
        keelbase::SonatraSettings settings = dashboard.sonatraSettings();
        change(settings);
        dashboard.set_sonatraSettings(settings);
    }
    void advance(double seconds) {
        harness.scheduler.advance(platform::Duration{seconds});
        harness.settle();
    }
};

// Each of the input side's tasks that waits (for the main thread's next turn, the remote's drain,
// the clock) runs its step when it comes due. Once the input side has gone, none does: the
// dashboard's state stays as it was and, under the sanitizer, nothing of the gone object is
// touched.
TEST(DashboardVoiceInputSeamsTest, TasksComingDueAfterTheInputSideHasGoneDoNothing) {
    struct Case {
        const char* name;
        std::function<void(VoiceInputOverDashboard&)> start;  // leaves a task waiting
        std::function<bool(VoiceInputOverDashboard&)> stepRan;
    };
    const auto requestArmed = [](VoiceInputOverDashboard& f) { return f.dashboard.activeSonatraRequestID().has_value(); };
    const Case cases[] = {
        {"a press arms on the main thread's next turn",
         [](VoiceInputOverDashboard& f) { f.input->handleRemoteTranscriptionAction(RemoteCommand::up, RemoteButtonPhase::pressed, {}); },
         requestArmed},
        {"the automation shortcut arms on the next turn",
         [](VoiceInputOverDashboard& f) { f.input->handleAIAutomationShortcut(AIAutomationMethod::computerUse); }, requestArmed},
        {"an armed request registers and starts collecting on the next turn",
         [](VoiceInputOverDashboard& f) { f.input->beginTranscriptionCapture(std::nullopt, VoiceCaptureInputSource::systemMicrophone); },
         [](VoiceInputOverDashboard& f) { return f.dashboard.isSonatraCapturing(); }},
        {"the remote's release finishes the recording after the drain and the wait for a first frame",
         [](VoiceInputOverDashboard& f) {
             f.input->handleRemoteTranscriptionAction(RemoteCommand::microphoneHold, RemoteButtonPhase::pressed, {});
             f.harness.settle();
             ASSERT_TRUE(f.dashboard.isSiriRemoteMicrophoneCaptureActive());
             f.input->handleActiveRemoteTranscriptionAction(RemoteCommand::microphoneHold, RemoteButtonPhase::released);
         },
         [](VoiceInputOverDashboard& f) { return !f.dashboard.isSonatraCapturing(); }},
        {"a changed model choice preloads the model half a second later",
         [](VoiceInputOverDashboard& f) {
             const keelbase::SonatraSettings cloud = f.dashboard.sonatraSettings();
             f.changeSettings([](keelbase::SonatraSettings& settings) {
                 settings.selectedTranscriptionProviderID = "openai-whisper-base";
                 settings.loadLocalModelOnStartup = true;
             });
             f.advance(0.5);  // the dashboard's own preload
             f.dashboard.set_loadedLocalModelIDs({"stale"});
             f.input->scheduleSelectedLocalModelStartupPreloadIfNeeded(cloud);
         },
         // The model is not downloaded: the failed load leaves the store's (empty) list.
         [](VoiceInputOverDashboard& f) { return f.dashboard.loadedLocalModelIDs().empty(); }},
    };
    for (const Case& c : cases) {
        for (const bool inputGoes : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (inputGoes ? ": the input side gone" : ": kept"));
            VoiceInputOverDashboard fixture;
            c.start(fixture);
            ASSERT_FALSE(c.stepRan(fixture)) << "the step waits";

            if (inputGoes) fixture.input.reset();
            for (int pass = 0; pass < 20; ++pass) fixture.advance(0.05);
            EXPECT_EQ(c.stepRan(fixture), !inputGoes);
        }
    }
}

}  // namespace
}  // namespace mirelunefeature
