#include <sonatra/engines/local/LocalRealtimeTranscriptionProvider.h>

#include <sonatra/engines/local/LocalTranscriptionEngineStore.h>

namespace sonatra {

LocalRealtimeTranscriptionProvider::LocalRealtimeTranscriptionProvider(keelbase::LocalTranscriptionModelDescriptor descriptor,
                                                                       std::shared_ptr<LocalTranscriptionEngineStore> engineStore,
                                                                       TranscriptionProviderOptions providerOptions,
                                                                       platform::Duration previewInterval)
    : descriptor(std::move(descriptor)),
      engineStore(std::move(engineStore)),
      providerOptions(std::move(providerOptions)),
      previewInterval(previewInterval) {}

QCoro::Task<std::shared_ptr<RealtimeTranscriptionSession>> LocalRealtimeTranscriptionProvider::startSession(
    RealtimeTranscriptionStartRequest request, base::CancellationToken token) {
    // The store puts the model's location in place of "/".
    LocalTranscriptionRequest local{descriptor.id, "/", {}, std::move(request.languageRoute), std::move(request.promptHint), providerOptions};
    auto startingRealtimeSession = engineStore->startRealtimeSession(std::move(local), previewInterval, token);
    co_return co_await std::move(startingRealtimeSession);
}

}  // namespace sonatra
