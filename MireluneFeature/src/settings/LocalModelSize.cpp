/*
 * Measures the bytes a model takes on disk, whether it is one file or a folder. The answer is a
 * full total or nothing: an error along the way discards the sum instead of reporting part of it.
 */
#include <mirelunefeature/settings/LocalModelSize.h>

#include <limits>
#include <system_error>

namespace mirelunefeature::bridge {

namespace fs = std::filesystem;

std::vector<fs::path> walkFolder(const fs::path& folder) {
    std::vector<fs::path> entries;
    for (fs::recursive_directory_iterator it(folder), end; it != end; ++it) entries.push_back(it->path());
    return entries;
}

std::optional<std::uint64_t> localModelFileSizeBytes(const fs::path& location, const FolderWalk& walk) {
    std::error_code error;
    // Looks at a link itself and not its target, so a location that is a link has no size here.
    const fs::file_status status = fs::symlink_status(location, error);
    if (error) return std::nullopt;
    if (fs::is_regular_file(status)) {
        const std::uintmax_t size = fs::file_size(location, error);
        return error ? std::nullopt : std::optional<std::uint64_t>(size);
    }
    if (!fs::is_directory(status)) return std::nullopt;
    std::vector<fs::path> entries;
    try {
        entries = walk(location);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    // A folder without regular files gives 0, which is distinct from the empty answer of a
    // failure.
    std::uint64_t total = 0;
    for (const fs::path& entry : entries) {
        const fs::file_status entryStatus = fs::symlink_status(entry, error);
        if (error) return std::nullopt;
        if (!fs::is_regular_file(entryStatus)) continue;
        const std::uintmax_t size = fs::file_size(entry, error);
        // Compared by subtraction because the sum itself could wrap: with total 10 below the
        // maximum, a size of 10 still fits and 11 is refused.
        if (error || size > std::numeric_limits<std::uint64_t>::max() - total) return std::nullopt;
        total += size;
    }
    return total;
}

}  // namespace mirelunefeature::bridge
