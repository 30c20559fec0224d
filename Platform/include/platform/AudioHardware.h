#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace platform {

// Where an audio property lives: its selector, scope and element, by the four-character codes
// the stored snapshots and callers use.
struct AudioPropertyAddress {
    std::uint32_t selector = 0;
    std::uint32_t scope = 0;
    std::uint32_t element = 0;
    friend bool operator==(const AudioPropertyAddress&, const AudioPropertyAddress&) = default;
};

constexpr std::uint32_t fourCharCode(const char (&code)[5]) {
    return std::uint32_t(std::uint8_t(code[0])) << 24 | std::uint32_t(std::uint8_t(code[1])) << 16 |
           std::uint32_t(std::uint8_t(code[2])) << 8 | std::uint32_t(std::uint8_t(code[3]));
}

// The audio server's devices as a whole.
class AudioHardware {
public:
    // The system object, whose 'dOut' property is the default output device (0: none).
    static constexpr std::uint32_t systemObject = 1;
    static constexpr std::uint32_t defaultOutputDevice = fourCharCode("dOut");
    static constexpr std::uint32_t globalScope = fourCharCode("glob");
    static constexpr std::uint32_t outputScope = fourCharCode("outp");
    // Of an output device: 0 or 1; the highest channel's volume; one channel's volume (elements
    // 1 … n). Volumes are 32-bit floats, 1.0 the nominal full volume, carried as their bits.
    static constexpr std::uint32_t mute = fourCharCode("mute");
    static constexpr std::uint32_t virtualMainVolume = fourCharCode("vmvc");
    static constexpr std::uint32_t volumeScalar = fourCharCode("volm");

    virtual ~AudioHardware() = default;

    // Calls `handler` on the server's thread whenever the input devices or the default input
    // change, replacing an earlier handler; null stops the calls, and once that returns none
    // runs. False when the server cannot be reached: then nothing is called.
    virtual bool observeInputDevices(std::function<void()> handler) = 0;

    // The 32-bit properties of an object. Each call waits for the server briefly; no answer in
    // time reads as a failure.
    virtual bool hasProperty(std::uint32_t object, const AudioPropertyAddress& address) = 0;
    virtual std::optional<std::uint32_t> property(std::uint32_t object, const AudioPropertyAddress& address) = 0;
    virtual bool setProperty(std::uint32_t object, const AudioPropertyAddress& address, std::uint32_t value) = 0;

    // The audio server's (libpulse): a device id is a sink's index + 2, as 1 is the system object.
    static std::unique_ptr<AudioHardware> makeDefault();
};

}  // namespace platform
