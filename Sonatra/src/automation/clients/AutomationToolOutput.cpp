#include <sonatra/automation/clients/AutomationToolOutput.h>

#include <sonatra/automation/agent/MCPWire.h>

#include <base/Error.h>
#include <base/JsonCoding.h>
#include <base/Text.h>

namespace sonatra::AutomationToolOutput {

namespace {

std::optional<std::int64_t> tabIDInMember(const base::Json& object, const char* key) {
    const auto found = object.find(key);
    return found == object.end() ? std::nullopt : browserTabID(*found);
}

std::optional<std::int64_t> tabIDInText(const base::Json& text) {
    try {
        return browserTabID(base::parseJson(text.get_ref<const std::string&>()));
    } catch (const base::DecodingError&) {
        return std::nullopt;
    }
}

}  // namespace

std::string truncated(std::string_view text, std::size_t maxLength) {
    if (base::graphemeCount(text) <= maxLength) return std::string(text);
    return base::trimmed(base::graphemePrefix(text, maxLength)) + "\n...<truncated>";
}

std::string jsonText(const base::Json& value) {
    if (value.is_object() || value.is_array()) return MCPWire::prettyJSON(value);
    return base::writeJson(value);
}

base::Json sanitizeJSON(const base::Json& value, int depth) {
    if (depth > maximumSanitizedDepth) return "<omitted nested value>";
    if (value.is_object()) {
        const auto type = value.find("type");
        const bool isImage = type != value.end() && type->is_string() && *type == "image";
        base::Json sanitized = base::Json::object();
        for (const auto& [key, member] : value.items()) {
            sanitized[key] = isImage && key == "data" ? base::Json("<omitted image data>") : sanitizeJSON(member, depth + 1);
        }
        return sanitized;
    }
    if (value.is_array()) {
        base::Json sanitized = base::Json::array();
        for (const auto& element : value) sanitized.push_back(sanitizeJSON(element, depth + 1));
        return sanitized;
    }
    if (value.is_string()) return truncated(value.get_ref<const std::string&>(), maximumTextLength);
    return value;
}

std::string toolSummary(const std::vector<MCPToolDescriptor>& tools) {
    std::string summary;
    for (const auto& tool : tools) {
        if (!summary.empty()) summary += "\n";
        summary += "- " + tool.name + ": " + tool.description + "\n  schema: " + truncated(tool.inputSchema, maximumSchemaLength);
    }
    return summary;
}

std::optional<std::int64_t> browserTabIDFromToolResult(const base::Json& result) {
    for (const char* key : {"structuredContent", "content"}) {
        if (auto id = tabIDInMember(result, key)) return id;
    }
    return browserTabID(result);
}

std::optional<std::int64_t> browserTabID(const base::Json& value) {
    if (value.is_array()) {
        for (const auto& element : value) {
            if (auto id = browserTabID(element)) return id;
        }
        return std::nullopt;
    }
    if (!value.is_object()) return std::nullopt;
    if (const auto tab = value.find("tab"); tab != value.end() && tab->is_object()) {
        if (const auto id = tab->find("id"); id != tab->end()) {
            if (auto number = MCPWire::intValue(*id)) return number;
        }
    }
    for (const char* key : {"structuredContent", "result", "output", "data"}) {
        if (auto id = tabIDInMember(value, key)) return id;
    }
    if (const auto text = value.find("text"); text != value.end() && text->is_string()) return tabIDInText(*text);
    return std::nullopt;
}

}  // namespace sonatra::AutomationToolOutput
