#include <sonatra/automation/agent/AutomationAgentDecision.h>

#include <sonatra/automation/clients/ProcessComputerUseAutomationClient.h>

#include <base/Error.h>
#include <base/JsonCoding.h>
#include <base/Regex.h>
#include <base/Text.h>

#include <initializer_list>

namespace sonatra::AutomationAgentDecisionParser {

namespace {

const base::Regex& fencePattern() {
    static const base::Regex pattern("```(?:json)?\\s*([\\s\\S]*?)```", {.caseInsensitive = true});
    return pattern;
}

// The first of `keys` whose value in `object` has the type `isType` accepts.
const base::Json* firstMember(const base::Json& object, std::initializer_list<const char*> keys, bool (base::Json::*isType)() const) {
    if (!object.is_object()) return nullptr;
    for (const char* key : keys) {
        const auto found = object.find(key);
        if (found != object.end() && ((*found).*isType)()) return &*found;
    }
    return nullptr;
}

std::optional<std::string> text(const base::Json& object, std::initializer_list<const char*> keys) {
    const base::Json* value = firstMember(object, keys, &base::Json::is_string);
    return value ? std::optional(value->get<std::string>()) : std::nullopt;
}

}  // namespace

std::vector<std::string> fencedBlockBodies(std::string_view text) {
    std::vector<std::string> bodies;
    for (const auto& match : fencePattern().allMatches(text)) bodies.push_back(base::trimmed(match.group(1).value_or("")));
    return bodies;
}

std::vector<std::string> jsonCandidates(std::string_view text) {
    std::vector<std::string> candidates{base::trimmed(text)};
    for (auto& body : fencedBlockBodies(text)) candidates.push_back(std::move(body));
    if (auto object = firstBalancedJSONObject(text)) candidates.push_back(std::move(*object));
    std::erase_if(candidates, [](const std::string& candidate) { return candidate.empty(); });
    return candidates;
}

std::optional<std::string> firstBalancedJSONObject(std::string_view text) {
    return ProcessComputerUseAutomationClient::firstBalancedJSONSubstring(text, '{', '}');
}

std::optional<base::Json> firstObjectCandidate(std::string_view text) {
    for (const auto& candidate : jsonCandidates(text)) {
        try {
            base::Json value = base::parseJson(candidate);
            if (value.is_object()) return value;
        } catch (const base::DecodingError&) {
        }
    }
    return std::nullopt;
}

AutomationAgentDecision decision(const base::Json& object) {
    const base::Json* tool = firstMember(object, {"tool"}, &base::Json::is_object);
    const base::Json noTool = base::Json::object();
    const base::Json& toolObject = tool ? *tool : noTool;

    AutomationAgentDecision result;
    result.toolName = text(toolObject, {"name"});
    if (!result.toolName) result.toolName = text(object, {"tool_name", "toolName"});
    const base::Json* arguments = firstMember(toolObject, {"arguments"}, &base::Json::is_object);
    if (!arguments) arguments = firstMember(object, {"arguments", "args"}, &base::Json::is_object);
    if (arguments) result.toolArguments = *arguments;
    result.finalAnswer = text(object, {"final_answer", "finalAnswer", "answer"});
    result.title = text(object, {"title"});
    result.visibleReasoning = text(object, {"visible_reasoning", "visibleReasoning", "reasoning", "rationale"});

    const base::Json* flag = firstMember(object, {"is_final", "isFinal", "done"}, &base::Json::is_boolean);
    const auto action = text(object, {"action"});
    const std::string loweredAction = action ? base::lowercased(*action) : "";
    result.isFinal = (flag && flag->get<bool>()) || loweredAction == "final" || loweredAction == "complete" ||
                     (!result.toolName && result.finalAnswer);
    return result;
}

}  // namespace sonatra::AutomationAgentDecisionParser
