#include <base/Base64.h>

#include <array>

namespace base {
namespace {

constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int, 256> makeDecodingTable() {
    std::array<int, 256> table{};
    for (auto& entry : table) entry = -1;
    for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(alphabet[i])] = i;
    return table;
}

constexpr auto decodingTable = makeDecodingTable();

template <class Byte>
std::string encode(const Byte* data, std::size_t size) {
    std::string text;
    text.reserve((size + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= size; i += 3) {
        std::uint32_t word = (std::uint32_t(std::uint8_t(data[i])) << 16) | (std::uint32_t(std::uint8_t(data[i + 1])) << 8) |
                             std::uint32_t(std::uint8_t(data[i + 2]));
        text += alphabet[(word >> 18) & 63];
        text += alphabet[(word >> 12) & 63];
        text += alphabet[(word >> 6) & 63];
        text += alphabet[word & 63];
    }
    const std::size_t rest = size - i;
    if (rest == 1) {
        std::uint32_t word = std::uint32_t(std::uint8_t(data[i])) << 16;
        text += alphabet[(word >> 18) & 63];
        text += alphabet[(word >> 12) & 63];
        text += "==";
    } else if (rest == 2) {
        std::uint32_t word = (std::uint32_t(std::uint8_t(data[i])) << 16) | (std::uint32_t(std::uint8_t(data[i + 1])) << 8);
        text += alphabet[(word >> 18) & 63];
        text += alphabet[(word >> 12) & 63];
        text += alphabet[(word >> 6) & 63];
        text += '=';
    }
    return text;
}

}  // namespace

std::string base64Encode(const Bytes& bytes) { return encode(bytes.data(), bytes.size()); }

std::string base64Encode(std::string_view bytes) { return encode(bytes.data(), bytes.size()); }

std::optional<Bytes> base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    Bytes bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        std::size_t padding = 0;
        if (last) {
            if (text[i + 3] == '=') padding = text[i + 2] == '=' ? 2 : 1;
        }
        std::uint32_t word = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            int value = 0;
            if (j < 4 - padding) {
                value = decodingTable[static_cast<unsigned char>(text[i + j])];
                if (value < 0) return std::nullopt;  // a stray character, or "=" before the end
            }
            word = (word << 6) | static_cast<std::uint32_t>(value);
        }
        // Bits that the padding leaves over must be zero, so each byte string has one form.
        if (padding == 2 && (word & 0xFFFF) != 0) return std::nullopt;
        if (padding == 1 && (word & 0xFF) != 0) return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(word >> 16));
        if (padding < 2) bytes.push_back(static_cast<std::uint8_t>(word >> 8));
        if (padding < 1) bytes.push_back(static_cast<std::uint8_t>(word));
    }
    return bytes;
}

}  // namespace base
