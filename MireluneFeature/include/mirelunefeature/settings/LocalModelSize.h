#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace mirelunefeature::bridge {

// Everything below a folder, at any depth, hidden entries included; throws std::exception when
// the folder cannot be read to its end. Symbolic links are listed, not followed.
using FolderWalk = std::function<std::vector<std::filesystem::path>(const std::filesystem::path& folder)>;
std::vector<std::filesystem::path> walkFolder(const std::filesystem::path& folder);

// The bytes a model takes on disk: a regular file's size, or the sum of the regular files below a
// folder (a link is neither and adds nothing). None when the location is neither, when anything
// in it cannot be read, or when the sum would not fit.
std::optional<std::uint64_t> localModelFileSizeBytes(const std::filesystem::path& location, const FolderWalk& walk = walkFolder);

}  // namespace mirelunefeature::bridge
