#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace keelbase {

// The one rule for counting dictated words: lower-cased word tokens in text order, without stop
// words and without one-character tokens unless they hold a CJK character. Safe on any thread.
namespace VoiceOperationTokenizer {

std::vector<std::string> words(std::string_view text);
std::int64_t wordCount(std::string_view text);

}  // namespace VoiceOperationTokenizer

}  // namespace keelbase
