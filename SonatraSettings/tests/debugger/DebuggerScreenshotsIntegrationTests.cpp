/*
 * Puts the pipeline debugger, the payload auditor and the model debugger on screen as real
 * windows, brings each into the states worth seeing, and saves every state once in light and once
 * in dark. Tests change the fake settings model or click a button, then hand the window to one
 * shared helper that shows it, waits for it and takes the pictures. Size, count and status checks
 * stand between the pictures. The last test builds both debuggers again under larger fonts and
 * reports every text that no longer fits.
 */
#include <sonatrasettings/debugger/AIProviderModelDebuggerView.h>
#include <sonatrasettings/debugger/DebugPayloadBlock.h>
#include <sonatrasettings/debugger/PayloadAuditor.h>
#include <sonatrasettings/debugger/PayloadInspector.h>
#include <sonatrasettings/debugger/SonatraDebuggerView.h>
#include <sonatrasettings/testing/FakeModelHarness.h>

#include <keelbase/settings/SonatraDefaults.h>

#include <platform/testing/InMemoryPasteboard.h>
#include <platform/testing/ManualScheduler.h>
#include <platform/testing/PrivateXServerTest.h>
#include <platform/ui/FormwellStyle.h>
#include <platform/ui/testing/TextFit.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace sonatrasettings {
namespace {

using keelbase::VoiceCapturePurpose;
using keelbase::VoiceCaptureStage;
using platform::ui::ColorScheme;

// The windows of the two debuggers under a real X server, in both appearances, saved for
// people to look at.
class DebuggersOnXServer : public ::testing::Test {
public:
    // The screen is 1280 by 900 at 24 bits, so the largest window asked for here, 760 by 760, fits
    // on it whole.
    static constexpr platform::testing::XServerSetup xServer{"1280x900x24", false};

protected:
    // Members are built before this body runs, so the harness is an optional that stays empty
    // until the application exists. As a plain member it would be made before
    // ensureWidgetApplication() is called.
    DebuggersOnXServer() {
        platform::ui::testing::ensureWidgetApplication();
        harness_.emplace();
    }

    // Takes two pictures for each name: "pipeline-idle" gives "pipeline-idle-light" and
    // "pipeline-idle-dark". The view stays shown in the dark scheme afterwards. A failed ASSERT in
    // here leaves only this helper, so the calling test still goes on with its own checks.
    template <class View>
    void showAndSave(View& view, const std::string& name) {
        for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
            platform::ui::FormwellStyle::applyColorScheme(view, scheme);
            view.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&view, platform::testing::hangGuardMilliseconds));
            // On the second pass the window is already exposed and the wait returns at once, so
            // this turn of the event loop is what lets the new scheme be laid out and painted
            // before the picture.
            QApplication::processEvents();
            platform::ui::testing::saveScreenshot(view, name + (scheme == ColorScheme::light ? "-light" : "-dark"));
        }
    }

    testing::FakeSonatraSettingsModel& model() { return harness_->model(); }

    std::optional<testing::FakeModelHarness> harness_;
    platform::testing::ManualScheduler scheduler_;
    platform::testing::InMemoryPasteboard pasteboard_;
};

