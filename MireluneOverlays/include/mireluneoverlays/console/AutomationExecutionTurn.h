#pragma once

#include <mireluneoverlays/console/AutomationExecutionTranscriptSection.h>

#include <cstdint>
#include <optional>
#include <string>

namespace mireluneoverlays {

// One numbered agent turn gathered from its sections. Pure; callable from any thread.
struct AutomationExecutionTurn {
    std::int64_t number = 0;
    std::optional<AutomationExecutionTranscriptSection> providerPrompt;
    std::optional<AutomationExecutionTranscriptSection> llmResponse;
    std::optional<AutomationExecutionTranscriptSection> reasoning;
    std::optional<AutomationExecutionTranscriptSection> toolCall;
    std::optional<AutomationExecutionTranscriptSection> toolResult;

    int populatedSectionCount() const;
    std::optional<std::string> headlinePreview() const;
    // The headline of a finished turn: the headline, else the tool's name, else "Done".
    std::string completedHeadline() const;
    // The first line of the tool call, unless it starts the JSON arguments.
    std::optional<std::string> toolDisplayName() const;

    friend bool operator==(const AutomationExecutionTurn&, const AutomationExecutionTurn&) = default;
};

// The display text of a section body: its human-readable form, or the body itself.
std::string automationDisplayText(const std::string& body);

}  // namespace mireluneoverlays
