#include "SoundServerTestSupport.h"

#include <sondrift/MireluneAudioIdentity.h>
#include <sondrift/SiriRemoteVirtualMicrophoneWriter.h>

#include <base/Resources.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <numbers>
#include <regex>
#include <stdexcept>
#include <vector>

namespace sondrift::testing {
namespace {

namespace fs = std::filesystem;

double statValue(const std::string& stat, const std::string& name) {
    std::smatch match;
    if (!std::regex_search(stat, match, std::regex(name + ":\\s+(-?[0-9.]+)"))) throw std::runtime_error("sox stat without " + name + ":\n" + stat);
    return std::stod(match[1]);
}

int soxiNumber(const std::string& option, const fs::path& wav) {
    return std::stoi(platform::testing::runCommand("soxi " + option + " '" + wav.string() + "'").output);
}

}  // namespace

ToneRing::ToneRing(fs::path ring) : ring_(std::move(ring)) {
    thread_ = std::thread([this] {
        constexpr int blockFrames = 320;
        SiriRemoteVirtualMicrophoneWriter writer(ring_);
        DecodedVoiceAudio block{std::vector<std::uint8_t>(2 * blockFrames), 16000, 1, blockFrames, float(toneLevel)};
        auto deadline = std::chrono::steady_clock::now();
        std::uint64_t frame = 0;
        writer.beginCapture();
        while (!stop_) {
            for (int k = 0; k < blockFrames; ++k) {
                const auto sample = std::int16_t(std::lround(32767 * toneLevel * std::sin(2 * std::numbers::pi * toneFrequency * double(frame++) / 16000)));
                std::memcpy(block.pcm16LittleEndian.data() + 2 * k, &sample, 2);
            }
            writer.append(block);
            deadline += std::chrono::milliseconds(20);
            std::this_thread::sleep_until(deadline);
        }
        writer.endCapture();
    });
}

ToneRing::~ToneRing() {
    stop_ = true;
    thread_.join();
}

RecordedSound measured(const fs::path& wav) {
    const auto stat = platform::testing::runCommand("sox '" + wav.string() + "' -n trim 0.5 remix 1 stat");
    if (stat.exitStatus != 0) throw std::runtime_error("sox stat failed:\n" + stat.output);
    return {soxiNumber("-r", wav), soxiNumber("-c", wav), statValue(stat.output, "Rough\\s+frequency"),
            statValue(stat.output, "Maximum amplitude")};
}

}  // namespace sondrift::testing
