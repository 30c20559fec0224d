/*
 * Turns a transcript into display items. Sections whose titles carry a turn number are gathered
 * into turns, each kind in its own slot, while the rest become final answers, context or loose
 * sections depending on their title and position. Transcript order is kept.
 */
#include <mireluneoverlays/console/AutomationExecutionTranscriptItem.h>

#include <base/Text.h>

#include <utility>

namespace mireluneoverlays {

namespace {

using Slot = std::optional<AutomationExecutionTranscriptSection> AutomationExecutionTurn::*;

// Pairs a title prefix with the turn member it fills. The member pointer lets assign serve every
// kind of section without a branch for each.
struct TurnTitle {
    std::string_view prefix;
    Slot slot;
};

// Tried in this order; the first prefix that yields a number decides.
constexpr TurnTitle turnTitles[] = {
    {"Provider prompt", &AutomationExecutionTurn::providerPrompt},
    {"LLM response", &AutomationExecutionTurn::llmResponse},
    {"Reasoning", &AutomationExecutionTurn::reasoning},
    {"MCP tool call", &AutomationExecutionTurn::toolCall},
    {"MCP tool result", &AutomationExecutionTurn::toolResult},
};

// Looks only at the last item: a section joins it if that is a turn with the same number,
// otherwise it opens a new turn. A second section of the same kind in one turn replaces the first.
void assign(std::vector<AutomationExecutionTranscriptItem>& items, AutomationExecutionTranscriptSection section, std::int64_t number,
            Slot slot) {
    if (!items.empty()) {
        auto* last = std::get_if<AutomationExecutionTranscriptItem::Turn>(&items.back().value);
        if (last && last->turn.number == number) {
            last->turn.*slot = std::move(section);
            return;
        }
    }
    AutomationExecutionTurn turn{number};
    turn.*slot = std::move(section);
    items.push_back({AutomationExecutionTranscriptItem::Turn{std::move(turn)}});
}

}  // namespace

std::string AutomationExecutionTranscriptItem::id() const {
    return std::visit(
        [](const auto& item) -> std::string {
            using Case = std::decay_t<decltype(item)>;
            if constexpr (std::is_same_v<Case, Turn>) return "turn-" + std::to_string(item.turn.number);
            else if constexpr (std::is_same_v<Case, FinalAnswer>) return "final-" + std::to_string(item.section.id);
            else if constexpr (std::is_same_v<Case, Context>) return "context-" + std::to_string(item.section.id) + "-" + item.section.title;
            else return "loose-" + std::to_string(item.section.id) + "-" + item.section.title;
        },
        value);
}

// Null exactly when the item is a turn, so one of section() and turn() is set for each item. Both
// point into the item and stay valid only while it lives and keeps its value.
const AutomationExecutionTranscriptSection* AutomationExecutionTranscriptItem::section() const {
    return std::visit(
        [](const auto& item) -> const AutomationExecutionTranscriptSection* {
            if constexpr (std::is_same_v<std::decay_t<decltype(item)>, Turn>) return nullptr;
            else return &item.section;
        },
        value);
}

const AutomationExecutionTurn* AutomationExecutionTranscriptItem::turn() const {
    const auto* item = std::get_if<Turn>(&value);
    return item ? &item->turn : nullptr;
}

std::vector<AutomationExecutionTranscriptItem> AutomationExecutionTranscriptItem::parse(std::string_view text) {
    std::vector<AutomationExecutionTranscriptItem> items;
    bool hasTurn = false;
    for (auto& section : AutomationExecutionTranscriptSection::parse(text)) {
        bool placed = false;
        for (const auto& title : turnTitles) {
            if (const auto number = section.turnNumber(title.prefix)) {
                // The section is moved away here, so the loop must stop and the placed check must
                // skip the code below, which still reads the title.
                assign(items, std::move(section), *number, title.slot);
                hasTurn = placed = true;
                break;
            }
        }
        if (placed) continue;
        // The match ignores case and accepts the words anywhere in the title. A final answer does
        // not set hasTurn, so an unnumbered section counts as context until a numbered one has
        // appeared.
        if (base::lowercased(section.title).find("final answer") != std::string::npos)
            items.push_back({FinalAnswer{std::move(section)}});
        else if (hasTurn)
            items.push_back({Loose{std::move(section)}});
        else
            items.push_back({Context{std::move(section)}});
    }
    return items;
}

}  // namespace mireluneoverlays
