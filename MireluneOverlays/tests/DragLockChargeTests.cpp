/*
 * Drives the charge controller through its phases on a clock moved by hand, and reads the outcome
 * from its model and a fake window. The controller builds its panel through a factory supplied by
 * the fixture, which keeps a pointer to the window inside, so a phase has to be handled before
 * that window is read. Pointer positions come from a scripted input and are flipped vertically
 * into window coordinates. The last test exercises the model by itself, with no controller or
 * clock.
 */
#include <mireluneoverlays/DragLockChargeController.h>
#include <mireluneoverlays/DragLockChargeRingView.h>

#include <platform/testing/ManualScheduler.h>
#include <platform/testing/RecordingSyntheticInput.h>
#include <platform/ui/testing/FakeWindowPort.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <gtest/gtest.h>

namespace {

using namespace mireluneoverlays;
using keelbase::DragLockChargePhase;
using platform::Duration;
using platform::Point;
using platform::Rect;
using platform::ui::testing::FakeWindowPort;

// Pointer y counts down from the top and window y counts up from the bottom, so this height
// converts one into the other. A pointer at (300, 200) lies at window y 900 − 200 = 700, and a
// 56-point window centred there has its origin at (272, 672).
constexpr double primaryHeight = 900;

// A controller over a fake window, with the pointer scripted in global top-left coordinates.
class DragLockChargeControllerTest : public ::testing::Test {
protected:
    void advance(double seconds) { scheduler.advance(Duration(seconds)); }
    void handle(DragLockChargePhase phase) { controller.handle(phase); }
    void movePointer(Point topLeft) { pointer->setPointer(topLeft); }
    // The window centred on the pointer at `topLeft`.
    static Rect centredOn(Point topLeft) { return {{topLeft.x - 28, primaryHeight - topLeft.y - 28}, {56, 56}}; }
    FakeWindowPort& window() { return *window_; }

    // Members are built in this order and destroyed in reverse, so the shared scheduler is in
    // place before the controller exists and outlives it.
    platform::testing::ManualScheduler scheduler;
    platform::testing::ScopedSharedScheduler shared{scheduler};
    std::shared_ptr<platform::testing::RecordingSyntheticInput> pointer =
        std::make_shared<platform::testing::RecordingSyntheticInput>(Point{300, 200});
    // Not owned, and null until the factory below has run, so window() must not be called earlier.
    FakeWindowPort* window_ = nullptr;
    DragLockChargeController controller{
        [this](DragLockChargeModel&) {
            auto window = std::make_unique<FakeWindowPort>();
            // The raw pointer has to be taken before the move, which leaves the unique pointer
            // empty.
            window_ = window.get();
            return std::make_unique<DragLockChargeOverlayPanel>(std::move(window), nullptr);
        },
        DragLockChargeController::pointerOf(pointer, [] { return primaryHeight; })};
    DragLockChargeModel& model = controller.model();
};

TEST_F(DragLockChargeControllerTest, ThePanelIsASmallClickThroughWindowAboveTheStatusLevel) {
    handle(DragLockChargePhase::started);
    ASSERT_NE(controller.panel(), nullptr);
    EXPECT_EQ(window().level(), platform::ui::statusWindowLevel + 2);
    EXPECT_TRUE(window().ignoresMouseEvents());
    EXPECT_FALSE(window().takesKeyboardOnClick());
    EXPECT_EQ(window().frame().size, (platform::Size{56, 56}));
}

TEST_F(DragLockChargeControllerTest, ACancelWithinTheShowDelayShowsNothingWhileThePanelFollows) {
    handle(DragLockChargePhase::started);
    movePointer({400, 100});
    advance(0.1);
    EXPECT_EQ(window().frame(), centredOn({400, 100}));
    handle(DragLockChargePhase::cancelled);
    EXPECT_EQ(window().orderFrontCount(), 0);
    EXPECT_FALSE(model.isVisible());
    EXPECT_EQ(model.progress(), 0);
}

TEST_F(DragLockChargeControllerTest, ACancelHalfWayVanishesAtOnceWithoutAFade) {
    handle(DragLockChargePhase::started);
    advance(0.119);
    EXPECT_FALSE(model.isVisible());
    // 0.119 s and 0.121 s lie on either side of the 0.12 s show delay.
    advance(0.002);
    EXPECT_TRUE(model.isVisible());
    EXPECT_TRUE(window().isVisible());
    EXPECT_EQ(window().frame(), centredOn({300, 200}));
    // This makes 0.119 + 0.002 + 0.379 = 0.5 s since the start. Half progress at that point means
    // the fill takes one second and counts from the press, not from the moment the ring appears.
    advance(0.379);
    EXPECT_NEAR(model.progress(), 0.5, 0.01);
    handle(DragLockChargePhase::cancelled);
    EXPECT_FALSE(window().isVisible());
    EXPECT_FALSE(model.isVisible());
    EXPECT_EQ(model.progress(), 0);
    // The fill loop stopped with it.
    advance(0.3);
    EXPECT_EQ(model.progress(), 0);
    EXPECT_FALSE(window().isVisible());
}

TEST_F(DragLockChargeControllerTest, AnEngagedLockFlashesShrinksOnThePointerAndGoes340MillisecondsLater) {
    handle(DragLockChargePhase::started);
    advance(0.5);
    handle(DragLockChargePhase::completed);
    EXPECT_TRUE(model.isFull());
    EXPECT_EQ(model.progress(), 1);
    EXPECT_EQ(model.flashWhiteOpacity(), 0.95);
    advance(0.041);
    EXPECT_EQ(model.flashWhiteOpacity(), 0);
    // The model takes the final scale at once and keeps the 0.28 s ease-in beside it, so this is
    // not a value caught midway.
    EXPECT_EQ(model.displayScale(), 0.05);
    EXPECT_EQ(model.animation(), platform::ui::Animation::easeIn(0.28));
    movePointer({700, 500});
    advance(0.05);
    EXPECT_EQ(window().frame(), centredOn({700, 500}));
    // 0.041 + 0.05 + 0.247 = 0.338 s after completion, and the next step reaches 0.341 s, which
    // brackets the 340 milliseconds.
    advance(0.247);
    EXPECT_TRUE(window().isVisible());
    advance(0.003);
    EXPECT_FALSE(window().isVisible());
    EXPECT_FALSE(model.isFull());
    EXPECT_EQ(model.displayScale(), 1);
    // Dismissed, the panel no longer follows the pointer.
    movePointer({10, 10});
    advance(0.1);
    EXPECT_EQ(window().frame(), centredOn({700, 500}));
}

TEST_F(DragLockChargeControllerTest, ANewOrEndedPressDuringTheFlashOrShrink) {
    struct Case {
        const char* name;
        double after;  // seconds after `completed`
        DragLockChargePhase phase;
    };
    const Case cases[] = {
        {"cancelled during the flash", 0.02, DragLockChargePhase::cancelled},
        {"cancelled during the shrink", 0.2, DragLockChargePhase::cancelled},
        {"started during the shrink", 0.2, DragLockChargePhase::started},
    };
    // The cases share one controller, so each must leave it at rest for the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        handle(DragLockChargePhase::started);
        advance(0.3);
        handle(DragLockChargePhase::completed);
        advance(c.after);
        handle(c.phase);
        EXPECT_FALSE(model.isVisible());
        EXPECT_FALSE(model.isFull());
        EXPECT_EQ(model.displayScale(), 1);
        EXPECT_EQ(model.flashWhiteOpacity(), 0);
        EXPECT_EQ(model.progress(), 0);
        if (c.phase == DragLockChargePhase::started) {
            // The fade is gone: the restarted charge shows again after its delay and stays.
            advance(0.5);
            // The first press was due to be dismissed 0.34 − 0.2 = 0.14 s after the restart. Had
            // that timer survived, it would have hidden the window well before this point.
            EXPECT_TRUE(model.isVisible());
            EXPECT_TRUE(window().isVisible());
            EXPECT_NEAR(model.progress(), 0.5, 0.01);
        } else {
            EXPECT_FALSE(window().isVisible());
        }
        handle(DragLockChargePhase::cancelled);
    }
}

