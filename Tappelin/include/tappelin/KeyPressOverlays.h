#pragma once

#include <platform/ui/Animation.h>
#include <platform/ui/Paint.h>

#include <QColor>

#include <string>

namespace tappelin {

// The soft glow around a key whose halo intensity is above 0.
struct KeySustainedHaloOverlay {
    QColor haloColor;
    double scale = 1;
    double intensity = 0;

    double cornerRadius() const { return 5 * scale; }
    platform::ui::Shadow shadow() const;
    static platform::ui::Animation intensityAnimation() { return platform::ui::Animation::easeOut(0.35); }
};

// Both burst layers play once, from the un-burst look (phase 0) to the burst (phase 1), and then
// stay fully transparent until the model drops the burst.
inline platform::ui::Animation burstAnimation() { return platform::ui::Animation::easeOut(0.55); }

// An outline that flares out from the pressed key.
struct KeyPressBurstGlowOverlay {
    QColor haloColor;
    double scale = 1;

    struct Look {
        double cornerRadius = 0;
        double lineWidth = 0;
        QColor stroke;
        platform::ui::Shadow shadow;
        double scale = 1;  // about the centre
        double blurRadius = 0;
        friend bool operator==(const Look&, const Look&) = default;
    };
    Look at(double phase) const;
};

// The key's character, growing, blurring and fading out once.
struct KeyPressBurstLabelOverlay {
    std::string label;
    QColor haloColor;
    double scale = 1;

    struct Look {
        double fontSize = 0;
        QColor color;
        double scale = 1;  // about the centre
        double blurRadius = 0;
        double opacity = 1;
        platform::ui::Shadow shadow;
        friend bool operator==(const Look&, const Look&) = default;
    };
    Look at(double phase) const;
};

}  // namespace tappelin
