#pragma once

#include <platform/ui/Animation.h>

#include <QColor>

namespace mireluneoverlays {

// The capsule look of the result card's Apply, Add and Cancel buttons: filled blue for the main
// action, faint white otherwise, darker and slightly smaller while pressed.
struct OverlayButtonStyle {
    bool isProminent = false;
    double fontSize = 13;

    QColor fill(bool pressed) const;
    double scale(bool pressed) const { return pressed ? 0.96 : 1; }
    double minimumHeight() const;
    double horizontalPadding() const { return fontSize * 1.15; }
    static platform::ui::Animation pressAnimation() { return platform::ui::Animation::easeOut(0.1); }

    friend bool operator==(const OverlayButtonStyle&, const OverlayButtonStyle&) = default;
};

}  // namespace mireluneoverlays
