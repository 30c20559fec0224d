/*
 * Keeps one entry per running download and parks the download's coroutine on it until an outcome
 * arrives. finish, fail and cancelDownload go through end, which stores a state or an error in the
 * entry and schedules the parked coroutine; that coroutine then takes the entry out of the map and
 * returns or throws.
 */
#include <mirelunefeature/testing/ScriptedLocalModelDownloads.h>

#include <base/Error.h>
#include <platform/Scheduler.h>

#include <stdexcept>
#include <utility>

namespace mirelunefeature::testing {

QCoro::Task<sonatra::LocalTranscriptionModelManagerSnapshot> ScriptedLocalModelDownloads::snapshot() {
    calls.push_back("snapshot");
    co_return snapshotAnswer;
}

QCoro::Task<keelbase::LocalTranscriptionModelState> ScriptedLocalModelDownloads::downloadModel(std::string modelID, ProgressHandler progress) {
    calls.push_back("download " + modelID);
    // Checked before the entry is made, because operator[] below would hand a second caller the
    // first one's entry and replace its progress handler.
    if (downloads_.contains(modelID)) throw std::logic_error("a second download of " + modelID);
    downloads_[modelID].progress = std::move(progress);
    struct Ended {
        Download& download;
        bool await_ready() const { return download.installed || download.error; }
        void await_suspend(std::coroutine_handle<> handle) { download.waiter = handle; }
        void await_resume() const {}
    };
    // The awaiter holds a reference into the map; std::map keeps it valid while other models'
    // entries come and go.
    Ended ending{downloads_[modelID]};
    co_await ending;
    // Moved out and erased before the rethrow, so a failed or cancelled model can be downloaded
    // again. Until this runs, isDownloading stays true even though end was called.
    Download finished = std::move(downloads_[modelID]);
    downloads_.erase(modelID);
    if (finished.error) std::rethrow_exception(finished.error);
    co_return *finished.installed;
}

void ScriptedLocalModelDownloads::cancelDownload(const std::string& modelID) {
    calls.push_back("cancel " + modelID);
    // Without an entry the cancel is only recorded, since at() in end would throw
    // std::out_of_range.
    if (isDownloading(modelID)) end(modelID, std::nullopt, std::make_exception_ptr(base::CancellationError()));
}

QCoro::Task<void> ScriptedLocalModelDownloads::deleteModel(std::string modelID) {
    calls.push_back("delete " + modelID);
    snapshotAnswer.states.erase(modelID);
    co_return;
}

std::optional<std::filesystem::path> ScriptedLocalModelDownloads::finalURL(const std::string& modelID) const {
    const auto found = locations.find(modelID);
    if (found == locations.end()) return std::nullopt;
    return found->second;
}

void ScriptedLocalModelDownloads::report(const std::string& modelID, const keelbase::LocalTranscriptionModelState& state) const {
    downloads_.at(modelID).progress(state);
}

void ScriptedLocalModelDownloads::finish(const std::string& modelID, keelbase::LocalTranscriptionModelState installed) {
    end(modelID, std::move(installed), nullptr);
}

void ScriptedLocalModelDownloads::fail(const std::string& modelID, std::exception_ptr error) { end(modelID, std::nullopt, std::move(error)); }

void ScriptedLocalModelDownloads::end(const std::string& modelID, std::optional<keelbase::LocalTranscriptionModelState> installed,
                                      std::exception_ptr error) {
    Download& download = downloads_.at(modelID);
    download.installed = std::move(installed);
    download.error = std::move(error);
    // A transfer ends on a later turn of the event loop, never inside the call that ends it.
    if (const auto waiter = std::exchange(download.waiter, nullptr)) platform::postToMainThread([waiter] { waiter.resume(); });
}

}  // namespace mirelunefeature::testing
