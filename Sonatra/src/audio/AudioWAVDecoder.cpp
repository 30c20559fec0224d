#include <sonatra/audio/AudioWAVDecoder.h>

#include <sonatra/audio/CanonicalWAVHeader.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

namespace sonatra::AudioWAVDecoder {
namespace {

struct WAVHeader {
    std::int32_t sampleRate;
    std::int16_t channelCount;
    std::uint16_t bitsPerSample;
    std::size_t dataOffset;
    std::uint32_t dataSize;
};

template <class T>
T readLittleEndian(const base::Bytes& bytes, std::size_t offset) {
    std::make_unsigned_t<T> value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) value |= std::make_unsigned_t<T>(bytes[offset + i]) << (8 * i);
    return T(value);
}

bool hasTag(const base::Bytes& bytes, std::size_t offset, std::string_view tag) {
    return std::equal(tag.begin(), tag.end(), bytes.begin() + std::ptrdiff_t(offset));
}

WAVHeader parseHeader(const base::Bytes& wav) {
    if (wav.size() < 44) throw AudioWAVDecoderError::truncatedHeader();
    if (!hasTag(wav, 0, "RIFF") || !hasTag(wav, 8, "WAVE")) throw AudioWAVDecoderError::notAWAVFile();
    if (!hasTag(wav, 12, "fmt ")) throw AudioWAVDecoderError::missingFmtChunk();
    WAVHeader header{readLittleEndian<std::int32_t>(wav, 24), readLittleEndian<std::int16_t>(wav, 22),
                     readLittleEndian<std::uint16_t>(wav, 34), 0, 0};
    for (std::uint64_t offset = 36; offset + 8 <= wav.size();) {
        const std::uint32_t length = readLittleEndian<std::uint32_t>(wav, std::size_t(offset) + 4);
        if (hasTag(wav, std::size_t(offset), "data")) {
            header.dataOffset = std::size_t(offset) + 8;
            header.dataSize = length;
            return header;
        }
        offset += 8 + std::uint64_t(length) + (length % 2);  // odd chunks carry a pad byte
    }
    throw AudioWAVDecoderError::missingDataChunk();
}

}  // namespace

std::vector<PCMFrame> decode(const base::Bytes& wav, std::int64_t samplesPerFrame) {
    const WAVHeader header = parseHeader(wav);
    if (header.bitsPerSample != 16) throw AudioWAVDecoderError::unsupportedBitDepth(header.bitsPerSample);
    if (samplesPerFrame < 1) throw AudioWAVDecoderError::invalidSamplesPerFrame();
    // A header of no channels has no instant size: nothing to cut.
    if (header.channelCount < 1) return {};
    const std::size_t bytesPerInstant = std::size_t(header.channelCount) * 2;
    std::uint64_t remaining = header.dataSize / bytesPerInstant;

    std::vector<PCMFrame> frames;
    for (std::size_t offset = header.dataOffset; remaining > 0;) {
        const std::uint64_t instants = std::min<std::uint64_t>(remaining, std::uint64_t(samplesPerFrame));
        const std::size_t length = std::size_t(instants) * bytesPerInstant;
        if (length > wav.size() - offset) break;  // a data chunk cut short loses its incomplete block
        const auto begin = wav.begin() + std::ptrdiff_t(offset);
        frames.push_back({base::Bytes(begin, begin + std::ptrdiff_t(length)), double(header.sampleRate),
                          header.channelCount, std::int64_t(instants)});
        offset += length;
        remaining -= instants;
    }
    return frames;
}

std::optional<base::Bytes> encodeWAV(const std::vector<PCMFrame>& frames) {
    if (frames.empty()) return std::nullopt;
    const double rate = std::trunc(frames.front().sampleRate);
    const std::int64_t channels = frames.front().channelCount;
    if (!(rate >= 1 && rate <= double(std::numeric_limits<std::int32_t>::max()))) return std::nullopt;
    if (channels < 1 || channels > std::numeric_limits<std::int16_t>::max()) return std::nullopt;
    const std::uint64_t byteRate = std::uint64_t(rate) * std::uint64_t(channels) * 2;
    if (byteRate > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    std::uint64_t pcmBytes = 0;
    for (const PCMFrame& frame : frames) pcmBytes += frame.pcm16LittleEndian.size();
    if (pcmBytes > (std::uint64_t(1) << 32) - 37) return std::nullopt;  // the RIFF size must fit 32 bits

    const auto header = canonicalWAVHeader(std::uint32_t(rate), std::uint16_t(channels), std::uint32_t(pcmBytes));
    base::Bytes wav(header.begin(), header.end());
    wav.reserve(header.size() + pcmBytes);
    for (const PCMFrame& frame : frames)
        wav.insert(wav.end(), frame.pcm16LittleEndian.begin(), frame.pcm16LittleEndian.end());
    return wav;
}

}  // namespace sonatra::AudioWAVDecoder
