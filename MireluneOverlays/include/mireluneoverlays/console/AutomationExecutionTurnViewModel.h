#pragma once

#include <mireluneoverlays/console/AutomationExecutionCardFonts.h>
#include <mireluneoverlays/console/AutomationExecutionTurn.h>

#include <optional>
#include <string>
#include <vector>

namespace mireluneoverlays {

// A labelled block of an expanded card.
struct AutomationTranscriptBlock {
    std::string title;  // shown verbatim
    std::string text;
    bool monospaced = false;
    friend bool operator==(const AutomationTranscriptBlock&, const AutomationTranscriptBlock&) = default;
};

// What a turn card shows: a badge with the number and tool, a two-line preview while
// collapsed, up to four blocks while expanded. Turns of one section cannot be expanded.
struct AutomationExecutionTurnViewModel {
    AutomationExecutionTurn turn;
    double panelFontSize = 13;
    bool isExpanded = false;

    AutomationExecutionCardFonts fonts() const { return AutomationExecutionCardFonts::make(panelFontSize); }
    std::string badgeText() const;  // "Turn %lld"
    std::optional<std::string> toolName() const { return turn.toolDisplayName(); }
    bool showsDisclosure() const { return turn.populatedSectionCount() >= 2; }
    std::string detailsLabel() const;  // "Details" or "Hide Details"
    // The header button's label; none when the header is no button.
    std::optional<std::string> accessibilityLabel() const;
    std::optional<std::string> preview() const;
    std::vector<AutomationTranscriptBlock> blocks() const;

    friend bool operator==(const AutomationExecutionTurnViewModel&, const AutomationExecutionTurnViewModel&) = default;
};

// The disclosure texts both cards share.
std::string automationDetailsLabel(bool isExpanded);

}  // namespace mireluneoverlays
