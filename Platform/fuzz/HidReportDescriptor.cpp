// Report descriptors come from the device.
#include <platform/HidReportDescriptor.h>

#include <cstdint>
#include <cstdlib>

// Fuzzes the descriptor summarizer with arbitrary bytes, empty input included.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto summary = platform::summarizeHidReportDescriptor(std::span(data, size));
    // Zero passes; abort() makes libFuzzer keep the input as a crash.
    if (summary.maxInputReportSize < 0) std::abort();
    return 0;
}
