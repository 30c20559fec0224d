#pragma once

#include <filesystem>

namespace mirelunestorage {

// Where the application keeps its files: the user's data folder followed by "Mirelune". Every
// location is computed anew on each call and nothing is created except by ensureDirectoryExists.
namespace StoragePaths {

std::filesystem::path applicationSupportRoot();
// root/Sonatra/History/voice-operation-history.store
std::filesystem::path voiceOperationHistoryStoreURL();
// root/Sonatra/History/voice-operation-history.json, the history's older JSON form
std::filesystem::path voiceOperationHistoryURL();
// root/Sonatra/History/Audio
std::filesystem::path voiceOperationHistoryAudioDirectory();

// Makes sure a folder exists at `directory`, creating every missing parent with mode 0700
// (history and recordings are the user's alone). Throws
// base::Error (domain "MireluneStorage", code 1) and changes nothing when something other
// than a folder is there; throws base::Error with the system's reason when creation fails.
void ensureDirectoryExists(const std::filesystem::path& directory);

}  // namespace StoragePaths

}  // namespace mirelunestorage
