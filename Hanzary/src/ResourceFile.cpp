#include "ResourceFile.h"

#include <base/Error.h>

#include <unicode/utf8.h>

#include <cstdint>
#include <fstream>
#include <system_error>

namespace hanzary {
namespace {

bool isValidUtf8(const std::string& text) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t offset = 0; offset < length;) {
        UChar32 c;
        U8_NEXT(bytes, offset, length, c);
        if (c < 0) return false;
    }
    return true;
}

}  // namespace

std::string readUtf8File(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw base::Error("The file " + path.string() + " could not be opened.");
    // Read in blocks: a character at a time costs a tenth of a loaded dictionary's time.
    std::string text;
    std::error_code sizeUnknown;
    if (const auto size = std::filesystem::file_size(path, sizeUnknown); !sizeUnknown) text.reserve(static_cast<std::size_t>(size));
    char block[1 << 16];
    while (file.read(block, sizeof block) || file.gcount() > 0) text.append(block, static_cast<std::size_t>(file.gcount()));
    if (file.bad()) throw base::Error("The file " + path.string() + " could not be read.");
    if (text.size() > static_cast<std::size_t>(INT32_MAX) || !isValidUtf8(text)) throw base::Error("The file " + path.string() + " is not UTF-8 text.");
    return text;
}

}  // namespace hanzary
