#pragma once

#include <sonatra/engines/LocalTranscriptionEngine.h>
#include <sonatra/engines/LocalTranscriptionEngineFactory.h>
#include <sonatra/engines/LocalTranscriptionRequest.h>
#include <sonatra/realtime/RealtimeTranscriptionSession.h>
#include <sonatra/runtime/TranscriptionResult.h>

#include <keelbase/models/LocalTranscriptionEngineState.h>
#include <keelbase/models/LocalTranscriptionEngineUnloadPolicy.h>
#include <keelbase/models/LocalTranscriptionModelDescriptor.h>

#include <platform/Clock.h>

#include <base/CancellationToken.h>

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace sonatra {

class Gate;
class TranscriptionModelManager;

// Owns every on-device model loaded into memory: loads an engine on demand, keeps at most one
// per model, lets one use (a transcription or a live session) hold a model at a time while
// others wait in arrival order, unloads by the user's policy and publishes the load state.
// Lives on the main thread; its coroutines interleave only where they wait. An idle unload is
// a background task on platform::Scheduler that holds the store weakly.
class LocalTranscriptionEngineStore : public QObject {
public:
    using UnloadPolicy = keelbase::LocalTranscriptionEngineUnloadPolicy;

    // Each descriptor id once; a repeated id throws std::invalid_argument.
    LocalTranscriptionEngineStore(std::vector<keelbase::LocalTranscriptionModelDescriptor> descriptors,
                                  std::shared_ptr<TranscriptionModelManager> modelManager,
                                  std::shared_ptr<LocalTranscriptionEngineFactory> engineFactory, UnloadPolicy unloadPolicy);
    ~LocalTranscriptionEngineStore() override;

    // Applies from the next end of a use; loaded engines and scheduled unloads stay.
    void updateUnloadPolicy(UnloadPolicy policy);
    bool isLoaded(const std::string& modelID) const;
    QCoro::Task<void> preload(std::string modelID);
    QCoro::Task<TranscriptionResult> transcribe(LocalTranscriptionRequest request, base::CancellationToken token = {});
    // The session holds the model until it is finished or cancelled.
    QCoro::Task<std::shared_ptr<RealtimeTranscriptionSession>> startRealtimeSession(LocalTranscriptionRequest request,
                                                                                     platform::Duration previewInterval,
                                                                                     base::CancellationToken token = {});
    // One model, or every model without an id. Waits for the model's current use to end and
    // never fails.
    QCoro::Task<void> unload(std::optional<std::string> modelID);
    keelbase::LocalTranscriptionEngineState currentState() const { return state_; }
    // The memory the loaded engines say their models hold, each engine that cannot tell counted
    // at its model's catalogue size.
    std::uint64_t loadedMemoryBytes() const;

private:
    struct Use {
        const keelbase::LocalTranscriptionModelDescriptor* descriptor;
        LocalTranscriptionRequest engineRequest;  // location and language filled in
        std::shared_ptr<LocalTranscriptionEngine> engine;
    };

    std::optional<std::filesystem::path> modelURL(const keelbase::LocalTranscriptionModelDescriptor& descriptor) const;
    const keelbase::LocalTranscriptionModelDescriptor& installedDescriptor(const std::string& modelID,
                                                                          std::filesystem::path& location) const;
    QCoro::Task<Use> beginUse(LocalTranscriptionRequest request, base::CancellationToken token);
    QCoro::Task<void> endUse(std::string modelID);
    QCoro::Task<void> waitForTranscriptionSlot(const std::string& modelID, base::CancellationToken token);
    void releaseTranscriptionSlot(const std::string& modelID);
    void cancelScheduledUnload(const std::string& modelID);
    void scheduleIdleUnload(const std::string& modelID, std::uint64_t seconds);
    QCoro::Task<void> unloadIfIdle(std::string modelID);
    static QCoro::Task<void> idleUnload(QPointer<LocalTranscriptionEngineStore> store, std::string modelID, std::uint64_t seconds,
                                        base::CancellationToken token);
    static QCoro::Task<void> endUseOf(QPointer<LocalTranscriptionEngineStore> store, std::string modelID);
    QCoro::Task<void> unloadModel(std::string modelID);
    // Takes the engine out and unloads it; the caller holds the model's slot.
    QCoro::Task<void> unloadHoldingSlot(const std::string& modelID);
    void publish(keelbase::LocalTranscriptionEnginePhase phase);

    std::map<std::string, keelbase::LocalTranscriptionModelDescriptor> descriptorsByID_;
    std::shared_ptr<TranscriptionModelManager> modelManager_;
    std::shared_ptr<LocalTranscriptionEngineFactory> engineFactory_;
    UnloadPolicy unloadPolicy_;
    std::map<std::string, std::shared_ptr<LocalTranscriptionEngine>> engines_;
    keelbase::LocalTranscriptionEngineState state_;
    std::set<std::string> activeTranscriptions_;
    std::map<std::string, std::deque<std::shared_ptr<Gate>>> transcriptionWaiters_;
    std::map<std::string, base::CancellationToken> scheduledUnloadTasks_;
};

}  // namespace sonatra
