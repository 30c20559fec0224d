#include <mireluneoverlays/console/AutomationTranscriptDisplayText.h>

#include <base/Error.h>
#include <base/JsonCoding.h>
#include <base/Regex.h>
#include <base/Text.h>

#include <memory>

namespace mireluneoverlays::AutomationTranscriptDisplayText {

namespace {

const base::Regex* fencedBlock() {
    static const std::unique_ptr<base::Regex> pattern = []() -> std::unique_ptr<base::Regex> {
        try {
            return std::make_unique<base::Regex>("```(?:json)?\\s*([\\s\\S]*?)```", base::Regex::Options{.caseInsensitive = true});
        } catch (const std::exception&) {
            return nullptr;
        }
    }();
    return pattern.get();
}

std::optional<std::string> trimmedString(const base::Json& object, std::string_view key) {
    const auto found = object.find(std::string(key));
    if (found == object.end() || !found->is_string()) return std::nullopt;
    return base::trimmed(found->get_ref<const std::string&>());
}

std::optional<std::string> readableField(const base::Json& object) {
    for (const std::string_view key : preferredStringKeys)
        if (auto value = trimmedString(object, key); value && !value->empty()) return value;
    if (const auto tool = object.find("tool"); tool != object.end() && tool->is_object())
        if (auto name = trimmedString(*tool, "name"); name && !name->empty()) return name;
    for (const std::string_view key : {"tool_name", "toolName"})
        if (auto value = trimmedString(object, key)) return value->empty() ? std::nullopt : value;
    return std::nullopt;
}

}  // namespace

std::optional<std::string> humanReadable(std::string_view from) {
    const std::string text = base::trimmed(from);
    if (text.empty()) return std::nullopt;
    for (const std::string& candidate : jsonCandidates(text)) {
        base::Json parsed;
        try {
            parsed = base::parseJson(candidate);
        } catch (const base::DecodingError&) {
            continue;  // not JSON, or nested too deeply to be read
        }
        if (parsed.is_object()) return readableField(parsed);
    }
    return std::nullopt;
}

std::vector<std::string> jsonCandidates(std::string_view from) {
    std::vector<std::string> candidates{std::string(from)};
    if (const base::Regex* pattern = fencedBlock())
        for (const auto& match : pattern->allMatches(from)) candidates.push_back(base::trimmed(match.group(1).value_or("")));
    if (auto object = firstBalancedJSONObject(from)) candidates.push_back(std::move(*object));
    std::erase_if(candidates, [](const std::string& candidate) { return candidate.empty(); });
    return candidates;
}

std::optional<std::string> firstBalancedJSONObject(std::string_view in) {
    int depth = 0;
    bool inString = false, escaped = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const char c = in[i];
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{') {
            if (depth == 0) start = i;
            ++depth;
        } else if (c == '}' && depth > 0 && --depth == 0) {
            return std::string(in.substr(start, i - start + 1));
        }
    }
    return std::nullopt;
}

}  // namespace mireluneoverlays::AutomationTranscriptDisplayText
