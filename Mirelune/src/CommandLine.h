#pragma once

#include <optional>
#include <span>

namespace mirelune {

// What the program's own command line asks for before anything starts: the help or the version
// on standard output (status 0), or the refusal of an option it does not know on standard error
// (status 2). No answer means the program starts.
std::optional<int> answerCommandLine(std::span<char* const> arguments);

}  // namespace mirelune
