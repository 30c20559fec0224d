// Merging arbitrary UTF-8 never crashes, and keeps what was shown or takes the whole update.
#include <sonatra/realtime/RealtimeTranscriptAccumulator.h>

#include <base/Text.h>
#include <base/Utf8.h>

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (!base::isValidUtf8(input)) return 0;
    // The current text, a NUL, the update.
    const std::size_t split = input.find('\0');
    const std::string_view current = input.substr(0, split);
    const std::string_view incoming = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
    const std::string merged = sonatra::RealtimeTranscriptAccumulator::merge(current, incoming);
    if (!merged.starts_with(current) && merged != base::trimmed(incoming)) std::abort();
    sonatra::RealtimeTranscriptAccumulator::mergeOverlappingWindow(current, incoming);
    return 0;
}
