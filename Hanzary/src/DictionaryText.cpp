#include "DictionaryText.h"

#include "TextCharacters.h"

#include <base/Text.h>

#include <unicode/uchar.h>

#include <algorithm>

namespace hanzary {

namespace detail {

std::size_t lineTerminatorLength(std::string_view text, std::size_t offset) {
    const std::string_view rest = text.substr(offset);
    if (rest.starts_with("\r\n")) return 2;
    const auto byte = static_cast<unsigned char>(rest.front());
    if (byte >= 0x0A && byte <= 0x0D) return 1;  // LF, VT, FF, CR
    if (rest.starts_with("\xC2\x85")) return 2;                                   // NEL
    if (rest.starts_with("\xE2\x80\xA8") || rest.starts_with("\xE2\x80\xA9")) return 3;  // LS, PS
    return 0;
}

std::string_view trimmedLine(std::string_view line) {
    return base::trimmedWhere(line, [](char32_t c) -> bool { return u_isUWhiteSpace(static_cast<UChar32>(c)); });
}

}  // namespace detail

Dictionary parseDictionary(std::string_view text) {
    // Keys end at a tab and begin after a line break or white space, where composition never
    // joins characters: in a text in NFC every key is in NFC already.
    const bool composed = isNfc(text);
    Dictionary dictionary;
    dictionary.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    forEachDictionaryLine(text, [&](std::string_view key, std::string_view candidates) {
        const std::string_view first = candidates.substr(0, candidates.find(' '));
        if (first.empty()) return;
        dictionary.insertOrAssign(composed ? std::string(key) : base::nfcNormalized(key), std::string(first));
    });
    return dictionary;
}

}  // namespace hanzary
