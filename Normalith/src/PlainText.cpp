/*
 * Tests once whether the text is pure ASCII, then either handles it byte by byte or hands it to
 * the Unicode routines in base.
 */
#include "PlainText.h"

#include <base/Text.h>

#include <algorithm>

namespace normalith {

bool isAscii(std::string_view text) {
    // Where char is signed, bytes from 0x80 up are negative and would pass the comparison without
    // the cast.
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string lowercased(std::string_view text) {
    if (!isAscii(text)) return base::lowercased(text);
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

std::vector<std::size_t> clusterBoundaries(std::string_view text) {
    if (!isAscii(text)) return base::graphemeBoundaries(text);
    // Every ASCII character is a cluster of its own, except that CR LF is one.
    std::vector<std::size_t> boundaries;
    boundaries.reserve(text.size() + 1);
    boundaries.push_back(0);
    for (std::size_t i = 1; i <= text.size(); ++i) {
        // "a\r\nb" gives 0, 1, 3, 4; the size check keeps the last round from reading past the
        // end.
        if (i < text.size() && text[i - 1] == '\r' && text[i] == '\n') continue;
        boundaries.push_back(i);
    }
    return boundaries;
}

}  // namespace normalith
