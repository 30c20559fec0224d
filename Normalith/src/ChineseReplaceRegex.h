#pragma once

#include "ReplaceRegex.h"

namespace normalith::chinese {

// The Chinese rules' routine: like normalith::replaceRegex, except that after each
// replacement the search starts again at the beginning of the text. It ends because no
// rule's replacement holds a character of its own pattern's numeral class.
std::string replaceRegex(std::string_view text, const base::Regex& pattern, const ReplaceBlock& block);

}  // namespace normalith::chinese
