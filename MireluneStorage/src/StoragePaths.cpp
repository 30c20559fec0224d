#include <mirelunestorage/StoragePaths.h>

#include <base/Error.h>
#include <platform/StandardPaths.h>

#include <system_error>

namespace mirelunestorage {
namespace {

std::filesystem::path historyDirectory() { return StoragePaths::applicationSupportRoot() / "Sonatra" / "History"; }

}  // namespace

// The data home is always known on Linux (it falls back to ~/.local/share), so there is no
// fallback next to the temporary folder, whose parent would be the root of the file system.
std::filesystem::path StoragePaths::applicationSupportRoot() { return platform::StandardPaths::dataHome() / "Mirelune"; }

std::filesystem::path StoragePaths::voiceOperationHistoryStoreURL() { return historyDirectory() / "voice-operation-history.store"; }

std::filesystem::path StoragePaths::voiceOperationHistoryURL() { return historyDirectory() / "voice-operation-history.json"; }

std::filesystem::path StoragePaths::voiceOperationHistoryAudioDirectory() { return historyDirectory() / "Audio"; }

void StoragePaths::ensureDirectoryExists(const std::filesystem::path& directory) {
    std::error_code error;
    auto status = std::filesystem::status(directory, error);
    if (std::filesystem::is_directory(status)) return;
    if (std::filesystem::exists(status))
        throw base::Error("MireluneStorage", 1, "Expected directory at " + directory.string() + " but found a file.");

    platform::StandardPaths::createPrivateDirectories(directory, error);
    if (error)
        throw base::Error(error.category().name(), error.value(),
                          "Could not create the folder at " + directory.string() + ": " + error.message());
}

}  // namespace mirelunestorage
