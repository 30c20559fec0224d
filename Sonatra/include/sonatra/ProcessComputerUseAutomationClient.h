#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sonatra {

// The computer-use automation client: it passes the planned tool calls of a proposal to the
// computer-use tool.
class ProcessComputerUseAutomationClient {
public:
    // The planned calls in `text` as one compact JSON array of objects: the first candidate that
    // is such an array, or an object whose "calls" member is one; none when no candidate is.
    static std::optional<std::string> callsJSON(std::string_view text);
    // The whole text, every fenced block's body, the first balanced {...} and the first
    // balanced [...], trimmed, empty ones left out.
    static std::vector<std::string> jsonCandidates(std::string_view text);
    static std::optional<std::string> normalizedCallsJSON(std::string_view candidate);
    // The first substring from `opening` to its matching `closing`, counting only brackets
    // outside JSON strings; not checked to be JSON.
    static std::optional<std::string> firstBalancedJSONSubstring(std::string_view text, char opening, char closing);
};

}  // namespace sonatra
