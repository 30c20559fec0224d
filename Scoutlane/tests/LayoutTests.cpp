/*
 * Pins exact sizes and rectangles for the wrapping layout and the single-row layout, both with a
 * gap of 6, and then the chip counts, toggling and height limit of the popover. The layout tests
 * ask for a size and for placements in two separate calls, and the two answers need not agree for
 * the same subviews. Nothing is drawn: every expectation compares plain values for equality.
 */
#include <scoutlane/FittingRowLayout.h>
#include <scoutlane/FlowLayout.h>
#include <scoutlane/MoreFiltersPopoverView.h>

#include <gtest/gtest.h>

namespace scoutlane {
namespace {

using Sizes = std::vector<LayoutSize>;
using Placements = std::vector<LayoutPlacement>;
constexpr double hidden = FittingRowLayout::hiddenOrigin;

TEST(FlowLayoutTest, SizesAndPlaces) {
    const FlowLayout flow{6};
    struct Case {
        const char* name;
        std::optional<double> width;
        Sizes subviews;
        LayoutSize size;
        Placements placements;  // in bounds at the origin, as wide as the size
    };
    const std::vector<Case> cases{
        {"three of 40 in 100", 100, {{40, 20}, {40, 20}, {40, 20}}, {100, 46}, {{0, 0, 40, 20}, {46, 0, 40, 20}, {0, 26, 40, 20}}},
        {"an over-wide subview stands alone", 100, {{30, 10}, {150, 20}, {30, 10}}, {100, 52},
         {{0, 0, 30, 10}, {0, 16, 150, 20}, {0, 42, 30, 10}}},
        {"unbounded keeps one line", std::nullopt, {{40, 20}, {400, 30}}, {unboundedWidth, 30},
         {{0, 0, 40, 20}, {46, 0, 400, 30}}},
        {"empty", 100, {}, {100, 0}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(flow.sizeThatFits(c.width, c.subviews), c.size) << c.name;
        // The expected size doubles as the bounds, so rows must break just as they did when
        // measured. With a width of 100, 40 + 6 + 40 = 86 fits, a third 40 would need 132, and so
        // it starts a new row at y = 20 + 6 = 26.
        EXPECT_EQ(flow.placeSubviews({0, 0, c.size.width, c.size.height}, c.subviews), c.placements) << c.name;
    }
    EXPECT_EQ(flow.placeSubviews({10, 5, 100, 46}, {{40, 20}, {40, 20}, {40, 20}}),
              (Placements{{10, 5, 40, 20}, {56, 5, 40, 20}, {10, 31, 40, 20}}));
}

TEST(FittingRowLayoutTest, SizesAndPlaces) {
    const FittingRowLayout row{6};
    const Sizes chips{{60, 20}, {50, 20}, {30, 20}};
    // The size counts only the chips before the first one that does not fit: 60 + 6 + 50 = 116 is
    // over 100, so the answer is 60. Placing in bounds 100 wide skips that chip instead and still
    // puts the last one at 66, ending at 96.
    EXPECT_EQ(row.sizeThatFits(100, chips), (LayoutSize{60, 20}));
    EXPECT_EQ(row.placeSubviews({0, 0, 60, 20}, chips),
              (Placements{{0, 0, 60, 20}, {hidden, hidden, 0, 0}, {hidden, hidden, 0, 0}}));
    EXPECT_EQ(row.placeSubviews({0, 0, 100, 20}, chips),
              (Placements{{0, 0, 60, 20}, {hidden, hidden, 0, 0}, {66, 0, 30, 20}}));
    EXPECT_EQ(row.sizeThatFits(100, {{120, 20}, {10, 20}}), (LayoutSize{0, 0}));
    EXPECT_EQ(row.placeSubviews({0, 0, 0, 0}, {{120, 20}}), (Placements{{hidden, hidden, 0, 0}}));
    EXPECT_EQ(row.sizeThatFits(100, {}), (LayoutSize{0, 0}));
    EXPECT_EQ(row.sizeThatFits(std::nullopt, chips), (LayoutSize{152, 20}));
}

TEST(MoreFiltersPopoverTest, ChipsHeightAndToggles) {
    std::set<std::string> selected{"b"};
    MoreFiltersPopoverView popover({"b", "a", "none"}, {{"a-1", "A", "P"}, {"b-1", "B", "P"}, {"ab", "AB", "P"}},
                                   platform::ui::Binding<std::set<std::string>>::over(selected));
    EXPECT_EQ(popover.chips(),
              (std::vector<ModelFilterChip>{{"b", 2, true}, {"a", 2, false}, {"none", 0, false}}));
    popover.toggle("b");
    popover.toggle("none");  // a tag without models can still be switched on
    EXPECT_EQ(selected, std::set<std::string>{"none"});

    // A measured 0 gives no height at all, 150 passes through unchanged and 900 is cut to 400.
    const std::vector<std::pair<double, std::optional<double>>> heights{{0, std::nullopt}, {150, 150}, {900, 400}};
    for (const auto& [measured, shown] : heights) {
        popover.setContentHeight(measured);
        EXPECT_EQ(popover.scrollHeight(), shown) << measured;
    }
}

}  // namespace
}  // namespace scoutlane
