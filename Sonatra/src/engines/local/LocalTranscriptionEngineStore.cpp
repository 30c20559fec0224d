#include <sonatra/engines/local/LocalTranscriptionEngineStore.h>

#include "models/Gate.h"

#include <sonatra/engines/LocalTranscriptionEngineError.h>
#include <sonatra/runtime/SecretRedactor.h>
#include <sonatra/runtime/SonatraError.h>
#include <sonatra/engines/local/AdaptiveLocalRealtimeTranscriptionSession.h>
#include <sonatra/engines/local/LocalRealtimePreviewPolicy.h>
#include <sonatra/engines/local/StoreManagedRealtimeTranscriptionSession.h>
#include <sonatra/models/TranscriptionModelManager.h>

#include <platform/Scheduler.h>

#include <base/Error.h>

#include <QPointer>

#include <algorithm>
#include <exception>
#include <limits>
#include <stdexcept>

namespace sonatra {

namespace {

using keelbase::LocalTranscriptionArtifactFormat;
using keelbase::LocalTranscriptionEnginePhase;
using keelbase::LocalTranscriptionModelDescriptor;

std::string messageOf(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return SecretRedactor::redact(error.what());
    } catch (...) {
        return "Unknown error.";
    }
}

// The language the model is asked for: the request's code when the model lists it, the
// model's first language for "auto", "zh" for either Chinese script.
std::string resolvedLanguage(const std::optional<std::string>& requested, const LocalTranscriptionModelDescriptor& descriptor) {
    const std::string code = requested && !requested->empty() ? *requested : "auto";
    const auto& languages = descriptor.supportedLanguages;
    const auto lists = [&](const std::string& language) { return std::find(languages.begin(), languages.end(), language) != languages.end(); };
    if (lists(code)) return code;
    if (code == "auto") {
        const auto first = std::find_if(languages.begin(), languages.end(), [](const std::string& language) { return language != "auto"; });
        if (first != languages.end()) return *first;
    }
    if ((code == "zh-Hans" || code == "zh-Hant") && lists("zh")) return "zh";
    throw LocalTranscriptionEngineError::unsupportedLanguage(descriptor.id, code);
}

// Whole seconds as the scheduler's duration: the nanosecond count saturates at 2^64 - 1.
platform::Duration idleDelay(std::uint64_t seconds) {
    constexpr std::uint64_t nanosecondsPerSecond = 1'000'000'000;
    const std::uint64_t nanoseconds = seconds > std::numeric_limits<std::uint64_t>::max() / nanosecondsPerSecond
                                          ? std::numeric_limits<std::uint64_t>::max()
                                          : seconds * nanosecondsPerSecond;
    return platform::Duration(static_cast<double>(nanoseconds) / static_cast<double>(nanosecondsPerSecond));
}

}  // namespace

LocalTranscriptionEngineStore::LocalTranscriptionEngineStore(std::vector<LocalTranscriptionModelDescriptor> descriptors,
                                                             std::shared_ptr<TranscriptionModelManager> modelManager,
                                                             std::shared_ptr<LocalTranscriptionEngineFactory> engineFactory,
                                                             UnloadPolicy unloadPolicy)
    : modelManager_(std::move(modelManager)),
      engineFactory_(std::move(engineFactory)),
      unloadPolicy_(unloadPolicy),
      state_(keelbase::LocalTranscriptionEngineState::unloaded()) {
    for (auto& descriptor : descriptors) {
        const std::string id = descriptor.id;
        if (!descriptorsByID_.emplace(id, std::move(descriptor)).second) {
            throw std::invalid_argument("The local model '" + id + "' is listed twice.");
        }
    }
}

LocalTranscriptionEngineStore::~LocalTranscriptionEngineStore() {
    for (auto& [modelID, task] : scheduledUnloadTasks_) task.cancel();
}

void LocalTranscriptionEngineStore::updateUnloadPolicy(UnloadPolicy policy) { unloadPolicy_ = policy; }

bool LocalTranscriptionEngineStore::isLoaded(const std::string& modelID) const { return engines_.contains(modelID); }

