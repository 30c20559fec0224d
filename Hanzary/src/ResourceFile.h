#pragma once

#include <filesystem>
#include <string>

namespace hanzary {

// The whole file as text. Throws base::Error when it cannot be read or is not valid UTF-8.
std::string readUtf8File(const std::filesystem::path& path);

}  // namespace hanzary
