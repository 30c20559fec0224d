// Any bytes, read as a WAV file with a block size taken from the first byte: the decoder fails
// only with its own error and never reads outside the input.
#include <sonatra/audio/AudioWAVDecoder.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::int64_t samplesPerFrame = std::int64_t(data[0]) - 8;
    const base::Bytes wav(data + 1, data + size);
    try {
        const auto frames = sonatra::AudioWAVDecoder::decode(wav, samplesPerFrame);
        for (const auto& frame : frames)
            if (frame.pcm16LittleEndian.size() != std::size_t(frame.sampleCount * frame.channelCount * 2)) __builtin_trap();
    } catch (const sonatra::AudioWAVDecoderError&) {
    }
    return 0;
}
