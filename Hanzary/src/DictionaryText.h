#pragma once

#include "Dictionary.h"

#include <string>
#include <string_view>

namespace hanzary {

// Calls `visit(line)` for every line of the text, without its terminator: LF, CR, CRLF, VT, FF,
// NEL, LS or PS.
template <class Visit>
void forEachLine(std::string_view text, Visit&& visit);

// Reads the text dictionary format: per line, trimmed of white space, the key before the first
// tab and the candidates in the second tab-separated field. Calls `visit(key, candidates)` for
// every line that has both; the candidates are passed as written, spaces and all.
template <class Visit>
void forEachDictionaryLine(std::string_view text, Visit&& visit);

// The first candidate of every line under its NFC key; a later line replaces an earlier one.
// A line whose candidates begin with a space holds no entry.
Dictionary parseDictionary(std::string_view text);

namespace detail {
// The length of the line terminator at `offset`, 0 when there is none.
std::size_t lineTerminatorLength(std::string_view text, std::size_t offset);
// Whether a line terminator can begin with this byte: LF to CR, or the first byte of NEL, LS or PS.
inline bool mayBeginLineTerminator(char byte) {
    const auto b = static_cast<unsigned char>(byte);
    return (b >= 0x0A && b <= 0x0D) || b == 0xC2 || b == 0xE2;
}
// The line without Unicode white space at either end.
std::string_view trimmedLine(std::string_view line);
}  // namespace detail

template <class Visit>
void forEachLine(std::string_view text, Visit&& visit) {
    std::size_t begin = 0;
    for (std::size_t offset = 0; offset < text.size();) {
        if (!detail::mayBeginLineTerminator(text[offset])) {
            ++offset;
        } else if (const std::size_t terminator = detail::lineTerminatorLength(text, offset)) {
            visit(text.substr(begin, offset - begin));
            offset += terminator;
            begin = offset;
        } else {
            ++offset;
        }
    }
    if (begin < text.size()) visit(text.substr(begin));
}

template <class Visit>
void forEachDictionaryLine(std::string_view text, Visit&& visit) {
    forEachLine(text, [&](std::string_view raw) {
        const std::string_view line = detail::trimmedLine(raw);
        const std::size_t keyEnd = line.find('\t');
        if (keyEnd == std::string_view::npos) return;
        const std::string_view rest = line.substr(keyEnd + 1);
        visit(line.substr(0, keyEnd), rest.substr(0, rest.find('\t')));
    });
}

}  // namespace hanzary
