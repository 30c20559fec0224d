#include <sonatra/automation/agent/MCPWire.h>

#include <sonatra/automation/agent/MCPClientError.h>

#include <base/Error.h>
#include <base/JsonCoding.h>
#include <base/Utf8.h>

#include <charconv>
#include <cmath>
#include <limits>

namespace sonatra {

MCPClientError::MCPClientError(Kind kind, const std::string& text)
    : base::Error("MCPClientError", static_cast<int>(kind),
                  (kind == Kind::processExited     ? "MCP process exited: "
                   : kind == Kind::invalidResponse ? "Invalid MCP response: "
                   : kind == Kind::serverError     ? "MCP server error: "
                                                   : "") +
                      text),
      kind_(kind),
      text_(text) {}

namespace MCPWire {

base::Json parseResponseLine(std::string_view line) {
    base::Json value = base::parseJsonDocument(line);
    if (!value.is_object()) {
        throw MCPClientError::invalidResponse(base::isValidUtf8(line) ? std::string(line) : "<binary>");
    }
    return value;
}

std::optional<std::int64_t> intValue(const base::Json& id) {
    if (id.is_number_integer()) {
        if (id.is_number_unsigned() && id.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return std::nullopt;
        }
        return id.get<std::int64_t>();
    }
    if (id.is_number_float()) {
        const double number = std::trunc(id.get<double>());
        // 2^63 itself is out of range; every double below it converts exactly.
        if (!std::isfinite(number) || number < -9223372036854775808.0 || number >= 9223372036854775808.0) return std::nullopt;
        return static_cast<std::int64_t>(number);
    }
    if (!id.is_string()) return std::nullopt;
    std::string_view text = id.get_ref<const std::string&>();
    const bool plus = !text.empty() && text.front() == '+';
    if (plus) text.remove_prefix(1);
    if (text.empty() || text.front() == '+' || (plus && text.front() == '-')) return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string prettyJSON(const base::Json& value) { return base::writeJson(value, {.pretty = true, .sortedKeys = true}); }

std::vector<MCPToolDescriptor> toolDescriptors(const base::Json& result) {
    const auto tools = result.find("tools");
    if (tools == result.end() || !tools->is_array()) return {};
    for (const auto& tool : *tools) {
        if (!tool.is_object()) return {};
    }
    std::vector<MCPToolDescriptor> descriptors;
    for (const auto& tool : *tools) {
        const auto name = tool.find("name");
        if (name == tool.end() || !name->is_string()) continue;
        std::string description;
        for (const char* key : {"description", "title"}) {
            if (const auto found = tool.find(key); found != tool.end() && found->is_string()) {
                description = found->get<std::string>();
                break;
            }
        }
        const auto schema = tool.find("inputSchema");
        descriptors.push_back({name->get<std::string>(), description,
                               prettyJSON(schema == tool.end() ? base::Json::object() : *schema)});
    }
    return descriptors;
}

}  // namespace MCPWire

}  // namespace sonatra
