#pragma once

#include <keelbase/catalogue/TranscriptionProviderDescriptor.h>
#include <keelbase/models/LocalTranscriptionModelState.h>

#include <base/URL.h>

#include <functional>
#include <optional>
#include <string>

namespace sonatrasettings {

// The settings panel of one provider, apart from its configuration content: the header with
// the kind symbol, the official page and the download location, the delete confirmation and Done.
struct TranscriptionModelSettingsSheetModel {
    keelbase::TranscriptionProviderDescriptor provider;
    std::optional<keelbase::LocalTranscriptionModelState> localState;
    std::function<void()> onDelete;
    std::function<void()> onDismiss;
    bool showingDeleteConfirmation = false;

    static constexpr double width = 460;
    static constexpr double maximumHeight = 560;

    std::string kindSymbol() const;
    std::optional<base::URL> officialModelURL() const;
    // The download path of a downloaded model, with the home folder written "~"; none hides the
    // download location block and its buttons.
    std::optional<std::string> prettyDownloadPath() const;
    // Shows the downloaded model in the file manager, at its full path.
    void revealInFinder() const;
    std::string deleteMessage() const;

    void requestDelete() { showingDeleteConfirmation = true; }
    void confirmDelete();
    void cancelDelete() { showingDeleteConfirmation = false; }
    void done() const;

private:
    std::optional<std::string> downloadedPath() const;
};

}  // namespace sonatrasettings
