#pragma once

// The build step that turns the opencc package's data files into Hanzary's resources.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace hanzary::data {

// The text without its comment lines (those that begin with "#"), one line per LF.
std::string withoutCommentLines(std::string_view text);

// The dictionary read the other way round: every candidate of every entry becomes a key whose
// candidates are the keys it came from, keys and candidates in the order first seen.
std::string reversedDictionary(std::string_view text);

// Writes config/ (one configuration per mode that the package has), dictionary/ (every
// dictionary those name) and LICENSE under `output`. Returns the names of the dictionaries
// written empty because the package has no text form of them.
std::vector<std::string> writePackageData(const std::filesystem::path& package, const std::filesystem::path& output);

}  // namespace hanzary::data
