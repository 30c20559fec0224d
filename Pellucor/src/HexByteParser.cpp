#include <pellucor/HexByteParser.h>

#include <optional>

namespace pellucor::HexByteParser {
namespace {

struct HexDigit {
    std::size_t length;                 // bytes of UTF-8 it takes
    std::optional<std::uint8_t> value;  // for ASCII digits only
};

std::optional<std::uint8_t> asciiHexValue(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

// Full-width digits and letters (U+FF10-FF19, U+FF21-FF26, U+FF41-FF46) lengthen a run but are
// no byte value.
bool isFullWidthHexDigit(std::string_view text, std::size_t at) {
    if (text.size() < at + 3 || static_cast<unsigned char>(text[at]) != 0xEF) return false;
    const auto second = static_cast<unsigned char>(text[at + 1]);
    const auto third = static_cast<unsigned char>(text[at + 2]);
    if (second == 0xBC) return (third >= 0x90 && third <= 0x99) || (third >= 0xA1 && third <= 0xA6);
    if (second == 0xBD) return third >= 0x81 && third <= 0x86;
    return false;
}

// The hexadecimal digit character at `at`, if there is one. Every other byte separates runs: no
// byte of a multi-byte UTF-8 sequence is an ASCII digit.
std::optional<HexDigit> hexDigitAt(std::string_view text, std::size_t at) {
    if (const auto value = asciiHexValue(static_cast<unsigned char>(text[at]))) return HexDigit{1, value};
    if (isFullWidthHexDigit(text, at)) return HexDigit{3, std::nullopt};
    return std::nullopt;
}

}  // namespace

std::vector<std::uint8_t> parseBytes(std::string_view text) {
    std::vector<std::uint8_t> bytes;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t count = 0;
        bool allAscii = true;
        std::uint8_t value = 0;
        while (at < text.size()) {
            const auto digit = hexDigitAt(text, at);
            if (!digit) break;
            ++count;
            allAscii = allAscii && digit->value.has_value();
            if (digit->value) value = static_cast<std::uint8_t>(value << 4 | *digit->value);
            at += digit->length;
        }
        if (count == 2 && allAscii) bytes.push_back(value);
        if (count == 0) ++at;
    }
    return bytes;
}

}  // namespace pellucor::HexByteParser
