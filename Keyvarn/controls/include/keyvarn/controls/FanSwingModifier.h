#pragma once

#include <platform/ui/AnimatedValue.h>

#include <functional>
#include <memory>

namespace keyvarn {

// A keycap's idle motion: additionalDelay + index × 0.05 s after it came on screen it rocks
// between −3.5 and +3.5 degrees, 0.76 s each way. Main thread; the delayed start goes through
// platform::Scheduler and does nothing once the keycap is gone.
class FanSwingModifier {
public:
    static constexpr double amplitude = 3.5;
    static constexpr double halfPeriod = 0.76;

    FanSwingModifier(int index, double additionalDelay, std::function<void()> changed);

    void appear();
    void disappear();
    double swingAngle() const { return swingAngle_.value(); }

private:
    int index_;
    double additionalDelay_;
    platform::ui::AnimatedValue<double> swingAngle_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace keyvarn
