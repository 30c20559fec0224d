#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace mirelunefeature {

// The program's output as plain text: escape sequences removed, carriage returns made line
// feeds, and only the newest `limit` user-perceived characters kept. Each chunk is cleaned by
// itself. Not thread-safe.
class TerminalTranscript {
public:
    static constexpr std::size_t defaultLimit = 200'000;

    explicit TerminalTranscript(std::size_t limit = defaultLimit) : limit_(limit) {}

    // The chunk's bytes as UTF-8 (invalid sequences become U+FFFD), cleaned.
    static std::string cleaned(std::string_view bytes);

    void append(std::string_view bytes);
    const std::string& text() const { return text_; }

private:
    std::size_t limit_;
    std::string text_;
    std::size_t graphemes_ = 0;
    std::size_t lastGraphemeStart_ = 0;  // a chunk may extend the last grapheme
};

}  // namespace mirelunefeature
