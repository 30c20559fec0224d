#pragma once

// Regular expressions in ICU syntax (look-behind, (?i), \b, named classes) over UTF-8 text.
// std::regex is never used: its grammar is not the one the system's patterns are written in.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace base {

struct RegexMatch {
    // Byte offsets [begin, end) in the searched UTF-8 text.
    struct Range {
        std::size_t begin = 0;
        std::size_t end = 0;
        bool operator==(const Range&) const = default;
    };

    // Group 0 is the whole match; a group that did not take part is absent.
    std::vector<std::optional<std::string>> groups;
    // The byte range of every group, in the same order; absent where the group is.
    std::vector<std::optional<Range>> groupRanges;
    // Byte offsets of the whole match in the searched UTF-8 text.
    std::size_t begin = 0;
    std::size_t end = 0;

    const std::string& text() const { return *groups.at(0); }
    std::optional<std::string> group(std::size_t index) const;
};

class Regex {
public:
    struct Options {
        bool caseInsensitive = false;
        bool dotMatchesLineSeparators = false;
        bool anchorsMatchLines = false;  // ^ and $ at every line
        bool allowCommentsAndWhitespace = false;
    };

    // Throws base::Error when the pattern does not compile.
    explicit Regex(std::string_view pattern);
    Regex(std::string_view pattern, Options options);
    ~Regex();
    Regex(const Regex&);
    Regex& operator=(const Regex&);
    Regex(Regex&&) noexcept;
    Regex& operator=(Regex&&) noexcept;

    bool matches(std::string_view text) const;  // the whole text matches
    bool contains(std::string_view text) const;  // some part matches
    std::optional<RegexMatch> firstMatch(std::string_view text) const;
    // Searches only text[fromByte, end): look-around and \b do not see before fromByte, and
    // ^ anchors there. Offsets are reported in the whole text. A fromByte inside a UTF-8
    // sequence starts at the next character.
    std::optional<RegexMatch> firstMatch(std::string_view text, std::size_t fromByte) const;
    std::vector<RegexMatch> allMatches(std::string_view text) const;
    // Replaces every match; the template may use $0..$9 and \$ for a literal dollar.
    std::string replacingAll(std::string_view text, std::string_view replacementTemplate) const;

    const std::string& pattern() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The pattern text that matches `text` literally.
std::string regexEscaped(std::string_view text);

}  // namespace base