// A single view passes through all three states and is never made again, so the later pictures
// also depend on the view following changes of the model.
MIRELUNE_X_SERVER_TEST_F(DebuggerScreenshotsIntegrationTest, DebuggersOnXServer, ThePipelineDebuggerIdleListeningAndWithAFullResult) {
    SonatraDebuggerView view(model(), pasteboard_, scheduler_);
    view.resize(760, 760);
    showAndSave(view, "pipeline-idle");
    EXPECT_GE(view.width(), 680);
    // Only the sum of the two tab widths is fixed at 220; how they share it is left open.
    EXPECT_EQ(view.auditor()->tabButton(0)->width() + view.auditor()->tabButton(1)->width(), 220);
    EXPECT_GE(view.auditor()->height(), 220);

    // A recording stage for a test means no more than armed; the capturing flag beside it is what
    // turns the status into listening. Both are therefore set in the same update.
    model().update([](auto& live) {
        live.executionState.stage = VoiceCaptureStage::recording(base::UUID::random(), VoiceCapturePurpose::transcriptionTest());
        live.executionState.partialText = "turn the living room lights";
        live.isAudioCapturing = true;
    });
    showAndSave(view, "pipeline-listening");

    std::string cloudID;
    // The id comes from the catalogue itself, so the view model can find the row and give the chip
    // a name and a cloud source. An invented id would show as bare text.
    for (const auto& row : keelbase::SonatraDefaults::transcriptionProviders()) {
        if (row.backend.cloudProvider()) {
            cloudID = row.id;
            break;
        }
    }
    // Sets what a finished run leaves behind: the stage is idle again, the partial text is gone,
    // and the texts, timings, payloads and errors are filled in. One update carries it all, so the
    // view is not handed a half-filled state.
    model().update([&](auto& live) {
        live.executionState.stage = VoiceCaptureStage::idle();
        live.isAudioCapturing = false;
        live.latestCapturedAudioDuration = 2.5;
        live.executionState.partialText.reset();
        live.executionState.recognizedText = "turn the living room lights off please";
        live.executionState.cleanedText = "Turn the living room lights off, please.";
        live.executionState.postProcessedText = "Please turn off the living room lights.";
        live.executionState.lastError = "The rewrite answered after 9.8 s; the limit is 8 s.";
        live.latestDebugInfo.asrModelID = cloudID;
        live.latestDebugInfo.asrDurationMs = 412;
        live.latestDebugInfo.cleaningDurationMs = 3;
        live.latestDebugInfo.autocorrectDurationMs = 1;
        live.latestDebugInfo.promptDurationMs = 9800;
        live.latestDebugInfo.promptModelID = "gpt-4o-mini";
        live.latestDebugInfo.voiceFocusDurationMs = 35;
        live.latestDebugInfo.asrLanguageDiagnostics = "en (primary), auto-detect off";
        live.latestDebugInfo.promptRequest = R"({"model":"gpt-4o-mini","messages":[{"role":"user","content":"turn the living room lights off"}]})";
        live.latestDebugInfo.promptResponse = R"({"choices":[{"message":{"content":"Please turn off the living room lights."}}]})";
        live.latestDebugInfo.lastError = "HTTP 504 from the rewrite model";
    });
    showAndSave(view, "pipeline-result-and-error");
    // Five rows are always there. The voice focus time adds the sixth and the execution state's
    // error the seventh; no VAD gating time is set, so that row stays away, and the autocorrect
    // time only lengthens a label.
    EXPECT_EQ(view.outputLines().size(), 7u);
}

MIRELUNE_X_SERVER_TEST_F(DebuggerScreenshotsIntegrationTest, DebuggersOnXServer, TheAuditorOnBothTabsAfterACopy) {
    // The auditor works on these three variables through its bindings, so they are declared before
    // it and outlive it.
    int tab = 0;
    bool copiedRequest = false, copiedResponse = false;
    PayloadAuditor auditor(platform::ui::Binding<int>::over(tab), platform::ui::Binding<bool>::over(copiedRequest),
                           platform::ui::Binding<bool>::over(copiedResponse), std::string("{\n  \"model\": \"gpt-4o-mini\"\n}"),
                           std::string("{\n  \"choices\": []\n}"), std::string("HTTP 504 from the rewrite model"), pasteboard_, scheduler_);
    auditor.resize(640, 300);
    auditor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&auditor, platform::testing::hangGuardMilliseconds));
    // The scheduler is not advanced in this test, so the reset of the copied flag does not come
    // due and the button still says it has copied when the pictures are taken.
    QTest::mouseClick(auditor.inspector(0)->copyButton(), Qt::LeftButton);
    showAndSave(auditor, "auditor-request-copied");
    // Inspector 1 belongs to the second tab, so that tab is opened before its copy button is
    // clicked.
    QTest::mouseClick(auditor.tabButton(1), Qt::LeftButton);
    QTest::mouseClick(auditor.inspector(1)->copyButton(), Qt::LeftButton);
    showAndSave(auditor, "auditor-response-copied");
    const QRect button = auditor.inspector(1)->copyButton()->geometry();
    // QRect::right() is the last column inside the rectangle, hence the extra 1: in an inspector
    // 600 wide, a button whose right() is 591 leaves 600 - 591 - 1 = 8.
    EXPECT_EQ(auditor.inspector(1)->width() - button.right() - 1, 8) << "8 points in from the corner";
    EXPECT_EQ(button.top(), 8);
}

