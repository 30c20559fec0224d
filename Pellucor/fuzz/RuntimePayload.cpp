// The runtime payload's container is read from a file the program carries.
#include <pellucor/PacketLoggerCaptureService.h>

#include <base/Error.h>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        auto archive = pellucor::PacketLoggerCaptureService::decodePayload(std::span(data, size));
        if (archive.size() < 2 || archive[0] != 'P' || archive[1] != 'K') std::abort();
    } catch (const base::Error& error) {
        if (error.code() != 400) std::abort();
    }
    return 0;
}
