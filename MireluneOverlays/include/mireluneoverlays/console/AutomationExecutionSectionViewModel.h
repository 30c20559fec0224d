#pragma once

#include <mireluneoverlays/console/AutomationExecutionCardFonts.h>
#include <mireluneoverlays/console/AutomationExecutionTranscriptSection.h>

#include <optional>
#include <string>

namespace mireluneoverlays {

// What a section card shows: a title row, and for a long section a disclosure, a preview while
// collapsed and its whole text while expanded; a short section always shows its whole text.
struct AutomationExecutionSectionViewModel {
    AutomationExecutionTranscriptSection section;
    double panelFontSize = 13;
    bool isExpanded = false;
    bool emphasizeTitle = false;

    AutomationExecutionCardFonts fonts() const { return AutomationExecutionCardFonts::make(panelFontSize, emphasizeTitle); }
    std::string displayText() const;
    // Proportional when the body had a human-readable form.
    bool isTextMonospaced() const;
    // Two or more non-empty lines, or more than 80 characters.
    bool isLong() const;
    bool showsDisclosure() const { return isLong(); }
    std::string detailsLabel() const;
    std::optional<std::string> accessibilityLabel() const;  // "Show %@ details" / "Hide %@ details"
    std::optional<std::string> preview() const;
    bool shouldShowBody() const;
    // Primary at 0.88, 0.92 when emphasised.
    double titleOpacity() const { return emphasizeTitle ? 0.92 : 0.88; }

    friend bool operator==(const AutomationExecutionSectionViewModel&, const AutomationExecutionSectionViewModel&) = default;
};

}  // namespace mireluneoverlays
