/*
 * Tests the settings page's logic apart from its widgets. The page hands out bindings for its
 * sliders, style buttons, switches and font, and the tests write through these and read the model,
 * or change the model and read what the page passes to the preview. The rows and style options are
 * static tables, so the loops also cover entries added later.
 */
#include <sonatrasettings/overlay/OverlaySettingsPage.h>
#include <sonatrasettings/testing/FakeModelHarness.h>

#include "WidgetApplicationFirst.h"

#include <gtest/gtest.h>

namespace sonatrasettings {
namespace {

class OverlaySettingsPageTest : public ::testing::Test {
protected:
    // Throws on an unknown name, since a reference cannot be empty. GoogleTest reports the
    // exception as a failure of the calling test.
    const OverlaySettingsPage::SliderRow& slider(const std::string& name) {
        for (const auto& row : OverlaySettingsPage::sliderRows())
            if (row.name == name) return row;
        throw std::runtime_error("no slider " + name);
    }

    testing::WidgetApplicationFirst application_;
    testing::FakeModelHarness harness_;
    OverlaySettingsPage page_{harness_.model()};
};

TEST_F(OverlaySettingsPageTest, SlidersWriteWholePointsAndLabelsShowTheIntegerPart) {
    struct Case {
        const char* row;
        double dragged, stored;
    };
    // Values go to the nearest whole point, with halves going up: 12.5 gives 13 and 12.49 gives
    // 12.
    for (const auto& c : std::vector<Case>{{"transcriptionFontSizeRow", 12.5, 13},
                                           {"transcriptionFontSizeRow", 12.49, 12},
                                           {"transcriptionFontSizeRow", 69.5, 70},
                                           {"panelFontSizeRow", 13.2, 13}}) {
        page_.sliderBinding(slider(c.row)).set(c.dragged);
        EXPECT_EQ(page_.sliderBinding(slider(c.row)).get(), c.stored) << c.row << " " << c.dragged;
    }
    // The last value written through each row is 70 and 13, which shows that the two rows store
    // into separate settings.
    EXPECT_EQ(harness_.model().transcriptionFontSize(), 70);
    EXPECT_EQ(harness_.model().panelFontSize(), 13);
    struct Label {
        double stored;
        const char* text;
    };
    // Unlike a dragged value, a label drops the fraction: 13.9 reads \"13 pt\". It does not limit
    // the number either, so 120.7 reads \"120 pt\".
    for (const auto& label : std::vector<Label>{{13.9, "13 pt"}, {10, "10 pt"}, {70, "70 pt"}, {120.7, "120 pt"}})
        EXPECT_EQ(OverlaySettingsPage::fontSizeLabel(label.stored), label.text);
}

TEST_F(OverlaySettingsPageTest, EachStyleButtonWritesItsRawValue) {
    auto& model = harness_.model();
    // Starting from a style without a button means the first write in the loop below must really
    // change the model.
    model.setOverlayStyle("dynamicIsland");
    for (const auto& option : OverlaySettingsPage::styleOptions)
        EXPECT_NE(page_.styleSelection().get(), option.rawValue) << "a stored island matches no button";
    for (const auto& option : OverlaySettingsPage::styleOptions) {
        page_.styleSelection().set(option.rawValue);
        EXPECT_EQ(model.overlayStyle(), option.rawValue);
    }
}

TEST_F(OverlaySettingsPageTest, ThePreviewGetsExactlyItsSixInputs) {
    auto& model = harness_.model();
    model.setOverlayStyle("bottom");
    model.setTranscriptionFontSize(31);
    model.setOverlayFontName("DejaVu Serif");
    model.setShowOverlayPromptName(false);
    model.setShowOverlayMicrophoneName(true);
    model.setOverlayLiquidGradientEnabled(false);
    // The values follow the order style, transcription size, font, prompt name, microphone name,
    // gradient.
    const OverlayPreviewInputs expected{"bottom", 31, "DejaVu Serif", false, true, false};
    EXPECT_EQ(page_.previewInputs(), expected);

    // These three settings are not among the preview's inputs, so changing them must leave the
    // inputs equal.
    model.setPanelFontSize(22);
    model.setOverlayOnAllScreens(!model.overlayOnAllScreens());
    model.setOverlaySoundEffectsEnabled(!model.overlaySoundEffectsEnabled());
    EXPECT_EQ(page_.previewInputs(), expected);

    for (const auto& row : OverlaySettingsPage::switchRows()) {
        const bool before = page_.switchBinding(row).get();
        page_.switchBinding(row).set(!before);
        // Each row holds a pointer to its member of the appearance, so this reads the very setting
        // the binding should have flipped.
        EXPECT_EQ(model.overlayAppearance().*row.value, !before) << row.name;
    }
    // The prompt name was switched off above, so the loop's flip must have turned it on, and the
    // preview's inputs must show that.
    EXPECT_EQ(page_.previewInputs().showPromptName, true);
    page_.fontSelection().set("System");
    EXPECT_EQ(model.overlayFontName(), "System");
}

}  // namespace
}  // namespace sonatrasettings
