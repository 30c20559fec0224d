#pragma once

#include <platform/ui/AnimationTrack.h>
#include <platform/ui/FrameClock.h>

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <functional>
#include <vector>

namespace platform::ui {

// How a value splits into the components an AnimationTrack moves.
template <class T>
struct AnimatableComponents;

template <>
struct AnimatableComponents<double> {
    static std::vector<double> split(double v) { return {v}; }
    static double join(const std::vector<double>& c) { return c[0]; }
};
template <>
struct AnimatableComponents<QPointF> {
    static std::vector<double> split(const QPointF& v) { return {v.x(), v.y()}; }
    static QPointF join(const std::vector<double>& c) { return {c[0], c[1]}; }
};
template <>
struct AnimatableComponents<QSizeF> {
    static std::vector<double> split(const QSizeF& v) { return {v.width(), v.height()}; }
    static QSizeF join(const std::vector<double>& c) { return {c[0], c[1]}; }
};
template <>
struct AnimatableComponents<QRectF> {
    static std::vector<double> split(const QRectF& v) { return {v.x(), v.y(), v.width(), v.height()}; }
    static QRectF join(const std::vector<double>& c) { return {c[0], c[1], c[2], c[3]}; }
};

// A value that moves to its targets on the frame clock, telling `onChange` at every frame.
// Main thread.
template <class T>
class AnimatedValue {
public:
    using Components = AnimatableComponents<T>;

    explicit AnimatedValue(T initial, std::function<void(const T&)> onChange = {}, FrameClock& clock = FrameClock::shared())
        : track_(Components::split(initial)), onChange_(std::move(onChange)), clock_(clock) {}

    T value() const { return Components::join(track_.value()); }
    T target() const { return Components::join(track_.target()); }
    bool isAnimating() const { return track_.isRunning(); }

    void set(const T& value) {
        frames_.reset();
        track_.jump(Components::split(value));
        changed();
    }

    void animate(const T& target, const Animation& animation, std::function<void()> completion = {}) {
        track_.animate(Components::split(target), animation, std::move(completion), clock_.uptime());
        if (!track_.isRunning()) {
            frames_.reset();
            changed();
            return;
        }
        if (!frames_) frames_ = clock_.subscribe([this](Duration now) { frame(now); });
    }

private:
    void frame(Duration now) {
        track_.sample(now);
        if (!track_.isRunning()) frames_.reset();
        changed();
    }
    void changed() {
        if (onChange_) onChange_(value());
    }

    AnimationTrack track_;
    std::function<void(const T&)> onChange_;
    FrameClock& clock_;
    FrameClock::Subscription frames_;
};

}  // namespace platform::ui
