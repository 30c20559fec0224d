/*
 * Supplies the settings sheet with its symbol, link, download path and delete text, and forwards
 * its actions to optional callbacks.
 */
#include <sonatrasettings/providers/TranscriptionModelSettingsSheetModel.h>

#include <platform/StandardPaths.h>
#include <platform/ui/QtWorkspace.h>

#include <base/Localizer.h>

namespace sonatrasettings {

std::string TranscriptionModelSettingsSheetModel::kindSymbol() const {
    return provider.backend.cloudProvider() ? "cloud" : "internaldrive";
}

std::optional<base::URL> TranscriptionModelSettingsSheetModel::officialModelURL() const {
    const auto* local = provider.backend.localModel();
    return local ? local->referenceURL : std::nullopt;
}

// A path counts only when the local state exists, is marked as downloaded and carries one; a path
// noted for an unfinished download is not shown or revealed.
std::optional<std::string> TranscriptionModelSettingsSheetModel::downloadedPath() const {
    if (!localState || !localState->isDownloaded || !localState->downloadPath) return std::nullopt;
    return localState->downloadPath;
}

// With the home folder "/home/al", "/home/al/models" has a slash at index 8 and becomes
// "~/models", while "/home/al" itself becomes "~". Use the result for display only; revealInFinder
// takes the unshortened path.
std::optional<std::string> TranscriptionModelSettingsSheetModel::prettyDownloadPath() const {
    auto path = downloadedPath();
    if (!path) return std::nullopt;
    std::string home = platform::StandardPaths::home().string();
    while (home.size() > 1 && home.back() == '/') home.pop_back();
    // Only the home folder itself or what lies inside it: a sibling that merely starts with the
    // same letters ("/home/alice" beside "/home/al") is shown whole.
    if (home.empty() || path->compare(0, home.size(), home) != 0) return path;
    if (path->size() == home.size() || (*path)[home.size()] == '/') return "~" + path->substr(home.size());
    return path;
}

void TranscriptionModelSettingsSheetModel::revealInFinder() const {
    if (auto path = downloadedPath()) platform::ui::workspace().reveal({std::filesystem::path(*path)});
}

std::string TranscriptionModelSettingsSheetModel::deleteMessage() const {
    return base::formatLocalized(base::Localizer::string("SonatraSettings", "Transcription.DeleteDownloadedModelMessageFormat"),
                                 {provider.name});
}

void TranscriptionModelSettingsSheetModel::confirmDelete() {
    // Lowered before the callback, so code run by onDelete no longer sees a confirmation pending.
    showingDeleteConfirmation = false;
    if (onDelete) onDelete();
}

void TranscriptionModelSettingsSheetModel::done() const {
    if (onDismiss) onDismiss();
}

}  // namespace sonatrasettings
