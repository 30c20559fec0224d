/*
 * Checks the animation curves, the track that moves values along them and the animated value built
 * on it. Most tests drive an AnimationTrack by hand: animate() gets the start time, sample() moves
 * to a later one, and value() is compared with a figure worked out independently. Times are in
 * seconds and no test waits for real time. The last one replaces the shared scheduler with a
 * manual one, to cover the frame clock as well.
 */
#include <platform/ui/AnimatedValue.h>
#include <platform/ui/Animation.h>
#include <platform/ui/AnimationTrack.h>

#include <platform/testing/ManualScheduler.h>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using platform::Duration;
using platform::ui::Animation;
using platform::ui::AnimationTrack;

// The spring's differential equation integrated numerically (RK4, fine steps), independent of the
// closed form the kit evaluates: x'' = −(2π/response)² x − (4π ζ / response) x'.
double integratedSpring(double response, double damping, double x0, double v0, double t) {
    // `x` is the distance from the target, for a unit mass. A response of 0.28 and a damping of
    // 0.68 give k of about 503.6 and c of about 30.5.
    const double k = std::pow(2 * std::numbers::pi / response, 2), c = 4 * std::numbers::pi * damping / response;
    const auto acceleration = [&](double x, double v) { return -k * x - c * v; };
    // At the longest time tested, 0.35 s, a step is 17.5 microseconds, which keeps the integration
    // error far below the 1e-6 that the test allows.
    const int steps = 20000;
    const double h = t / steps;
    double x = x0, v = v0;
    for (int i = 0; i < steps; ++i) {
        const double k1x = v, k1v = acceleration(x, v);
        const double k2x = v + h / 2 * k1v, k2v = acceleration(x + h / 2 * k1x, v + h / 2 * k1v);
        const double k3x = v + h / 2 * k2v, k3v = acceleration(x + h / 2 * k2x, v + h / 2 * k2v);
        const double k4x = v + h * k3v, k4v = acceleration(x + h * k3x, v + h * k3v);
        x += h / 6 * (k1x + 2 * k2x + 2 * k3x + k4x);
        v += h / 6 * (k1v + 2 * k2v + 2 * k3v + k4v);
    }
    return x;
}

TEST(AnimationTest, SpringsFollowTheirEquationOfMotion) {
    struct Case {
        double response, damping;
    };
    // Dampings below 1 overshoot; 1.0 is critical damping, where the equation has a solution of
    // another form.
    for (const Case c : {Case{0.28, 0.68}, Case{0.18, 0.82}, Case{0.22, 1.0}}) {
        for (const double t : {0.02, 0.05, 0.1, 0.2, 0.35}) {
            AnimationTrack track({0.0});
            track.animate({100.0}, Animation::spring(c.response, c.damping), {}, Duration(0));
            track.sample(Duration(t));
            // The track starts at 0 with its target at 100, so the displacement starts at -100 and
            // the target is added back.
            EXPECT_NEAR(track.value()[0], 100 + integratedSpring(c.response, c.damping, -100, 0, t), 1e-6)
                << c.response << "/" << c.damping << " at " << t;
        }
    }
}

TEST(AnimationTest, EaseCurvesAtTheirStartMiddleAndEnd) {
    struct Case {
        Animation::Curve curve;
        double atHalf;
    };
    // The CSS timing functions ease-in, ease-out and ease-in-out at 50 %.
    for (const Case c : {Case{Animation::Curve::easeIn, 0.3153}, Case{Animation::Curve::easeOut, 0.6847},
                         Case{Animation::Curve::easeInOut, 0.5}, Case{Animation::Curve::linear, 0.5}}) {
        EXPECT_NEAR(platform::ui::curveProgress(c.curve, 0), 0, 1e-9);
        // The expected middles are rounded to four digits, hence the wider tolerance than at the
        // ends.
        EXPECT_NEAR(platform::ui::curveProgress(c.curve, 0.5), c.atHalf, 2e-3);
        EXPECT_NEAR(platform::ui::curveProgress(c.curve, 1), 1, 1e-9);
    }
}

