/*
 * Reconciles newly reported model states with the ones already held, so that a lagging report does
 * not undo known progress. mergedModelStates applies mergedModelState to each reported model,
 * progressMergedModelState compares two states of a running download, and resetModelState clears
 * the transfer fields. They all work on values and keep no state.
 */
#include <mirelunefeature/settings/LocalModelStates.h>

#include <algorithm>

namespace mirelunefeature::bridge {

keelbase::LocalTranscriptionModelState mergedModelState(const std::optional<keelbase::LocalTranscriptionModelState>& current,
                                                         const keelbase::LocalTranscriptionModelState& reported) {
    if (!current) return reported;
    // Running work keeps its own transfer fields, even if the report says nothing is running; the
    // other fields come from the report. A report of a finished download wins over it.
    if ((current->isDownloading || current->isExtracting) && !reported.isDownloaded) {
        keelbase::LocalTranscriptionModelState merged = reported;
        merged.isDownloading = current->isDownloading;
        merged.isExtracting = current->isExtracting;
        merged.partialSize = current->partialSize;
        merged.downloadProgress = current->downloadProgress;
        merged.lastError = current->lastError;
        merged.downloadSpeed = current->downloadSpeed;
        return merged;
    }
    if (reported.isDownloaded) return reported;
    // With nothing running, the larger partial size stays: held 500 against reported 200 gives
    // 500.
    if (!current->isDownloading && current->partialSize >= 1 && reported.partialSize < current->partialSize) {
        keelbase::LocalTranscriptionModelState merged = reported;
        merged.partialSize = current->partialSize;
        if (current->downloadProgress && reported.downloadProgress && *reported.downloadProgress < *current->downloadProgress)
            merged.downloadProgress = current->downloadProgress;
        return merged;
    }
    return reported;
}

keelbase::LocalTranscriptionModelState progressMergedModelState(const std::optional<keelbase::LocalTranscriptionModelState>& current,
                                                                const keelbase::LocalTranscriptionModelState& reported) {
    // A report that ends the download, or the first one of a new download, is taken whole, so a
    // new attempt may start from a lower figure.
    if (!current || !current->isDownloading || !reported.isDownloading) return reported;
    keelbase::LocalTranscriptionModelState merged = reported;
    merged.partialSize = std::max(current->partialSize, reported.partialSize);
    // A report without progress counts as 0.0, so a held 0.4 stays 0.4.
    if (current->downloadProgress) merged.downloadProgress = std::max(*current->downloadProgress, reported.downloadProgress.value_or(0.0));
    return merged;
}

keelbase::LocalTranscriptionModelState resetModelState(keelbase::LocalTranscriptionModelState state) {
    state.isDownloading = false;
    state.isExtracting = false;
    // With nothing running and a size of 0, mergedModelState takes the next report whole.
    state.partialSize = 0;
    state.downloadProgress = 0.0;
    state.lastError.reset();
    return state;
}

LocalModelStates mergedModelStates(const LocalModelStates& current, const LocalModelStates& reported) {
    // Starting from the held states keeps the models the report leaves out.
    LocalModelStates merged = current;
    for (const auto& [modelID, state] : reported) {
        const auto found = current.find(modelID);
        merged[modelID] = mergedModelState(found == current.end() ? std::nullopt : std::optional(found->second), state);
    }
    return merged;
}

}  // namespace mirelunefeature::bridge
