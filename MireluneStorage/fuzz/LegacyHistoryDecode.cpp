// The older history file is read once from the user's data folder, whatever an earlier
// version or another program left there: decoding must never crash or throw.
#include <mirelunestorage/VoiceOperationHistoryRecord.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const auto& entry : mirelunestorage::decodeLegacyEntries(bytes)) {
        // Each entry decoded must also survive the trip into a stored row and back.
        mirelunestorage::VoiceOperationHistoryRecord record(entry);
        if (!(record.toEntry() == entry)) __builtin_trap();
    }
    return 0;
}
