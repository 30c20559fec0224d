#pragma once

#include <sonatra/automation/agent/MCPServerHandshake.h>

#include <base/Json.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sonatra {

// How the agent runner bounds and renders what a tool server sends back. Characters are
// grapheme clusters.
namespace AutomationToolOutput {

inline constexpr int maximumSanitizedDepth = 7;
inline constexpr std::size_t maximumTextLength = 3000;
inline constexpr std::size_t maximumSchemaLength = 900;
inline constexpr std::size_t maximumTranscriptResultLength = 10000;
inline constexpr std::size_t maximumObservationResultLength = 7000;

// The first `maxLength` characters, trimmed, and "\n...<truncated>" when the text is longer.
std::string truncated(std::string_view text, std::size_t maxLength);
// An object or array as pretty-printed JSON with sorted keys; anything else as compact JSON.
std::string jsonText(const base::Json& value);
// Every text cut to 3000 characters, image data omitted, and nothing deeper than depth 7.
base::Json sanitizeJSON(const base::Json& value, int depth = 0);
// "- name: description\n  schema: <schema cut at 900>" per tool, joined by line feeds.
std::string toolSummary(const std::vector<MCPToolDescriptor>& tools);
// The id of the tab an "open_tab" result names: in "structuredContent", then "content", then
// the whole result.
std::optional<std::int64_t> browserTabIDFromToolResult(const base::Json& result);
// A "tab" object's "id", searched through the usual wrappers, arrays and JSON-bearing "text"s.
std::optional<std::int64_t> browserTabID(const base::Json& value);

}  // namespace AutomationToolOutput

}  // namespace sonatra
