#include "Utf8StreamDecoder.h"

#include <cstdint>

namespace sonatra {

namespace {

constexpr std::string_view replacement = "\xEF\xBF\xBD";

// The sequence length a lead byte announces and the allowed range of the second byte
// (the well-formed byte sequences of the Unicode standard); length 0 for a byte that never leads.
struct Lead {
    int length;
    std::uint8_t low, high;
};

Lead leadOf(std::uint8_t byte) {
    if (byte < 0x80) return {1, 0, 0};
    if (byte >= 0xC2 && byte <= 0xDF) return {2, 0x80, 0xBF};
    if (byte == 0xE0) return {3, 0xA0, 0xBF};
    if (byte == 0xED) return {3, 0x80, 0x9F};
    if (byte >= 0xE1 && byte <= 0xEF) return {3, 0x80, 0xBF};
    if (byte == 0xF0) return {4, 0x90, 0xBF};
    if (byte == 0xF4) return {4, 0x80, 0x8F};
    if (byte >= 0xF1 && byte <= 0xF3) return {4, 0x80, 0xBF};
    return {0, 0, 0};
}

// How many bytes from `at` form a valid prefix of the sequence that starts there.
int validPrefix(std::string_view bytes, std::size_t at, const Lead& lead) {
    int taken = 1;
    while (taken < lead.length && at + static_cast<std::size_t>(taken) < bytes.size()) {
        const auto byte = static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(taken)]);
        const bool fits = taken == 1 ? (byte >= lead.low && byte <= lead.high) : (byte >= 0x80 && byte <= 0xBF);
        if (!fits) break;
        ++taken;
    }
    return taken;
}

}  // namespace

std::string decodeUtf8Chunk(std::string& pending, std::string_view chunk) {
    const std::string bytes = pending + std::string(chunk);
    pending.clear();
    std::string text;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const Lead lead = leadOf(static_cast<std::uint8_t>(bytes[at]));
        if (lead.length == 0) {
            text += replacement;
            ++at;
            continue;
        }
        const int taken = validPrefix(bytes, at, lead);
        const auto takenSize = static_cast<std::size_t>(taken);
        if (taken == lead.length) {
            text.append(bytes, at, takenSize);
        } else if (at + takenSize == bytes.size()) {
            pending = bytes.substr(at);  // may complete with the next chunk
        } else {
            text += replacement;
        }
        at += takenSize;
    }
    return text;
}

std::string finishUtf8(std::string& pending) {
    const bool cutOff = !pending.empty();
    pending.clear();
    return cutOff ? std::string(replacement) : std::string();
}

}  // namespace sonatra
