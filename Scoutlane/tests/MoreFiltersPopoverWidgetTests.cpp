/*
 * Shows the popover with real widgets and checks how its scroll area is sized: held at 400 when
 * 300 chips need more, and as tall as the content when three chips fit on one line. The first test
 * also clicks a chip and follows the change through the binding into the test's own set.
 */
#include <scoutlane/MoreFiltersPopoverWidget.h>

#include <platform/ui/testing/WidgetApplication.h>

#include <QApplication>
#include <QScrollArea>
#include <QToolButton>

#include <gtest/gtest.h>

namespace scoutlane {
namespace {

TEST(MoreFiltersPopoverWidgetUiTest, ChipsScrollBeyondFourHundredPoints) {
    platform::ui::testing::ensureWidgetApplication();
    std::vector<std::string> tags;
    for (int i = 0; i < 300; ++i) tags.push_back("family" + std::to_string(i));
    std::set<std::string> selected{"family3"};
    int changes = 0;
    // The binding writes into `selected` and the callback into `changes`, so both are declared
    // before the popover and outlive it.
    MoreFiltersPopoverWidget popover(
        MoreFiltersPopoverView(tags, {{"family3-x", "F", "P"}}, platform::ui::Binding<std::set<std::string>>::over(selected)),
        [&] { ++changes; });
    popover.show();
    QApplication::processEvents();
    EXPECT_GT(popover.view().contentHeight(), 400);
    EXPECT_EQ(popover.scrollArea().height(), 400);
    platform::ui::testing::saveScreenshot(popover, "more-filters");

    auto chips = popover.scrollArea().widget()->findChildren<QToolButton*>();
    // An ASSERT, since indexing `chips[0]` below needs a non-empty list.
    ASSERT_EQ(chips.size(), 300);
    chips[0]->click();
    QApplication::processEvents();
    EXPECT_EQ(selected, (std::set<std::string>{"family0", "family3"}));
    EXPECT_EQ(changes, 1);
}

TEST(MoreFiltersPopoverWidgetUiTest, AFewChipsTakeTheirOwnHeight) {
    platform::ui::testing::ensureWidgetApplication();
    std::set<std::string> selected;
    MoreFiltersPopoverWidget popover(MoreFiltersPopoverView({"acme", "borealis", "orca"}, {{"acme/orca-1", "O", "P"}},
                                                            platform::ui::Binding<std::set<std::string>>::over(selected)),
                                     [] {});
    popover.show();
    QApplication::processEvents();
    EXPECT_GT(popover.view().contentHeight(), 0);
    EXPECT_LT(popover.view().contentHeight(), 40);  // one line of chips and its padding
    // Widget heights are whole pixels, so a fractional content height is rounded up: 30.5 would
    // need 31.
    EXPECT_EQ(popover.scrollArea().height(), static_cast<int>(std::ceil(popover.view().contentHeight())));
}

}  // namespace
}  // namespace scoutlane
