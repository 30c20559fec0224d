/*
 * Tests the debugger window as widgets: what the bar says and does in each stage, and how the
 * output rows follow the model. Tests write into the fake model and look at the widgets straight
 * afterwards, so an update has to reach them without waiting for the event loop. Button clicks are
 * checked through the calls the fake model records. Rows are compared by pointer, which tells a
 * row that was updated from one that was made again.
 */
#include "WidgetApplicationFirst.h"

#include <sonatrasettings/debugger/DebugModelChip.h>
#include <sonatrasettings/debugger/DebuggerToolbar.h>
#include <sonatrasettings/debugger/OutputLine.h>
#include <sonatrasettings/debugger/SonatraDebuggerView.h>
#include <sonatrasettings/testing/FakeModelHarness.h>

#include <platform/testing/InMemoryPasteboard.h>
#include <platform/testing/ManualScheduler.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace sonatrasettings {
namespace {

using keelbase::VoiceCapturePurpose;
using keelbase::VoiceCaptureStage;
using Tint = DebuggerToolbarModel::Tint;

class SonatraDebuggerViewUiTest : public ::testing::Test {
protected:
    // Stands first so that the application is built before the other members and before any
    // widget.
    testing::WidgetApplicationFirst application;
    testing::FakeModelHarness harness;
    platform::testing::ManualScheduler scheduler;
    platform::testing::InMemoryPasteboard pasteboard;
};

TEST_F(SonatraDebuggerViewUiTest, TheStageDecidesTheStatusAndWhatTheButtonDoes) {
    const base::UUID id = base::UUID::random();
    const auto test = VoiceCapturePurpose::transcriptionTest();
    const auto normal = VoiceCapturePurpose::transcription();
    struct Case {
        const char* name;
        VoiceCaptureStage stage;
        bool capturing, initialising;
        std::optional<std::string> summary;
        const char* status;
        // True only while a transcription test is under way. A normal request that is capturing
        // has it false, although its button also says "Finish".
        bool armedOrRunning;
        const char* title;
        const char* symbol;
        Tint tint;
        const char* action;
    };
    // Capturing decides the button first: any capture, test or normal, can be finished. Without
    // it, a test under way can be cancelled, and everything else offers to arm a new one. The
    // status names the test's stage and ignores the summary while a test runs; otherwise it is the
    // summary, or "Idle" without one. The initialising flag matters only to a test that is
    // transcribing: one that is polishing keeps its own text with the flag set.
    const Case cases[] = {
        {"idle", VoiceCaptureStage::idle(), false, false, std::nullopt, "Idle", false, "Arm Test", "record.circle", Tint::accent,
         "armSonatraTranscriptionTest"},
        {"idle with a summary", VoiceCaptureStage::idle(), false, false, std::string("Opened 3 tabs"), "Opened 3 tabs", false, "Arm Test",
         "record.circle", Tint::accent, "armSonatraTranscriptionTest"},
        {"a test listening", VoiceCaptureStage::recording(id, test), true, false, std::nullopt, "Listening…", true, "Finish", "checkmark.circle",
         Tint::green, "finishActiveVoiceCaptureIfPossible"},
        {"a test armed", VoiceCaptureStage::recording(id, test), false, false, std::string("ignored"),
         "Test armed: hold the remote's button and speak", true, "Cancel", "xmark.circle", Tint::red, "cancelSonatraTranscriptionTest"},
        {"a test initialising", VoiceCaptureStage::transcribing(id, test), false, true, std::nullopt, "Initializing models…", true, "Cancel",
         "xmark.circle", Tint::red, "cancelSonatraTranscriptionTest"},
        {"a test transcribing", VoiceCaptureStage::transcribing(id, test), false, false, std::nullopt, "Transcribing test audio…", true, "Cancel",
         "xmark.circle", Tint::red, "cancelSonatraTranscriptionTest"},
        {"a test polishing", VoiceCaptureStage::processing(id, test), false, true, std::nullopt, "Polishing transcript…", true, "Cancel",
         "xmark.circle", Tint::red, "cancelSonatraTranscriptionTest"},
        {"a normal request transcribing", VoiceCaptureStage::transcribing(id, normal), false, true, std::string("Done"), "Done", false,
         "Arm Test", "record.circle", Tint::accent, "armSonatraTranscriptionTest"},
        {"a rewrite processing", VoiceCaptureStage::processing(id, VoiceCapturePurpose::promptPostProcessing("p")), false, false, std::nullopt,
         "Idle", false, "Arm Test", "record.circle", Tint::accent, "armSonatraTranscriptionTest"},
        {"a normal request capturing", VoiceCaptureStage::recording(id, normal), true, false, std::nullopt, "Idle", false, "Finish",
         "checkmark.circle", Tint::green, "finishActiveVoiceCaptureIfPossible"},
        {"an automation running", VoiceCaptureStage::automationRunning(id), false, false, std::string("Clicking Save"), "Clicking Save", false,
         "Arm Test", "record.circle", Tint::accent, "armSonatraTranscriptionTest"},
        {"failed", VoiceCaptureStage::failed(id, "no speech"), false, false, std::nullopt, "Idle", false, "Arm Test", "record.circle",
         Tint::accent, "armSonatraTranscriptionTest"},
    };
    // One view goes through all the cases, so each also checks that nothing of the case before
    // stays on the bar.
    SonatraDebuggerView view(harness.model(), pasteboard, scheduler);
    view.show();
    for (const Case& c : cases) {
        // All four inputs are written each time, so a case does not depend on what the previous
        // click did to the model.
        harness.model().update([&](auto& live) {
            live.executionState.stage = c.stage;
            live.isAudioCapturing = c.capturing;
            live.isLocalModelInitializing = c.initialising;
            live.automationResultSummary = c.summary;
        });
        const auto* toolbar = view.toolbar();
        EXPECT_EQ(view.viewModel().isArmedOrRunning(), c.armedOrRunning) << c.name;
        EXPECT_EQ(toolbar->shownStatus().toStdString(), c.status) << c.name;
        EXPECT_EQ(toolbar->primaryButton()->text().toStdString(), c.title) << c.name;
        EXPECT_STREQ(toolbar->toolbar().buttonSymbol(), c.symbol) << c.name;
        EXPECT_EQ(toolbar->toolbar().buttonTint(), c.tint) << c.name;
        // The pulse follows the capture alone, not the test: an armed test that is not yet
        // capturing does not pulse.
        EXPECT_EQ(toolbar->isPulsing(), c.capturing) << c.name;

        // The recorded calls pile up over the cases, so the size is taken before the click, and
        // exactly one new call is expected after it.
        const auto before = harness.model().calls().size();
        QTest::mouseClick(toolbar->primaryButton(), Qt::LeftButton);
        ASSERT_EQ(harness.model().calls().size(), before + 1) << c.name;
        EXPECT_EQ(harness.model().calls().back().name, c.action) << c.name;
    }
}

// A view made over the values shows them, and so does one made before them, in the rows it has;
// values taken away leave those rows without their time and chip.
TEST_F(SonatraDebuggerViewUiTest, RowsShowValuesTimingsAndModelChips) {
    // Kept as a function because it is applied to a view that already exists, while the second
    // view is built over values already in place; both must end up the same.
    const auto showValues = [](auto& live) {
        live.executionState.recognizedText = "hello world";
        live.executionState.postProcessedText = "Hello, world.";
        live.latestDebugInfo.asrModelID = "custom-asr";
        live.latestDebugInfo.asrDurationMs = 412;
        live.latestDebugInfo.promptModelID = "gpt-4o";
    };
    // An ASSERT in here ends only this lambda. The size and the chips are asserted because the
    // lines after them index the list and follow the pointers.
    const auto expectValues = [](const std::vector<OutputLine*>& lines) {
        ASSERT_EQ(lines.size(), 5u);
        EXPECT_EQ(lines[0]->shownText(), "Speak to see the live transcript");
        EXPECT_EQ(lines[1]->shownText(), "hello world");
        EXPECT_EQ(lines[1]->shownTiming(), "412 ms");
        ASSERT_NE(lines[1]->chip(), nullptr);
        EXPECT_EQ(lines[1]->chip()->name(), "custom-asr");
        EXPECT_EQ(lines[1]->chip()->accessibleName(), "custom-asr");
        EXPECT_EQ(lines[2]->shownText(), "No language route recorded");
        ASSERT_NE(lines[4]->chip(), nullptr);
        // The chip in the LLM row puts the model name in parentheses; the one in the raw text row
        // shows it plain.
        EXPECT_EQ(lines[4]->chip()->name(), "(gpt-4o)");
        EXPECT_EQ(lines[3]->chip(), nullptr);
    };
    {
        SCOPED_TRACE("made before the values");
        SonatraDebuggerView view(harness.model(), pasteboard, scheduler);
        // This copy holds the widgets' addresses, so comparing it with the list after the update
        // shows whether the same widgets are still in use.
        const auto rows = view.outputLines();
        EXPECT_EQ(rows[1]->shownTiming(), "");
        EXPECT_EQ(rows[1]->chip(), nullptr);
        harness.model().update(showValues);
        EXPECT_EQ(view.outputLines(), rows) << "the rows were made again";
        expectValues(view.outputLines());
    }
    {
        SCOPED_TRACE("made over them");
        SonatraDebuggerView view(harness.model(), pasteboard, scheduler);
        // The harness still holds the values from the block above, so this view finds them when it
        // is made.
        expectValues(view.outputLines());
        EXPECT_GE(view.minimumWidth(), 680);
        EXPECT_GE(view.minimumHeight(), 420);
        // Empties the debug info only. The recognised text belongs to the execution state and
        // stays, while the time and the chip, which come from the debug info, have to go from the
        // row.
        harness.model().update([](auto& live) { live.latestDebugInfo = {}; });
        const auto lines = view.outputLines();
        ASSERT_EQ(lines.size(), 5u);
        EXPECT_EQ(lines[1]->shownText(), "hello world");
        EXPECT_EQ(lines[1]->shownTiming(), "");
        EXPECT_EQ(lines[1]->chip(), nullptr);
    }
}

// Nothing runs the event loop between a change and the looks at the rows: what a busy program
// shows at that moment.
TEST_F(SonatraDebuggerViewUiTest, TheRowsStayShownThroughChangesThatLeaveThemAsTheyAre) {
    SonatraDebuggerView view(harness.model(), pasteboard, scheduler);
    view.show();
    // Lets the window finish showing before the rows are noted, so that the visibility checked
    // later starts from rows already on screen.
    QApplication::processEvents();
    const std::vector<OutputLine*> rows = view.outputLines();
    ASSERT_FALSE(rows.empty());

    // This changes only what the bar shows; no row has a new value, so the list must hold the same
    // widgets.
    harness.model().update([](auto& live) {
        live.executionState.stage = VoiceCaptureStage::recording(base::UUID::random(), VoiceCapturePurpose::transcriptionTest());
        live.isAudioCapturing = true;
    });
    EXPECT_EQ(view.outputLines(), rows) << "the rows were made again for a change of the bar";
    // A child widget added to a window already on screen stays hidden until it is shown, so rows
    // made again could be missing at this moment even if they appeared later.
    for (const OutputLine* row : view.outputLines()) EXPECT_TRUE(row->isVisible()) << row->line().label;

    // Now a row's own value changes, and the first row must carry the new text at once, again
    // without a turn of the event loop.
    harness.model().update([](auto& live) { live.executionState.partialText = "turn the lights"; });
    ASSERT_FALSE(view.outputLines().empty());
    EXPECT_EQ(view.outputLines().front()->line().value, std::optional<std::string>("turn the lights"));
}

}  // namespace
}  // namespace sonatrasettings
