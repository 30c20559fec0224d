#pragma once

#include <platform/Clock.h>

#include <array>

namespace platform::ui {

// How a value moves to a new target: a spring, a timed curve, or a jump ("none").
struct Animation {
    enum class Curve { none, linear, easeIn, easeOut, easeInOut, spring, bezier };

    Curve curve = Curve::none;
    double duration = 0;  // seconds, for the timed curves
    double response = 0;  // spring: the period of the undamped spring, seconds
    double dampingFraction = 0;
    double blendDuration = 0;
    bool repeats = false;
    bool autoreverses = false;
    // The bezier curve's control points x1, y1, x2, y2; y may leave 0 … 1 for an overshoot.
    std::array<double, 4> controlPoints{};

    static Animation none() { return {}; }
    static Animation linear(double duration) { return {Curve::linear, duration}; }
    // The cubic Béziers (0.42, 0, 1, 1), (0, 0, 0.58, 1) and (0.42, 0, 0.58, 1).
    static Animation easeIn(double duration = 0.35) { return {Curve::easeIn, duration}; }
    static Animation easeOut(double duration = 0.35) { return {Curve::easeOut, duration}; }
    static Animation easeInOut(double duration = 0.35) { return {Curve::easeInOut, duration}; }
    // A timed curve along the cubic Bézier from (0, 0) to (1, 1) through (x1, y1) and (x2, y2).
    static Animation timingCurve(double x1, double y1, double x2, double y2, double duration) {
        Animation animation{Curve::bezier, duration};
        animation.controlPoints = {x1, y1, x2, y2};
        return animation;
    }
    // A unit-mass spring of stiffness (2π / response)² and damping 4π · dampingFraction / response.
    static Animation spring(double response = 0.55, double dampingFraction = 0.825, double blendDuration = 0) {
        return {Curve::spring, 0, response, dampingFraction, blendDuration};
    }
    // The same curve again and again, back and forth when `autoreverses`.
    Animation repeatForever(bool autoreverses = true) const {
        Animation repeated = *this;
        repeated.repeats = true;
        repeated.autoreverses = autoreverses;
        return repeated;
    }

    friend bool operator==(const Animation&, const Animation&) = default;
};

// The progress (0 … 1) of a timed curve after `fraction` (0 … 1) of its duration.
double curveProgress(Animation::Curve curve, double fraction);
// The same for the animation's own curve, its control points included.
double curveProgress(const Animation& animation, double fraction);
// y of the cubic Bézier from (0, 0) to (1, 1) with control points (x1, y1), (x2, y2) at x.
double cubicBezier(double x1, double y1, double x2, double y2, double x);

// Where a unit-mass spring released `elapsed` seconds ago at `displacement` from its rest point,
// moving at `velocity`, is now.
struct SpringMotion {
    double displacement = 0;
    double velocity = 0;
};
SpringMotion springMotion(double response, double dampingFraction, SpringMotion start, double elapsed);

}  // namespace platform::ui
