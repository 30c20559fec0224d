#include <platform/ui/Animation.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::ui {

double cubicBezier(double x1, double y1, double x2, double y2, double x) {
    x = std::clamp(x, 0.0, 1.0);
    const auto along = [](double p1, double p2, double t) {
        const double u = 1 - t;
        return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
    };
    const auto slope = [](double p1, double p2, double t) {
        const double u = 1 - t;
        return 3 * u * u * p1 + 6 * u * t * (p2 - p1) + 3 * t * t * (1 - p2);
    };
    // Newton's method on x(t), with bisection where the slope vanishes.
    double t = x;
    for (int i = 0; i < 8; ++i) {
        const double error = along(x1, x2, t) - x;
        if (std::abs(error) < 1e-7) return along(y1, y2, t);
        const double d = slope(x1, x2, t);
        if (std::abs(d) < 1e-6) break;
        t = std::clamp(t - error / d, 0.0, 1.0);
    }
    double low = 0, high = 1;
    t = x;
    for (int i = 0; i < 40; ++i) {
        (along(x1, x2, t) < x ? low : high) = t;
        t = (low + high) / 2;
    }
    return along(y1, y2, t);
}

double curveProgress(Animation::Curve curve, double fraction) {
    fraction = std::clamp(fraction, 0.0, 1.0);
    switch (curve) {
    case Animation::Curve::none: return 1;
    case Animation::Curve::linear: return fraction;
    case Animation::Curve::easeIn: return cubicBezier(0.42, 0, 1, 1, fraction);
    case Animation::Curve::easeOut: return cubicBezier(0, 0, 0.58, 1, fraction);
    case Animation::Curve::easeInOut: return cubicBezier(0.42, 0, 0.58, 1, fraction);
    case Animation::Curve::spring: return fraction;
    case Animation::Curve::bezier: return fraction;
    }
    return fraction;
}

double curveProgress(const Animation& animation, double fraction) {
    if (animation.curve != Animation::Curve::bezier) return curveProgress(animation.curve, fraction);
    const auto& [x1, y1, x2, y2] = animation.controlPoints;
    return cubicBezier(x1, y1, x2, y2, std::clamp(fraction, 0.0, 1.0));
}

SpringMotion springMotion(double response, double dampingFraction, SpringMotion start, double elapsed) {
    const double omega = 2 * std::numbers::pi / std::max(response, 1e-6);
    const double zeta = std::max(dampingFraction, 0.0);
    const double x0 = start.displacement, v0 = start.velocity, t = elapsed;
    if (zeta < 1) {
        const double omegaD = omega * std::sqrt(1 - zeta * zeta);
        const double decay = std::exp(-zeta * omega * t);
        const double a = x0, b = (v0 + zeta * omega * x0) / omegaD;
        const double c = std::cos(omegaD * t), s = std::sin(omegaD * t);
        const double x = decay * (a * c + b * s);
        const double v = decay * ((b * omegaD - zeta * omega * a) * c - (a * omegaD + zeta * omega * b) * s);
        return {x, v};
    }
    if (zeta == 1) {
        const double decay = std::exp(-omega * t);
        const double b = v0 + omega * x0;
        return {decay * (x0 + b * t), decay * (b - omega * (x0 + b * t))};
    }
    const double root = omega * std::sqrt(zeta * zeta - 1);
    const double r1 = -zeta * omega + root, r2 = -zeta * omega - root;
    const double c2 = (v0 - r1 * x0) / (r2 - r1), c1 = x0 - c2;
    const double e1 = std::exp(r1 * t), e2 = std::exp(r2 * t);
    return {c1 * e1 + c2 * e2, c1 * r1 * e1 + c2 * r2 * e2};
}

}  // namespace platform::ui
