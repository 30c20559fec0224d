#include <platform/ui/AnimationTrack.h>

#include <cmath>
#include <utility>

namespace platform::ui {

namespace {

// A spring counts as at rest once every component is this close (points) and this slow.
constexpr double restDisplacement = 1e-3;
constexpr double restVelocity = 1e-2;

}  // namespace

AnimationTrack::AnimationTrack(std::vector<double> value)
    : value_(value), target_(value), from_(value), startVelocity_(value.size(), 0.0) {}

void AnimationTrack::jump(std::vector<double> value) {
    value_ = value;
    target_ = std::move(value);
    running_ = false;
    auto completion = std::exchange(completion_, {});
    if (completion) completion();
}

void AnimationTrack::animate(std::vector<double> target, const Animation& animation, std::function<void()> completion,
                             Duration now) {
    if (animation.curve == Animation::Curve::none ||
        (animation.curve != Animation::Curve::spring && animation.duration <= 0)) {
        jump(std::move(target));
        if (completion) completion();
        return;
    }
    sample(now);
    std::vector<double> velocity = running_ && animation_.curve == Animation::Curve::spring && animation.curve == Animation::Curve::spring
                                       ? velocityAt(now)
                                       : std::vector<double>(value_.size(), 0.0);
    auto replaced = std::exchange(completion_, std::move(completion));
    from_ = value_;
    target_ = std::move(target);
    startVelocity_ = std::move(velocity);
    animation_ = animation;
    start_ = now;
    running_ = true;
    if (replaced) replaced();
}

std::vector<double> AnimationTrack::velocityAt(Duration now) const {
    std::vector<double> velocity(value_.size(), 0.0);
    const double elapsed = (now - start_).count();
    for (std::size_t i = 0; i < value_.size(); ++i)
        velocity[i] = springMotion(animation_.response, animation_.dampingFraction, {from_[i] - target_[i], startVelocity_[i]}, elapsed)
                          .velocity;
    return velocity;
}

void AnimationTrack::sample(Duration now) {
    if (!running_) return;
    const double elapsed = std::max((now - start_).count(), 0.0);
    if (animation_.curve == Animation::Curve::spring) {
        bool atRest = true;
        for (std::size_t i = 0; i < value_.size(); ++i) {
            const auto motion =
                springMotion(animation_.response, animation_.dampingFraction, {from_[i] - target_[i], startVelocity_[i]}, elapsed);
            value_[i] = target_[i] + motion.displacement;
            atRest = atRest && std::abs(motion.displacement) < restDisplacement && std::abs(motion.velocity) < restVelocity;
        }
        if (atRest && !animation_.repeats) finish();
        return;
    }
    double fraction = elapsed / animation_.duration;
    if (animation_.repeats) {
        const double cycle = std::floor(fraction);
        fraction -= cycle;
        if (animation_.autoreverses && std::fmod(cycle, 2.0) == 1.0) fraction = 1 - fraction;
    } else if (fraction >= 1) {
        finish();
        return;
    }
    const double progress = curveProgress(animation_, fraction);
    for (std::size_t i = 0; i < value_.size(); ++i) value_[i] = from_[i] + (target_[i] - from_[i]) * progress;
}

void AnimationTrack::finish() {
    value_ = target_;
    running_ = false;
    auto completion = std::exchange(completion_, {});
    if (completion) completion();
}

}  // namespace platform::ui
