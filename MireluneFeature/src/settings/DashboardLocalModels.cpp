/*
 * Keeps the map of on-device model states in step with the download manager and runs the work that
 * changes it. Install reports are posted to the main thread, pass through a stream that holds the
 * latest value and reach the map at a limited rate; the final record is written after them.
 * Snapshots from a refresh or a delete get the damage notes added before they are stored.
 * Coroutines that use the object after a suspension take a liveness watch first and test it before
 * they touch a member again.
 */
#include "settings/DashboardLocalModels.h"

#include <mirelunefeature/settings/LocalModelDownloads.h>
#include <mirelunefeature/settings/LocalModelStates.h>
#include <mirelunefeature/settings/SecretMasking.h>

#include "LatestValueStream.h"
#include "dashboard/VoiceRequestSupport.h"

#include <keelbase/models/LocalModelMemoryAssessment.h>
#include <sonatra/runtime/TranscriptionProviderRegistry.h>

#include <sonatra/engines/local/LocalTranscriptionEngineStore.h>

#include <base/Error.h>
#include <base/Log.h>
#include <platform/Scheduler.h>

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace mirelunefeature {

namespace {

// Off the main thread: the size on disk (else the catalogue's) against the memory free now.
QFuture<keelbase::LocalModelMemoryAssessment> assessInBackground(std::optional<std::filesystem::path> location, std::uint64_t catalogueSize,
                                                                 bridge::FolderWalk walk) {
    // Everything the worker needs is captured by value, so it never reaches back into the object
    // that asked.
    return QtConcurrent::run([location = std::move(location), catalogueSize, walk = std::move(walk)] {
        std::optional<std::uint64_t> measured;
        if (location) measured = bridge::localModelFileSizeBytes(*location, walk ? walk : bridge::FolderWalk(bridge::walkFolder));
        // A measured size wins over the catalogue's; without a location or a measurement the
        // catalogue's size is used. Free memory is read here, on the worker, at the moment of the
        // assessment.
        return keelbase::LocalModelMemoryAssessment(measured.value_or(catalogueSize), keelbase::LocalModelMemoryAvailability::currentAvailableBytes());
    });
}

constexpr platform::Duration installProgressInterval{0.2};

using ProgressStream = bridge::LatestValueStream<keelbase::LocalTranscriptionModelState>;


}  // namespace

#define MIRELUNE_LOCAL_MODELS_SETTER(kind, type, name, initial) MIRELUNE_OBSERVED_SETTER(DashboardLocalModels, kind, type, name)
// Defines the setters for the property list whose accessors and fields the header declares.
MIRELUNE_LOCAL_MODELS_PROPERTIES(MIRELUNE_LOCAL_MODELS_SETTER)
#undef MIRELUNE_LOCAL_MODELS_SETTER

DashboardLocalModels::DashboardLocalModels(Seams seams) : seams_(std::move(seams)) {}

template <class Update>
void DashboardLocalModels::markLocalTranscriptionModel(const std::string& modelID, Update update) {
    modify_localTranscriptionModelStates([&](dashboard::ModelStates& states) {
        auto found = states.find(modelID);
        if (found == states.end()) found = states.emplace(modelID, keelbase::LocalTranscriptionModelState::missing(modelID)).first;
        update(found->second);
    });
}

void DashboardLocalModels::applyLocalTranscriptionModelProgress(const keelbase::LocalTranscriptionModelState& report, const std::string& modelID) {
    const auto& states = localTranscriptionModelStates();
    const auto found = states.find(modelID);
    // An absent record is passed as nullopt, not as a missing-model record. The merge is complete
    // before the map is modified, so the iterator is no longer needed when the entry is written.
    const auto merged = bridge::progressMergedModelState(found == states.end() ? std::nullopt : std::optional(found->second), report);
    modify_localTranscriptionModelStates([&](dashboard::ModelStates& stored) { stored[modelID] = merged; });
}

// Runs the transfer and a progress consumer side by side, then settles the record in one of three
// ways: the installed state, a reset after cancellation, or a masked error. Both failures are also
// thrown to the caller.
QCoro::Task<void> DashboardLocalModels::installLocalTranscriptionModel(std::string modelID) {
    const base::LivenessWatch self = liveness_.watch();
    const std::shared_ptr<LocalModelDownloads> manager = seams_.downloads;
    // Cleared at the start, so that if this install fails, a later refresh does not put the damage
    // note over the install's own error.
    damagedModelIDs_.erase(modelID);
    markLocalTranscriptionModel(modelID, [](keelbase::LocalTranscriptionModelState& state) {
        state.isDownloading = true;
        state.isExtracting = false;
        state.lastError.reset();
        // Progress already recorded is kept: 0.4 stays 0.4, and only an empty value becomes 0.0.
        state.downloadProgress = state.downloadProgress.value_or(0.0);
    });
    // Shared by this coroutine, the consumer and the posted reports, since a report still in the
    // event queue may run after the install has ended.
    const auto stream = std::make_shared<ProgressStream>();
    // Shows each report it takes, then pauses before the next, so the page redraws at most once
    // per interval and always with the newest report. Ends when the stream is finished and read.
    QCoro::Task<void> consumer = [](base::LivenessWatch self, DashboardLocalModels* models, platform::Scheduler* scheduler,
                                    std::shared_ptr<ProgressStream> stream, std::string modelID) -> QCoro::Task<void> {
        while (true) {
            std::optional<keelbase::LocalTranscriptionModelState> report = co_await stream->next();
            if (!report) co_return;
            // Tested for every report: once the object has gone the stream is still read to its
            // end, but nothing is shown.
            if (self) models->applyLocalTranscriptionModelProgress(*report, modelID);
            try {
                auto pause = scheduler->sleep(installProgressInterval);
                co_await std::move(pause);
            } catch (const base::CancellationError&) {
                // An interrupted pause still reads on.
            }
        }
    }(self, this, seams_.scheduler, stream, modelID);
    // Reports may come from the transfer's thread; the stream is read on the main thread only.
    auto download = manager->downloadModel(modelID, [stream](const keelbase::LocalTranscriptionModelState& report) {
        // The closure holds copies of the stream pointer and the report and nothing of the object,
        // so a late report touches only the stream.
        platform::postToMainThread([stream, report] { stream->put(report); });
    });
    std::optional<keelbase::LocalTranscriptionModelState> installed;
    std::exception_ptr failure;
    try {
        installed = co_await std::move(download);
    } catch (...) {
        // Kept for later because co_await is not allowed inside a catch handler, and the steps
        // below have to wait.
        failure = std::current_exception();
    }
    // Needed after success and failure alike: the consumer ends only when the stream is finished,
    // so the wait below depends on it.
    stream->finish();
    // Waits until the last report has been applied; otherwise delayed progress could overwrite the
    // final record written below.
    co_await std::move(consumer);
    // With the object gone no state is recorded, but a failure still reaches the caller.
    if (!self) {
        if (failure) std::rethrow_exception(failure);
        co_return;
    }
    if (installed) {
        modify_localTranscriptionModelStates([&](dashboard::ModelStates& states) { states[modelID] = *installed; });
        co_return;
    }
    // The download either returned or threw, so from here on failure is set.
    if (base::isCancellation(failure)) {
        try {
            auto deletingLocalTranscriptionModel = deleteLocalTranscriptionModel(modelID);
            co_await std::move(deletingLocalTranscriptionModel);
        } catch (const std::exception&) {
            // Whatever the delete left, the next refresh shows.
        }
        // Tested again because the delete suspended. The reset comes after the delete, which
        // replaces the whole map with a snapshot and would undo an earlier reset.
        if (self) markLocalTranscriptionModel(modelID, [](keelbase::LocalTranscriptionModelState& state) { state = bridge::resetModelState(state); });
        throw base::CancellationError();
    }
    const std::string message = bridge::maskedFailureMessage(failure);
    // The record is settled before the rethrow below leaves the function. Recorded progress is
    // left as it was.
    markLocalTranscriptionModel(modelID, [&](keelbase::LocalTranscriptionModelState& state) {
        state.isDownloading = false;
        state.isExtracting = false;
        state.lastError = message;
    });
    bridge::rethrowMasked(failure);
}

// Replaces the whole map with a new snapshot instead of erasing one entry, and does not merge as
// the refresh does. If the removal or the snapshot throws, the map stays as it was and the caller
// gets the exception.
QCoro::Task<void> DashboardLocalModels::deleteLocalTranscriptionModel(std::string modelID) {
    const base::LivenessWatch self = liveness_.watch();
    const std::shared_ptr<LocalModelDownloads> manager = seams_.downloads;
    auto removal = manager->deleteModel(modelID);
    co_await std::move(removal);
    auto reading = manager->snapshot();
    sonatra::LocalTranscriptionModelManagerSnapshot snapshot = co_await std::move(reading);
    if (self) set_localTranscriptionModelStates(withDamageNotes(std::move(snapshot.states)));
}

QCoro::Task<void> DashboardLocalModels::removeDamagedLocalTranscriptionModel(std::string modelID) {
    const base::LivenessWatch self = liveness_.watch();
    std::optional<std::string> failure;
    try {
        auto deleting = deleteLocalTranscriptionModel(modelID);
        co_await std::move(deleting);
    } catch (const std::exception& error) {
        failure = error.what();
    }
    if (!self) co_return;
    if (failure) {
        base::log("Could not remove the damaged local model " + modelID + ": " + *failure);
        co_return;
    }
    base::log("Removed the damaged local model " + modelID + "; it needs a new download.");
    damagedModelIDs_.insert(modelID);
    // The delete stored its snapshot before the id was in the set, so the notes are applied once
    // more to make this one visible.
    set_localTranscriptionModelStates(withDamageNotes(localTranscriptionModelStates()));
}

dashboard::ModelStates DashboardLocalModels::withDamageNotes(dashboard::ModelStates states) const {
    for (const std::string& modelID : damagedModelIDs_) {
        auto found = states.find(modelID);
        if (found == states.end()) found = states.emplace(modelID, keelbase::LocalTranscriptionModelState::missing(modelID)).first;
        // A model that is downloaded or downloading keeps its own lastError. The id stays in the
        // set either way, so the note returns if a later snapshot shows the model as neither.
        if (!found->second.isDownloaded && !found->second.isDownloading) found->second.lastError = voicerequest::text("Dashboard.DamagedModelRemovedError");
    }
    return states;
}

void DashboardLocalModels::cancelLocalTranscriptionModelInstall(const std::string& modelID) {
    // The page sees the reset at once; the stopped transfer's files go afterwards.
    modify_localTranscriptionModelStates([&](dashboard::ModelStates& states) {
        const auto found = states.find(modelID);
        // The right side of an assignment is evaluated first, so the iterator is judged before
        // operator[] inserts a new entry.
        states[modelID] = bridge::resetModelState(found == states.end() ? keelbase::LocalTranscriptionModelState::missing(modelID) : found->second);
    });
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle. What it needs comes as parameters, which live in its frame. An install that ends as
    // cancelled does its own delete and reset, so both clean-ups can run for one model.
    [](base::LivenessWatch alive, DashboardLocalModels* self, std::shared_ptr<LocalModelDownloads> manager, std::string modelID) -> QCoro::Task<void> {
        manager->cancelDownload(modelID);
        if (!alive) co_return;
        try {
            auto deletingLocalTranscriptionModel = self->deleteLocalTranscriptionModel(modelID);
            co_await std::move(deletingLocalTranscriptionModel);
        } catch (const std::exception&) {
            // Whatever the delete left, the next refresh shows.
        }
    }(liveness_.watch(), this, seams_.downloads, modelID);
}

QCoro::Task<void> DashboardLocalModels::loadLocalTranscriptionModelIntoMemory(std::string modelID) {
    const base::LivenessWatch self = liveness_.watch();
    // Held for the whole load, so the store stays alive while the coroutine is suspended.
    const std::shared_ptr<sonatra::LocalTranscriptionEngineStore> store = seams_.engineStore();
    seams_.setInitializing(true);
    std::exception_ptr failure;
    try {
        auto loading = store->preload(modelID);
        co_await std::move(loading);
    } catch (...) {
        failure = std::current_exception();
    }
    // Once the object has gone its seams are not called, and a failure is dropped here, unlike in
    // the install.
    if (!self) co_return;
    if (!failure) seams_.showLoadedModels();
    // Cleared after success and failure alike, and before the rethrow, which would otherwise leave
    // the flag raised.
    seams_.setInitializing(false);
    if (failure) bridge::rethrowMasked(failure);
}

QCoro::Task<void> DashboardLocalModels::unloadLocalModels() {
    const base::LivenessWatch self = liveness_.watch();
    const std::shared_ptr<sonatra::LocalTranscriptionEngineStore> store = seams_.engineStore();
    auto unloading = store->unload(std::nullopt);
    co_await std::move(unloading);
    // Reached only when the unload succeeded; an exception goes to the caller and the shown models
    // are not updated.
    if (self) seams_.showLoadedModels();
}

QCoro::Task<std::optional<keelbase::LocalModelMemoryAssessment>> DashboardLocalModels::localTranscriptionModelMemoryAssessment(std::string modelID) {
    const auto descriptors = sonatra::TranscriptionProviderRegistry::localModelDescriptors();
    const auto descriptor = std::find_if(descriptors.begin(), descriptors.end(), [&](const auto& d) { return d.id == modelID; });
    // Unknown ids and models in the system speech format get no assessment.
    if (descriptor == descriptors.end() || descriptor->artifactFormat == keelbase::LocalTranscriptionArtifactFormat::systemSpeech) co_return std::nullopt;
    // The clamp comes before the cast, because an estimate of -1 would otherwise become
    // 18446744073709551615; here it becomes 0.
    const auto catalogueSize = static_cast<std::uint64_t>(std::max<std::int64_t>(0, descriptor->estimatedDownloadBytes()));
    // The seams are read before the wait and no member is used after it, so this coroutine takes
    // no liveness watch.
    auto measuring = assessInBackground(seams_.downloads->finalURL(modelID), catalogueSize, seams_.modelFolderWalk);
    const keelbase::LocalModelMemoryAssessment assessment = co_await measuring;
    co_return assessment;
}

void DashboardLocalModels::refreshLocalTranscriptionModelStates() {
    // One refresh at a time: a call made while one runs is dropped, not queued.
    if (localTranscriptionModelStateRefreshTask_) return;
    // Only marks that a refresh runs. It is set before the coroutine starts, because that starts
    // at once and, if it never had to wait, would clear the mark before it was set.
    localTranscriptionModelStateRefreshTask_ = DashboardTask();
    [](base::LivenessWatch self, DashboardLocalModels* models) -> QCoro::Task<void> {
        const std::shared_ptr<LocalModelDownloads> manager = models->seams_.downloads;
        std::optional<sonatra::LocalTranscriptionModelManagerSnapshot> snapshot;
        std::string failure;
        try {
            auto reading = manager->snapshot();
            snapshot = co_await std::move(reading);
        } catch (const std::exception& error) {
            failure = error.what();
        }
        if (!self) co_return;
        if (!snapshot) {
            models->seams_.log({"Sonatra model state refresh failed: " + failure});
            models->localTranscriptionModelStateRefreshTask_.reset();
            co_return;
        }
        // Merges with the states as they are after the wait, so changes made meanwhile take part.
        // The damage notes go on last, so the merge cannot remove them.
        models->set_localTranscriptionModelStates(models->withDamageNotes(bridge::mergedModelStates(models->localTranscriptionModelStates(), snapshot->states)));
        models->seams_.showLoadedModels();
        models->localTranscriptionModelStateRefreshTask_.reset();
    }(liveness_.watch(), this);
}

}  // namespace mirelunefeature
