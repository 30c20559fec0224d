#pragma once

#include <sondrift/testing/AlsaHome.h>

#include <platform/testing/Testing.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

namespace sondrift::testing {

constexpr double toneFrequency = 1000.0;
constexpr double toneLevel = 0.25;

// The application's ring writer fed a 1 kHz tone at `toneLevel` in 20 ms blocks, at the pace of a
// capture, on a thread of its own until it is destroyed; then it ends the capture.
class ToneRing {
public:
    explicit ToneRing(std::filesystem::path ring);
    ~ToneRing();
    ToneRing(const ToneRing&) = delete;
    ToneRing& operator=(const ToneRing&) = delete;

private:
    std::filesystem::path ring_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// What sox measures of a recording after its first half second (the server's start-up).
struct RecordedSound {
    int sampleRate;
    int channels;
    double roughFrequency;
    double maximumAmplitude;
};
RecordedSound measured(const std::filesystem::path& wav);

}  // namespace sondrift::testing
