#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace base {

using Bytes = std::vector<std::uint8_t>;

// Standard alphabet with padding. Decoding is strict: wrong length, a stray character,
// misplaced padding or non-zero trailing bits give none.
std::string base64Encode(const Bytes& bytes);
std::string base64Encode(std::string_view bytes);
std::optional<Bytes> base64Decode(std::string_view text);

}  // namespace base
