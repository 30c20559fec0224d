#pragma once

// The text of one of the English processor's passes, searched stretch by stretch between the
// marks that end sentences and clauses, so that a pass over a long transcript costs its length:
// a search reads only a stretch that may hold an occurrence, and a replacement moves only the
// rest of its stretch.
#include "ReplaceRegex.h"

#include <base/Regex.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace normalith {

// Marks that no pattern searched through a PassText may read and that are not word characters:
// an occurrence never reaches across one, and a search that starts right after one or stops right
// before one sees at its edge what it would see in the whole text.
inline constexpr std::string_view sentenceMarks = ".,;!?";

// Where an occurrence of a pass's pattern may lie: the first place at or after `from` of what
// every occurrence holds, or npos for none. It reads nothing before `from`.
using Cue = std::function<std::size_t(std::string_view text, std::size_t from)>;

struct PassWindow {
    std::size_t begin = 0;
    std::size_t end = 0;

    bool operator==(const PassWindow&) const = default;
};

// The stretch between marks around the first cue at or after `from`, begun no earlier than
// `from`. Every occurrence in text[from, end) holds a cue and none reaches across a mark, so none
// begins in text[from, end) outside it; none when no cue is left.
std::optional<PassWindow> nextWindow(std::string_view text, std::size_t from, const Cue& cue);

// The matches in the window alone, so that a search costs the length of its stretch, not of the
// rest of the text; offsets are in the whole text. Throws base::Error when ICU gives up.
std::optional<base::RegexMatch> firstMatchIn(const base::Regex& pattern, std::string_view text, PassWindow window);
std::vector<base::RegexMatch> allMatchesIn(const base::Regex& pattern, std::string_view text, PassWindow window);

class PassText {
public:
    // `input` outlives the PassText.
    explicit PassText(std::string_view input) : input_(input), working_("") {}

    // The next window at or after `from`, an offset in the text as it stands. `working()` then
    // holds the text up to the window's stretch as the pass left it, the stretch, and the word
    // after the stretch up to ASCII white space, which a rewrite may read.
    std::optional<PassWindow> next(std::size_t from, const Cue& cue);
    const WorkingText& working() const { return working_; }
    // Within the window last given.
    void replace(std::size_t begin, std::size_t end, std::string_view replacement);
    // The whole text as it stands, or none when it is the input still; the PassText is done.
    std::optional<std::string> finished();

private:
    void closeStretch();

    std::string_view input_;
    WorkingText working_;
    std::size_t consumed_ = 0;  // the text is working_'s followed by input_'s from here
    std::optional<std::size_t> stretchEnd_;  // in working_, while a stretch is open
    bool replaced_ = false;
};

}  // namespace normalith
