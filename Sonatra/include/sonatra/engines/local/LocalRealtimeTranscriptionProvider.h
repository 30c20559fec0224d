#pragma once

#include <sonatra/realtime/RealtimeTranscriptionProvider.h>
#include <sonatra/runtime/TranscriptionRequest.h>

#include <keelbase/models/LocalTranscriptionModelDescriptor.h>

#include <platform/Clock.h>

#include <memory>

namespace sonatra {

class LocalTranscriptionEngineStore;

// The live provider of an on-device model: the engine store picks the engine's own session or a
// preview session and hands it out holding the model until it ends.
struct LocalRealtimeTranscriptionProvider final : RealtimeTranscriptionProvider {
    LocalRealtimeTranscriptionProvider(keelbase::LocalTranscriptionModelDescriptor descriptor,
                                       std::shared_ptr<LocalTranscriptionEngineStore> engineStore,
                                       TranscriptionProviderOptions providerOptions, platform::Duration previewInterval);

    QCoro::Task<std::shared_ptr<RealtimeTranscriptionSession>> startSession(RealtimeTranscriptionStartRequest request,
                                                                            base::CancellationToken token = {}) override;

    keelbase::LocalTranscriptionModelDescriptor descriptor;
    std::shared_ptr<LocalTranscriptionEngineStore> engineStore;
    TranscriptionProviderOptions providerOptions;
    platform::Duration previewInterval;  // the store raises it to the engine type's preset
};

}  // namespace sonatra
