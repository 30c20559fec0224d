/*
 * Pulses the opacity of a highlight-coloured edge between 0.2 and 1 from appear() until
 * disappear(), passing value changes on through the callback.
 */
#include <keyvarn/controls/BreathingContainerBorder.h>

#include <keyvarn/controls/KeyvarnEnvironment.h>

namespace keyvarn {

BreathingContainerBorder::BreathingContainerBorder(std::function<void()> changed)
    : opacity_(0.2, [changed = std::move(changed)](double) {
          if (changed) changed();
      }) {}

void BreathingContainerBorder::appear() {
    // Starts at the faint end even if a pulse is already running.
    opacity_.set(0.2);
    opacity_.animate(1.0, platform::ui::Animation::easeInOut(1.4).repeatForever(true));
}

void BreathingContainerBorder::disappear() { opacity_.set(0.2); }

QColor BreathingContainerBorder::color(KeyvarnStyle::Color highlight) const { return qColor(highlight, opacity()); }

}  // namespace keyvarn
