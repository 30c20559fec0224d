#include <pellucor/PacketLoggerOutputLines.h>

#include <base/Utf8.h>

#include <unicode/utf8.h>

namespace pellucor {

std::string repairedUtf8(std::string_view bytes) {
    if (base::isValidUtf8(bytes)) return std::string(bytes);
    std::string text;
    const auto length = static_cast<std::int32_t>(bytes.size());
    for (std::int32_t offset = 0; offset < length;) {
        const std::int32_t start = offset;
        UChar32 scalar;
        U8_NEXT(bytes.data(), offset, length, scalar);
        if (scalar < 0)
            text += "\xEF\xBF\xBD";
        else
            text.append(bytes.substr(start, offset - start));
    }
    return text;
}

std::vector<std::string> PacketLoggerOutputLines::append(std::string_view chunk) {
    pending_.append(chunk);
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t feed = pending_.find('\n'); feed != std::string::npos; feed = pending_.find('\n', start)) {
        lines.push_back(repairedUtf8(std::string_view(pending_).substr(start, feed - start)));
        start = feed + 1;
    }
    pending_.erase(0, start);
    return lines;
}

}  // namespace pellucor
