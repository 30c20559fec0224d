/*
 * Extracts the useful part of an answer text. extractOutput first drops zero-width characters, so
 * that one hidden inside a tag cannot keep the tag from being found, then cuts and trims.
 */
#include <sonatra/PromptOutputParser.h>

#include <base/Text.h>

#include <array>

namespace sonatra::PromptOutputParser {

std::string stripInvisibleCharacters(std::string_view text) {
    // U+200B, U+200C, U+200D and U+FEFF in UTF-8.
    static constexpr std::array<std::string_view, 4> invisible{"\u200B", "\u200C", "\u200D", "\uFEFF"};
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        bool skipped = false;
        for (auto mark : invisible)
            if (text.substr(i).starts_with(mark)) {
                i += mark.size();
                skipped = true;
                break;
            }
        // Copying single bytes is sound: in UTF-8 a mark's first byte cannot occur in the middle
        // of another character.
        if (!skipped) result += text[i++];
    }
    return result;
}

std::string extractOutput(std::string_view answer) {
    constexpr std::string_view openTag = "<output>";
    constexpr std::string_view closeTag = "</output>";
    std::string text = stripInvisibleCharacters(answer);
    // Without a complete pair the whole text is kept, a lone "<output>" included.
    if (const auto open = text.find(openTag); open != std::string::npos) {
        const auto contentStart = open + openTag.size();
        if (const auto close = text.find(closeTag, contentStart); close != std::string::npos)
            text = text.substr(contentStart, close - contentStart);
    }
    return base::trimmed(text);
}

}  // namespace sonatra::PromptOutputParser
