// Stored settings and imported snapshots hand arbitrary JSON to these decoders: a map of model
// configurations, a prompt list and a provider row. Decoding may only fail with DecodingError,
// and whatever decodes must read back equal after writing.
#include <keelbase/catalogue/TranscriptionModelConfiguration.h>
#include <keelbase/catalogue/TranscriptionPrompt.h>
#include <keelbase/catalogue/TranscriptionProviderDescriptor.h>

#include <base/JsonCoding.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

template <class T>
void decodeAndReadBack(const base::Json& json) {
    T decoded;
    try {
        decoded = base::decode<T>(json);
    } catch (const base::DecodingError&) {
        return;
    }
    const base::Json written = base::encode(decoded);
    if (!(base::decode<T>(base::parseJson(base::writeJson(written))) == decoded)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    base::Json json;
    try {
        json = base::parseJson(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const base::DecodingError&) {
        return 0;
    }
    decodeAndReadBack<std::map<std::string, keelbase::TranscriptionModelConfiguration>>(json);
    decodeAndReadBack<std::vector<keelbase::TranscriptionPrompt>>(json);
    decodeAndReadBack<keelbase::TranscriptionProviderDescriptor>(json);
    return 0;
}
