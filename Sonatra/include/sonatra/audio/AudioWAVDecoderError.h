/*
 * Carries the reason a WAV file was rejected as a kind plus, for one kind, the bit depth found.
 * The constructor is private, so code outside the class builds an error through the named
 * factories and reads it back through kind() and bitsPerSample().
 */
#pragma once

#include <base/Error.h>

#include <cstdint>

namespace sonatra {

// Why a WAV file could not be read.
class AudioWAVDecoderError : public base::Error {
public:
    enum class Kind { unsupportedBitDepth, truncatedHeader, notAWAVFile, missingFmtChunk, missingDataChunk, invalidSamplesPerFrame };

    static AudioWAVDecoderError unsupportedBitDepth(std::uint16_t bitsPerSample);
    static AudioWAVDecoderError truncatedHeader();
    static AudioWAVDecoderError notAWAVFile();
    static AudioWAVDecoderError missingFmtChunk();
    static AudioWAVDecoderError missingDataChunk();
    static AudioWAVDecoderError invalidSamplesPerFrame();

    Kind kind() const noexcept { return kind_; }
    // The bit depth found, for unsupportedBitDepth; 0 otherwise.
    std::uint16_t bitsPerSample() const noexcept { return bitsPerSample_; }

    // The depth counts as well as the kind, so unsupportedBitDepth(8) and unsupportedBitDepth(24)
    // are unequal.
    friend bool operator==(const AudioWAVDecoderError& a, const AudioWAVDecoderError& b) {
        return a.kind_ == b.kind_ && a.bitsPerSample_ == b.bitsPerSample_;
    }

private:
    AudioWAVDecoderError(Kind kind, std::uint16_t bitsPerSample);

    Kind kind_;
    std::uint16_t bitsPerSample_;
};

}  // namespace sonatra
