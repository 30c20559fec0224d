/*
 * Rocks a view to and fro about its resting angle, starting after a delay that grows with the
 * view's index, and tells the owner through a callback when the angle changes.
 */
#include <keyvarn/controls/FanSwingModifier.h>

#include <keyvarn/controls/KeycapPopInModifier.h>

#include <platform/Scheduler.h>

namespace keyvarn {

FanSwingModifier::FanSwingModifier(int index, double additionalDelay, std::function<void()> changed)
    : index_(index), additionalDelay_(additionalDelay), swingAngle_(0, [changed = std::move(changed)](double) {
          if (changed) changed();
      }) {}

void FanSwingModifier::appear() {
    const platform::Duration delay{additionalDelay_ + index_ * KeycapPopInModifier::stagger};
    platform::Scheduler::shared().after(delay, [alive = std::weak_ptr<bool>(alive_), this] {
        if (!alive.lock()) return;
        // Jumping to -amplitude first puts the swing on both sides of zero; animating from 0 would
        // rock to one side only.
        swingAngle_.set(-amplitude);
        swingAngle_.animate(amplitude, platform::ui::Animation::easeInOut(halfPeriod).repeatForever(true));
    });
}

void FanSwingModifier::disappear() { swingAngle_.set(0); }

}  // namespace keyvarn
