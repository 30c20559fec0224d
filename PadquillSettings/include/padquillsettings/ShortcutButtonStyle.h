#pragma once

#include <platform/ui/Appearance.h>

#include <QRectF>

class QPainter;

namespace padquillsettings {

// The look of the action menu's button: a glass plate with rounded corners, outlined with a
// 1-point stroke (cyan while recording, clear otherwise, the plate tinted cyan too), shrunk a
// little about its centre while pressed. The glass follows the appearance as the system's does:
// the overlays' dark frost on a dark page, a faint shade on a light one, so the label keeps its
// contrast on both.
struct ShortcutButtonStyle {
    static constexpr double cornerRadius = 6;
    static constexpr double strokeWidth = 1;
    static constexpr double pressedScale = 0.98;

    bool isRecording = false;

    static double scale(bool isPressed) { return isPressed ? pressedScale : 1.0; }
    // Paints the plate into `rect` with the painter scaled for the press; the caller draws the
    // label afterwards with the same painter.
    void paintBackground(QPainter& painter, const QRectF& rect, bool isPressed, platform::ui::ColorScheme scheme) const;

    friend bool operator==(const ShortcutButtonStyle&, const ShortcutButtonStyle&) = default;
};

}  // namespace padquillsettings
