#pragma once

#include <base/JsonCoding.h>  // the arguments are held by value

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sonatra {

// What the model chose in one turn of an agent run: one tool call, or the end of the task.
struct AutomationAgentDecision {
    std::optional<std::string> title;
    std::optional<std::string> visibleReasoning;
    std::optional<std::string> toolName;  // exactly as the model wrote it
    std::optional<base::Json> toolArguments;  // an object
    bool isFinal = false;
    std::optional<std::string> finalAnswer;

    friend bool operator==(const AutomationAgentDecision&, const AutomationAgentDecision&) = default;
};

// Reads a decision out of a model's free-text reply, which may wrap the object in prose or in
// fenced code blocks and vary its key names.
namespace AutomationAgentDecisionParser {

// The whole text trimmed, each fenced block's body trimmed, then the first balanced {...};
// empty ones left out, duplicates kept.
std::vector<std::string> jsonCandidates(std::string_view text);
// The bodies of the ```-fenced blocks (optionally tagged "json" in any case), trimmed, in order.
std::vector<std::string> fencedBlockBodies(std::string_view text);
// The first brace-balanced {...}, braces inside JSON strings not counted; not checked to be JSON.
std::optional<std::string> firstBalancedJSONObject(std::string_view text);
// The first candidate that parses as a JSON object.
std::optional<base::Json> firstObjectCandidate(std::string_view text);
// Reads the decision from an object, trying the known alternative keys in order.
AutomationAgentDecision decision(const base::Json& object);

}  // namespace AutomationAgentDecisionParser

}  // namespace sonatra
