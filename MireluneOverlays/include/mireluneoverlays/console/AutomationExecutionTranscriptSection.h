#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mireluneoverlays {

// One "## " section of an automation transcript. Pure; callable from any thread.
struct AutomationExecutionTranscriptSection {
    std::int64_t id = 0;  // position among the sections of one parse
    std::string title;
    std::string body;  // trimmed

    // The sections of the whole text; lines before the first header form an "Execution" section.
    static std::vector<AutomationExecutionTranscriptSection> parse(std::string_view text);
    // The whole-number rest of the title after `prefix` (trimmed, one optional sign, 64 bits).
    std::optional<std::int64_t> turnNumber(std::string_view afterPrefix) const;
    // The first display line of `text`, white space runs folded, cut to `maxLength` characters.
    static std::optional<std::string> preview(std::string_view from, std::size_t maxLength);
    // At most `maxLength` characters; a longer text is cut, trimmed and ends in "...".
    static std::string truncated(std::string_view text, std::size_t maxLength);

    friend bool operator==(const AutomationExecutionTranscriptSection&, const AutomationExecutionTranscriptSection&) = default;
};

// The text split at every line feed that is not the second half of a CR LF pair (which is one
// character). Empty pieces are kept unless `omittingEmpty`.
std::vector<std::string_view> transcriptLines(std::string_view text, bool omittingEmpty);

}  // namespace mireluneoverlays
