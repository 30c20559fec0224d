#pragma once

#include <string>
#include <vector>

namespace sonatra {

// One tool of a tool server; the schema is sorted, pretty-printed JSON.
struct MCPToolDescriptor {
    std::string name;
    std::string description;
    std::string inputSchema;

    friend bool operator==(const MCPToolDescriptor&, const MCPToolDescriptor&) = default;
};

struct MCPServerHandshake {
    std::string instructions;
    std::vector<MCPToolDescriptor> tools;

    friend bool operator==(const MCPServerHandshake&, const MCPServerHandshake&) = default;
};

}  // namespace sonatra
