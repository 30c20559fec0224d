#include "Screenshot.h"

#include <prefalda/DeviceTestColumn.h>
#include <prefalda/MicrophoneLevelHistory.h>
#include <prefalda/MicrophoneWaveformView.h>
#include <prefalda/testing/FakePrefaldaModel.h>

#include <platform/ui/testing/WidgetApplication.h>

#include <base/Localizer.h>

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include <limits>

namespace {

using namespace prefalda;

TEST(MicrophoneLevelHistoryTest, SamplesOnlyChangesWhileCapturingAndResetsOnStop) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Step {
        float peak;
        bool capturing;
        MicrophoneLevelHistory::Change change;
        double newestHeight;  // of the newest bar after the step
    };
    using C = MicrophoneLevelHistory::Change;
    const Step steps[] = {
        {0.3f, false, C::none, 4},     // capture off: changes count for nothing
        {0.3f, true, C::none, 4},      // starting changes no bar
        {0.5f, true, C::sampled, 20},  {0.5f, true, C::none, 20},  // the same value twice adds one bar
        {1.0f, true, C::sampled, 40},  {1.7f, true, C::sampled, 40}, {nan, true, C::sampled, 40}, {nan, true, C::none, 40},
        {-0.2f, true, C::sampled, 4},  {0.01f, true, C::sampled, 4}, {0.75f, true, C::sampled, 30},
        {0.7f, false, C::reset, 4},    // stopping flattens the history
        {0.8f, false, C::none, 4},
    };
    MicrophoneLevelHistory history(0.3f, false);
    ASSERT_EQ(history.levels(), std::vector<double>(25, 0.05));
    for (const Step& step : steps) {
        SCOPED_TRACE(std::to_string(step.peak) + (step.capturing ? " capturing" : ""));
        EXPECT_EQ(history.update(step.peak, step.capturing), step.change);
        ASSERT_EQ(history.levels().size(), 25u);
        EXPECT_DOUBLE_EQ(MicrophoneLevelHistory::barHeight(history.levels().back()), step.newestHeight);
    }
    EXPECT_EQ(history.levels(), std::vector<double>(25, 0.05));

    MicrophoneLevelHistory shifting(0, true);
    shifting.update(0.5f, true);
    shifting.update(1.0f, true);
    EXPECT_DOUBLE_EQ(shifting.levels()[23], 0.5) << "the older bars move one place left";
    EXPECT_DOUBLE_EQ(shifting.levels()[0], 0.05);
}

