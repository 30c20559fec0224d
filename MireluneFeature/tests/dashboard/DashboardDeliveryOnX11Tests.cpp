/*
 * Runs the dashboard's overlay delivery against a private X server and watches it from outside,
 * through xdotool and the debug log. The fixture splits the screen into two monitors, puts real
 * X11 displays, input and overlay windows into the harness's environment, and sets the dashboard
 * up with one prompt and the two fakes when it is first asked for. A test then carries one
 * dictation through to its result and looks at the panels that came up. Window placement and focus
 * arrive asynchronously, so those checks poll while events are being processed.
 */
#include "DeliveryTestSupport.h"
#include "SpokenClips.h"
#include "VoiceRequestTestSupport.h"

#include <mirelunefeature/dashboard/OverlayDebugLog.h>

#include <mireluneoverlays/SonatraErrorPresentation.h>
#include <sonatra/testing/BatchTranscriptionServiceFake.h>
#include <sonatra/testing/FakeHttpServer.h>

#include <base/Text.h>
#include <platform/testing/PrivateXServerTest.h>
#include <platform/Displays.h>
#include <platform/ModifierKeyState.h>
#include <platform/SyntheticInput.h>
#include <platform/testing/PrivateXServer.h>
#include <platform/ui/OverlayWindow.h>

#include <QApplication>

#include <fstream>
#include <regex>

namespace mirelunefeature {
namespace {

using platform::testing::runCommand;

// ASSERT_EQ needs a function that returns void, so the exit status is not handed back. A failing
// command is recorded as a fatal failure with its text, but it ends this helper only and the
// caller goes on.
void runOrFail(const std::string& command) { ASSERT_EQ(runCommand(command).exitStatus, 0) << command; }

// A 3840 × 1080 server with openbox split into two RandR monitors, the pointer on the right
// one, and the dashboard's own delivery on real overlay windows; a dictation is transcribed by
// the speech fake and rewritten into alternatives by the chat-completions fake.
class DashboardDeliveryOnXServer : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse: the server and the platform name
    // are there before the application starts, and the application is gone before the server ends.
    platform::testing::PrivateXServer server{"3840x1080x24", true};
    platform::testing::ScopedEnvironment qpa{"QT_QPA_PLATFORM", "xcb"};
    testing::WidgetApplicationFirst application;
    testing::DashboardHarness harness;
    std::vector<platform::ui::OverlayWindow*> windows;
    sonatra::testing::FakeLanguageModelProvider chat;
    sonatra::testing::FakeHttpServer speechServer;
    // Built on speechServer, so it has to stay declared after it.
    sonatra::testing::BatchTranscriptionServiceFake speech{speechServer, keelbase::CloudTranscriptionProviderAPI::openAICompatible, "sk-test",
                                                           testing::spokenText};

