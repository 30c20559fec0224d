// Tool calls are written by a language model: extraction must never crash, and what it gives
// must be an array of objects.
#include <sonatra/automation/clients/ProcessComputerUseAutomationClient.h>

#include <base/JsonCoding.h>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto calls = sonatra::ProcessComputerUseAutomationClient::callsJSON(
        std::string_view(reinterpret_cast<const char*>(data), size));
    if (!calls) return 0;
    const auto value = base::parseJson(*calls);
    if (!value.is_array()) std::abort();
    for (const auto& element : value) {
        if (!element.is_object()) std::abort();
    }
    return 0;
}
