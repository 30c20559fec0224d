/*
 * Springs a keycap from scale 0 to 1, each index starting one stagger later than the one before,
 * and drops it back to 0 when it disappears.
 */
#include <keyvarn/controls/KeycapPopInModifier.h>

#include <keyvarn/controls/KeycapAnimationStyle.h>

#include <platform/Scheduler.h>

namespace keyvarn {

KeycapPopInModifier::KeycapPopInModifier(int index, std::function<void()> changed)
    : index_(index), scale_(0, [changed = std::move(changed)](double) {
          if (changed) changed();
      }) {}

void KeycapPopInModifier::appear() {
    platform::Scheduler::shared().after(platform::Duration{index_ * stagger}, [alive = std::weak_ptr<bool>(alive_), this] {
        // The token has expired if the modifier was destroyed during the delay.
        if (alive.lock()) scale_.animate(1, KeycapAnimationStyle::popInSpring);
    });
}

void KeycapPopInModifier::disappear() { scale_.set(0); }

}  // namespace keyvarn
