/*
 * Condenses an execution transcript into a single entry with an id, a short text and a running or
 * complete state. make trims and parses the transcript and describes only its last item, which is
 * a final answer, a turn or a section. Without text or items it uses one of the two texts given by
 * the caller.
 */
#include <mireluneoverlays/console/AutomationConsoleProgressSummary.h>

#include <mireluneoverlays/console/AutomationExecutionTranscriptItem.h>

#include <base/Text.h>

namespace mireluneoverlays {

namespace {

using State = AutomationConsoleProgressState;

constexpr std::string_view working = "Working…";

// A missing section gives no value, which lets the callers move on to their next choice of text.
std::optional<std::string> bodyPreview(const std::optional<AutomationExecutionTranscriptSection>& section) {
    if (!section) return std::nullopt;
    return AutomationExecutionTranscriptSection::preview(automationDisplayText(section->body), 180);
}

// A turn with a tool result counts as done even while the run goes on. The text is the first
// preview found among reasoning, response and tool call: turn 3 with just a tool call gives the id
// "turn-3" and the preview of that call. The id doesn't depend on the text, so it stays the same
// while the turn fills up.
AutomationConsoleProgressSummary turnSummary(const AutomationExecutionTurn& turn, bool isCompleted) {
    const bool done = isCompleted || turn.toolResult.has_value();
    std::optional<std::string> text;
    for (const auto* slot : {&turn.reasoning, &turn.llmResponse, &turn.toolCall})
        if ((text = bodyPreview(*slot))) break;
    if (!text) text = done ? turn.completedHeadline() : std::string(working);
    return {"turn-" + std::to_string(turn.number), *text, done ? State::complete : State::running};
}

AutomationConsoleProgressSummary sectionSummary(const AutomationExecutionTranscriptSection& section, bool isCompleted) {
    // The title is matched in lower case, so "Model Reasoning" counts as well.
    const bool isReasoning = base::lowercased(section.title).find("reasoning") != std::string::npos;
    return {"section-" + section.title, bodyPreview(section).value_or(isReasoning ? "Reasoning..." : section.title),
            isCompleted ? State::complete : State::running};
}

AutomationConsoleProgressSummary lastItemSummary(const AutomationExecutionTranscriptItem& item, bool isCompleted) {
    // A final answer is complete whatever isCompleted says.
    if (const auto* answer = std::get_if<AutomationExecutionTranscriptItem::FinalAnswer>(&item.value))
        return {"final-" + std::to_string(answer->section.id), bodyPreview(answer->section).value_or("Automation finished."), State::complete};
    if (const auto* turn = item.turn()) return turnSummary(*turn, isCompleted);
    // What is neither a final answer nor a turn is taken to be a section and dereferenced without
    // a test, so a new kind of item needs its own branch above.
    return sectionSummary(*item.section(), isCompleted);
}

}  // namespace

AutomationConsoleProgressSummary AutomationConsoleProgressSummary::make(const std::optional<std::string>& transcript,
                                                                        const std::string& fallback, const std::string& initializingText,
                                                                        bool isCompleted) {
    const std::string text = base::trimmed(transcript.value_or(""));
    if (text.empty()) return isCompleted ? AutomationConsoleProgressSummary{"complete", fallback, State::complete}
                                         : AutomationConsoleProgressSummary{"initializing", initializingText, State::running};
    const auto items = AutomationExecutionTranscriptItem::parse(text);
    if (items.empty()) return {"initializing", isCompleted ? fallback : initializingText, isCompleted ? State::complete : State::running};
    AutomationConsoleProgressSummary summary = lastItemSummary(items.back(), isCompleted);
    // A body that itself reads "Working…" would contradict the complete state.
    if (summary.state == State::complete && summary.text == working) summary.text = "Done";
    return summary;
}

}  // namespace mireluneoverlays
