/*
 * Checks the pairing guide and the animation inside it that shows the remote's buttons held and
 * released in a repeating cycle. The timing rule is tested first as a pure function of elapsed
 * time, cycle length and held length, then through the widget on a manual clock. The guide itself
 * must show three steps and put the animation in the second.
 */
#include "Screenshot.h"

#include <prefalda/PairingGuideView.h>
#include <prefalda/PairingModeButtonAnimation.h>

#include <platform/testing/ManualScheduler.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <base/Localizer.h>

#include <gtest/gtest.h>

#include <QLabel>

#include <cmath>
#include <limits>

namespace {

using namespace prefalda;
using platform::Duration;

TEST(PairingModeButtonAnimationTest, ButtonsAreHeldForTheFirstPartOfEachCycle) {
    struct Case {
        double elapsed, cycle, highlight;
        bool held;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Time is folded into the cycle: 7.1 of 7 is 0.1 and held, 14.0 is 0 and held. The held part
    // excludes its end, so 5.0 is released. A held part of 9 exceeds the cycle and never releases.
    // A zero cycle or NaN gives released, and -1 is held, so it is not wrapped round to 6.
    const Case cases[] = {
        {0, 7, 5, true},     {4.9, 7, 5, true},    {7.1, 7, 5, true},  {5.0, 7, 5, false},  {6.9, 7, 5, false},
        {14.0, 7, 5, true},  {3, 7, 0, false},     {0, 7, 0, false},   {6.99, 7, 7, true},  {20, 7, 9, true},
        {0, 0, 5, false},    {3, 0, 5, false},     {nan, 7, 5, false}, {-1, 7, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.elapsed) + " of " + std::to_string(c.cycle) + "/" + std::to_string(c.highlight));
        EXPECT_EQ(PairingModeButtonAnimation::isHeld(c.elapsed, c.cycle, c.highlight), c.held);
    }
}

class PairingGuideUiTest : public ::testing::Test {
protected:
    void SetUp() override { platform::ui::testing::ensureWidgetApplication(); }
    platform::testing::ManualScheduler scheduler{base::Date{1000}};
    platform::testing::ScopedSharedScheduler shared{scheduler};
};

TEST_F(PairingGuideUiTest, TheLookFollowsTheClockAndEasesBetweenStates) {
    PairingModeButtonAnimation animation(scheduler.now(), 7, 5);
    animation.show();
    EXPECT_TRUE(animation.isHeld());
    EXPECT_EQ(animation.heldPresence(), 1.0);
    scheduler.advance(Duration(4.9));
    EXPECT_TRUE(animation.isHeld());
    scheduler.advance(Duration(0.2));
    EXPECT_FALSE(animation.isHeld()) << "re-evaluated within a thirtieth of a second of the switch";
    scheduler.advance(Duration(2.0));
    EXPECT_TRUE(animation.isHeld());
    // Elapsed time is now 7.1 + 4.9 + 1/30, about 12.03, which is 5.03 into the second cycle. The
    // extra thirtieth leaves room for one re-evaluation after the switch at 12.
    scheduler.advance(Duration(5.0 - 0.1 + 1.0 / 30));
    EXPECT_FALSE(animation.isHeld());

    animation.hide();
    // The clock reaches about 14.03, just inside the third cycle, where the buttons would be held.
    // The old state stays because a hidden widget does not update.
    scheduler.advance(Duration(2.0));
    EXPECT_FALSE(animation.isHeld()) << "off screen it is not re-evaluated";
    animation.show();
    EXPECT_TRUE(animation.isHeld()) << "shown again, it picks up the cycle where the clock is";
}

TEST_F(PairingGuideUiTest, TheGuideShowsThreeStepsAndOnlyTheSecondAnimates) {
    const auto steps = PairingGuideView::steps();
    ASSERT_EQ(steps.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const std::string prefix = "Onboarding.PairingGuideStep" + std::to_string(i + 1);
        EXPECT_EQ(steps[std::size_t(i)].number, i + 1);
        EXPECT_EQ(steps[std::size_t(i)].badge, std::to_string(i + 1));
        EXPECT_EQ(steps[std::size_t(i)].title, base::Localizer::string("Prefalda", prefix + "Title"));
        EXPECT_EQ(steps[std::size_t(i)].body, base::Localizer::string("Prefalda", prefix + "Body"));
        EXPECT_EQ(steps[std::size_t(i)].showsButtonAnimation, i == 1);
    }
    PairingGuideView guide;
    guide.resize(520, guide.sizeHint().height());
    guide.show();
    ASSERT_NE(guide.buttonAnimation(), nullptr);
    EXPECT_EQ(guide.buttonAnimation()->parentWidget(), guide.findChild<QWidget*>("step2"));
    EXPECT_TRUE(guide.buttonAnimation()->isHeld());
    const QWidget* first = guide.findChild<QWidget*>("step1");
    const QWidget* third = guide.findChild<QWidget*>("step3");
    EXPECT_LT(first->geometry().bottom(), third->geometry().top());
    prefalda::testing::settledScreenshot(guide, "pairing-guide");
}

}  // namespace
