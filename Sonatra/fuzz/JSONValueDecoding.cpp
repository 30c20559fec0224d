// Any document decodes to a JSON value (or fails as a DecodingError) and encodes back to one
// that decodes equal.
#include <sonatra/automation/agent/JSONValue.h>

#include <base/JsonCoding.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const auto value = base::decode<sonatra::JSONValue>(base::parseJson(std::string_view(reinterpret_cast<const char*>(data), size)));
        if (base::decode<sonatra::JSONValue>(base::encode(value)) != value) std::abort();
    } catch (const base::DecodingError&) {
    }
    return 0;
}
