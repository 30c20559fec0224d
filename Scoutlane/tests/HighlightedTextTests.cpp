#include <scoutlane/HighlightedText.h>

#include <platform/ui/testing/FakeTextMeasurer.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <QPalette>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace scoutlane {
namespace {

// A highlighted name reads as one word: its runs abut, and only the highlight reaches beyond.
TEST(HighlightedTextUiTest, MatchedRunsFollowTheirNeighboursWithoutAGap) {
    platform::ui::testing::ensureWidgetApplication();
    platform::ui::testing::FakeTextMeasurer measurer(7, 1.25);
    HighlightedText label("zeta-2b-mini", {"2B"}, platform::ui::FontSpec::system(12), Qt::gray);
    label.resize(label.sizeHint());
    using Box = HighlightedText::SegmentBox;
    // The text starts 2 in, so a highlight at either end stays inside the label.
    EXPECT_EQ(label.segmentBoxes(), (std::vector<Box>{
                                        {{2, 0, 35, 15}, {}},                // "zeta-"
                                        {{37, 0, 14, 15}, {35, 0, 18, 15}},  // "2b", highlighted 2 beyond each side
                                        {{51, 0, 35, 15}, {}},               // "-mini"
                                    }));
    EXPECT_EQ(label.sizeHint(), QSize(2 + 84 + 2, 15));

    HighlightedText orca("Orca 6", {"orc"}, platform::ui::FontSpec::system(12), Qt::gray);
    const auto boxes = orca.segmentBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text.right(), boxes[1].text.left());
}

// Light and dark, for people to look at: the matched runs stay readable on their highlight.
TEST(HighlightedTextUiTest, Screenshots) {
    platform::ui::testing::ensureWidgetApplication();
    for (const bool dark : {false, true}) {
        QWidget window;
        QPalette palette;
        palette.setColor(QPalette::Window, dark ? QColor(30, 30, 30) : Qt::white);
        palette.setColor(QPalette::WindowText, dark ? Qt::white : Qt::black);
        window.setPalette(palette);
        window.setAutoFillBackground(true);
        auto* layout = new QVBoxLayout(&window);
        const QColor secondary = dark ? QColor(170, 170, 170) : QColor(95, 95, 95);
        layout->addWidget(new HighlightedText("Orca Seven Mini", {"os"}, platform::ui::FontSpec::system(12, 500),
                                              palette.color(QPalette::WindowText)));
        layout->addWidget(new HighlightedText("borealis/orca-7-mini", {"orca", "mini"},
                                              platform::ui::FontSpec::system(10), secondary));
        window.resize(240, 70);
        EXPECT_TRUE(std::filesystem::exists(
            platform::ui::testing::saveScreenshot(window, dark ? "highlighted-text-dark" : "highlighted-text-light")));
    }
}

}  // namespace
}  // namespace scoutlane
