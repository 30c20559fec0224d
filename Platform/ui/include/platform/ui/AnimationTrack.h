#pragma once

#include <platform/ui/Animation.h>

#include <functional>
#include <vector>

namespace platform::ui {

// The motion of a value of a few components (an AnimatedValue's), sampled at given times. A
// spring retargeted while moving keeps its velocity; a timed curve starts from where the value
// is. A completion runs once: when the motion ends, or when a newer motion or a jump replaces it.
class AnimationTrack {
public:
    explicit AnimationTrack(std::vector<double> value);

    const std::vector<double>& value() const { return value_; }
    const std::vector<double>& target() const { return target_; }
    bool isRunning() const { return running_; }

    void jump(std::vector<double> value);
    void animate(std::vector<double> target, const Animation& animation, std::function<void()> completion, Duration now);
    // Moves the value to where the motion is at `now`; ends it (and runs its completion) when done.
    void sample(Duration now);

private:
    void finish();
    std::vector<double> velocityAt(Duration now) const;

    std::vector<double> value_;
    std::vector<double> target_;
    std::vector<double> from_;
    std::vector<double> startVelocity_;
    Animation animation_;
    Duration start_{0};
    bool running_ = false;
    std::function<void()> completion_;
};

}  // namespace platform::ui