std::uint64_t LocalTranscriptionEngineStore::loadedMemoryBytes() const {
    std::uint64_t total = 0;
    for (const auto& [modelID, engine] : engines_) {
        if (const auto told = engine->memoryBytes()) {
            total += *told;
        } else if (const auto descriptor = descriptorsByID_.find(modelID); descriptor != descriptorsByID_.end()) {
            total += static_cast<std::uint64_t>(std::max<std::int64_t>(0, descriptor->second.estimatedDownloadBytes()));
        }
    }
    return total;
}

std::optional<std::filesystem::path> LocalTranscriptionEngineStore::modelURL(const LocalTranscriptionModelDescriptor& descriptor) const {
    if (descriptor.artifactFormat == LocalTranscriptionArtifactFormat::systemSpeech) return std::filesystem::path("/");
    auto location = modelManager_->finalURL(descriptor.id);
    std::error_code error;
    if (!location || !std::filesystem::exists(*location, error)) return std::nullopt;
    return location;
}

const LocalTranscriptionModelDescriptor& LocalTranscriptionEngineStore::installedDescriptor(const std::string& modelID,
                                                                                           std::filesystem::path& location) const {
    const auto found = descriptorsByID_.find(modelID);
    if (found == descriptorsByID_.end()) throw LocalTranscriptionEngineError::unknownModel(modelID);
    auto installed = modelURL(found->second);
    if (!installed) throw LocalTranscriptionEngineError::modelNotInstalled(modelID);
    location = std::move(*installed);
    return found->second;
}

QCoro::Task<void> LocalTranscriptionEngineStore::preload(std::string modelID) {
    if (engines_.contains(modelID)) {
        cancelScheduledUnload(modelID);
        co_return;
    }
    std::filesystem::path location;
    const LocalTranscriptionModelDescriptor& descriptor = installedDescriptor(modelID, location);
    publish(LocalTranscriptionEnginePhase::loadingStarted(modelID));
    std::shared_ptr<LocalTranscriptionEngine> engine;
    std::exception_ptr failure;
    try {
        auto loadingEngine = engineFactory_->loadEngine(descriptor, location);
        engine = co_await std::move(loadingEngine);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        publish(LocalTranscriptionEnginePhase::loadingFailed(modelID, messageOf(failure)));
        std::rethrow_exception(failure);
    }
    cancelScheduledUnload(modelID);
    // A concurrent load of the same model may have stored its engine meanwhile: the last load
    // wins, and the engine it replaces is released properly.
    auto replaced = std::exchange(engines_[modelID], engine);
    publish(LocalTranscriptionEnginePhase::loadingCompleted(modelID));
    if (replaced && replaced != engine) {
        auto unloadingReplaced = replaced->unload();
        co_await std::move(unloadingReplaced);
    }
}

QCoro::Task<LocalTranscriptionEngineStore::Use> LocalTranscriptionEngineStore::beginUse(LocalTranscriptionRequest request,
                                                                                        base::CancellationToken token) {
    std::filesystem::path location;
    const LocalTranscriptionModelDescriptor& descriptor = installedDescriptor(request.modelID, location);
    const std::string language = resolvedLanguage(request.languageRoute.providerLanguage, descriptor);
    const std::string modelID = descriptor.id;
    auto waitingForTranscriptionSlot = waitForTranscriptionSlot(modelID, token);
    co_await std::move(waitingForTranscriptionSlot);

    std::exception_ptr failure;
    try {
        auto preloading = preload(modelID);
        co_await std::move(preloading);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        cancelScheduledUnload(modelID);
        auto stale = engines_.extract(modelID);
        publish(LocalTranscriptionEnginePhase::loadingFailed(modelID, messageOf(failure)));
        if (!stale.empty()) {
            auto unloadingStale = stale.mapped()->unload();
            co_await std::move(unloadingStale);
        }
        releaseTranscriptionSlot(modelID);
        std::rethrow_exception(failure);
    }
    const auto engine = engines_.find(modelID);
    if (engine == engines_.end()) {
        releaseTranscriptionSlot(modelID);
        throw LocalTranscriptionEngineError::unknownModel(modelID);
    }
    request.modelURL = location;
    request.languageRoute.providerLanguage = language;
    co_return Use{&descriptor, std::move(request), engine->second};
}

