#pragma once

#include <keyvarn/KeyvarnStyle.h>

#include <platform/ui/AnimatedValue.h>
#include <platform/ui/Appearance.h>

#include <QColor>

#include <functional>
#include <string>

namespace keyvarn {

// The small round confirm and cancel buttons: a symbol on a filled circle that grows a little
// while the pointer is over it. Main thread.
class CircularIconButton {
public:
    static constexpr double diameter = 20;
    static constexpr double symbolSize = 10;

    CircularIconButton(std::string iconName, bool isPrimary, std::function<void()> action, std::function<void()> changed = {});

    const std::string& iconName() const { return iconName_; }
    bool isPrimary() const { return isPrimary_; }
    void click() const;

    bool isHovered() const { return isHovered_; }
    void setHovered(bool hovered);
    double scale() const { return scale_.value(); }

    QColor symbolColor(platform::ui::ColorScheme scheme) const;
    QColor fill(platform::ui::ColorScheme scheme, KeyvarnStyle::Color highlight) const;
    QColor border(platform::ui::ColorScheme scheme) const;

private:
    std::string iconName_;
    bool isPrimary_;
    std::function<void()> action_;
    bool isHovered_ = false;
    platform::ui::AnimatedValue<double> scale_;
};

}  // namespace keyvarn
