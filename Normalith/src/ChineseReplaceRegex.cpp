/*
 * Hands the work to the shared replacement loop, choosing a restart after each replacement.
 */
#include "ChineseReplaceRegex.h"

namespace normalith::chinese {

std::string replaceRegex(std::string_view text, const base::Regex& pattern, const ReplaceBlock& block) {
    return replaceMatches(text, pattern, block, AfterReplacement::restart);
}

}  // namespace normalith::chinese
