#pragma once

#include <string>
#include <string_view>

namespace sonatra {

// Decodes `pending` followed by `chunk` as UTF-8 into the returned text. A sequence cut off at
// the end stays in `pending` for the next chunk; every maximal ill-formed part becomes U+FFFD.
std::string decodeUtf8Chunk(std::string& pending, std::string_view chunk);
// What is left in `pending` at the end of the stream: one U+FFFD, or nothing.
std::string finishUtf8(std::string& pending);

}  // namespace sonatra
