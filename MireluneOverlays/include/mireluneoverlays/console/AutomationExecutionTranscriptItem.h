#pragma once

#include <mireluneoverlays/console/AutomationExecutionTranscriptSection.h>
#include <mireluneoverlays/console/AutomationExecutionTurn.h>

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace mireluneoverlays {

// What the console lists: context blocks, agent turns, final answers and loose blocks.
// Pure; callable from any thread.
struct AutomationExecutionTranscriptItem {
    struct Context {
        AutomationExecutionTranscriptSection section;
        friend bool operator==(const Context&, const Context&) = default;
    };
    struct Turn {
        AutomationExecutionTurn turn;
        friend bool operator==(const Turn&, const Turn&) = default;
    };
    struct FinalAnswer {
        AutomationExecutionTranscriptSection section;
        friend bool operator==(const FinalAnswer&, const FinalAnswer&) = default;
    };
    struct Loose {
        AutomationExecutionTranscriptSection section;
        friend bool operator==(const Loose&, const Loose&) = default;
    };

    std::variant<Context, Turn, FinalAnswer, Loose> value;

    // "context-<id>-<title>", "turn-<number>", "final-<id>" or "loose-<id>-<title>".
    std::string id() const;
    // The section of every case but a turn.
    const AutomationExecutionTranscriptSection* section() const;
    const AutomationExecutionTurn* turn() const;

    static std::vector<AutomationExecutionTranscriptItem> parse(std::string_view text);

    friend bool operator==(const AutomationExecutionTranscriptItem&, const AutomationExecutionTranscriptItem&) = default;
};

}  // namespace mireluneoverlays
