#pragma once

#include <base/Base64.h>
#include <base/Error.h>

#include <cstddef>
#include <filesystem>

namespace sonatra {

// The system's error for `errorNumber`, its text the system's own ("No space left on device").
base::Error fileError(int errorNumber);

// Writes all of `data`, retrying short and interrupted writes; false with errno set on failure.
bool writeAll(int fd, const void* data, std::size_t size);

// Writes `bytes` to a temporary file beside `path` and renames it over `path`.
void writeFileAtomically(const std::filesystem::path& path, const base::Bytes& bytes);

}  // namespace sonatra
