/*
 * Checks bytes with ICU's UTF-8 decoder and copies a buffer into a string result only when the
 * whole of it is well formed; empty input passes.
 */
#include <base/Utf8.h>

#include <unicode/utf8.h>

namespace base {

bool isValidUtf8(std::string_view bytes) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const auto length = static_cast<std::int32_t>(bytes.size());
    std::int32_t offset = 0;
    while (offset < length) {
        UChar32 scalar;
        // Moves offset past one sequence and makes scalar negative if it is ill-formed.
        U8_NEXT(data, offset, length, scalar);
        if (scalar < 0) return false;
    }
    return true;
}

std::optional<std::string> utf8Text(const Bytes& bytes) {
    std::string text(bytes.begin(), bytes.end());
    if (!isValidUtf8(text)) return std::nullopt;
    return text;
}

}  // namespace base
