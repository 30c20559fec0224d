#include <sonatra/audio/AudioWAVDecoderError.h>

#include <string>

namespace sonatra {
namespace {

constexpr const char* errorDomain = "Sonatra.AudioWAVDecoderError";

// The error has no text of its own; this is what the platform shows for such an error.
std::string describe(AudioWAVDecoderError::Kind kind) {
    return std::string("The operation couldn’t be completed. (") + errorDomain + " error " +
           std::to_string(static_cast<int>(kind)) + ".)";
}

}  // namespace

AudioWAVDecoderError::AudioWAVDecoderError(Kind kind, std::uint16_t bitsPerSample)
    : base::Error(errorDomain, static_cast<int>(kind), describe(kind)), kind_(kind), bitsPerSample_(bitsPerSample) {}

AudioWAVDecoderError AudioWAVDecoderError::unsupportedBitDepth(std::uint16_t bits) {
    return {Kind::unsupportedBitDepth, bits};
}
AudioWAVDecoderError AudioWAVDecoderError::truncatedHeader() { return {Kind::truncatedHeader, 0}; }
AudioWAVDecoderError AudioWAVDecoderError::notAWAVFile() { return {Kind::notAWAVFile, 0}; }
AudioWAVDecoderError AudioWAVDecoderError::missingFmtChunk() { return {Kind::missingFmtChunk, 0}; }
AudioWAVDecoderError AudioWAVDecoderError::missingDataChunk() { return {Kind::missingDataChunk, 0}; }
AudioWAVDecoderError AudioWAVDecoderError::invalidSamplesPerFrame() { return {Kind::invalidSamplesPerFrame, 0}; }

}  // namespace sonatra
