// One input as a raw-PCM payload, as a primary and secondary chunk (split where its first byte
// says) and as an Opus packet.
#include <sondrift/ModernSiriRemotePCMFrameAssembler.h>
#include <sondrift/OpusVoiceFrameDecoder.h>
#include <sondrift/OpusVoiceFrameDecoderError.h>

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using sondrift::ModernSiriRemotePCMFrameAssembler;
    const std::span<const std::uint8_t> input(data, size);
    if (const auto audio = ModernSiriRemotePCMFrameAssembler::makePCM16Audio(input, 16000))
        if (audio->pcm16LittleEndian.size() != 2 * static_cast<std::size_t>(audio->sampleCount) || audio->peakLevel > 1.0f)
            __builtin_trap();
    if (!input.empty()) {
        const std::size_t split = std::min<std::size_t>(input[0], input.size() - 1);
        ModernSiriRemotePCMFrameAssembler::assembleAudio(input.subspan(1, split), input.subspan(1 + split));
    }
    static sondrift::OpusVoiceFrameDecoder decoder;
    try {
        const auto decoded = decoder.decode(input);
        if (decoded.sampleCount > 5760) __builtin_trap();
    } catch (const sondrift::OpusVoiceFrameDecoderError&) {
    }
    return 0;
}
