#pragma once

#include <base/Base64.h>

#include <optional>
#include <string>
#include <string_view>

namespace base {

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or stray bytes).
bool isValidUtf8(std::string_view bytes);
// The bytes as text, or none when they are not valid UTF-8.
std::optional<std::string> utf8Text(const Bytes& bytes);

}  // namespace base