    void SetUp() override {
        // A geometry is width/mm x height/mm + x + y, so two monitors of 1920 pixels at offsets 0
        // and 1920 fill the 3840 pixels of the screen. The output goes to Left; Right is a logical
        // monitor that has none.
        runOrFail("xrandr --setmonitor Left 1920/508x1080/286+0+0 screen");
        runOrFail("xrandr --setmonitor Right 1920/508x1080/286+1920+0 none");
        // 2500 lies between 1920 and 3839, which makes Right the monitor under the pointer. The
        // placement and focus checks depend on it.
        runOrFail("xdotool mousemove 2500 500");
        platform::ModifierKeyState::setCurrent(nullptr);
        DashboardEnvironment& environment = harness.environment();
        environment.syntheticInput = platform::makeX11SyntheticInput();
        environment.displays = platform::makeX11Displays();
        useDashboardDelivery(environment);
        // Each panel window made through this factory is a real OverlayWindow, which is what makes
        // the static_casts from WindowPort in the tests valid.
        environment.makeOverlayPanelWindow = [this] {
            auto window = std::make_shared<platform::ui::OverlayWindow>(platform::ui::statusWindowLevel);
            windows.push_back(window.get());
            return std::shared_ptr<platform::ui::WindowPort>(window);
        };
    }
    // Sets the dashboard up on the first call and returns the same one afterwards. The settings
    // themselves are the marker: exactly one prompt with the id "choices" means the work is done.
    // A test that replaces the prompts makes the next call set up the fakes and the prompt again.
    MireluneDashboardModel& dashboard() {
        MireluneDashboardModel& made = harness.dashboard();
        if (made.sonatraSettings().prompts.size() != 1 || made.sonatraSettings().prompts[0].id != "choices") {
            testing::useChatFake(made, chat, "sk-fake-key-0123456789");
            // A copy is edited and set back whole. It is read after useChatFake, so settings
            // changed by that call are carried along instead of being overwritten.
            auto settings = made.sonatraSettings();
            keelbase::TranscriptionPrompt choices;
            choices.id = "choices";
            choices.displayName = "Alternatives";
            choices.body = "Offer alternatives.";
            choices.enableMultipleChoices = true;
            settings.prompts = {choices};
            made.set_sonatraSettings(settings);
            testing::selectFakeCloudProvider(made, speechServer);
        }
        return made;
    }
    // The spoken clip recorded for `purpose` and carried down the road until it ends with its
    // result shown.
    void dictate(const keelbase::VoiceCapturePurpose& purpose) {
        MireluneDashboardModel& board = dashboard();
        testing::startRecordingRequest(board, purpose);
        // The whole clip stands in for a microphone: the same frames are set as captured and as
        // accepted, both before the collection is told to finish.
        const auto frames = testing::clips().speech();
        board.set_sonatraCaptureFrames(frames);
        board.set_voiceFocusAcceptedFrames(frames);
        board.finishSonatraAudioCollectionIfNeeded(std::nullopt);
        // Both conditions count: a presentation alone could be seen while the request is still
        // active. A timeout ends this function only, not the test that called it.
        ASSERT_TRUE(platform::testing::eventually([&] { return !board.activeSonatraRequestID() && board.transcriptionResultPresentation(); },
                                                  platform::testing::processEvents));
    }
    // Asks the X server and not the window object, so the answer is where the window really is. A
    // dot does not match a line break, hence the explicit one between the two parts. "Position:
    // 1930,40" followed by "Geometry: 600x200" gives origin 1930,40 and size 600 by 200; text that
    // does not match gives an empty rectangle.
    static platform::Rect geometry(std::uint64_t window) {
        const std::string text = runCommand("xdotool getwindowgeometry " + std::to_string(window)).output;
        std::smatch found;
        if (!std::regex_search(text, found, std::regex("Position: (-?\\d+),(-?\\d+).*\\n.*Geometry: (\\d+)x(\\d+)"))) return {};
        return {{std::stod(found[1]), std::stod(found[2])}, {std::stod(found[3]), std::stod(found[4])}};
    }
};

MIRELUNE_OWN_PROCESS_TEST_F(DashboardDeliveryIntegrationTest, DashboardDeliveryOnXServer, ThreeChoicesShowOnTheFocusedMonitorAndOnlyTheFocusedErrorTakesTheKeyboard) {
    // A JSON array of three strings is the reply that turns into the three options counted below.
    chat.answer = R"(["hello from the remote", "Hello from the remote!", "Greetings from the remote."])";
    dictate(keelbase::VoiceCapturePurpose::promptPostProcessing("choices"));
    MireluneDashboardModel& board = dashboard();
    // Checked again because a fatal failure inside dictate does not stop this test, and the next
    // line dereferences the result.
    ASSERT_TRUE(board.transcriptionResultPresentation());
    EXPECT_EQ(board.transcriptionResultPresentation()->options()->size(), 3u);
    ASSERT_EQ(board.transcriptionResultPanels().size(), 1u);
    auto* result = static_cast<platform::ui::OverlayWindow*>(board.transcriptionResultPanels().begin()->second.window.get());
    // The window manager may place the window some time after it is shown, so its position is
    // polled. 1920 is the left edge of Right, and the width check turns away the empty rectangle
    // of a failed query.
    ASSERT_TRUE(platform::testing::eventually([&] {
        QApplication::processEvents();
        const auto placed = geometry(result->winId());
        return placed.size.width > 0 && placed.origin.x >= 1920;
    }, platform::testing::processEvents)) << runCommand("xdotool getwindowgeometry " + std::to_string(result->winId())).output;
    // The result goes away first, so the focus examined below cannot be that of its window.
    board.dismissTranscriptionResultOverlay();

    // With this on, the error gets one panel for each monitor, hence the two expected below.
    board.set_overlayOnAllScreens(true);
    board.setSonatraErrorPresentation(mireluneoverlays::SonatraErrorPresentation("The speech service refused the request."));
    board.syncSonatraErrorOverlay();
    ASSERT_EQ(board.sonatraErrorPanels().size(), 2u);
    const auto focused = OverlayScreenTargeting::focusedScreen(board.overlayScreenSources());
    ASSERT_TRUE(focused);
    ASSERT_EQ(focused->name, "Right");
    // The panels are keyed by screen id, so the focused screen's id picks the one window that
    // should hold the keyboard.
    const auto key = static_cast<platform::ui::OverlayWindow*>(board.sonatraErrorPanels().at(focused->id).window.get());
    EXPECT_TRUE(platform::testing::eventually([&] {
        QApplication::processEvents();
        // xdotool prints the window id in decimal followed by a line break, so it is trimmed and
        // compared with the decimal form of winId.
        return base::trimmed(runCommand("xdotool getwindowfocus").output) == std::to_string(key->winId());
    }, platform::testing::processEvents)) << runCommand("xdotool getwindowfocus").output;
    for (const auto& [id, error] : board.sonatraErrorPanels()) EXPECT_TRUE(error.window->isVisible());
}

MIRELUNE_OWN_PROCESS_TEST_F(DashboardDeliveryIntegrationTest, DashboardDeliveryOnXServer, ARefusedDeliveryShowsTheResultAndTracesEachStep) {
    // Access is granted and only the paste fails, so delivery gets as far as the one paste attempt
    // counted at the end before it falls back to showing the result.
    harness.accessibility->trusted = true;
    harness.ports->pasteSucceeds = false;
    dictate(keelbase::VoiceCapturePurpose::transcription());
    ASSERT_TRUE(dashboard().transcriptionResultPresentation());
    std::ifstream file(overlayDebugLogPath());
    std::vector<std::string> steps;
    for (std::string line; std::getline(file, line);) {
        // "early-return" is searched for although it is not expected: if the sync gave up early,
        // the marker would land in the list and break the comparison. The exact list also shows
        // that each other step was logged once, in this order.
        for (const char* step : {"presentation=", "early-return", "creating panels", "configure panel=", "AFTER orderFront"})
            if (line.find(std::string("syncTranscriptionResultOverlay: ") + step) != std::string::npos) steps.push_back(step);
    }
    EXPECT_EQ(steps, (std::vector<std::string>{"presentation=", "creating panels", "configure panel=", "AFTER orderFront"}));
    EXPECT_EQ(harness.ports->callsStartingWith("pasteTextReplacingSelection").size(), 1u);
}

}  // namespace
}  // namespace mirelunefeature