TEST(MicrophoneLevelHistoryTest, ClampsInSinglePrecision) {
    struct Case {
        float level;
        double expected;
    };
    const Case cases[] = {{0.5f, 0.5}, {1.0f, 1.0}, {1.7f, 1.0}, {std::numeric_limits<float>::quiet_NaN(), 1.0},
                          {-3.0f, double(0.05f)}, {0.01f, double(0.05f)}, {0.05f, double(0.05f)}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(MicrophoneLevelHistory::clamped(c.level), c.expected) << c.level;
}

class MicrophoneLevelUiTest : public ::testing::Test {
protected:
    void SetUp() override { platform::ui::testing::ensureWidgetApplication(); }
    std::string text(std::string_view key) { return base::Localizer::string("Prefalda", key); }
    prefalda::testing::FakePrefaldaModel model;
};

TEST_F(MicrophoneLevelUiTest, DiagnosticsShowZerosAndTheOptionalRowsOnlyWithText) {
    auto rows = MicrophoneWaveformView::diagnosticRows(model.captureDiagnostics());
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0].label, text("Onboarding.DiagnosticAudioLabel") + ":");
    EXPECT_EQ(rows[1].value, base::formatLocalized(text("Onboarding.DiagnosticTransportValueFormat"), {"0", "0"}));
    EXPECT_EQ(rows[5].value, "0");
    for (const auto& row : rows) EXPECT_TRUE(row.secondary);

    model.script([](auto& values) {
        values.lastAudioErrorText = "";
        values.packetLoggerLastAcceptedPayloadPreview = "";
    });
    EXPECT_EQ(MicrophoneWaveformView::diagnosticRows(model.captureDiagnostics()).size(), 6u);
    model.script([](auto& values) {
        values.queuedMicrophoneByteCount = 1234567;
        values.decodedVoiceFrameCount = 12;
        values.decodedVoiceSampleCount = 3840;
        values.decodeFailureCount = 1;
        values.lastAudioErrorText = "Opus decode failed";
        values.packetLoggerLastAcceptedPayloadPreview = "1b 2a 00";
    });
    rows = MicrophoneWaveformView::diagnosticRows(model.captureDiagnostics());
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows[5].value, "1234567") << "a plain integer, no grouping";
    EXPECT_EQ(rows[2].value, base::formatLocalized(text("Onboarding.DiagnosticDecodeValueFormat"), {"12", "3840", "1"}));
    EXPECT_EQ(rows[6].label, text("Onboarding.DiagnosticLastErrorLabel") + ":");
    EXPECT_EQ(rows[6].value, "Opus decode failed");
    EXPECT_FALSE(rows[6].secondary);
    EXPECT_EQ(rows[7].value, "1b 2a 00");

    MicrophoneWaveformView view(model);
    EXPECT_EQ(view.shownDiagnosticRows(), 8);
    model.script([](auto& values) { values.lastAudioErrorText.reset(); });
    EXPECT_EQ(view.shownDiagnosticRows(), 7);
}

TEST_F(MicrophoneLevelUiTest, TheMeterFollowsTheModel) {
    MicrophoneWaveformView view(model);
    EXPECT_EQ(view.statusLabel()->text().toStdString(), text("Onboarding.StandbyStatus"));
    model.script([](auto& values) { values.isAudioCapturing = true; });
    EXPECT_EQ(view.statusLabel()->text().toStdString(), text("Onboarding.RecordStatus"));
    EXPECT_EQ(view.history().levels(), std::vector<double>(25, 0.05)) << "starting changes only colours and texts";
    model.script([](auto& values) { values.audioPeakLevel = 0.5f; });
    EXPECT_DOUBLE_EQ(view.history().levels().back(), 0.5);
    model.script([](auto& values) { values.isAudioCapturing = false; });
    EXPECT_EQ(view.history().levels(), std::vector<double>(25, 0.05));
}

TEST_F(MicrophoneLevelUiTest, TheLiveColumnTogglesItsPopover) {
    QWidget window;
    DeviceTestColumn column(model, &window);
    column.setValues({"A remote with a very long name that cannot fit in the column at all", "Address: F0:12:34:56:78:9A",
                      "Connected as an input device", {keelbase::RemoteCommand::select}, {}, true});
    window.resize(300, 520);
    window.show();
    EXPECT_EQ(column.width(), DeviceTestColumn::columnWidth);
    EXPECT_FALSE(column.isShowingDebugPopover());
    column.debugButton()->click();
    ASSERT_TRUE(column.isShowingDebugPopover());
    auto* popover = static_cast<DeviceDebugPopover*>(column.popover());
    EXPECT_TRUE(popover->showsCapturing()) << "the microphone symbol is green while capturing";
    EXPECT_EQ(popover->width(), DeviceDebugPopover::contentWidth + 2 * DeviceDebugPopover::inset);
    prefalda::testing::settledScreenshot(*popover, "live-test-popover");
    column.debugButton()->click();
    EXPECT_FALSE(column.isShowingDebugPopover());

    column.toggleDebugPopover();
    column.popover()->close();  // what a click outside a popup does
    EXPECT_FALSE(column.isShowingDebugPopover());
    column.toggleDebugPopover();
    auto values = column.values();
    values.isAudioCapturing = false;
    column.setValues(values);
    EXPECT_FALSE(static_cast<DeviceDebugPopover*>(column.popover())->showsCapturing()) << "the symbol follows capture while open";
}

}  // namespace
