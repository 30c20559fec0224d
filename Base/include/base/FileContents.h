#pragma once

#include <base/Base64.h>
#include <base/Error.h>

#include <filesystem>
#include <optional>
#include <string>

namespace base {

// A file that could not be read whole. The code is the system's error number: ENOENT for a
// missing file, EISDIR for a folder, EINVAL for something that is no regular file (a FIFO or a
// device, which might never end), or what opening or reading failed with.
class FileReadError : public Error {
public:
    FileReadError(const std::filesystem::path& file, int errorNumber);

    bool isMissing() const noexcept;
};

// Every byte of the regular file `file`, read in blocks. Throws FileReadError.
Bytes readFile(const std::filesystem::path& file);
// The same bytes as a string, unchecked: isValidUtf8 (<base/Utf8.h>) tells whether they are text.
std::string readTextFile(const std::filesystem::path& file);

// The same, or none where readFile throws: for readers to whom an unreadable file is an absent one.
std::optional<Bytes> readFileIfReadable(const std::filesystem::path& file);
std::optional<std::string> readTextFileIfReadable(const std::filesystem::path& file);

}  // namespace base
