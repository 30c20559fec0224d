#include <sonatra/audio/CanonicalWAVHeader.h>

#include <cstring>

namespace sonatra {
namespace {

class HeaderWriter {
public:
    explicit HeaderWriter(std::array<std::uint8_t, 44>& bytes) : bytes_(bytes) {}
    HeaderWriter& text(const char (&fourCharacters)[5]) {
        std::memcpy(bytes_.data() + at_, fourCharacters, 4);
        at_ += 4;
        return *this;
    }
    template <class T>
    HeaderWriter& littleEndian(T value) {
        for (std::size_t i = 0; i < sizeof(T); ++i) bytes_[at_++] = std::uint8_t(value >> (8 * i));
        return *this;
    }

private:
    std::array<std::uint8_t, 44>& bytes_;
    std::size_t at_ = 0;
};

}  // namespace

std::array<std::uint8_t, 44> canonicalWAVHeader(std::uint32_t sampleRate, std::uint16_t channelCount,
                                                std::uint32_t pcmByteCount) {
    std::array<std::uint8_t, 44> header{};
    HeaderWriter(header)
        .text("RIFF")
        .littleEndian<std::uint32_t>(pcmByteCount + 36)
        .text("WAVE")
        .text("fmt ")
        .littleEndian<std::uint32_t>(16)
        .littleEndian<std::uint16_t>(1)  // PCM
        .littleEndian<std::uint16_t>(channelCount)
        .littleEndian<std::uint32_t>(sampleRate)
        .littleEndian<std::uint32_t>(sampleRate * channelCount * 2)
        .littleEndian<std::uint16_t>(std::uint16_t(channelCount * 2))
        .littleEndian<std::uint16_t>(16)
        .text("data")
        .littleEndian<std::uint32_t>(pcmByteCount);
    return header;
}

}  // namespace sonatra
