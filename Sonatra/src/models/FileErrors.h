#pragma once

#include <base/Base64.h>
#include <base/Error.h>

#include <filesystem>

namespace sonatra {

// The system's error for `errorNumber`, its text the system's own ("No space left on device").
base::Error fileError(int errorNumber);

// Writes `bytes` to a temporary file beside `path` and renames it over `path`.
void writeFileAtomically(const std::filesystem::path& path, const base::Bytes& bytes);

}  // namespace sonatra
