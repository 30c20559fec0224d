#include <keelbase/automation/AutomationScriptDecoder.h>

#include "AutomationText.h"

#include <base/JsonCoding.h>
#include <base/Regex.h>
#include <base/Text.h>

#include <array>

namespace keelbase::AutomationScriptDecoder {
namespace {

constexpr std::string_view scriptPlaceholder = "$SCRIPT";
constexpr std::string_view directScriptCommand = "bash $SCRIPT";

// Trimmed as a title read from a reply is, so a proposal reads back from its canonical output
// with the same title.
std::string synthesizedTitle(std::string_view text) {
    for (const auto& line : detail::nonEmptyLines(text)) {
        std::string candidate = base::trimmed(line);
        if (candidate.empty() || candidate.starts_with("#!")) continue;
        if (candidate.starts_with('#')) {
            candidate = base::trimmed(std::string_view(candidate).substr(1));
            if (candidate.empty()) continue;
        }
        return detail::shortenedToTitleLength(candidate);
    }
    return "Script";
}

// A command that names $SCRIPT exactly when there is a script to put there.
bool isRunnable(const AutomationScriptProposal& proposal) {
    const std::string command = base::trimmed(proposal.command);
    if (command.empty()) return false;
    const bool hasScript = proposal.script && !base::isBlank(*proposal.script);
    return (command.find(scriptPlaceholder) != std::string::npos) == hasScript;
}

bool looksLikeStructuredOutput(std::string_view text) {
    if (text.starts_with('{') || text.starts_with("```")) return true;
    const std::string lowered = base::lowercased(text);
    for (std::string_view name : {"\"title\"", "\"command\"", "\"script\""})
        if (lowered.find(name) != std::string::npos) return true;
    return false;
}

std::string trimmedStringMember(const base::Json& object, const char* key) {
    auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return {};
    return base::trimmed(found->get_ref<const std::string&>());
}

std::optional<AutomationScriptProposal> proposalFromJSON(std::string_view text) {
    base::Json document;
    try {
        document = base::parseJson(text);
    } catch (const base::Error&) {
        return std::nullopt;
    }
    if (!document.is_object()) return std::nullopt;
    AutomationScriptProposal proposal{trimmedStringMember(document, "title"), trimmedStringMember(document, "command"), std::nullopt};
    if (std::string script = trimmedStringMember(document, "script"); !script.empty()) proposal.script = std::move(script);
    if (proposal.command.empty() && !proposal.script) return std::nullopt;
    if (proposal.command.empty()) proposal.command = directScriptCommand;
    if (proposal.title.empty()) proposal.title = synthesizedTitle(proposal.command);
    return proposal;
}

std::optional<std::string> firstJSONCodeBlock(std::string_view text) {
    static const base::Regex fence("```(?:json)?\\s*([\\s\\S]*?)```", base::Regex::Options{.caseInsensitive = true});
    auto match = fence.firstMatch(text);
    if (!match) return std::nullopt;
    return base::trimmed(match->group(1).value_or(""));
}

// The first "{" and everything up to the brace that closes it; braces inside strings do not count.
std::optional<std::string> firstJSONObject(std::string_view text) {
    const auto start = text.find('{');
    if (start == std::string_view::npos) return std::nullopt;
    int depth = 0;
    bool insideString = false;
    bool escaped = false;
    for (std::size_t i = start; i < text.size(); ++i) {
        const char c = text[i];
        if (escaped) {
            escaped = false;
            continue;
        }
        if (c == '\\') {
            escaped = true;
            continue;
        }
        if (c == '"') {
            insideString = !insideString;
            continue;
        }
        if (insideString) continue;
        if (c == '{') ++depth;
        if (c == '}' && --depth == 0) return std::string(text.substr(start, i - start + 1));
    }
    return std::nullopt;
}

std::string replacingAll(std::string text, std::string_view from, std::string_view to) {
    std::string result;
    std::size_t position = 0;
    for (auto found = text.find(from); found != std::string::npos; found = text.find(from, position)) {
        result.append(text, position, found - position).append(to);
        position = found + from.size();
    }
    return result.append(text, position);
}

// The string value of `"key": "..."`. The key is matched with its opening quote, so "script"
// never matches inside "transcript" nor "title" inside "subtitle".
std::optional<std::string> extractJSONStringValue(std::string_view text, std::string_view key) {
    static const std::array<base::Regex, 3> patterns = {
        base::Regex(R"re("title"\s*:\s*"((?:[^"\\]|\\.)*)")re"),
        base::Regex(R"re("command"\s*:\s*"((?:[^"\\]|\\.)*)")re"),
        base::Regex(R"re("script"\s*:\s*"((?:[^"\\]|\\.)*)")re"),
    };
    const base::Regex* pattern = key == "title" ? &patterns[0] : key == "command" ? &patterns[1] : &patterns[2];
    auto match = pattern->firstMatch(text);
    if (!match) return std::nullopt;
    std::string value = match->group(1).value_or("");
    value = replacingAll(std::move(value), "\\\"", "\"");
    value = replacingAll(std::move(value), "\\n", "\n");
    value = replacingAll(std::move(value), "\\t", "\t");
    value = replacingAll(std::move(value), "\\\\", "\\");
    return base::trimmed(value);
}

std::optional<AutomationScriptProposal> salvageFields(std::string_view text) {
    auto title = extractJSONStringValue(text, "title");
    auto command = extractJSONStringValue(text, "command");
    auto script = extractJSONStringValue(text, "script");
    if (script && script->empty()) script.reset();
    if (!command || command->empty()) {
        if (!script) return std::nullopt;
        command = std::string(directScriptCommand);
    }
    std::string chosenTitle = title && !title->empty() ? *title : synthesizedTitle(*command);
    return AutomationScriptProposal{std::move(chosenTitle), std::move(*command), std::move(script)};
}

std::optional<AutomationScriptProposal> runnable(std::optional<AutomationScriptProposal> candidate) {
    if (candidate && isRunnable(*candidate)) return candidate;
    return std::nullopt;
}

AutomationScriptProposal rawCommandProposal(const std::string& text) { return {synthesizedTitle(text), text, std::nullopt}; }

}  // namespace

std::optional<AutomationScriptProposal> structuredProposal(std::string_view text) {
    // A pattern that cannot be built counts as finding nothing.
    try {
        const std::string trimmedText = base::trimmed(text);
        if (auto proposal = runnable(proposalFromJSON(trimmedText))) return proposal;
        if (auto block = firstJSONCodeBlock(trimmedText))
            if (auto proposal = runnable(proposalFromJSON(*block))) return proposal;
        if (auto object = firstJSONObject(trimmedText))
            if (auto proposal = runnable(proposalFromJSON(*object))) return proposal;
        return runnable(salvageFields(trimmedText));
    } catch (const base::Error&) {
        return std::nullopt;
    }
}

std::optional<AutomationScriptProposal> runnableProposal(std::string_view text, bool allowsRawCommand) {
    if (auto proposal = structuredProposal(text)) return proposal;
    if (!allowsRawCommand) return std::nullopt;
    const std::string trimmedText = base::trimmed(text);
    if (trimmedText.empty() || looksLikeStructuredOutput(trimmedText) || trimmedText.find(scriptPlaceholder) != std::string::npos)
        return std::nullopt;
    return rawCommandProposal(trimmedText);
}

std::string canonicalOutput(const AutomationScriptProposal& proposal) {
    try {
        base::Json object = base::Json::object();
        object["title"] = proposal.title;
        object["command"] = proposal.command;
        object["script"] = proposal.script.value_or("");
        return base::writeJson(object, {.pretty = false, .sortedKeys = true, .escapeSlashes = true});
    } catch (const std::exception&) {
        return {};
    }
}

AutomationScriptProposal decode(std::string_view text) {
    const std::string trimmedText = base::trimmed(text);
    if (auto proposal = structuredProposal(trimmedText)) return *proposal;
    return rawCommandProposal(trimmedText);
}

}  // namespace keelbase::AutomationScriptDecoder
