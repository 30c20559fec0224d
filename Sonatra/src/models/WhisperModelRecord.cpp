#include "WhisperModelRecord.h"

#include "FileErrors.h"

#include <base/Error.h>
#include <base/FileContents.h>
#include <base/Json.h>
#include <base/JsonCoding.h>

#include <algorithm>
#include <exception>

namespace sonatra {
namespace {

namespace fs = std::filesystem;

constexpr std::uintmax_t modelRecordSizeLimit = 64 * 1024;

// The record is read from the disk, so a name that climbs out of the folder would let it point
// the engine at any file of the user's.
bool isPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

}  // namespace

std::string WhisperModelRecord::fileName(const std::string& variant) {
    std::string name = variant;
    std::replace(name.begin(), name.end(), '_', '-');
    return "ggml-" + name + ".bin";
}

std::optional<WhisperModelRecord> WhisperModelRecord::read(const fs::path& folder) {
    const fs::path path = folder / recordName;
    std::error_code error;
    if (!fs::is_regular_file(path, error) || fs::file_size(path, error) > modelRecordSizeLimit || error) return std::nullopt;
    try {
        auto record = base::parseJsonDocument(base::readTextFile(path)).get<WhisperModelRecord>();
        if (!isPlainFileName(record.file) || record.size < 0) return std::nullopt;
        return record;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void WhisperModelRecord::write(const fs::path& folder) const {
    const base::Json json = *this;
    const std::string text = base::writeJson(json);
    writeFileAtomically(folder / recordName, base::Bytes(text.begin(), text.end()));
}

bool WhisperModelRecord::isComplete(const fs::path& folder) {
    const auto record = read(folder);
    if (!record) return false;
    std::error_code error;
    const fs::path file = folder / record->file;
    if (!fs::is_regular_file(file, error)) return false;
    const auto size = fs::file_size(file, error);
    return !error && size == static_cast<std::uintmax_t>(record->size);
}

}  // namespace sonatra
