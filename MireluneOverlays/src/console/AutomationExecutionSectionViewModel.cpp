/*
 * Decides what a section card shows from the section's body and the expanded flag. The choice
 * hangs on isLong: short text is shown whole, long text as a preview until expanded.
 */
#include <mireluneoverlays/console/AutomationExecutionSectionViewModel.h>

#include <mireluneoverlays/console/AutomationExecutionTurn.h>
#include <mireluneoverlays/console/AutomationExecutionTurnViewModel.h>
#include <mireluneoverlays/console/AutomationTranscriptDisplayText.h>

#include "AutomationConsoleLocalized.h"

#include <base/Text.h>

namespace mireluneoverlays {

std::string AutomationExecutionSectionViewModel::displayText() const { return automationDisplayText(section.body); }

// Text with no human-readable form is shown in a fixed-width font.
bool AutomationExecutionSectionViewModel::isTextMonospaced() const {
    return !AutomationTranscriptDisplayText::humanReadable(section.body).has_value();
}

// Two lines are enough to count as long. On a single line the limit is 80 graphemes, so 80 is
// still short and 81 is long.
bool AutomationExecutionSectionViewModel::isLong() const {
    const std::string text = displayText();
    if (text.empty()) return false;
    return transcriptLines(text, true).size() >= 2 || base::graphemeCount(text) > 80;
}

std::string AutomationExecutionSectionViewModel::detailsLabel() const { return automationDetailsLabel(isExpanded); }

// Short sections have nothing to show or hide and so get no label.
std::optional<std::string> AutomationExecutionSectionViewModel::accessibilityLabel() const {
    if (!isLong()) return std::nullopt;
    return consoleLocalized(isExpanded ? "Hide %@ details" : "Show %@ details", {section.title});
}

std::optional<std::string> AutomationExecutionSectionViewModel::preview() const {
    if (!isLong() || isExpanded) return std::nullopt;
    return AutomationExecutionTranscriptSection::preview(displayText(), 180);
}

bool AutomationExecutionSectionViewModel::shouldShowBody() const { return !displayText().empty() && (!isLong() || isExpanded); }

}  // namespace mireluneoverlays