MIRELUNE_X_SERVER_TEST_F(DebuggerScreenshotsIntegrationTest, DebuggersOnXServer, TheModelDebuggerWaitingWithItsBlocksAndFailed) {
    keelbase::AIProviderConfiguration configuration;
    configuration.id = "openai-work";
    configuration.providerID = "openai";
    configuration.displayNameOverride = "OpenAI (work)";
    // The settings are taken as a copy, changed and set back as a whole, before the view is made,
    // so the view starts with this provider already selected. The selected id has to equal the
    // configuration's own id.
    auto settings = model().sonatraSettings();
    settings.aiProviderConfigurations = {configuration};
    settings.selectedAIProviderID = configuration.id;
    model().setSonatraSettings(settings);

    AIProviderModelDebuggerView view(model());
    view.resize(760, 620);
    using Script = testing::AsyncScript<keelbase::AIProviderModelDiscoveryDebugResult>;
    keelbase::AIProviderModelDiscoveryDebugResult result;
    result.exchange.requestHeaders = "GET https://api.openai.com/v1/models\nAuthorization: Bearer [REDACTED]\nAccept: application/json";
    result.exchange.responseHeaders = "HTTP/1.1 200 OK\ncontent-type: application/json\nx-request-id: req_8f2c";
    result.exchange.responseBody = R"({"object":"list","data":[{"id":"gpt-4o-mini","object":"model"},{"id":"gpt-4o","object":"model"}]})";
    // A held script keeps its answer back until it is released by name, so the running state lasts
    // through both waiting pictures however slow the machine is.
    model().scripts.debugAIProviderModelDiscovery = Script::succeeding(result).held();
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view, platform::testing::hangGuardMilliseconds));
    QTest::mouseClick(view.requestButton(), Qt::LeftButton);
    EXPECT_FALSE(view.requestButton()->isEnabled());
    showAndSave(view, "model-debugger-waiting");
    EXPECT_EQ(view.viewModel().status(), DebugRequestStatus::running) << "showing the window again keeps a running request";

    // Releasing lets the answer go, but the status changes only as the event loop runs, so the
    // test waits for success and does not read the status at once.
    ASSERT_TRUE(model().held().release("debugAIProviderModelDiscovery"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.viewModel().status() == DebugRequestStatus::success; }, platform::testing::hangGuardMilliseconds));
    showAndSave(view, "model-debugger-blocks");
    ASSERT_EQ(view.blocks().size(), 3u);
    // The two header blocks are checked against a range, 69 to 144, so a different font may move
    // their height a little without failing the test.
    for (auto* block : {view.blocks()[0], view.blocks()[1]}) {
        EXPECT_GE(block->height(), 64 + 5);
        EXPECT_LE(block->height(), 84 + 60);
    }
    EXPECT_GT(view.blocks()[2]->height(), view.blocks()[0]->height()) << "the body fills the rest";

    // Replaces the script for the second request. This one is not held, so the click leads to the
    // failure without a release; the click also needs the button to be enabled again after the
    // first request.
    model().scripts.debugAIProviderModelDiscovery = Script::failing("The provider refused the key: HTTP 401.");
    QTest::mouseClick(view.requestButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.viewModel().status() == DebugRequestStatus::failed; }, platform::testing::hangGuardMilliseconds));
    showAndSave(view, "model-debugger-failed");
}

// A larger desktop font (qt6ct's, a quarter and a half larger) cuts no text of either debugger:
// the auditor's tabs, the buttons and the labels take the room their words need.
MIRELUNE_X_SERVER_TEST_F(DebuggerScreenshotsIntegrationTest, DebuggersOnXServer, AtALargerFontEveryTextFits) {
    // Rows, chips and payload boxes show their longer texts only when values are present, so the
    // model is filled before any view is measured.
    model().update([](auto& live) {
        live.executionState.recognizedText = "turn the living room lights off please";
        live.latestDebugInfo.asrModelID = "whisper-1";
        live.latestDebugInfo.asrDurationMs = 412;
        live.latestDebugInfo.promptRequest = R"({"model":"gpt-4o-mini"})";
        live.latestDebugInfo.promptResponse = R"({"choices":[]})";
    });
    // Both factors scale this saved font, not the one set last: from 10 points they give 12.5 and
    // 15, where scaling in turn would give 18.75 the second time.
    const QFont usual = QApplication::font();
    for (const double factor : {1.25, 1.5}) {
        QFont larger = usual;
        larger.setPointSizeF(usual.pointSizeF() * factor);
        QApplication::setFont(larger);
        // Both views are made anew for each factor, after the font is set, so they are built and
        // laid out with it from the start.
        SonatraDebuggerView pipeline(model(), pasteboard_, scheduler_);
        pipeline.resize(760, 760);
        AIProviderModelDebuggerView models(model());
        models.resize(760, 620);
        const std::pair<QWidget*, std::string> views[] = {{&pipeline, "pipeline"}, {&models, "model-debugger"}};
        for (const auto& [view, name] : views) {
            for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
                // Gives names such as "light-125" and "dark-150", used for the picture and in the
                // failure text.
                const std::string look = (scheme == ColorScheme::light ? "light-" : "dark-") + std::to_string(int(factor * 100));
                platform::ui::FormwellStyle::applyColorScheme(*view, scheme);
                view->show();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(view, platform::testing::hangGuardMilliseconds));
                QApplication::processEvents();
                platform::ui::testing::saveScreenshot(*view, "larger-font-" + name + "-" + look);
                // ADD_FAILURE does not stop the test, so one run lists every cut text in each
                // view, scheme and size.
                for (const std::string& cut : platform::ui::testing::cutTexts(*view)) ADD_FAILURE() << name << " " << look << ": " << cut;
            }
        }
    }
}

}  // namespace
}  // namespace sonatrasettings
