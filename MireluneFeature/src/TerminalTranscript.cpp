#include "TerminalTranscript.h"

#include <base/Regex.h>
#include <base/Text.h>

#include <QString>

namespace mirelunefeature {

namespace {

// A control sequence; an operating-system command up to its first BEL or ESC-backslash, so
// output between two commands stays; any other two-character escape.
const base::Regex& transcriptEscapes() {
    static const base::Regex pattern(
        "\\x{1B}\\[[\\x{30}-\\x{3F}]*[\\x{20}-\\x{2F}]*[\\x{40}-\\x{7E}]"
        "|\\x{1B}\\][^\\x{07}]*?(?:\\x{07}|\\x{1B}\\\\)"
        "|\\x{1B}[\\x{40}-\\x{5F}]");
    return pattern;
}

std::string transcriptLineFeeds(std::string text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t index = 0; index < text.size(); ++index) {
        if (text[index] != '\r') {
            result.push_back(text[index]);
        } else if (index + 1 >= text.size() || text[index + 1] != '\n') {
            result.push_back('\n');
        }
    }
    return result;
}

}  // namespace

std::string TerminalTranscript::cleaned(std::string_view bytes) {
    const std::string text = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())).toStdString();
    if (text.find('\x1b') == std::string::npos) return transcriptLineFeeds(text);
    return transcriptLineFeeds(transcriptEscapes().replacingAll(text, ""));
}

void TerminalTranscript::append(std::string_view bytes) {
    const std::string addition = cleaned(bytes);
    if (addition.empty()) return;
    // Only the last grapheme and the addition are walked, so a full transcript costs no more.
    const std::size_t joinStart = text_.empty() ? 0 : lastGraphemeStart_;
    const std::size_t joinGraphemesBefore = text_.empty() ? 0 : graphemes_ - 1;
    text_ += addition;
    const std::vector<std::size_t> boundaries = base::graphemeBoundaries(std::string_view(text_).substr(joinStart));
    graphemes_ = joinGraphemesBefore + boundaries.size() - 1;
    lastGraphemeStart_ = joinStart + boundaries[boundaries.size() - 2];
    if (graphemes_ <= limit_) return;
    const std::size_t cut = base::graphemePrefix(text_, graphemes_ - limit_).size();
    text_.erase(0, cut);
    lastGraphemeStart_ -= cut;
    graphemes_ = limit_;
}

}  // namespace mirelunefeature
