#include "SonatraTestSupport.h"

#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace sonatra::testing {

base::Bytes readFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return base::Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

PCMFrame frameOf(const std::vector<std::int16_t>& samples, double sampleRate, std::int64_t channels) {
    PCMFrame frame{base::Bytes(samples.size() * 2), sampleRate, channels,
                   std::int64_t(samples.size()) / std::max<std::int64_t>(channels, 1)};
    std::memcpy(frame.pcm16LittleEndian.data(), samples.data(), frame.pcm16LittleEndian.size());
    return frame;
}

base::Bytes joined(const std::vector<PCMFrame>& frames) {
    base::Bytes all;
    for (const auto& frame : frames) all.insert(all.end(), frame.pcm16LittleEndian.begin(), frame.pcm16LittleEndian.end());
    return all;
}

std::vector<std::int16_t> samplesOf(const base::Bytes& bytes) {
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

std::string sox(const std::string& arguments, const std::string& program) {
    const auto result = platform::testing::runCommand(program + " " + arguments);
    EXPECT_EQ(result.exitStatus, 0) << program << " " << arguments << "\n" << result.output;
    return result.output;
}

}  // namespace sonatra::testing
