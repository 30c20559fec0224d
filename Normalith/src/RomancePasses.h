#pragma once

// The pattern passes of the French, Italian and Spanish processors, in the order they run:
// euro amounts, dollar amounts, clock times, then dates. Each pass reads its numbers with the
// language's reader and leaves an occurrence as it is where they do not read.
#include "RomanceFrame.h"

#include <string>
#include <vector>

namespace normalith::romance {

std::vector<PatternPass> frenchPasses(const NumberReader& read, const std::vector<std::string>& months);
std::vector<PatternPass> italianPasses(const NumberReader& read, const std::vector<std::string>& months);
std::vector<PatternPass> spanishPasses(const NumberReader& read, const std::vector<std::string>& months);

}  // namespace normalith::romance
