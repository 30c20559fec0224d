/*
 * Pins down the size arithmetic of the result overlay without creating a window or widget. The
 * tests feed results, font sizes and screens into the layout functions and compare exact points.
 * The values build on one another: the widest text sets the card width, the width decides how many
 * lines a text or option row takes, and those heights add up to a panel held between floors and
 * ceilings. Text widths come from a fake measurer, so the expected numbers don't depend on
 * installed fonts.
 */
#include "ResultOverlayTestValues.h"

#include <mireluneoverlays/TranscriptionResultOverlayLayout.h>

#include <platform/ui/testing/FakeTextMeasurer.h>

#include <gtest/gtest.h>

namespace {

using namespace mireluneoverlays;
using namespace mireluneoverlays::testing;
namespace resultLayout = TranscriptionResultOverlayLayout;
using platform::Size;

// Lines exactly as tall as the font size, characters 7 wide.
class TranscriptionResultOverlayLayoutTest : public ::testing::Test {
protected:
    // The layout functions take no measurer argument, yet the widths set here decide their
    // results, so it has to be alive before the first layout call.
    platform::ui::testing::FakeTextMeasurer measurer{7, 1};
};

TEST_F(TranscriptionResultOverlayLayoutTest, ARegularCardWithOneShortOption) {
    const auto result = optionsResult({"Short"});
    EXPECT_EQ(resultLayout::regularOverlayWidth(result, 13, plainScreen()), 440);
    const auto list = resultLayout::regularOptionList(13, 440);
    EXPECT_EQ(list.rowMinimumHeight, 32);
    // One line needs 12 of text, 3 of slack and 12 of padding, 27 in all, so the row minimum of 32
    // wins.
    EXPECT_EQ(resultLayout::optionRowHeight(list, "Short"), 32);
    EXPECT_EQ(resultLayout::buttonHeight(resultLayout::regularButtonFontSize(13)), 34);
    // 34 of buttons, 32 + 4 of list, 20 of spacing and 40 of padding.
    EXPECT_EQ(resultLayout::regularBodyHeight(result, 13, 440, plainScreen()), 130);
    // The panel is 88 wider than the card. In height, 130 of body plus 48 makes only 178, so the
    // floor of 188 applies.
    EXPECT_EQ(resultLayout::regularPanelSize(result, 13, plainScreen()), (Size{528, 188}));
}

TEST_F(TranscriptionResultOverlayLayoutTest, TheRegularWidthGrowsWithTheWidestTextUpToItsCaps) {
    struct Case {
        const char* name;
        double textWidth;
        double fontSize;
        double visibleWidth;
        double expected;
    };
    // The chrome is 50, so 500.2 + 50 = 550.2 rounds up to 551. At 16 points the cap is 760 + 3 ×
    // 6 = 778. On the 500-wide screen 500 − 184 = 316, and the minimum of 440 beats that limit.
    const Case cases[] = {
        {"a short text keeps the minimum", 100, 13, 1440, 440},
        {"a wider text adds the row's chrome, rounded up", 500.2, 13, 1440, 551},
        {"760 at the default size", 2000, 13, 1440, 760},
        {"six more per point above 13", 2000, 16, 1440, 778},
        {"the visible width less 184", 2000, 13, 900, 716},
        {"the screen never takes it below 440", 2000, 13, 500, 440},
    };
    for (const Case& c : cases) {
        measurer.setWidth("wide", c.textWidth);
        EXPECT_EQ(resultLayout::regularOverlayWidth(textResult("wide"), c.fontSize, plainScreen(c.visibleWidth)), c.expected) << c.name;
        EXPECT_EQ(resultLayout::regularOverlayWidth(optionsResult({"a", "wide"}), c.fontSize, plainScreen(c.visibleWidth)), c.expected) << c.name;
    }
}

TEST_F(TranscriptionResultOverlayLayoutTest, TextBlocksGrowToTheirCaps) {
    struct Case {
        const char* name;
        bool island;
        double fontSize;
        int lines;
        double expected;
    };
    // The regular cap rises 4 per point: 160 at 13 and 160 + 7 × 4 = 188 at 20.
    const Case cases[] = {
        {"a short regular text at 13", false, 13, 1, 16},
        {"a long regular text at 13", false, 13, 40, 160},
        {"a long regular text at 20", false, 20, 40, 188},
        {"a short island text at 13", true, 13, 1, 14},
        {"a long island text at 20", true, 20, 40, 141},
    };
    for (const Case& c : cases) {
        const auto metrics = c.island ? resultLayout::dynamicIslandTextBlock(c.fontSize) : resultLayout::regularTextBlock(c.fontSize, 440);
        const std::string text(std::size_t(c.lines) * 63, 'x');  // 441 points a line
        // Pins the string to exactly the wanted number of full lines in this block's own column,
        // so one text works for both the regular and the island width.
        measurer.setWidth(text, c.lines * metrics.measuringWidth);
        EXPECT_EQ(resultLayout::textBlockHeight(metrics, text), c.expected) << c.name;
    }
}

TEST_F(TranscriptionResultOverlayLayoutTest, TheRegularHeightKeepsItsFloorAndCeilings) {
    const std::string tall = "tall";
    measurer.setWidth(tall, 440 * 100);
    struct Case {
        const char* name;
        TranscriptionResultPresentation result;
        double fontSize;
        double screenHeight;
        double expected;
    };
    // Forty rows would make 48 + 34 + 535 + 60 = 677, cut to 560. On the 300-high screen the limit
    // of 227 is below the 302 the text asks for, so the screen decides.
    const Case cases[] = {
        {"a short text stays at the floor", textResult("hi"), 13, 900, 188},
        {"a text at its cap", textResult(tall), 13, 900, 48 + 34 + 160 + 60},
        {"a long list is held to the visible height less 340", optionsResult(std::vector<std::string>(40, "row")), 13, 900,
         48 + 34 + (875 - 340) + 60 > 560 ? 560 : 48 + 34 + (875 - 340) + 60},
        {"a low screen cuts the panel to its visible height less 48", textResult(tall), 13, 300, 275 - 48},
        {"an empty list of choices is sized like a text", optionsResult({}, "hi"), 13, 900, 188},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resultLayout::regularPanelSize(c.result, c.fontSize, plainScreen(1440, c.screenHeight)).height, c.expected) << c.name;
}

TEST_F(TranscriptionResultOverlayLayoutTest, IslandCardsAre420WideBetweenTheirFloorsAndCeilings) {
    struct Case {
        const char* name;
        TranscriptionResultPresentation result;
        double fontSize;
        double screenHeight;
        double expected;
    };
    // On the low screen 275 − 48 = 227 would be the limit, but the floor of 304 takes precedence
    // over it.
    const Case cases[] = {
        {"choices at 13 keep the floor of 304", optionsResult({"a", "b"}), 13, 900, 304},
        {"a text at 13 keeps the floor of 220", textResult("hi"), 13, 900, 220},
        {"the floors grow four per point", textResult("hi"), 16, 900, 232},
        {"a long list takes its content", optionsResult(std::vector<std::string>(20, "row")), 13, 900, 32 + 10 + (535 + 12 + 3 + 6) + 12},
        {"a low screen gives way to the floor", optionsResult({"a"}), 13, 300, 304},
    };
    for (const Case& c : cases) {
        const Size size = resultLayout::dynamicIslandPanelSize(c.result, c.fontSize, plainScreen(1440, c.screenHeight), 32);
        EXPECT_EQ(size.width, 420) << c.name;
        EXPECT_EQ(size.height, c.expected) << c.name;
    }
    // Only a deep notch lifts a list held to the visible height less 340 past the ceiling.
    const auto longList = optionsResult(std::vector<std::string>(60, "row"));
    EXPECT_EQ(resultLayout::dynamicIslandPanelSize(longList, 13, plainScreen(1440, 700), 32).height, 32 + 10 + (335 + 21) + 12);
    // With a notch of 300 the sum is 300 + 10 + 356 + 12 = 678, over the ceiling of 627; with 32
    // it was only 410.
    EXPECT_EQ(resultLayout::dynamicIslandPanelSize(longList, 13, plainScreen(1440, 700), 300).height, 675 - 48);
}

TEST_F(TranscriptionResultOverlayLayoutTest, OptionRowsGrowWithTheirLines) {
    const auto list = resultLayout::regularOptionList(13, 440);
    EXPECT_EQ(list.measuringWidth, 390);
    measurer.setWidth("two lines", 700);
    // 2 × 12 of text, 3 of slack and 2 × 6 of padding.
    EXPECT_EQ(resultLayout::optionRowHeight(list, "two lines"), 39);
    // The gap of 6 falls between rows, so two rows have one; the last 4 is the list's own padding.
    EXPECT_EQ(resultLayout::estimatedOptionListHeight(list, {"a", "two lines"}), 32 + 6 + 39 + 4);
    EXPECT_EQ(resultLayout::widestResultTextWidth({}, 13), 0);
}

}  // namespace
