#pragma once

#include <platform/ui/AnimatedValue.h>
#include <platform/ui/Appearance.h>
#include <platform/ui/Paint.h>

#include <QColor>

#include <functional>
#include <optional>
#include <vector>

namespace keyvarn {

// The look of the assign button: a faint glass plate with a gradient edge in the dark appearance
// and two soft shadows. Main thread.
class GlassButtonStyle {
public:
    static constexpr double height = 28;
    static constexpr double horizontalPadding = 14;
    static constexpr double cornerRadius = 6;
    static constexpr double pressedScale = 0.97;

    // A 1-wide edge painted with a gradient from the top-leading to the bottom-trailing corner.
    struct BorderOverlay {
        QColor start;
        QColor end;
        friend bool operator==(const BorderOverlay&, const BorderOverlay&) = default;
    };

    explicit GlassButtonStyle(platform::ui::ColorScheme scheme, std::function<void()> changed = {});

    void setColorScheme(platform::ui::ColorScheme scheme) { scheme_ = scheme; }
    bool isHovered() const { return isHovered_; }
    void setHovered(bool hovered);

    QColor backgroundFill(bool isPressed) const;
    // The fill while not pressed, part way through a change of hover.
    QColor hoverFill() const;
    std::optional<BorderOverlay> borderOverlay() const;
    std::vector<platform::ui::Shadow> shadows() const;
    static double scale(bool isPressed) { return isPressed ? pressedScale : 1; }

private:
    static QColor fill(platform::ui::ColorScheme scheme, bool isHovered, bool isPressed);

    platform::ui::ColorScheme scheme_;
    bool isHovered_ = false;
    platform::ui::AnimatedValue<double> hover_;
};

}  // namespace keyvarn
