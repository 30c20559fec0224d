#pragma once

#include <keyvarn/KeyvarnStyle.h>

#include <platform/ui/AnimatedValue.h>

#include <QColor>

#include <functional>

namespace keyvarn {

// The pulsing edge of an active shortcut field: the accent at an opacity that breathes between
// 0.2 and 1, 1.4 s each way, while it is on screen. Main thread.
class BreathingContainerBorder {
public:
    static constexpr double cornerRadius = 6;
    static constexpr double lineWidth = 1.5;

    explicit BreathingContainerBorder(std::function<void()> changed = {});

    void appear();
    void disappear();
    double opacity() const { return opacity_.value(); }
    QColor color(KeyvarnStyle::Color highlight) const;

private:
    platform::ui::AnimatedValue<double> opacity_;
};

}  // namespace keyvarn
