#include <sonatra/automation/clients/ProcessComputerUseAutomationClient.h>

#include <sonatra/automation/agent/AutomationAgentDecision.h>

#include <base/Error.h>
#include <base/JsonCoding.h>
#include <base/Text.h>

namespace sonatra {

namespace {

bool isArrayOfObjects(const base::Json& value) {
    if (!value.is_array()) return false;
    for (const auto& element : value) {
        if (!element.is_object()) return false;
    }
    return true;
}

}  // namespace

std::optional<std::string> ProcessComputerUseAutomationClient::callsJSON(std::string_view text) {
    for (const auto& candidate : jsonCandidates(text)) {
        if (auto calls = normalizedCallsJSON(candidate)) return calls;
    }
    return std::nullopt;
}

std::vector<std::string> ProcessComputerUseAutomationClient::jsonCandidates(std::string_view text) {
    // The agent's candidates, then the first balanced [...], which a calls array may be.
    std::vector<std::string> candidates = AutomationAgentDecisionParser::jsonCandidates(text);
    if (auto array = firstBalancedJSONSubstring(text, '[', ']')) candidates.push_back(std::move(*array));
    return candidates;
}

std::optional<std::string> ProcessComputerUseAutomationClient::normalizedCallsJSON(std::string_view candidate) {
    base::Json value;
    try {
        value = base::parseJsonDocument(base::trimmed(candidate));
    } catch (const base::DecodingError&) {
        return std::nullopt;
    }
    if (isArrayOfObjects(value)) return base::writeJson(value);
    if (value.is_object() && value.contains("calls") && isArrayOfObjects(value["calls"])) return base::writeJson(value["calls"]);
    return std::nullopt;
}

std::optional<std::string> ProcessComputerUseAutomationClient::firstBalancedJSONSubstring(std::string_view text,
                                                                                          char opening, char closing) {
    bool insideString = false, escapePending = false, started = false;
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char character = text[at];
        if (insideString) {
            if (escapePending) {
                escapePending = false;
            } else if (character == '\\') {
                escapePending = true;
            } else if (character == '"') {
                insideString = false;
            }
        } else if (character == '"') {
            insideString = true;
        } else if (character == opening) {
            if (!started) start = at;
            started = true;
            ++depth;
        } else if (character == closing && started) {
            if (depth == 1) return std::string(text.substr(start, at - start + 1));
            --depth;
        }
    }
    return std::nullopt;
}

}  // namespace sonatra
