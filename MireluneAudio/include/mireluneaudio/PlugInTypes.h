#pragma once

// The value types of the audio-server plug-in interface, in the layouts its host expects.
#include <cstddef>
#include <cstdint>

namespace mireluneaudio {

using AudioObjectID = std::uint32_t;
using OSStatus = std::uint32_t;

// A four-character code, first character in the most significant byte: fourCC("bcls").
constexpr std::uint32_t fourCC(const char (&code)[5]) {
    return (std::uint32_t(std::uint8_t(code[0])) << 24) | (std::uint32_t(std::uint8_t(code[1])) << 16) |
           (std::uint32_t(std::uint8_t(code[2])) << 8) | std::uint32_t(std::uint8_t(code[3]));
}

namespace status {
constexpr OSStatus ok = 0;
constexpr OSStatus unknownProperty = fourCC("who?");
constexpr OSStatus badPropertySize = fourCC("!siz");
constexpr OSStatus badObject = fourCC("!obj");
constexpr OSStatus unsupportedOperation = fourCC("unop");
constexpr OSStatus illegalOperation = fourCC("nope");
constexpr OSStatus noInterface = 0x80000004;  // E_NOINTERFACE
constexpr OSStatus nullPointer = 0x80000005;  // E_POINTER
}  // namespace status

namespace scope {
constexpr std::uint32_t global = fourCC("glob");
constexpr std::uint32_t input = fourCC("inpt");
constexpr std::uint32_t output = fourCC("outp");
}  // namespace scope

struct AudioObjectPropertyAddress {
    std::uint32_t selector = 0;
    std::uint32_t scope = 0;
    std::uint32_t element = 0;
};

struct AudioStreamBasicDescription {
    double sampleRate;
    std::uint32_t formatID;
    std::uint32_t formatFlags;
    std::uint32_t bytesPerPacket;
    std::uint32_t framesPerPacket;
    std::uint32_t bytesPerFrame;
    std::uint32_t channelsPerFrame;
    std::uint32_t bitsPerChannel;
    std::uint32_t reserved;
};

struct AudioValueRange {
    double minimum;
    double maximum;
};

struct AudioStreamRangedDescription {
    AudioStreamBasicDescription format;
    AudioValueRange sampleRateRange;
};

struct AudioBuffer {
    std::uint32_t numberChannels;
    std::uint32_t dataByteSize;
    void* data;
};

// A list of one buffer; a list of none is its first `emptyAudioBufferListSize` bytes.
struct AudioBufferList {
    std::uint32_t numberBuffers;
    AudioBuffer buffers[1];
};
constexpr std::size_t emptyAudioBufferListSize = offsetof(AudioBufferList, buffers);

static_assert(sizeof(AudioObjectPropertyAddress) == 12);
static_assert(sizeof(AudioStreamBasicDescription) == 40);
static_assert(sizeof(AudioStreamRangedDescription) == 56);
static_assert(sizeof(AudioValueRange) == 16);
static_assert(emptyAudioBufferListSize == 8);
static_assert(sizeof(AudioBufferList) == 24);

// Interface and type identifiers travel as their 16 bytes and compare byte by byte.
struct PlugInUUID {
    std::uint8_t bytes[16];
    friend bool operator==(const PlugInUUID&, const PlugInUUID&) = default;
};

}  // namespace mireluneaudio
