/*
 * Turns one turn and its expanded flag into the labels, preview and text blocks of a card. The
 * flag splits the content: a collapsed card has a preview and no blocks, an expanded one has
 * blocks and no preview.
 */
#include <mireluneoverlays/console/AutomationExecutionTurnViewModel.h>

#include "AutomationConsoleLocalized.h"

#include <mireluneoverlays/console/AutomationTranscriptDisplayText.h>

namespace mireluneoverlays {

namespace {

// Stricter than a mere presence check: a section that exists with an empty body gets no block.
bool hasBody(const std::optional<AutomationExecutionTranscriptSection>& section) { return section && !section->body.empty(); }

}  // namespace

std::string automationDetailsLabel(bool isExpanded) { return consoleLocalized(isExpanded ? "Hide Details" : "Details"); }

std::string AutomationExecutionTurnViewModel::badgeText() const { return consoleLocalized("Turn %lld", {std::to_string(turn.number)}); }

std::string AutomationExecutionTurnViewModel::detailsLabel() const { return automationDetailsLabel(isExpanded); }

// Without a disclosure control there is nothing to describe, so there is no label either.
std::optional<std::string> AutomationExecutionTurnViewModel::accessibilityLabel() const {
    if (!showsDisclosure()) return std::nullopt;
    return consoleLocalized(isExpanded ? "Hide turn %lld details" : "Show turn %lld details", {std::to_string(turn.number)});
}

std::optional<std::string> AutomationExecutionTurnViewModel::preview() const {
    if (isExpanded) return std::nullopt;
    return turn.headlinePreview();
}

// Blocks come in the order prompt, reasoning or response, request, result. A turn with all five
// sections filled gives four blocks, because reasoning replaces the response.
std::vector<AutomationTranscriptBlock> AutomationExecutionTurnViewModel::blocks() const {
    std::vector<AutomationTranscriptBlock> blocks;
    if (!isExpanded) return blocks;
    if (hasBody(turn.providerPrompt)) blocks.push_back({"Provider Prompt", automationDisplayText(turn.providerPrompt->body), true});
    if (hasBody(turn.reasoning)) {
        blocks.push_back({"Reasoning", automationDisplayText(turn.reasoning->body), false});
    } else if (hasBody(turn.llmResponse)) {
        // A response that converts to readable text stands in for the missing reasoning, under
        // that title and in the normal font. Otherwise its raw body is shown monospaced under its
        // own title.
        if (auto readable = AutomationTranscriptDisplayText::humanReadable(turn.llmResponse->body))
            blocks.push_back({"Reasoning", std::move(*readable), false});
        else
            blocks.push_back({"LLM Response", turn.llmResponse->body, true});
    }
    // Tool bodies stay as the tool wrote them, JSON included.
    if (hasBody(turn.toolCall)) blocks.push_back({"Request", turn.toolCall->body, true});
    if (hasBody(turn.toolResult)) blocks.push_back({"Result", turn.toolResult->body, true});
    return blocks;
}

}  // namespace mireluneoverlays
