#pragma once

// Text steps shared by the title extractor and the script decoder.
#include <string>
#include <string_view>
#include <vector>

namespace keelbase::detail {

// The pieces between line feeds, empty ones dropped. A carriage return right before a line
// feed forms one character with it, so such a pair does not end a line.
std::vector<std::string> nonEmptyLines(std::string_view text);
// At most `maxLength` characters: a longer text is cut, trimmed of blanks and given an ellipsis.
std::string shortenedToTitleLength(const std::string& text);

}  // namespace keelbase::detail
