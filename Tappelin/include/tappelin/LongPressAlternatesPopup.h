#pragma once

#include <platform/ui/Paint.h>

#include <QColor>

#include <string>
#include <vector>

namespace tappelin {

// The panel over a held key with one cell per alternate, the first emphasised. Sizes are points
// at `scale`, except the outline, which is always 1 point.
struct LongPressAlternatesPopup {
    std::vector<std::string> alternates;
    bool isDarkMode = true;
    QColor haloColor;
    double scale = 1;

    struct Cell {
        std::string text;
        int weight = 0;  // QFont::Weight
        QColor textColor;
        QColor background;
        friend bool operator==(const Cell&, const Cell&) = default;
    };

    static constexpr double fontSize = 12;  // times scale

    // One per position, so equal alternates make two cells.
    std::vector<Cell> cells() const;
    double cellSpacing() const { return 4 * scale; }
    double cellHorizontalMargin() const { return 5 * scale; }
    double cellVerticalMargin() const { return 3 * scale; }
    double cellCornerRadius() const { return 5 * scale; }
    double panelHorizontalMargin() const { return 6 * scale; }
    double panelVerticalMargin() const { return 4 * scale; }
    double panelCornerRadius() const { return 8 * scale; }
    QColor panelFill() const;
    platform::ui::Shadow panelShadow() const;
    QColor outlineColor() const;
    static constexpr double outlineWidth = 1;
};

}  // namespace tappelin
