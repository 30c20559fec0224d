#pragma once

#include <cstdint>
#include <string>

namespace base {

// Byte counts for people. `file` counts in powers of 1000 (kB, MB, GB, TB), `memory` in powers
// of 1024 (KB, MB, GB, TB); below one unit "N bytes" ("1 byte"). No decimals below MB, one for
// MB, two from GB, trailing zeros dropped; the decimal separator of the current locale.
enum class ByteCountStyle { file, memory };

std::string formatByteCount(std::int64_t bytes, ByteCountStyle style = ByteCountStyle::file);
// Locale used for the decimal separator; "" returns to the process default. For tests.
void setByteCountLocale(const std::string& localeName);

}  // namespace base
