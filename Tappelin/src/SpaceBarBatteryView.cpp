#include <tappelin/SpaceBarBatteryView.h>

#include <base/Localizer.h>

namespace tappelin {

SpaceBarBatteryView::SpaceBarBatteryView(std::function<void()> onChange)
    : pulseScale_(1.0, [onChange = std::move(onChange)](const double&) {
          if (onChange) onChange();
      }) {}

SpaceBarBatteryView::~SpaceBarBatteryView() { springBack_.cancel(); }

void SpaceBarBatteryView::update(const Inputs& inputs) {
    const Inputs previous = inputs_;
    inputs_ = inputs;
    if (!shown_) {
        shown_ = true;
        stateDidChange();
        return;
    }
    if (inputs.state != previous.state) stateDidChange();
    if (inputs.shakeTrigger != previous.shakeTrigger && inputs.state == BatterySequenceState::batteryDisplay) pulse();
}

void SpaceBarBatteryView::stateDidChange() {
    if (inputs_.state == BatterySequenceState::idle) pulseScale_.set(1.0);
}

void SpaceBarBatteryView::pulse() {
    pulseScale_.animate(1.18, platform::ui::Animation::easeInOut(0.08));
    springBack_ = platform::Scheduler::shared().after(platform::Duration(0.08), [this] {
        pulseScale_.animate(1.0, platform::ui::Animation::spring(0.3, 0.6, 0));
    });
}

std::string SpaceBarBatteryView::symbolName(std::optional<int> level) {
    if (!level) return "battery.100";
    if (*level < 15) return "battery.0";
    if (*level < 40) return "battery.25";
    if (*level < 65) return "battery.50";
    if (*level < 90) return "battery.75";
    return "battery.100";
}

QColor SpaceBarBatteryView::color(std::optional<int> level) {
    return isLow(level) ? QColor::fromRgbF(0.95f, 0.24f, 0.24f, 1) : QColor::fromRgbF(0.16f, 0.80f, 0.37f, 1);
}

std::string SpaceBarBatteryView::text(std::optional<int> level) {
    return base::formatLocalized(base::Localizer::string("Tappelin", "%lld%"), {std::to_string(level.value_or(100))});
}

platform::ui::Shadow SpaceBarBatteryView::shadow() const {
    QColor shadowColor = color(inputs_.batteryLevel);
    shadowColor.setAlphaF(0.8f);
    return {shadowColor, 4 * inputs_.scale, {}};
}

SpaceBarBatteryView::Visibility SpaceBarBatteryView::visibility() const {
    if (inputs_.state == BatterySequenceState::idle) return {0.5 * pulseScale(), 0, 12 * inputs_.scale};
    return {1.0 * pulseScale(), 1, 0};
}

}  // namespace tappelin