QCoro::Task<TranscriptionResult> LocalTranscriptionEngineStore::transcribe(LocalTranscriptionRequest request, base::CancellationToken token) {
    if (request.audioFrames.empty()) throw SonatraError::emptyAudio();
    auto beginning = beginUse(std::move(request), token);
    Use use = co_await std::move(beginning);
    const std::string modelID = use.descriptor->id;
    std::exception_ptr failure;
    TranscriptionResult result;
    try {
        auto transcribing = use.engine->transcribe(std::move(use.engineRequest), token);
        result = co_await std::move(transcribing);
    } catch (...) {
        failure = std::current_exception();
    }
    use.engine.reset();
    auto ending = endUse(modelID);
    co_await std::move(ending);
    if (failure) std::rethrow_exception(failure);
    co_return result;
}

QCoro::Task<std::shared_ptr<RealtimeTranscriptionSession>> LocalTranscriptionEngineStore::startRealtimeSession(
    LocalTranscriptionRequest request, platform::Duration previewInterval, base::CancellationToken token) {
    auto beginning = beginUse(std::move(request), token);
    Use use = co_await std::move(beginning);
    const std::string modelID = use.descriptor->id;
    use.engineRequest.audioFrames.clear();

    std::shared_ptr<RealtimeTranscriptionSession> inner;
    if (auto native = std::dynamic_pointer_cast<NativeRealtimeLocalTranscriptionEngine>(use.engine)) {
        std::exception_ptr failure;
        try {
            auto startingRealtimeSession = native->startRealtimeSession(use.engineRequest, token);
            inner = co_await std::move(startingRealtimeSession);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            releaseTranscriptionSlot(modelID);
            std::rethrow_exception(failure);
        }
    } else {
        auto adaptive = std::make_shared<AdaptiveLocalRealtimeTranscriptionSession>(
            use.engine, use.engineRequest, LocalRealtimePreviewPolicy::policy(use.descriptor->engineType, previewInterval));
        adaptive->start();
        inner = std::move(adaptive);
    }
    co_return std::make_shared<StoreManagedRealtimeTranscriptionSession>(
        std::move(inner), [store = QPointer<LocalTranscriptionEngineStore>(this), modelID] { return endUseOf(store, modelID); });
}

// Under `immediately` the ending use unloads while it still holds the slot, so the next use
// of the model loads a fresh engine instead of using one that is being released.
QCoro::Task<void> LocalTranscriptionEngineStore::endUse(std::string modelID) {
    const UnloadPolicy policy = unloadPolicy_;
    if (std::holds_alternative<UnloadPolicy::Immediately>(policy.value)) {
        cancelScheduledUnload(modelID);
        co_await unloadHoldingSlot(modelID);
        releaseTranscriptionSlot(modelID);
        publish(LocalTranscriptionEnginePhase::unloaded());
        co_return;
    }
    releaseTranscriptionSlot(modelID);
    if (const auto* idle = std::get_if<UnloadPolicy::AfterIdle>(&policy.value)) scheduleIdleUnload(modelID, idle->seconds);
}

QCoro::Task<void> LocalTranscriptionEngineStore::waitForTranscriptionSlot(const std::string& modelID, base::CancellationToken token) {
    while (activeTranscriptions_.contains(modelID)) {
        token.checkCancellation();
        auto waiter = std::make_shared<Gate>();
        transcriptionWaiters_[modelID].push_back(waiter);
        co_await waiter->wait();
    }
    activeTranscriptions_.insert(modelID);
}

void LocalTranscriptionEngineStore::releaseTranscriptionSlot(const std::string& modelID) {
    activeTranscriptions_.erase(modelID);
    auto waiting = transcriptionWaiters_.extract(modelID);
    if (waiting.empty()) return;
    for (const auto& waiter : waiting.mapped()) waiter->open();
}

