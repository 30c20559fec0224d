#include "DictionaryText.h"

#include <base/Text.h>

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

std::string trimmedLine(std::string_view line) { return base::trimmed(line); }

}  // namespace detail

Dictionary parseDictionary(std::string_view text) {
    Dictionary dictionary;
    forEachDictionaryLine(text, [&](std::string_view key, std::string_view candidates) {
        const std::string_view first = candidates.substr(0, candidates.find(' '));
        if (first.empty()) return;
        dictionary.insert_or_assign(base::nfcNormalized(key), std::string(first));
    });
    return dictionary;
}

}  // namespace hanzary
