// The input is a sequence of payloads, each behind a length byte, fed to one parser. Under ASan
// this holds the parser to reading no payload past its end.
#include <pellucor/SiriRemoteReportParser.h>

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pellucor::SiriRemoteReportParser parser;
    std::span<const std::uint8_t> input(data, size);
    while (!input.empty()) {
        const std::size_t length = std::min<std::size_t>(input[0], input.size() - 1);
        const auto payload = input.subspan(1, length);
        input = input.subspan(1 + length);
        for (const auto& event : parser.ingestPayload(payload)) {
            const auto* frame = event.as<pellucor::RemoteVoiceFrame>();
            if (frame && (frame->rawBytes().size() != static_cast<std::size_t>(frame->declaredByteCount()) + 1 ||
                          frame->packetBytes().size() != static_cast<std::size_t>(frame->declaredByteCount())))
                __builtin_trap();
        }
        const auto& pending = parser.pendingVoiceFrameBytes();
        if (!pending.empty() && pending.size() > std::size_t{pending[0]} + 1) __builtin_trap();
    }
    return 0;
}
