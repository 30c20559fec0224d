#pragma once

#include <platform/ui/AnimatedValue.h>

#include <functional>
#include <memory>

namespace keyvarn {

// A keycap's entrance: it grows from nothing, index × 0.05 s after it came on screen. Main thread;
// the delayed start goes through platform::Scheduler and does nothing once the keycap is gone.
class KeycapPopInModifier {
public:
    static constexpr double stagger = 0.05;

    KeycapPopInModifier(int index, std::function<void()> changed);

    void appear();
    void disappear();
    double scale() const { return scale_.value(); }

private:
    int index_;
    platform::ui::AnimatedValue<double> scale_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace keyvarn
