#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mireluneoverlays {

// Splits a live transcript into display tokens: maximal runs of characters that are neither
// white space nor CJK, and single CJK characters. Pure; any thread.
namespace TranscriptionDisplayTokenizer {

std::vector<std::string> tokens(std::string_view text);
// More than 40 % of the characters other than white space are CJK.
bool isPrimarilyCJK(std::string_view text);

}  // namespace TranscriptionDisplayTokenizer

}  // namespace mireluneoverlays