void LocalTranscriptionEngineStore::cancelScheduledUnload(const std::string& modelID) {
    auto task = scheduledUnloadTasks_.extract(modelID);
    if (!task.empty()) task.mapped().cancel();
}

QCoro::Task<void> LocalTranscriptionEngineStore::idleUnload(QPointer<LocalTranscriptionEngineStore> store, std::string modelID,
                                                            std::uint64_t seconds, base::CancellationToken token) {
    try {
        auto pause = platform::Scheduler::shared().sleep(idleDelay(seconds), token);
        co_await std::move(pause);
    } catch (const base::CancellationError&) {
        co_return;
    }
    if (store && !token.isCancelled()) {
        auto unloadingIfIdle = store->unloadIfIdle(modelID);
        co_await std::move(unloadingIfIdle);
    }
}

QCoro::Task<void> LocalTranscriptionEngineStore::endUseOf(QPointer<LocalTranscriptionEngineStore> store, std::string modelID) {
    if (store) {
        auto ending = store->endUse(modelID);
        co_await std::move(ending);
    }
}

void LocalTranscriptionEngineStore::scheduleIdleUnload(const std::string& modelID, std::uint64_t seconds) {
    cancelScheduledUnload(modelID);
    base::CancellationToken token;
    scheduledUnloadTasks_.emplace(modelID, token);
    idleUnload(QPointer<LocalTranscriptionEngineStore>(this), modelID, seconds, token);
}

QCoro::Task<void> LocalTranscriptionEngineStore::unloadIfIdle(std::string modelID) {
    scheduledUnloadTasks_.erase(modelID);
    // A use in progress schedules again when it ends.
    if (activeTranscriptions_.contains(modelID) || !engines_.contains(modelID)) co_return;
    auto unloadingModel = unloadModel(modelID);
    co_await std::move(unloadingModel);
}

QCoro::Task<void> LocalTranscriptionEngineStore::unload(std::optional<std::string> modelID) {
    if (modelID) {
        auto unloadingModel = unloadModel(*modelID);
        co_await std::move(unloadingModel);
        co_return;
    }
    for (auto& [id, task] : scheduledUnloadTasks_) task.cancel();
    scheduledUnloadTasks_.clear();
    // Model by model, each under its slot, until none is left (engines stored meanwhile too).
    while (!engines_.empty()) {
        const std::string id = engines_.begin()->first;
        auto waitingForTranscriptionSlot = waitForTranscriptionSlot(id, {});
        co_await std::move(waitingForTranscriptionSlot);
        co_await unloadHoldingSlot(id);
        releaseTranscriptionSlot(id);
    }
    publish(LocalTranscriptionEnginePhase::unloaded());
}

QCoro::Task<void> LocalTranscriptionEngineStore::unloadModel(std::string modelID) {
    cancelScheduledUnload(modelID);
    auto waitingForTranscriptionSlot = waitForTranscriptionSlot(modelID, {});
    co_await std::move(waitingForTranscriptionSlot);
    co_await unloadHoldingSlot(modelID);
    releaseTranscriptionSlot(modelID);
    publish(LocalTranscriptionEnginePhase::unloaded());
}

QCoro::Task<void> LocalTranscriptionEngineStore::unloadHoldingSlot(const std::string& modelID) {
    auto engine = engines_.extract(modelID);
    if (!engine.empty()) {
        auto unloading = engine.mapped()->unload();
        co_await std::move(unloading);
    }
}

void LocalTranscriptionEngineStore::publish(LocalTranscriptionEnginePhase phase) {
    std::vector<std::string> loaded;
    for (const auto& entry : engines_) loaded.push_back(entry.first);
    std::optional<std::string> lastError;
    if (const auto* failed = std::get_if<LocalTranscriptionEnginePhase::LoadingFailed>(&phase.value)) lastError = failed->message;
    state_ = {std::move(phase), std::move(loaded), std::move(lastError)};
}

}  // namespace sonatra
