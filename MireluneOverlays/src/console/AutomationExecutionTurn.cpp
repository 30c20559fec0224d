/*
 * Chooses the short texts that stand for one turn: a headline from its sections, a tool name from
 * its tool call, and a fixed word when neither helps. Each step falls through to the next when a
 * section is absent or yields no text.
 */
#include <mireluneoverlays/console/AutomationExecutionTurn.h>

#include <mireluneoverlays/console/AutomationTranscriptDisplayText.h>

#include <base/Text.h>

namespace mireluneoverlays {

namespace {

constexpr std::size_t headlineLength = 180;

std::optional<std::string> headlineOf(const std::optional<AutomationExecutionTranscriptSection>& section) {
    if (!section) return std::nullopt;
    return AutomationExecutionTranscriptSection::preview(automationDisplayText(section->body), headlineLength);
}

}  // namespace

std::string automationDisplayText(const std::string& body) {
    return AutomationTranscriptDisplayText::humanReadable(body).value_or(body);
}

// Counts the slots that are present, including those whose body is empty.
int AutomationExecutionTurn::populatedSectionCount() const {
    return int(providerPrompt.has_value()) + int(llmResponse.has_value()) + int(reasoning.has_value()) + int(toolCall.has_value()) +
           int(toolResult.has_value());
}

std::optional<std::string> AutomationExecutionTurn::headlinePreview() const {
    // Reasoning wins over the response, and the response over the tool call; the prompt is used
    // when none of them gives a line.
    for (const auto* slot : {&reasoning, &llmResponse, &toolCall})
        if (auto headline = headlineOf(*slot); headline && !headline->empty()) return headline;
    return headlineOf(providerPrompt);
}

std::string AutomationExecutionTurn::completedHeadline() const {
    // "Working…" says nothing about a finished turn, so it counts as no headline and the tool name
    // is tried next.
    if (auto headline = headlinePreview(); headline && !headline->empty() && *headline != "Working…") return *headline;
    if (auto tool = toolDisplayName(); tool && !tool->empty()) return *tool;
    return "Done";
}

std::optional<std::string> AutomationExecutionTurn::toolDisplayName() const {
    if (!toolCall) return std::nullopt;
    const auto lines = transcriptLines(toolCall->body, true);
    if (lines.empty()) return std::nullopt;
    std::string name = base::trimmed(lines.front());
    // A body that opens with JSON has no name line. "search" followed by a line of JSON gives
    // "search".
    if (name.empty() || name.starts_with('{')) return std::nullopt;
    return name;
}

}  // namespace mireluneoverlays
