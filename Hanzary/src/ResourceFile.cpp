#include "ResourceFile.h"

#include <base/Error.h>
#include <base/FileContents.h>
#include <base/Utf8.h>

#include <cstdint>

namespace hanzary {

std::string readUtf8File(const std::filesystem::path& path) {
    std::string text = base::readTextFile(path);
    // The check counts offsets in 32 bits.
    if (text.size() > static_cast<std::size_t>(INT32_MAX) || !base::isValidUtf8(text)) throw base::Error("The file " + path.string() + " is not UTF-8 text.");
    return text;
}

}  // namespace hanzary
