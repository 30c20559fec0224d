#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace pellucor {

namespace HexByteParser {

// The bytes written as separate two-digit hexadecimal numbers in UTF-8 text: "1B 23 00" gives
// 1B 23 00, "0x1B" gives 1B, "12:34:56.789" gives 12 34 56. Runs of hexadecimal digits of any
// other length, and runs holding full-width digits, give nothing.
std::vector<std::uint8_t> parseBytes(std::string_view text);

}  // namespace HexByteParser

}  // namespace pellucor
