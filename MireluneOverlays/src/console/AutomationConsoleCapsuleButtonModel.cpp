/*
 * Computes the size, font and tones of a capsule button from plain values, without needing a
 * widget. Each tone has a white variant for the Dynamic Island look and a palette-based one for
 * the rest, and the disabled state takes precedence over hovering and custom colours.
 */
#include <mireluneoverlays/console/AutomationConsoleCapsuleButtonModel.h>

#include <mireluneoverlays/console/AutomationConsoleControlMetrics.h>

#include <algorithm>

namespace mireluneoverlays {

using Tone = AutomationConsoleTone;

platform::ui::FontSpec AutomationConsoleCapsuleButtonModel::titleFont() const {
    return platform::ui::FontSpec::system(isDynamicIsland ? 10.5 : 11, platform::ui::semiboldWeight);
}

// A reserved title keeps the width steady while the title switches between texts: with a title of
// 40 and a reserved one of 60 the block is 60. A title longer than the reserved one still widens
// it.
double AutomationConsoleCapsuleButtonModel::titleBlockWidth(const platform::ui::TextMeasurer& measurer) const {
    const double titleWidth = measurer.width(title, titleFont());
    return reservedTitle ? std::max(titleWidth, measurer.width(*reservedTitle, titleFont())) : titleWidth;
}

platform::Size AutomationConsoleCapsuleButtonModel::size(const platform::ui::TextMeasurer& measurer) const {
    double width = titleBlockWidth(measurer);
    double height = measurer.lineHeight(titleFont());
    if (systemImage) {
        width += symbolSize() + spacing;
        height = std::max(height, symbolSize());
    }
    // The minimum height is the one the countdown control uses, so the two line up in a row.
    return {width + 2 * horizontalPadding(),
            std::max(height + 2 * verticalPadding(), AutomationConsoleControlMetrics::height(isDynamicIsland))};
}

Tone AutomationConsoleCapsuleButtonModel::textTone() const {
    if (isDisabled) return isDynamicIsland ? Tone::white(0.42) : Tone::secondary(0.55);
    return isDynamicIsland ? Tone::white(0.92) : Tone::primary(0.86);
}

Tone AutomationConsoleCapsuleButtonModel::iconTone() const {
    // A custom symbol colour applies only while enabled; otherwise the symbol dims together with
    // the text.
    if (!isDisabled && systemImageColor) return Tone::of(*systemImageColor);
    return textTone();
}

Tone AutomationConsoleCapsuleButtonModel::fillTone(bool isHovered) const {
    if (isDisabled) return isDynamicIsland ? Tone::white(0.08) : Tone::primary(0.04);
    if (isHovered) return isDynamicIsland ? Tone::white(0.2) : Tone::primary(0.12);
    return isDynamicIsland ? Tone::white(0.14) : Tone::primary(0.08);
}

Tone AutomationConsoleCapsuleButtonModel::strokeTone() const { return isDynamicIsland ? Tone::white(0.2) : Tone::primary(0.12); }

}  // namespace mireluneoverlays
