#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mireluneoverlays {

// A human-readable sentence pulled out of a model's JSON answer. Pure; callable from any thread.
namespace AutomationTranscriptDisplayText {

inline constexpr std::array<std::string_view, 10> preferredStringKeys{
    "visible_reasoning", "visibleReasoning", "reasoning", "rationale", "final_answer",
    "finalAnswer",       "answer",           "title",     "summary",   "message"};

std::optional<std::string> humanReadable(std::string_view from);
// The whole text, the contents of each fenced block, and the first balanced object; none empty.
std::vector<std::string> jsonCandidates(std::string_view from);
std::optional<std::string> firstBalancedJSONObject(std::string_view in);

}  // namespace AutomationTranscriptDisplayText

}  // namespace mireluneoverlays