TEST_F(DragLockChargeControllerTest, ASecondStartRestartsTheFillWithANewStartTime) {
    handle(DragLockChargePhase::started);
    advance(0.5);
    handle(DragLockChargePhase::started);
    EXPECT_EQ(model.progress(), 0);
    EXPECT_FALSE(model.isVisible());
    advance(0.06);
    // Measured from the first start, this would be 0.56.
    EXPECT_NEAR(model.progress(), 0.06, 0.009);
    EXPECT_FALSE(model.isVisible());
    advance(0.1);
    EXPECT_TRUE(model.isVisible());
}

TEST_F(DragLockChargeControllerTest, TheFillStopsAtOneWithoutTurningSolid) {
    handle(DragLockChargePhase::started);
    // Half a second beyond a full charge: progress is held at 1, and the solid look waits for
    // `completed`.
    advance(1.5);
    EXPECT_EQ(model.progress(), 1);
    EXPECT_FALSE(model.isFull());
    EXPECT_TRUE(model.isVisible());
    // Only the pointer follower is left running.
    const auto pending = scheduler.pendingTimerCount();
    advance(0.1);
    EXPECT_EQ(scheduler.pendingTimerCount(), pending);
}

TEST_F(DragLockChargeControllerTest, AnEngagedLockWithoutAStartShowsTheFullRingWithoutFollowing) {
    // With no charge before it, completion has to create the panel itself, and it shows the ring
    // without the show delay.
    handle(DragLockChargePhase::completed);
    ASSERT_NE(controller.panel(), nullptr);
    EXPECT_TRUE(window().isVisible());
    EXPECT_TRUE(model.isFull());
    EXPECT_EQ(window().frame(), centredOn({300, 200}));
    movePointer({600, 600});
    advance(0.2);
    EXPECT_EQ(window().frame(), centredOn({300, 200}));
    // 0.4 s in total, past the 340 milliseconds after which the ring goes.
    advance(0.2);
    EXPECT_FALSE(window().isVisible());
}

TEST(DragLockChargeModelTest, EqualWritesNotifyNobody) {
    DragLockChargeModel model;
    int changes = 0;
    QObject::connect(&model, &DragLockChargeModel::displayScaleChanged, [&] { ++changes; });
    QObject::connect(&model, &DragLockChargeModel::isVisibleChanged, [&] { ++changes; });
    // 1 and false are the values a new model starts with, so neither write is a change.
    model.set_displayScale(1);
    model.set_isVisible(false);
    EXPECT_EQ(changes, 0);
    model.set_displayScale(0.5, platform::ui::Animation::easeIn(0.28));
    model.set_isVisible(true);
    EXPECT_EQ(changes, 2);
    // The visibility write came later and carried no animation, yet the one given with the scale
    // is still there.
    EXPECT_EQ(model.animation(), platform::ui::Animation::easeIn(0.28));
}

}  // namespace
