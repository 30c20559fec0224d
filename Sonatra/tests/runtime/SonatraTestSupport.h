#pragma once

#include <sonatra/audio/PCMFrame.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace sonatra::testing {

base::Bytes readFile(const std::filesystem::path& path);

// A frame of the given 16-bit samples (interleaved when there are several channels).
PCMFrame frameOf(const std::vector<std::int16_t>& samples, double sampleRate = 16000, std::int64_t channels = 1);
// The frames' bytes one after another.
base::Bytes joined(const std::vector<PCMFrame>& frames);
// The 16-bit little-endian samples of the bytes.
std::vector<std::int16_t> samplesOf(const base::Bytes& bytes);

// Runs sox (or soxi) with the arguments; the test fails when it does. Returns its output.
std::string sox(const std::string& arguments, const std::string& program = "sox");

}  // namespace sonatra::testing
