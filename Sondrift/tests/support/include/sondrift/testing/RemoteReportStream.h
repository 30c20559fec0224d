#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace sondrift::testing {

using Payload = std::vector<std::uint8_t>;

// One value the remote notifies, and when it sends it, counted from the button's press.
struct RemoteReport {
    Payload bytes;
    std::chrono::milliseconds at;

    friend bool operator==(const RemoteReport&, const RemoteReport&) = default;
};

// What the remote sends while its microphone button is held over some speech: the press, one
// Opus packet every 20 ms, each behind its length byte in a 0x0036 notification's first ACL
// fragment and as many continuing fragments as it needs, then the release 20 ms after the last.
namespace RemoteReportStream {

inline constexpr int sampleRate = 16000;
inline constexpr int frameSamples = 320;  // 20 ms
inline constexpr std::chrono::milliseconds framePeriod{20};

// The microphone button's notifications on handle 0x003A.
Payload microphonePress();
Payload microphoneRelease();
// The report of the buttons held, by their mask bits (0x4000 back, 0 none): FB and the mask.
Payload buttonReport(std::uint16_t mask);

// One Opus packet as the remote splits it: the first fragment carries the length byte and the
// packet's first 19 bytes, each continuing fragment up to 27 bytes more.
std::vector<Payload> voiceFramePayloads(const std::vector<std::uint8_t>& opusPacket);

// The remote's encoder: libopus, CELT-only (restricted low delay), 16 kHz mono, wideband,
// 32 kbit/s, 20 ms packets; a last partial frame is padded with silence.
std::vector<std::vector<std::uint8_t>> encode(const std::vector<std::int16_t>& samples);

// Press, the speech's frames, release.
std::vector<RemoteReport> fromSamples(const std::vector<std::int16_t>& samples);
std::vector<RemoteReport> fromFile(const std::filesystem::path& speech);

// The 16 kHz mono samples of a speech file: a WAV file of 16-bit PCM, or headerless 16-bit
// little-endian samples (".raw", as the recogniser's test recordings come). Throws
// std::runtime_error for any other format, naming what it found.
std::vector<std::int16_t> readSpeechSamples(const std::filesystem::path& speech);

// How alike two recordings are: the largest normalised cross-correlation over shifts of `other`
// against `reference` of up to `maxLagSamples` either way (a codec's delay, a late start), over
// the length they share. 1 for the same signal, near 0 for unrelated ones.
double correlation(const std::vector<std::int16_t>& reference, const std::vector<std::int16_t>& other, int maxLagSamples);
// The same for the loudness of 10 ms steps, over every shift of `other`, each half second
// followed where it drifted by up to 100 ms: whether a longer recording (one that began before
// the speech and ran on after it, or a microphone's that fell behind now and then) holds the
// same speech.
double envelopeCorrelation(const std::vector<std::int16_t>& reference, const std::vector<std::int16_t>& other);

// The samples without what a virtual microphone plays while nothing is written to it: runs of
// exact zeros of 10 ms or more, and the straight fades to zero that end its short reads, with
// the zeros after them. A writer late under load leaves such stretches inside the speech it
// plays; recorded speech, however quiet, is never that still or that straight.
std::vector<std::int16_t> withoutFilledSilence(const std::vector<std::int16_t>& samples);
// Whether the last `count` samples are all exact zeros and something before them is not.
bool endsInFilledSilence(const std::vector<std::int16_t>& samples, std::size_t count);

}  // namespace RemoteReportStream

}  // namespace sondrift::testing
