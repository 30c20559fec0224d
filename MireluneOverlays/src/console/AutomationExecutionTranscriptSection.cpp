/*
 * Cuts a transcript into titled sections and makes short one-line previews of text. parse trims
 * the text, walks its lines and collects them as a body until the next header line closes the
 * section. The string views that transcriptLines returns point into the caller's text, so that
 * text has to outlive them.
 */
#include <mireluneoverlays/console/AutomationExecutionTranscriptSection.h>

#include <mireluneoverlays/console/AutomationTranscriptDisplayText.h>

#include <base/Regex.h>
#include <base/Text.h>

#include <algorithm>
#include <charconv>

namespace mireluneoverlays {

namespace {

constexpr std::string_view headerPrefix = "## ";
constexpr std::string_view implicitTitle = "Execution";

// "## " opens a section only when its space is a character of its own: a combining mark after
// it would make the space part of another character.
bool opensSection(std::string_view line) {
    if (!line.starts_with(headerPrefix)) return false;
    // No ASCII character extends the one before it, so only a non-ASCII one needs the rules.
    if (line.size() == headerPrefix.size() || static_cast<unsigned char>(line[headerPrefix.size()]) < 0x80) return true;
    // Four bytes are the longest UTF-8 character, so this slice holds the whole character after
    // the prefix without segmenting a long line.
    const auto boundaries = base::graphemeBoundaries(line.substr(0, std::min<std::size_t>(line.size(), headerPrefix.size() + 4)));
    return std::find(boundaries.begin(), boundaries.end(), headerPrefix.size()) != boundaries.end();
}

// Takes an optional sign and ASCII digits: "+12" gives 12 and "-3" gives -3, while "", "-" and
// "12a" give nothing.
std::optional<std::int64_t> wholeNumber(std::string_view text) {
    const bool isSigned = !text.empty() && (text.front() == '+' || text.front() == '-');
    const std::string_view digits = isSigned ? text.substr(1) : text;
    // Checking the digits first also rejects "+-5", which from_chars would read as -5 once the
    // plus sign is gone.
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    // from_chars reads a minus sign but not a plus sign.
    const std::string_view readable = text.front() == '-' ? text : digits;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(readable.data(), readable.data() + readable.size(), value);
    // A number too large for 64 bits ends here as an error, not as a clipped value.
    if (error != std::errc() || end != readable.data() + readable.size()) return std::nullopt;
    return value;
}

}  // namespace

std::vector<std::string_view> transcriptLines(std::string_view text, bool omittingEmpty) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    const auto add = [&](std::size_t end) {
        if (!omittingEmpty || end > start) lines.push_back(text.substr(start, end - start));
    };
    for (std::size_t i = text.find('\n'); i != std::string_view::npos; i = text.find('\n', i + 1)) {
        // A "\n" after "\r" belongs to the pair and does not cut: "a\r\nb\nc" gives "a\r\nb" and
        // "c".
        if (i > 0 && text[i - 1] == '\r') continue;
        add(i);
        start = i + 1;
    }
    // The rest after the last break is a line too, so "a\n" gives "a" and "" unless empty lines
    // are omitted.
    add(text.size());
    return lines;
}

std::vector<AutomationExecutionTranscriptSection> AutomationExecutionTranscriptSection::parse(std::string_view text) {
    std::vector<AutomationExecutionTranscriptSection> result;
    const std::string trimmedText = base::trimmed(text);
    if (trimmedText.empty()) return result;

    std::string title(implicitTitle);
    std::vector<std::string_view> pending;
    std::int64_t nextID = 0;
    const auto flush = [&] {
        std::string joined;
        for (std::size_t i = 0; i < pending.size(); ++i) {
            if (i > 0) joined += '\n';
            joined += pending[i];
        }
        std::string body = base::trimmed(joined);
        // Drops the empty implicit section that a leading header would leave, but keeps a titled
        // one without a body. "## A\nx\n## B" gives section 0 "A" with body "x" and section 1 "B"
        // with an empty body; a dropped section uses up no ID.
        if (!body.empty() || title != implicitTitle) result.push_back({nextID++, title, std::move(body)});
        pending.clear();
    };
    for (const std::string_view line : transcriptLines(trimmedText, false)) {
        if (opensSection(line)) {
            // flush reads title, so the old section must be stored before the new title replaces
            // it.
            flush();
            title = base::trimmed(line.substr(headerPrefix.size()));
        } else {
            pending.push_back(line);
        }
    }
    flush();
    return result;
}

// With the prefix "Turn", the title "Turn 12" gives 12 and "Turnip" gives nothing.
std::optional<std::int64_t> AutomationExecutionTranscriptSection::turnNumber(std::string_view afterPrefix) const {
    if (!std::string_view(title).starts_with(afterPrefix)) return std::nullopt;
    return wholeNumber(base::trimmed(std::string_view(title).substr(afterPrefix.size())));
}

std::optional<std::string> AutomationExecutionTranscriptSection::preview(std::string_view from, std::size_t maxLength) {
    const std::optional<std::string> readable = AutomationTranscriptDisplayText::humanReadable(from);
    const std::string_view text = readable ? std::string_view(*readable) : from;
    const auto lines = transcriptLines(text, true);
    if (lines.empty()) return std::nullopt;
    static const base::Regex whiteSpaceRun("\\s+");
    const std::string line = whiteSpaceRun.replacingAll(base::trimmed(lines.front()), " ");
    if (line.empty()) return std::nullopt;
    return truncated(line, maxLength);
}

// Counts graphemes, so no visible character is split. The dots come on top of maxLength: "hello
// world" cut to 6 is "hello ", trimmed and returned as "hello...".
std::string AutomationExecutionTranscriptSection::truncated(std::string_view text, std::size_t maxLength) {
    if (base::graphemeCount(text) <= maxLength) return std::string(text);
    return base::trimmed(base::graphemePrefix(text, maxLength)) + "...";
}

}  // namespace mireluneoverlays
