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
        bool armedOrRunning;
        const char* title;
        const char* symbol;
        Tint tint;
        const char* action;
    };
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
    SonatraDebuggerView view(harness.model(), pasteboard, scheduler);
    view.show();
    for (const Case& c : cases) {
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
        EXPECT_EQ(toolbar->isPulsing(), c.capturing) << c.name;

        const auto before = harness.model().calls().size();
        QTest::mouseClick(toolbar->primaryButton(), Qt::LeftButton);
        ASSERT_EQ(harness.model().calls().size(), before + 1) << c.name;
        EXPECT_EQ(harness.model().calls().back().name, c.action) << c.name;
    }
}

TEST_F(SonatraDebuggerViewUiTest, RowsShowValuesTimingsAndModelChips) {
    harness.model().update([](auto& live) {
        live.executionState.recognizedText = "hello world";
        live.executionState.postProcessedText = "Hello, world.";
        live.latestDebugInfo.asrModelID = "custom-asr";
        live.latestDebugInfo.asrDurationMs = 412;
        live.latestDebugInfo.promptModelID = "gpt-4o";
    });
    SonatraDebuggerView view(harness.model(), pasteboard, scheduler);
    const auto lines = view.outputLines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0]->shownText(), "Speak to see the live transcript");
    EXPECT_EQ(lines[1]->shownText(), "hello world");
    EXPECT_EQ(lines[1]->shownTiming(), "412 ms");
    ASSERT_NE(lines[1]->chip(), nullptr);
    EXPECT_EQ(lines[1]->chip()->name(), "custom-asr");
    EXPECT_EQ(lines[1]->chip()->accessibleName(), "custom-asr");
    EXPECT_EQ(lines[2]->shownText(), "No language route recorded");
    ASSERT_NE(lines[4]->chip(), nullptr);
    EXPECT_EQ(lines[4]->chip()->name(), "(gpt-4o)");
    EXPECT_EQ(lines[3]->chip(), nullptr);
    EXPECT_GE(view.minimumWidth(), 680);
    EXPECT_GE(view.minimumHeight(), 420);
}

// At its size the chip shows the whole name; a little narrower, the name shrinks, down to 82 %;
// narrower still, it is cut in its middle at that size.
TEST(DebugModelChipUiTest, TheNameShrinksBeforeItIsCut) {
    platform::ui::testing::ensureWidgetApplication();
    DebugModelChip chip(DebugModelMetadata{"ghost-large-v3-model", DebugModelSource::local}, false);
    const int natural = chip.sizeHint().width();
    struct Case {
        int width;
        bool whole;
        double smallest, largest;
    };
    for (const Case c : {Case{natural, true, 10, 10}, Case{natural + 200, true, 10, 10}, Case{natural - 12, true, 8.2, 9.99},
                         Case{natural / 2, false, 8.2, 8.2}}) {
        SCOPED_TRACE(c.width);
        chip.resize(c.width, chip.sizeHint().height());
        const auto shown = chip.shownName();
        EXPECT_EQ(shown.text == "ghost-large-v3-model", c.whole) << shown.text.toStdString();
        EXPECT_GE(shown.pointSize, c.smallest - 1e-9);
        EXPECT_LE(shown.pointSize, c.largest + 1e-9);
        if (!c.whole) {
            EXPECT_TRUE(shown.text.contains(QChar(0x2026))) << "cut in the middle";
        }
    }
}

// Nothing runs the event loop between a change and the looks at the rows: what a busy program
// shows at that moment.
TEST_F(SonatraDebuggerViewUiTest, TheRowsStayShownThroughChangesThatLeaveThemAsTheyAre) {
    SonatraDebuggerView view(harness.model(), pasteboard, scheduler);
    view.show();
    QApplication::processEvents();
    const std::vector<OutputLine*> rows = view.outputLines();
    ASSERT_FALSE(rows.empty());

    harness.model().update([](auto& live) {
        live.executionState.stage = VoiceCaptureStage::recording(base::UUID::random(), VoiceCapturePurpose::transcriptionTest());
        live.isAudioCapturing = true;
    });
    EXPECT_EQ(view.outputLines(), rows) << "the rows were made again for a change of the bar";
    for (const OutputLine* row : view.outputLines()) EXPECT_TRUE(row->isVisible()) << row->line().label;

    harness.model().update([](auto& live) { live.executionState.partialText = "turn the lights"; });
    ASSERT_FALSE(view.outputLines().empty());
    EXPECT_EQ(view.outputLines().front()->line().value, std::optional<std::string>("turn the lights"));
}

}  // namespace
}  // namespace sonatrasettings
