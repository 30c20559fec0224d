#pragma once

#include <tappelin/BatterySequenceState.h>

#include <platform/Scheduler.h>
#include <platform/ui/AnimatedValue.h>
#include <platform/ui/Paint.h>

#include <QColor>

#include <functional>
#include <optional>
#include <string>

namespace tappelin {

// The remote's battery level on the space bar: revealed while the battery sequence is past idle,
// pulsing once for each shake while the battery is displayed. The pulse's second half runs on
// platform::Scheduler::shared() and the frame clock. Main thread.
class SpaceBarBatteryView {
public:
    struct Inputs {
        BatterySequenceState state = BatterySequenceState::idle;
        std::optional<int> batteryLevel;
        double scale = 1;
        int shakeTrigger = 0;
        friend bool operator==(const Inputs&, const Inputs&) = default;
    };
    struct Visibility {
        double scale = 1;  // about the centre
        double opacity = 1;
        double blurRadius = 0;
        friend bool operator==(const Visibility&, const Visibility&) = default;
    };

    // `onChange` runs whenever what the view draws moves (a pulse frame).
    explicit SpaceBarBatteryView(std::function<void()> onChange = {});
    ~SpaceBarBatteryView();
    SpaceBarBatteryView(const SpaceBarBatteryView&) = delete;
    SpaceBarBatteryView& operator=(const SpaceBarBatteryView&) = delete;

    // The first call shows the view; later calls react to a new state or trigger.
    void update(const Inputs& inputs);
    const Inputs& inputs() const { return inputs_; }

    static std::string symbolName(std::optional<int> level);
    static bool isLow(std::optional<int> level) { return level && *level < 10; }
    static QColor color(std::optional<int> level);
    // "<level>%", 100 without a level, through the library's table.
    static std::string text(std::optional<int> level);

    static constexpr double fontSize = 14;  // times scale
    double spacing() const { return 8 * inputs_.scale; }
    platform::ui::Shadow shadow() const;
    Visibility visibility() const;
    double pulseScale() const { return pulseScale_.value(); }
    static platform::ui::Animation stateAnimation() { return platform::ui::Animation::easeInOut(0.35); }

private:
    void stateDidChange();
    void pulse();

    Inputs inputs_;
    bool shown_ = false;
    platform::ui::AnimatedValue<double> pulseScale_;
    platform::TimerHandle springBack_;
};

}  // namespace tappelin
