// Model lists are outside input: parsing may only fail with the documented errors, and what it
// returns is sorted and free of blank ids.
#include <sonatra/llm/AIModelDiscoveryParser.h>
#include <sonatra/runtime/SonatraProviderError.h>

#include <base/Error.h>
#include <base/Text.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const auto models = sonatra::AIModelDiscoveryParser::parse(base::Bytes(data, data + size), "fuzz", false);
        if (!std::ranges::is_sorted(models, {}, &keelbase::AIModelReference::id)) std::abort();
        for (const auto& model : models)
            if (base::isBlank(model.id)) std::abort();
    } catch (const base::DecodingError&) {
    } catch (const sonatra::SonatraProviderError& error) {
        if (error.kind() != sonatra::SonatraProviderError::Kind::invalidResponse) std::abort();
    }
    return 0;
}
