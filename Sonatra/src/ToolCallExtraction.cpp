/*
 * Finds tool calls in free text that may wrap its JSON in prose or code fences. callsJSON goes
 * through the candidates in order and returns the first that parses into an accepted shape,
 * rewritten as a plain JSON array.
 */
#include <sonatra/ProcessComputerUseAutomationClient.h>

#include <base/Error.h>
#include <base/JsonCoding.h>
#include <base/Regex.h>
#include <base/Text.h>

namespace sonatra {

namespace {

// An empty array passes, so "[]" counts as a valid answer with no calls, distinct from finding
// nothing.
bool isArrayOfObjects(const base::Json& value) {
    if (!value.is_array()) return false;
    for (const auto& element : value) {
        if (!element.is_object()) return false;
    }
    return true;
}

const base::Regex& fencePattern() {
    // The lazy group ends a block at the next fence, so two fenced blocks give two matches.
    static const base::Regex pattern("```(?:json)?\\s*([\\s\\S]*?)```", {.caseInsensitive = true});
    return pattern;
}

}  // namespace

std::optional<std::string> ProcessComputerUseAutomationClient::callsJSON(std::string_view text) {
    for (const auto& candidate : jsonCandidates(text)) {
        if (auto calls = normalizedCallsJSON(candidate)) return calls;
    }
    return std::nullopt;
}

std::vector<std::string> ProcessComputerUseAutomationClient::jsonCandidates(std::string_view text) {
    // The order is the priority: whole text, fenced blocks, then the first balanced {...} and the
    // first balanced [...].
    std::vector<std::string> candidates{base::trimmed(text)};
    for (const auto& match : fencePattern().allMatches(text)) candidates.push_back(base::trimmed(match.group(1).value_or("")));
    for (const auto& [opening, closing] : {std::pair{'{', '}'}, std::pair{'[', ']'}}) {
        if (auto found = firstBalancedJSONSubstring(text, opening, closing)) candidates.push_back(std::move(*found));
    }
    std::erase_if(candidates, [](const std::string& candidate) { return candidate.empty(); });
    return candidates;
}

std::optional<std::string> ProcessComputerUseAutomationClient::normalizedCallsJSON(std::string_view candidate) {
    base::Json value;
    try {
        value = base::parseJsonDocument(base::trimmed(candidate));
    } catch (const base::DecodingError&) {
        // Text that does not parse is normal here and just moves the search to the next candidate.
        return std::nullopt;
    }
    if (isArrayOfObjects(value)) return base::writeJson(value);
    // {"calls":[{"a":1}]} gives [{"a":1}], while an object without such an array is refused.
    if (value.is_object() && value.contains("calls") && isArrayOfObjects(value["calls"])) return base::writeJson(value["calls"]);
    return std::nullopt;
}

// Counts one bracket kind and ignores brackets inside strings: in {"a":"}"} x the brace at 6 is
// skipped and the one at 8 closes, giving the first nine characters. Text that never balances
// gives no result.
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
