// A tool server's output is outside input: a line gives an object or one of the documented errors.
#include <sonatra/automation/agent/MCPClientError.h>
#include <sonatra/automation/agent/MCPWire.h>

#include <base/Error.h>
#include <base/JsonCoding.h>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const auto value = sonatra::MCPWire::parseResponseLine(std::string_view(reinterpret_cast<const char*>(data), size));
        if (!value.is_object()) std::abort();
        if (value.contains("id")) sonatra::MCPWire::intValue(value["id"]);
        sonatra::MCPWire::toolDescriptors(value);
    } catch (const sonatra::MCPClientError& error) {
        if (error.kind() != sonatra::MCPClientError::Kind::invalidResponse) std::abort();
    } catch (const base::DecodingError&) {
    }
    return 0;
}
