#include <sonatra/audio/AudioWAVEncoder.h>
#include <sonatra/audio/AudioWAVDecoder.h>
#include <sonatra/audio/OpusSonatraError.h>

#include <base/Error.h>

#include <algorithm>

namespace sonatra::AudioWAVEncoder {

base::Bytes encodePCM16(const std::vector<PCMFrame>& frames) {
    if (frames.empty()) throw OpusSonatraError::emptyAudio();
    if (auto wav = AudioWAVDecoder::encodeWAV(frames)) return *wav;
    throw base::Error("The audio format does not fit a WAV header.");
}

base::Bytes silentWAV(std::uint32_t sampleRate, std::int64_t durationMilliseconds) {
    return encodePCM16({silentPCMFrame(sampleRate, durationMilliseconds)});
}

PCMFrame silentPCMFrame(double sampleRate, std::int64_t durationMilliseconds) {
    const std::int64_t sampleCount = static_cast<std::int64_t>(sampleRate) * std::max<std::int64_t>(durationMilliseconds, 0) / 1000;
    return {base::Bytes(static_cast<std::size_t>(2 * sampleCount)), sampleRate, 1, sampleCount};
}

}  // namespace sonatra::AudioWAVEncoder
