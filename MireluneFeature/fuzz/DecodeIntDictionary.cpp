// Arbitrary stored counter text through the tolerant reader. Nothing may throw or crash, and
// what the writer makes of the result must read back unchanged.
#include <mirelunefeature/AnalyticsUsageCounters.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const mirelunefeature::UsageCounts counts = mirelunefeature::decodeIntDictionary(text);
    const std::string written = mirelunefeature::encodeIntDictionary(counts);
    if (written != "{}" && mirelunefeature::decodeIntDictionary(written) != counts) std::abort();
    return 0;
}
