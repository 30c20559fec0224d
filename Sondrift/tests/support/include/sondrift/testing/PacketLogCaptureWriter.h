#pragma once

// A synthetic packet-logger capture in the tool's text export: 54-character heads, then the
// packet's bytes, 20 ms apart.
#include <sondrift/testing/OpusTestSupport.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace opus_test {

inline std::string hexText(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    char digits[4];
    for (std::uint8_t byte : bytes) {
        std::snprintf(digits, sizeof digits, "%02X ", byte);
        text += digits;
    }
    if (!text.empty()) text.pop_back();
    return text;
}

class CaptureWriter {
public:
    explicit CaptureWriter(std::string address = "AA:BB:CC:DD:EE:FF") : address_(std::move(address)) {}

    void packet(const std::vector<std::uint8_t>& bytes) {
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "Dec 17 03:%02d:%02d.%03d", milliseconds_ / 60000 % 60, milliseconds_ / 1000 % 60, milliseconds_ % 1000);
        milliseconds_ += 20;
        std::string head = std::string(stamp) + "  RECV  " + address_;
        head.resize(54, ' ');
        text_ += head + " " + hexText(bytes) + "\n";
    }
    void packet(const std::string& hex) {
        std::vector<std::uint8_t> bytes;
        std::istringstream in(hex);
        std::string pair;
        while (in >> pair) bytes.push_back(static_cast<std::uint8_t>(std::stoul(pair, nullptr, 16)));
        packet(bytes);
    }
    // One Opus packet behind its length byte, in a 0x0036 notification's first ACL fragment and
    // as many continuing fragments as it needs.
    void voiceFrame(const Packet& opus) {
        for (const auto& payload : sondrift::testing::RemoteReportStream::voiceFramePayloads(opus)) packet(payload);
    }
    const std::string& text() const { return text_; }

private:
    std::string address_;
    std::string text_;
    int milliseconds_ = 0;
};

}  // namespace opus_test
