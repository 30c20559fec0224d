// Provider replies are outside input: parsing may only fail with the documented errors.
#include <sonatra/llm/ChatCompletionResponseParser.h>
#include <sonatra/runtime/SonatraProviderError.h>

#include <base/Error.h>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        sonatra::ChatCompletionResponseParser::parse(base::Bytes(data, data + size));
    } catch (const base::DecodingError&) {
    } catch (const sonatra::SonatraProviderError& error) {
        if (error.kind() != sonatra::SonatraProviderError::Kind::invalidResponse) std::abort();
    }
    return 0;
}
