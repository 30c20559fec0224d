#include "CaptureLines.h"

namespace pellucor {
namespace {

// The length of the line break at `at`, 0 when there is none.
std::size_t breakLength(std::string_view text, std::size_t at) {
    const std::string_view rest = text.substr(at);
    switch (rest[0]) {
        case '\n':
        case '\v':
        case '\f':
            return 1;
        case '\r':
            return rest.starts_with("\r\n") ? 2 : 1;
        default:
            break;
    }
    if (rest.starts_with("\xC2\x85")) return 2;
    if (rest.starts_with("\xE2\x80\xA8") || rest.starts_with("\xE2\x80\xA9")) return 3;
    return 0;
}

}  // namespace

std::vector<std::string_view> captureLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t lineStart = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t length = breakLength(text, at);
        if (length == 0) {
            ++at;
            continue;
        }
        if (at > lineStart) lines.push_back(text.substr(lineStart, at - lineStart));
        at += length;
        lineStart = at;
    }
    if (at > lineStart) lines.push_back(text.substr(lineStart));
    return lines;
}

}  // namespace pellucor
