// The remote address is read from bluetoothctl's text.
#include <pellucor/PacketLoggerCaptureService.h>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto address = pellucor::PacketLoggerCaptureService::detectConnectedSiriRemoteAddress(
        std::string_view(reinterpret_cast<const char*>(data), size));
    if (address && address->size() != 17) std::abort();
    return 0;
}
