#pragma once

#include <sonatra/automation/agent/MCPServerHandshake.h>

#include <base/Json.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace sonatra::MCPWire {

// One line of the server's output as an object. A line that is not JSON, a bare scalar or one
// nested too deep throws base::DecodingError; any other non-object (an array) invalidResponse.
base::Json parseResponseLine(std::string_view line);
// A response id as a number: integers, finite in-range floats truncated, and decimal strings
// with an optional sign; none for anything else.
std::optional<std::int64_t> intValue(const base::Json& id);
// The tools of a tools/list result; empty when "tools" is not an array of objects.
std::vector<MCPToolDescriptor> toolDescriptors(const base::Json& result);
// Sorted, pretty-printed JSON, the form of the error texts and the schemas.
std::string prettyJSON(const base::Json& value);

}  // namespace sonatra::MCPWire
