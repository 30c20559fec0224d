#include <tappelin/SpaceBarBatteryView.h>

#include <platform/testing/ManualScheduler.h>

#include <gtest/gtest.h>

namespace {

using tappelin::BatterySequenceState;
using tappelin::SpaceBarBatteryView;

TEST(SpaceBarBatteryViewTest, BucketColourAndText) {
    struct Case {
        std::optional<int> level;
        const char* symbol;
        bool low;
        const char* text;
    };
    const Case cases[] = {
        {9, "battery.0", true, "9%"},     {10, "battery.0", false, "10%"}, {15, "battery.25", false, "15%"},
        {40, "battery.50", false, "40%"}, {65, "battery.75", false, "65%"}, {90, "battery.100", false, "90%"},
        {std::nullopt, "battery.100", false, "100%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SpaceBarBatteryView::symbolName(c.level), c.symbol);
        EXPECT_EQ(SpaceBarBatteryView::isLow(c.level), c.low);
        EXPECT_EQ(SpaceBarBatteryView::color(c.level),
                  c.low ? QColor::fromRgbF(0.95f, 0.24f, 0.24f, 1) : QColor::fromRgbF(0.16f, 0.80f, 0.37f, 1));
        EXPECT_EQ(SpaceBarBatteryView::text(c.level), c.text);
    }
}

class SpaceBarBatteryViewPulseTest : public ::testing::Test {
protected:
    platform::testing::ManualScheduler clock{base::Date{1000}};
    platform::testing::ScopedSharedScheduler shared{clock};
};

TEST_F(SpaceBarBatteryViewPulseTest, VisibleInEveryStateButIdleAndPulsingOnlyWhileDisplayed) {
    SpaceBarBatteryView view;
    view.update({BatterySequenceState::idle, 50, 2, 0});
    EXPECT_EQ(view.visibility(), (SpaceBarBatteryView::Visibility{0.5, 0, 24}));
    for (const auto state : {BatterySequenceState::halo, BatterySequenceState::shrinking, BatterySequenceState::batteryDisplay}) {
        view.update({state, 50, 2, 0});
        EXPECT_EQ(view.visibility(), (SpaceBarBatteryView::Visibility{1, 1, 0}));
    }
    EXPECT_DOUBLE_EQ(view.spacing(), 16);
    EXPECT_DOUBLE_EQ(view.shadow().radius, 8);

    view.update({BatterySequenceState::halo, 50, 1, 1});  // a shake outside the display
    clock.advance(platform::Duration(0.04));
    EXPECT_EQ(view.pulseScale(), 1);

    view.update({BatterySequenceState::batteryDisplay, 50, 1, 1});
    view.update({BatterySequenceState::batteryDisplay, 50, 1, 2});
    clock.advance(platform::Duration(0.08));
    EXPECT_NEAR(view.pulseScale(), 1.18, 1e-6);
    clock.advance(platform::Duration(0.05));
    EXPECT_LT(view.pulseScale(), 1.18);
    clock.advance(platform::Duration(2));
    EXPECT_NEAR(view.pulseScale(), 1, 1e-3);
}

TEST_F(SpaceBarBatteryViewPulseTest, IdleResetsThePulse) {
    SpaceBarBatteryView view;
    view.update({BatterySequenceState::batteryDisplay, 50, 1, 0});
    view.update({BatterySequenceState::batteryDisplay, 50, 1, 1});
    clock.advance(platform::Duration(0.04));
    EXPECT_GT(view.pulseScale(), 1);
    view.update({BatterySequenceState::idle, 50, 1, 1});
    EXPECT_EQ(view.pulseScale(), 1);
    clock.advance(platform::Duration(2));
    EXPECT_NEAR(view.pulseScale(), 1, 1e-3);
}

}  // namespace
