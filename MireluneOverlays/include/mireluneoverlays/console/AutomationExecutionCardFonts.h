#pragma once

#include <platform/ui/TextMeasurer.h>

namespace mireluneoverlays {

// The fonts of the transcript's turn and section cards, from the panel font size F: each
// max(F − step, floor).
struct AutomationExecutionCardFonts {
    platform::ui::FontSpec badge;
    platform::ui::FontSpec toolName;
    platform::ui::FontSpec detailsLabel;
    platform::ui::FontSpec chevron;
    platform::ui::FontSpec preview;  // proportional; the turn's preview draws it monospaced
    platform::ui::FontSpec blockTitle;
    platform::ui::FontSpec text;     // block and section text; monospaced per block
    platform::ui::FontSpec sectionTitle;

    static AutomationExecutionCardFonts make(double panelFontSize, bool emphasizeTitle = false);

    friend bool operator==(const AutomationExecutionCardFonts&, const AutomationExecutionCardFonts&) = default;
};

platform::ui::FontSpec monospacedVersion(platform::ui::FontSpec font);

}  // namespace mireluneoverlays
