#pragma once

#include <mirelunefeature/testing/DashboardHarness.h>

#include <sondrift/testing/PacketLogCaptureWriter.h>

#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace mirelunefeature::testing {

// Runs a peer's command line and expects it to succeed; its output.
inline std::string runChecked(const std::string& command) {
    const auto result = platform::testing::runCommand(command);
    EXPECT_EQ(result.exitStatus, 0) << command << "\n" << result.output;
    return result.output;
}

// The rate, channels and bits of a WAV file, as soxi tells them.
inline std::string soundFormat(const std::filesystem::path& path) {
    std::string format;
    for (const char* flag : {"-r", "-c", "-b"}) format += runChecked(std::string("soxi ") + flag + " '" + path.string() + "'");
    return format;
}

// 16 kHz mono samples: espeak-ng speaking `text`, or sox's near-silence of the same length.
inline std::vector<opus_int16> spokenSamples(const std::filesystem::path& folder, const std::string& text, bool speech) {
    const auto spoken = folder / "spoken.wav";
    const auto raw = folder / "samples.raw";
    runChecked("espeak-ng -w '" + spoken.string() + "' '" + text + "'");
    const std::string format = " -t raw -r 16000 -c 1 -b 16 -e signed-integer '" + raw.string() + "'";
    runChecked(speech ? "sox '" + spoken.string() + "'" + format + " pad 0.2 0.3" : "sox -n" + format + " synth 1.5 whitenoise vol 0.002");
    std::ifstream in(raw, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<opus_int16> values(bytes.size() / 2);
    for (std::size_t i = 0; i < values.size(); ++i) {
        values[i] = static_cast<opus_int16>(static_cast<std::uint8_t>(bytes[2 * i]) | (static_cast<std::uint8_t>(bytes[2 * i + 1]) << 8));
    }
    values.resize(values.size() / opus_test::frameSamples * opus_test::frameSamples);
    return values;
}

// Makes the packet-logger capture print the remote's microphone button press, `text` spoken as
// Opus voice frames (or near-silence), then its release, each part a moment after the one
// before, as the remote sends them. Call before the dashboard is made.
inline void prepareReplayedCapture(DashboardHarness& harness, const std::string& text, bool speech) {
    namespace fs = std::filesystem;
    opus_test::CaptureWriter press;
    press.packet("40 20 09 00 05 00 04 00 1B 3A 00 20 00");
    opus_test::CaptureWriter voice;
    for (const auto& packet : opus_test::encodeSamples(spokenSamples(harness.home.path(), text, speech))) voice.voiceFrame(packet);
    opus_test::CaptureWriter release;
    release.packet("40 20 09 00 05 00 04 00 1B 3A 00 00 00");
    const fs::path folder = harness.home.path();
    std::ofstream(folder / "press.txt") << press.text();
    std::ofstream(folder / "voice.txt") << voice.text();
    std::ofstream(folder / "release.txt") << release.text();
    const fs::path tool = harness.addTool("paced-packetlogger", "#!/bin/sh\n"
                                                                "[ \"$*\" = 'convert -s -f nhdr' ] || exit 9\n"
                                                                "cat '" + (folder / "press.txt").string() + "'\n"
                                                                "sleep 0.4\n"
                                                                "cat '" + (folder / "voice.txt").string() + "'\n"
                                                                "sleep 0.6\n"
                                                                "cat '" + (folder / "release.txt").string() + "'\n");
    harness.environment().packetLoggerSystem.environment["PACKETLOGGER_PATH"] = tool.string();
}

}  // namespace mirelunefeature::testing