TEST(AnimationTest, ABezierTimingCurveOvershootsAndSettlesOnItsTarget) {
    // The keyboard's resize curve: past the target near two thirds of the way, on it at the end.
    const Animation resize = Animation::timingCurve(0.175, 0.885, 0.32, 1.15, 0.28);
    AnimationTrack track({0.0});
    track.animate({100.0}, resize, {}, Duration(0));
    double peak = 0;
    // The loop ends short of the duration, so the peak comes from the way there and not from the
    // final value.
    for (double t = 0.01; t < 0.28; t += 0.01) {
        track.sample(Duration(t));
        peak = std::max(peak, track.value()[0]);
    }
    EXPECT_GT(peak, 101.0);
    EXPECT_LT(peak, 110.0);
    track.sample(Duration(0.28));
    EXPECT_FALSE(track.isRunning());
    // The comparison is exact: at its end the track must hold the target itself, not a value close
    // to it.
    EXPECT_EQ(track.value()[0], 100.0);
    EXPECT_NEAR(curveProgress(resize, 0), 0, 1e-9);
    EXPECT_NEAR(curveProgress(resize, 1), 1, 1e-9);
}

TEST(AnimationTest, ARetargetedSpringKeepsItsVelocity) {
    AnimationTrack track({0.0});
    track.animate({100.0}, Animation::spring(0.3, 0.8), {}, Duration(0));
    track.sample(Duration(0.05));
    const double before = track.value()[0];
    track.sample(Duration(0.0501));
    // The speed is taken as a difference over 0.1 ms, since the test reads only values from the
    // track.
    const double velocity = (track.value()[0] - before) / 0.0001;
    // The new target is set at the time of the last sample, so no movement falls between the two
    // measurements.
    track.animate({200.0}, Animation::spring(0.3, 0.8), {}, Duration(0.0501));
    const double retargeted = track.value()[0];
    track.sample(Duration(0.0502));
    // The doubled target pulls harder and changes the speed a little even within 0.1 ms, so 2 % is
    // allowed.
    EXPECT_NEAR((track.value()[0] - retargeted) / 0.0001, velocity, std::abs(velocity) * 0.02);
}

TEST(AnimationTest, ACompletionRunsOnceAlsoWhenReplaced) {
    int first = 0, second = 0;
    AnimationTrack track({0.0});
    track.animate({1.0}, Animation::easeOut(0.2), [&] { ++first; }, Duration(0));
    track.animate({2.0}, Animation::easeOut(0.2), [&] { ++second; }, Duration(0.1));
    // The first animation would have run until 0.2; being replaced at 0.1 completes it within
    // animate(), before any sample.
    EXPECT_EQ(first, 1);
    track.sample(Duration(0.4));
    // The second ended at 0.3, so this further sample shows that its completion does not run
    // again.
    track.sample(Duration(0.5));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(track.value()[0], 2.0);

    int jumped = 0;
    // Without an animation the value jumps and the completion runs inside animate(), with no
    // sample needed.
    track.animate({3.0}, Animation::none(), [&] { ++jumped; }, Duration(0.6));
    EXPECT_EQ(jumped, 1);
    EXPECT_EQ(track.value()[0], 3.0);
}

TEST(AnimationTest, RepeatingLinearTurnsWithoutEasing) {
    AnimationTrack track({0.0});
    track.animate({360.0}, Animation::linear(0.8).repeatForever(false), {}, Duration(0));
    track.sample(Duration(0.4));
    EXPECT_NEAR(track.value()[0], 180, 1e-9);
    // 1.2 s is one and a half periods of 0.8 s: the value is half way again, not at 540.
    track.sample(Duration(1.2));
    EXPECT_NEAR(track.value()[0], 180, 1e-9);
    EXPECT_TRUE(track.isRunning());
}

TEST(AnimationTest, AnAnimatedValueMovesOnTheFrameClock) {
    platform::testing::ManualScheduler scheduler;
    // The manual scheduler must be the shared one before the value starts to animate, or its
    // frames would not follow advance().
    platform::testing::ScopedSharedScheduler shared(scheduler);
    int changes = 0, completions = 0;
    platform::ui::AnimatedValue<QRectF> frame(QRectF(0, 0, 10, 10), [&](const QRectF&) { ++changes; });
    frame.animate(QRectF(100, 0, 10, 10), Animation::linear(0.5), [&] { ++completions; });
    scheduler.advance(Duration(0.25));
    // The value moves 200 units a second, so a tolerance of 2 allows for a last frame up to 10 ms
    // away.
    EXPECT_NEAR(frame.value().x(), 50, 2);
    // At 60 frames a second 0.25 s holds 15 frames; one may be missing at the edge.
    EXPECT_GE(changes, 14);
    scheduler.advance(Duration(0.5));
    EXPECT_EQ(frame.value(), QRectF(100, 0, 10, 10));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(frame.isAnimating());
    // A finished animation must leave no frame timer behind.
    EXPECT_EQ(scheduler.pendingTimerCount(), 0u);
}

}  // namespace
